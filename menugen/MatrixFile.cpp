#include "menugen/MatrixFile.h"

#include "menugen/FrameFiles.h"
#include "platform/FileRead.h"
#include "platform/HandlerGuard.h"
#include "platform/IniFile.h"
#include "platform/StrUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace pelm {

namespace {

const QString kMatrix = QStringLiteral("Matrix");

QString ItemSection(int index) {
    return kMatrix + QString::number(index + 1);
}

// A value of the matrix that is no number (or no font string): the reader
// stops there, and the file reader names the line.
class BadMatrixValue : public EConvertError {
public:
    BadMatrixValue(const QString& section, const QString& key, const QString& why)
        : EConvertError(QStringLiteral("[%1] %2: %3").arg(section, key, why)), section(section),
          key(key) {}
    QString section;
    QString key;
};

// Every number of a matrix is read alike: a missing or empty key gives the
// default; anything else must be a whole number, or the matrix is refused
// with the value quoted (a silent default would move a button to the page's
// edge or hide it).
int Number(const IniFile& ini, const QString& s, const QString& key, int def) {
    const QString value = ini.readString(s, key, QString());
    if (value.isEmpty()) {
        return def;
    }
    try {
        return StrToInt(value);
    } catch (const EConvertError& e) {
        throw BadMatrixValue(s, key, e.message());
    }
}

// Positions, frame numbers and the frame colour go into the sums of the
// renderer and the generators: outside what a page, a movie or a colour can
// hold they are refused like a value that is no number, so that no sum can
// overflow.
constexpr int kMaxPosition = 9999;
constexpr int kMaxColour = 0xFFFFFF;

int NumberIn(const IniFile& ini, const QString& s, const QString& key, int def, int low, int high) {
    const int n = Number(ini, s, key, def);
    if (n < low || n > high) {
        throw BadMatrixValue(
            s, key, QStringLiteral("'%1' is not between %2 and %3").arg(n).arg(low).arg(high));
    }
    return n;
}

int Position(const IniFile& ini, const QString& s, const QString& key) {
    return NumberIn(ini, s, key, 1, -kMaxPosition, kMaxPosition);
}

int FrameNumber(const IniFile& ini, const QString& s, const QString& key, int def) {
    return NumberIn(ini, s, key, def, -kMaxFrameNo, kMaxFrameNo);
}

bool Flag(const IniFile& ini, const QString& s, const QString& key, bool def) {
    return Number(ini, s, key, def ? 1 : 0) != 0;
}

// The keys a downloaded matrix carries: "XPos" to "MenuPage".
void ReadPlacement(const IniFile& ini, const QString& s, pChapter& c) {
    c.XPos = Position(ini, s, QStringLiteral("XPos"));
    c.YPos = Position(ini, s, QStringLiteral("YPos"));
    c.Visible = Flag(ini, s, QStringLiteral("Visible"), true);
    c.Style = ini.readString(s, QStringLiteral("Style"), QStringLiteral("Normal"));
    c.Frames = Number(ini, s, QStringLiteral("Frames"), 1);
    c.Fade = Flag(ini, s, QStringLiteral("Fade"), false);
    c.Name = ini.readString(s, QStringLiteral("Name"), QString());
    c.Background = ini.readString(s, QStringLiteral("Background"), QString());
    c.PicWidth = Number(ini, s, QStringLiteral("PicWidth"), 174);
    c.PicHeight = Number(ini, s, QStringLiteral("PicHeight"), 126);
    c.FromFrame = FrameNumber(ini, s, QStringLiteral("FromFrame"), 1);
    c.ToFrame = FrameNumber(ini, s, QStringLiteral("ToFrame"), 1);
    c.AllFrames = Flag(ini, s, QStringLiteral("AllFrames"), true);
    const QString font =
        ini.readString(s, QStringLiteral("Font"), QString::fromLatin1(kDefaultMatrixFont));
    try {
        c.Font.INIStringToFont(font);
    } catch (const EConvertError&) {
        // The font string's own error names only the field it stopped at
        // ("''" for a text without ";"): the value itself tells the user more.
        throw BadMatrixValue(s, QStringLiteral("Font"),
                             QStringLiteral("'%1' is not a valid font string").arg(font));
    }
    c.MenuPage = Number(ini, s, QStringLiteral("MenuPage"), 1);
}

void ReadFrame(const IniFile& ini, const QString& s, pChapter& c, bool keepFrameNo) {
    c.Framed = Flag(ini, s, QStringLiteral("Framed"), false);
    c.Name = ini.readString(s, QStringLiteral("ChapterName"), QString());
    c.FilterY1 = Number(ini, s, QStringLiteral("FilterY1"), 0);
    c.FilterY2 = Number(ini, s, QStringLiteral("FilterY2"), 0);
    c.FrameColor = NumberIn(ini, s, QStringLiteral("FrameColor"), 16777215, 0, kMaxColour);
    c.FrameWidth = Number(ini, s, QStringLiteral("FrameWidth"), 2);
    c.Inverted = Flag(ini, s, QStringLiteral("Inverted"), false);
    c.Grayscale = Flag(ini, s, QStringLiteral("Grayscale"), false);
    c.flipH = Flag(ini, s, QStringLiteral("flipH"), false);
    c.flipV = Flag(ini, s, QStringLiteral("flipV"), false);
    // Checked also when the frame numbers are kept: a damaged value is a
    // damaged file, whatever the answer.
    const int frameNo = FrameNumber(ini, s, QStringLiteral("FrameNo"), 0);
    if (!keepFrameNo) {
        c.FrameNo = frameNo;
    }
}

// Values of old or downloaded files are held to what the chapter dialog
// allows, so a page past 3, a negative size or 0 frames never reach the
// renderer and the generators.
void Clamp(pChapter& c) {
    c.PicWidth = std::clamp(c.PicWidth, 0, 720);
    c.PicHeight = std::clamp(c.PicHeight, 0, 576);
    c.Frames = std::clamp(c.Frames, 1, 100);
    c.FilterY1 = std::clamp(c.FilterY1, 0, 100);
    c.FilterY2 = std::clamp(c.FilterY2, 0, 100);
    c.FrameWidth = std::clamp(c.FrameWidth, 0, 100);
    c.MenuPage = std::clamp(c.MenuPage, 1, 3);
}

// Where each key of a matrix text stands: the line number (from 1) of its
// first occurrence in the first section of its name, as the INI reader takes
// it; and the first line that makes the text no matrix.
struct MatrixText {
    QString text;
    int badLine = 0;
    QString why;
    QHash<QString, int> keyLines; // "section/key" in lower case

