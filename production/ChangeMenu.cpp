#include "production/ChangeMenu.h"

#include "frame/ConsoleApp.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"

#include <QDir>
#include <QTemporaryDir>

namespace pelm {

namespace {

// Occurrences of `sub`; each search restarts one character after the last find.
int CountSubstr(const QString& s, const QString& sub) {
    int count = 0;
    for (int at = s.indexOf(sub); at >= 0; at = s.indexOf(sub, at + 1))
        ++count;
    return count;
}

bool IsToolMessage(const QString& trimmed) {
    return trimmed.startsWith("<progress") || trimmed.startsWith("<log");
}

// The value of the first name="value" pair after the tag name, if any.
bool FirstAttribute(const QString& line, int lt, QString& value) {
    const int blank = line.indexOf(' ', lt);
    const int gt = line.indexOf('>', lt);
    if (blank < 0 || (gt >= 0 && gt < blank))
        return false;
    const int eq = line.indexOf("=\"", blank);
    if (eq < 0)
        return false;
    const int end = line.indexOf('"', eq + 2);
    if (end < 0)
        return false;
    value = line.mid(eq + 2, end - eq - 2);
    return true;
}

// The text between `open` (after its first occurrence) and the next `close`.
QString Between(const QString& line, const QString& open, const QString& close) {
    const int from = line.indexOf(open);
    if (from < 0)
        return {};
    const int start = from + int(open.size());
    const int end = line.indexOf(close, start);
    return end < 0 ? line.mid(start) : line.mid(start, end - start);
}

} // namespace

void StreamTree::clear() {
    roots_.clear();
    current_ = nullptr;
}

void StreamTree::add(std::unique_ptr<StreamNode> node, bool descend) {
    StreamNode* raw = node.get();
    if (!current_) {
        roots_.push_back(std::move(node));
        current_ = raw;
        return;
    }
    node->parent = current_;
    current_->children.push_back(std::move(node));
    if (descend)
        current_ = raw;
}

void StreamTree::addLine(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || !line.contains('<') || IsToolMessage(trimmed))
        return;
    const int lt = int(line.indexOf('<'));
    const QChar c = lt + 1 < line.size() ? line[lt + 1] : QChar();
    if (c == '?') {
        if (roots_.empty()) {
            auto node = std::make_unique<StreamNode>();
            node->text = " " + Between(line, "<?", ">");
            add(std::move(node), true);
        }
        return;
    }
    if (c == '/') {
        if (current_)
            current_ = current_->parent;
        return;
    }
    if (c == '!') {
        if (current_)
            current_->text += " " + Between(line, "<!", ">");
        return;
    }
    const int opens = CountSubstr(line, "<");
    const int closes = CountSubstr(line, ">");
    const int endTags = CountSubstr(line, "</");
    const int empties = CountSubstr(line, "/>");
    int nameEnd = int(line.size());
    for (const QChar stop : {QChar('>'), QChar(' ')}) {
        const int at = int(line.indexOf(stop, lt));
        if (at >= 0 && at < nameEnd)
            nameEnd = at;
    }
    const QString name = line.mid(lt + 1, nameEnd - lt - 1);
    QString value;
    const bool hasAttribute = FirstAttribute(line, lt, value);
    auto node = std::make_unique<StreamNode>();
    if (opens == 1 && closes == 1 && empties == 0) {
        node->text = hasAttribute ? name + " " + value : name;
        add(std::move(node), true);
    } else if (opens == 2 && closes == 2 && endTags == 1) {
        node->text = name + " " + (hasAttribute ? QString() : Between(line, ">", "</"));
        add(std::move(node), false);
    } else if (opens == 1 && empties == 1) {
        node->text = hasAttribute ? name + " " + value : name;
        add(std::move(node), false);
    }
}

bool ReadProgressLine(const QString& line, qint64& position, qint64& size) {
    if (!line.trimmed().startsWith("<progress"))
        return false;
    const int at = int(line.indexOf("position="));
    if (at < 0)
        return false;
    const QString rest = line.mid(at);
    bool okPos = false;
    bool okSize = false;
    position = Between(rest, "position=\"", "\"").toLongLong(&okPos);
    size = Between(rest, "size=\"", "\"").toLongLong(&okSize);
    return okPos && okSize;
}

