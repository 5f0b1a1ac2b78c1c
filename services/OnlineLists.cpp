/*
 * Turns the service's INI files into lists, makes the texts and tree positions to show them with,
 * and checks or encodes what is exchanged with the service. Both readers walk the numbered
 * sections in the same way, so a record's place in its list equals its section number. DEZOParents
 * gives its answer in those same places. The functions keep no data from one call to the next.
 */
#include "services/OnlineLists.h"

#include "platform/IniFile.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace pelm {

namespace {

// Calls `read` for sections "0", "1", ... while the section holds a key.
template <typename Read> void ForEachNumberedSection(const IniFile& ini, Read read) {
    // The walk has no upper limit and stops at the first gap: with sections "0", "1" and "3" it
    // reads two records and does not reach "3".
    for (int i = 0;; ++i) {
        const QString section = QString::number(i);
        if (ini.readSection(section).isEmpty()) {
            return;
        }
        read(section);
    }
}

// Reserved characters are encoded too, so a value cannot end its own query field: "a&b=c" becomes
// "a%26b%3Dc". The result is plain ASCII, so fromLatin1 loses nothing.
QString Encoded(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

std::vector<WebMatrix> ReadMatrixList(const IniFile& ini) {
    std::vector<WebMatrix> list;
    // A missing key gives an empty text or 0 and the record is still added, which keeps places and
    // section numbers equal.
    ForEachNumberedSection(ini, [&](const QString& s) {
        WebMatrix m;
        m.Name = ini.readString(s, QStringLiteral("Name"), QString());
        m.Picture = ini.readString(s, QStringLiteral("Picture"), QString());
        m.Matrix = ini.readString(s, QStringLiteral("Matrix"), QString());
        m.MatrixNum = ini.readInteger(s, QStringLiteral("MatrixNum"), 0);
        m.Uploader = ini.readString(s, QStringLiteral("Uploader"), QString());
        list.push_back(std::move(m));
    });
    return list;
}

std::vector<DEZOPosts> ReadDEZOList(const IniFile& ini) {
    std::vector<DEZOPosts> list;
    ForEachNumberedSection(ini, [&](const QString& s) {
        DEZOPosts p;
        p.Username = ini.readString(s, QStringLiteral("Username"), QString());
        // An entry without "Q" reads as 0 and so counts as a question.
        p.Q = ini.readInteger(s, QStringLiteral("Q"), 0);
        p.DEZONo = ini.readInteger(s, QStringLiteral("DEZONo"), 0);
        p.Text = ini.readString(s, QStringLiteral("Text"), QString());
        list.push_back(std::move(p));
    });
    return list;
}

QString WebMatrixLine(const WebMatrix& m) {
    return m.Name + QStringLiteral(" uploaded by ") + m.Uploader;
}

// The result points into `list` and is valid only until the list is changed or destroyed.
const WebMatrix* FindWebMatrix(const std::vector<WebMatrix>& list, const QString& line) {
    for (const WebMatrix& m : list) {
        // Every line contains the empty string, so without the first test a record with no name
        // would match every line.
        if (!m.Name.isEmpty() && line.contains(m.Name)) {
            return &m;
        }
    }
    return nullptr;
}

QString DEZONodeText(const DEZOPosts& p) {
    return p.Username + QStringLiteral(": ") + p.Text;
}

// An answer belongs to the last question before it. Q values 1, 0, 1, 1, 0, 1 give -1, -1, 1, 1,
// -1, 4. A parent's index is smaller than its child's, so the tree can be built in one pass.
std::vector<int> DEZOParents(const std::vector<DEZOPosts>& list) {
    std::vector<int> parents;
    int question = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].Q == 0) {
            question = int(i);
            parents.push_back(-1);
        } else {
            parents.push_back(question);
        }
    }
    return parents;
}

bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return false;
    }
    // Such a name reaches the commands of the update script and the tools as
    // an argument, where a leading "-" would make it an option.
    if (name.startsWith(u'-')) {
        return false;
    }
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return false;
        }
    }
    // White space at either end is refused: "a.bmp " fails here, while "my pic.bmp" passes.
    return name.trimmed() == name;
}

bool IsServiceFileName(const QString& name, ServiceFileKind kind) {
    if (!IsPlainFileName(name)) {
        return false;
    }
    // The patterns and the list of own names are in lower case, so this one conversion makes both
    // tests ignore letter case.
    const QString lower = name.toLower();
    static const QRegularExpression picture(QStringLiteral("^.+\\.(bmp|jpg|jpeg)$"));
    // At least one character must precede the dot, and one to three digits must follow "mx":
    // "a.mx12" matches, ".mx12" and "a.mx1234" do not.
    static const QRegularExpression matrix(QStringLiteral("^.+\\.mx[0-9]{1,3}$"));
    if (!(kind == ServiceFileKind::Picture ? picture : matrix).match(lower).hasMatch()) {
        return false;
    }
    // The program's own pictures, and "pelm.mx<n>", the name it saves a
    // user's matrix under.
    static const QStringList own = {QStringLiteral("bpal.bmp"),    QStringLiteral("bntsc.bmp"),
                                    QStringLiteral("bpalv.bmp"),   QStringLiteral("bntscv.bmp"),
                                    QStringLiteral("testpic.bmp"), QStringLiteral("cdfront.jpg"),
                                    QStringLiteral("cdback.jpg"),  QStringLiteral("chapter.bmp")};
    return !own.contains(lower) && !lower.startsWith(QLatin1String("pelm."));
}

QString DEZOPostPath(const QString& user, int sq, const QString& text, const QString& number) {
    return QStringLiteral("/pcovers/addi.php?un=") + Encoded(user) + QStringLiteral("&sq=") +
           QString::number(sq) + QStringLiteral("&t=") + Encoded(text) + QStringLiteral("&n=") +
           Encoded(number);
}

} // namespace pelm