    int lineOf(const QString& section, const QString& key) const {
        return keyLines.value((section + QLatin1Char('/') + key).toLower(), 0);
    }
};

bool IsMatrixSection(const QString& name) {
    static const QRegularExpression matrix(QStringLiteral("^matrix\\d*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return matrix.match(name).hasMatch();
}

MatrixText ScanMatrixText(const QByteArray& bytes) {
    MatrixText m;
    const auto bad = [&m](int line, const QString& why) {
        if (m.badLine == 0) {
            m.badLine = line;
            m.why = why;
        }
    };
    if (bytes.isEmpty()) {
        bad(1, QStringLiteral("the file is empty"));
        return m;
    }
    // Line ends as the INI reader takes them: CR LF, LF or a lone CR.
    QByteArray unified = bytes;
    unified.replace("\r\n", "\n").replace('\r', '\n');
    QList<QByteArray> rows = unified.split('\n');
    const bool endsWithBreak = rows.last().isEmpty();
    if (endsWithBreak) {
        rows.removeLast();
    }
    QString section;
    QHash<QString, bool> seenSections;
    bool anyMatrixSection = false;
    for (int i = 0; i < rows.size() && m.badLine == 0; ++i) {
        const int line = i + 1;
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(rows[i]);
        if (utf8.hasError()) {
            bad(line, QStringLiteral("it holds bytes that are no text"));
            break;
        }
        for (const QChar c : text) {
            if (c.unicode() < 0x20 && c != QLatin1Char('\t')) {
                bad(line, QStringLiteral("it holds bytes that are no text"));
                break;
            }
        }
        if (m.badLine > 0) {
            break;
        }
        if (i + 1 == rows.size() && !endsWithBreak) {
            bad(line, QStringLiteral("the line is cut short: the file ends inside it"));
            break;
        }
        m.text += text + QLatin1Char('\n');
        const QString t = text.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) {
            continue;
        }
        if (t.startsWith(QLatin1Char('['))) {
            if (!t.endsWith(QLatin1Char(']'))) {
                bad(line, QStringLiteral("a section name without its closing bracket"));
                break;
            }
            const QString name = t.mid(1, t.size() - 2).trimmed().toLower();
            // Later sections of a name already seen are not read.
            section = seenSections.contains(name) ? QString() : name;
            seenSections.insert(name, true);
            anyMatrixSection = anyMatrixSection || IsMatrixSection(name);
            continue;
        }
        const int eq = t.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            bad(line, QStringLiteral("neither a section, a key with its value nor a comment"));
            break;
        }
        if (!section.isEmpty()) {
            const QString key = section + QLatin1Char('/') + t.left(eq).trimmed().toLower();
            if (!m.keyLines.contains(key)) {
                m.keyLines.insert(key, line);
            }
        }
    }
    if (m.badLine == 0 && !anyMatrixSection) {
        bad(1, QStringLiteral("the file holds no matrix section"));
    }
    return m;
}

EConvertError NoMatrix(const QString& file, int line, const QString& why) {
    return EConvertError(QStringLiteral("%1 is not a menu generator matrix (line %2: %3). The "
                                        "layout stays as it was.")
                             .arg(QDir::toNativeSeparators(file))
                             .arg(line)
                             .arg(why));
}

pChapter Start(const std::vector<pChapter>& current, int i) {
    return i < int(current.size()) ? current[i] : pChapter{};
}

} // namespace