QStringList MenuStreamFindings(const StreamTree& tree) {
    QStringList findings;
    if (tree.roots().empty() || tree.roots().front()->children.empty())
        return findings;
    const StreamNode* node = tree.roots().front()->children.front().get();
    const std::size_t visits = node->children.size() + 1;
    for (std::size_t i = 0; i < visits && node; ++i) {
        if (node->text.contains("still"))
            findings << "Found Still Menu";
        if (node->text.contains("motion"))
            findings << "Found Motion Menu";
        // Depth first: first child, else next sibling, else an ancestor's next sibling.
        const StreamNode* next = nullptr;
        if (!node->children.empty()) {
            next = node->children.front().get();
        } else {
            for (const StreamNode* up = node; up && !next; up = up->parent) {
                const StreamNode* parent = up->parent;
                if (!parent)
                    break;
                const auto& siblings = parent->children;
                for (std::size_t k = 0; k + 1 < siblings.size(); ++k)
                    if (siblings[k].get() == up)
                        next = siblings[k + 1].get();
            }
        }
        node = next;
    }
    return findings;
}

int MenuStillFromFindings(const QStringList& findings, int still) {
    for (const QString& f : findings)
        still = f == "Found Still Menu" ? 1 : 0;
    return still;
}

ToolCommand StreamInfoRun(const QString& vcdxminfo, const QString& file) {
    return {vcdxminfo, QuoteArgument(file) + " -i -p --gui"};
}

StillJob PictureMenuJob(const QString& picture, StillDisc disc, const QString& workDir) {
    const QString base = ChangeFileExt(picture, "");
    if (disc == StillDisc::Svcd)
        return {workDir, base + ".m2v", QString(), base + ".mpg"};
    return {workDir, base + "h.m1v", base + "l.m1v", base + ".mpg"};
}

void ProbeMenuStream(const QString& vcdxminfo, const QString& file, StreamTree& tree,
                     const std::function<void(qint64, qint64)>& onProgress) {
    tree.clear();
    const ToolCommand cmd = StreamInfoRun(vcdxminfo, file);
    RunTool(cmd, [&](const QString& line) {
        qint64 position = 0;
        qint64 size = 0;
        if (ReadProgressLine(line, position, size)) {
            if (onProgress)
                onProgress(position, size);
            return;
        }
        tree.addLine(line);
    });
}

ChangeMenuContext ToolsChangeMenuContext(const StillMenuOptions& options, StreamTree* tree) {
    ChangeMenuContext c;
    c.options = options;
    c.tools = FindStillTools();
    c.vcdxminfo = ToolFile("vcdxminfo.exe");
    c.tree = tree;
    c.run = [](const ToolCommand& cmd) { return RunTool(cmd); };
    return c;
}

bool ChangeMenu(ProjectModel& m, int& still, const ChangeMenuContext& c, ChosenMenu& chosen) {
    const QString file = PromptOpenFile(
        QString(),
        "All usable files (mpg,bmp,jpg,jpeg,wmf)|*.mpg;*.mpeg;*.bmp;*.jpg;*.jpeg;*.wmf|"
        "Menu MPEG Files|*.mpg;*.mpeg|Picture Files|*.bmp;*.jpg;*.wmf",
        QString(), QString());
    if (file.isEmpty())
        return false;
    auto progress = [&](int position, int maximum) {
        if (c.progress)
            c.progress(position, maximum);
    };
    chosen = {file, QString()};
    if (IsMenuPicture(file)) {
        chosen.menuPicture = file;
        QTemporaryDir work(QDir::tempPath() + "/pelm-menu-XXXXXX");
        const StillJob job = PictureMenuJob(file, c.options.disc, work.path());
        const StillResult r =
            work.isValid()
                ? EncodeStill(file, c.options, c.tools, job, c.run, progress)
                : StillResult{false, "Cannot create a temporary folder: " + work.errorString()};
        progress(0, 0);
        if (!r.ok) {
            MessageBox("The menu still could not be generated.\n" + r.message, "MenuGeneration",
                       pbOk, PromptIcon::Error);
            return false;
        }
        MessageBox("Menu Still has been generated!", "MenuGeneration", pbOk);
        chosen.fileName = job.target;
    }

    const qint64 size = FileSize64(chosen.fileName);
    if (size > MenuSizeLimit) {
        MessageBox("File too big for a menu", "PELM", pbOk, PromptIcon::Warning);
        return false;
    }
    progress(0, 0);
    m.addBytes(size > 0 ? size : 0);

    if (c.tree)
        c.tree->clear();
    if (c.tree && !c.vcdxminfo.isEmpty() && FileExists(c.vcdxminfo)) {
        ProbeMenuStream(c.vcdxminfo, chosen.fileName, *c.tree, [&](qint64 position, qint64 total) {
            progress(int(position), int(total));
            if (c.pumpEvents)
                c.pumpEvents();
        });
        const QStringList findings = MenuStreamFindings(*c.tree);
        for (const QString& f : findings)
            MessageBox(f, "Menu-stream", pbOk);
        still = MenuStillFromFindings(findings, still);
    }
    progress(0, 0);
    return true;
}

} // namespace pelm
