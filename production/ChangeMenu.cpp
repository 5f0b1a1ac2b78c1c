/*
 * Lets the user pick a menu file, turns a picture into a menu MPEG and finds out whether the
 * stream is a still or a motion menu. ChangeMenu runs the steps: dialog, encoding in a temporary
 * folder if needed, size check, byte count, then the probe, whose printed lines fill a stream tree
 * that is searched for the verdict. The order matters, because a refused file must leave the model
 * and the still flag untouched.
 */
#include "production/ChangeMenu.h"

#include "frame/AppState.h"
#include "frame/ConsoleApp.h"
#include "platform/HandlerGuard.h"
#include "platform/PictureFiles.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace pelm {

QStringList MenuStreamFindings(const StreamTree& tree) {
    QStringList findings;
    if (tree.roots().empty() || tree.roots().front()->children.empty())
        return findings;
    const StreamNode* node = tree.roots().front()->children.front().get();
    // This count is not the size of the subtree. With two children, the first having one of its
    // own, three visits cover the node, the first child and the grandchild; the second child is
    // not looked at.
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
            // A last sibling has no successor, so the climb goes on from its parent until one
            // turns up or a node without a parent ends the walk.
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

// A node whose text holds both words yields the still finding, then the motion one, and so ends as
// 0.
int MenuStillFromFindings(const QStringList& findings, int still) {
    for (const QString& f : findings)
        still = f == "Found Still Menu" ? 1 : 0;
    return still;
}

ToolCommand StreamInfoRun(const QString& vcdxminfo, const QString& file) {
    // The name may be typed: as an absolute path it is never an option.
    return {vcdxminfo, QuoteArgument(ToolFileOperand(file)) + " -i -p --gui"};
}

StillJob PictureMenuJob(const QString& picture, DiscType disc, const QString& workDir) {
    const QString base = ChangeFileExt(picture, "");
    // The streams are work files: they stay in the private work folder.
    const QString work = workDir + u'/' + QFileInfo(base).fileName();
    // For /a/menu.jpg the target is /a/menu.mpg in both cases. SVCD has one stream, menu.m2v, and
    // leaves the second name empty; VCD gets menuh.m1v and menul.m1v.
    if (disc == DiscType::Svcd)
        return {workDir, work + ".m2v", QString(), base + ".mpg"};
    return {workDir, work + "h.m1v", work + "l.m1v", base + ".mpg"};
}

void ProbeMenuStream(const QString& vcdxminfo, const QString& file, StreamTree& tree,
                     const std::function<void(qint64, qint64)>& onProgress) {
    tree.clear();
    const ToolCommand cmd = StreamInfoRun(vcdxminfo, file);
    // Through the one-run guard; like the "View" tab's stream information it
    // fills the stream tree and writes nothing to the log.
    const ToolRunResult run = RunTool(cmd, [&](qint64, const QString& line, bool&) {
        qint64 position = 0;
        qint64 size = 0;
        if (ReadProgressLine(line, position, size)) {
            if (onProgress)
                onProgress(position, size);
            return;
        }
        tree.addLine(line);
    });
    // Only a run that did not start throws; the tree has been emptied by then.
    if (!run.started) {
        throw EInOutError(run.error);
    }
}

ChangeMenuContext ToolsChangeMenuContext(const StillMenuOptions& options, StreamTree* tree) {
    // The progress and pumpEvents callbacks stay unset here; ChangeMenu tests each before calling
    // it, so filling them in is optional.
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
    // Filled before the later checks, so its content counts only when the function returns true.
    chosen = {file, QString()};
    if (IsMenuPicture(file)) {
        chosen.menuPicture = file;
        // QTemporaryDir deletes its folder, streams included, when this block is left by whichever
        // return; the finished menu lies beside the picture and remains.
        QTemporaryDir work(App.privateTempDir() + "pelm-menu-XXXXXX");
        const StillJob job = PictureMenuJob(file, c.options.disc, work.path());
        // The menu lands beside the picture under a name the user did not
        // choose: a file already there is replaced only when the user says so.
        if (QFileInfo::exists(job.target) &&
            MessageBox("The menu " + job.target + " exists already. Replace it?", "MenuGeneration",
                       pbYesNo, PromptIcon::Question) != pbYes)
            return false;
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

    // Applies to a picked MPEG and a freshly made one alike; exactly 20000000 bytes still pass.
    const qint64 size = FileSize64(chosen.fileName);
    if (size > MenuSizeLimit) {
        MessageBox("File too big for a menu", "PELM", pbOk, PromptIcon::Warning);
        return false;
    }
    progress(0, 0);
    // Reached only after the refusals above. A size of zero or below adds nothing, so the total
    // cannot shrink.
    m.addBytes(size > 0 ? size : 0);

    // Emptied even when the tool is missing, so the description of an earlier menu does not
    // linger.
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