QString MatrixFolder(const QString& appDir) {
    return appDir + QStringLiteral("/matrix");
}

QString MatrixFileNameFor(int count) {
    return QStringLiteral("pelm.mx") + QString::number(count);
}

QString MatrixLoadFilter(int count) {
    return QStringLiteral("Pelm MenuGenerator Matrix|*.mx%1|All MenuGenerator Matrix|*.mx*")
        .arg(count);
}

QString MatrixSaveFilter(int count) {
    return QStringLiteral("Pelm MenuGenerator Matrix|*.mx%1").arg(count);
}

QString ResolveMatrixFile(const QString& name, const QString& appDir) {
    if (MatrixFileChosen(name)) {
        return name;
    }
    return MatrixFolder(appDir) + QLatin1Char('/') + name;
}

bool MatrixFileChosen(const QString& name) {
    return name.contains(QLatin1Char('/'));
}

MatrixLayout ReadMatrix(const IniFile& ini, int count, const std::vector<pChapter>& current,
                        bool keepFrameNo) {
    MatrixLayout layout;
    layout.CDName = ini.readString(kMatrix, QStringLiteral("CDName"), QString());
    layout.Backpicture = ini.readString(kMatrix, QStringLiteral("Backpicture"), QString());
    for (int i = 0; i < count; ++i) {
        pChapter c = Start(current, i);
        const QString s = ItemSection(i);
        ReadPlacement(ini, s, c);
        ReadFrame(ini, s, c, keepFrameNo);
        Clamp(c);
        layout.items.push_back(c);
    }
    return layout;
}

MatrixLayout ReadMatrixBytes(const QByteArray& bytes, const QString& file, int count,
                             const std::vector<pChapter>& current, bool keepFrameNo) {
    const MatrixText m = ScanMatrixText(bytes);
    if (m.badLine > 0) {
        throw NoMatrix(file, m.badLine, m.why);
    }
    IniFile ini;
    ini.setText(m.text);
    try {
        return ReadMatrix(ini, count, current, keepFrameNo);
    } catch (const BadMatrixValue& e) {
        throw NoMatrix(file, m.lineOf(e.section, e.key), e.message());
    }
}

MatrixLayout ReadMatrixFile(const QString& file, int count, const std::vector<pChapter>& current,
                            bool keepFrameNo) {
    if (!QFileInfo::exists(file)) {
        return ReadMatrix(IniFile(), count, current, keepFrameNo);
    }
    QByteArray bytes;
    try {
        bytes = ReadRegularFile(file, kMaxMatrixFileBytes);
    } catch (const EReadError& e) {
        throw EInOutError(QStringLiteral("The matrix %1 cannot be read: %2")
                              .arg(QDir::toNativeSeparators(file), e.reason()));
    }
    return ReadMatrixBytes(bytes, file, count, current, keepFrameNo);
}

std::vector<pChapter> ReadDownloadedMatrix(const IniFile& ini, int count,
                                           const std::vector<pChapter>& current) {
    std::vector<pChapter> items;
    for (int i = 0; i < count; ++i) {
        pChapter c = Start(current, i);
        ReadPlacement(ini, ItemSection(i), c);
        Clamp(c);
        items.push_back(c);
    }
    return items;
}

void WriteMatrix(IniFile& ini, const QString& cdName, const QString& backpicture,
                 const std::vector<pChapter>& items) {
    ini.writeString(kMatrix, QStringLiteral("CDName"), cdName);
    ini.writeString(kMatrix, QStringLiteral("Backpicture"), backpicture);
    for (int i = 0; i < int(items.size()); ++i) {
        const pChapter& c = items[i];
        const QString s = ItemSection(i);
        ini.writeInteger(s, QStringLiteral("XPos"), c.XPos);
        ini.writeInteger(s, QStringLiteral("YPos"), c.YPos);
        ini.writeBool(s, QStringLiteral("Visible"), c.Visible);
        ini.writeString(s, QStringLiteral("Style"), c.Style);
        ini.writeInteger(s, QStringLiteral("Frames"), c.Frames);
        ini.writeBool(s, QStringLiteral("Fade"), c.Fade);
        ini.writeString(s, QStringLiteral("Name"), c.Name);
        ini.writeString(s, QStringLiteral("Background"), c.Background);
        ini.writeInteger(s, QStringLiteral("PicWidth"), c.PicWidth);
        ini.writeInteger(s, QStringLiteral("PicHeight"), c.PicHeight);
        ini.writeInteger(s, QStringLiteral("FromFrame"), c.FromFrame);
        ini.writeInteger(s, QStringLiteral("ToFrame"), c.ToFrame);
        ini.writeBool(s, QStringLiteral("AllFrames"), c.AllFrames);
        ini.writeString(s, QStringLiteral("Font"), c.Font.FontToINIString());
        ini.writeInteger(s, QStringLiteral("MenuPage"), c.MenuPage);
        ini.writeBool(s, QStringLiteral("Framed"), c.Framed);
        ini.writeString(s, QStringLiteral("ChapterName"), c.Name);
        ini.writeInteger(s, QStringLiteral("FilterY1"), c.FilterY1);
        ini.writeInteger(s, QStringLiteral("FilterY2"), c.FilterY2);
        ini.writeInteger(s, QStringLiteral("FrameColor"), c.FrameColor);
        ini.writeInteger(s, QStringLiteral("FrameWidth"), c.FrameWidth);
        ini.writeBool(s, QStringLiteral("Inverted"), c.Inverted);
        ini.writeBool(s, QStringLiteral("Grayscale"), c.Grayscale);
        ini.writeBool(s, QStringLiteral("flipH"), c.flipH);
        ini.writeBool(s, QStringLiteral("flipV"), c.flipV);
        ini.writeInteger(s, QStringLiteral("FrameNo"), c.FrameNo);
    }
}

} // namespace pelm
