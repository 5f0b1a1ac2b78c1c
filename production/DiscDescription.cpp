/*
 * Turns a project into the XML text that vcdxbuild makes a disc image from, and finds the helper
 * files this text refers to. Writer collects the text line by line in several passes over the
 * project nodes: first the streams, then the playback control that refers to them by id. Many ids
 * are put together in both places from the same fields, so a change to one has to be made in the
 * other. The stream passes also remember the first menu and track, which the link out of the intro
 * needs. BuildDiscDescription returns the result, and WriteDiscDescription also puts it on disk.
 */
#include "production/DiscDescription.h"

#include "platform/AtomicFile.h"
#include "platform/HandlerGuard.h"
#include "platform/StrUtils.h"
#include "project/GeneratedPages.h"
#include "project/ProjectModel.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace pelm {

namespace {

const char* const kHead[] = {
    "<?xml version=\"1.0\"?>",
    "<!DOCTYPE videocd PUBLIC \"-//GNU//DTD VideoCD//EN\" "
    "\"http://www.gnu.org/software/vcdimager/videocd.dtd\">",
};
const char* const kNamespace = "http://www.gnu.org/software/vcdimager/1.0/";

// VCDImager from 0.7.9 on takes the entry chapter as <default-entry>; an
// <entry>0.000</entry> there makes a second entry point at the track start. Only a
// version line that names an older release keeps the plain entry.
bool UsesDefaultEntry(const QString& versionText) {
    // The first "a.b" or "a.b.c" in the text counts. "0.7.23" gives true, "0.7.8" and "0.6.9" give
    // false, and "2.0" gives true by its major number alone. A text without a version counts as a
    // new release.
    static const QRegularExpression version(R"((\d+)\.(\d+)(?:\.(\d+))?)");
    const auto m = version.match(versionText);
    if (!m.hasMatch())
        return true;
    const int major = m.captured(1).toInt();
    const int minor = m.captured(2).toInt();
    // A missing third part is captured as an empty string, which toInt() turns into 0: "0.7"
    // counts as 0.7.0 and keeps the plain entry.
    const int patch = m.captured(3).toInt();
    if (major != 0)
        return true;
    if (minor != 7)
        return minor > 7;
    return patch >= 9;
}

// The segment id of a page: what its selection plays ("gm" + target).
QString PageSegmentId(const GeneratedPage& page) {
    // segmentItems() declares the picture under this id and generatedPages() plays it, so both
    // have to take it from here. The target "t5" gives "gmt5"; a page without a target takes its
    // stem instead.
    return "gm" + (page.target.isEmpty() ? GeneratedPageStem(page) : page.target);
}

// Good for one description: the lines, counters and open flags are not reset, so run() is to be
// called once. It keeps references to the model and the settings, which have to outlive it.
class Writer {
public:
    Writer(const ProjectModel& model, const DiscDescriptionSettings& s)
        : m_(model), s_(s), defaultEntry_(UsesDefaultEntry(s.VcdImagerVersion)) {
        // When several intros are asked for but their list is empty, the single intro is used if
        // there is one.
        multiIntros_ = s.MultipleIntros && !s.MIntro.isEmpty();
        // The counter and the list normally agree; never go past the list.
        introCount_ = multiIntros_ ? std::clamp(int(m_.IntroCount), 0, int(s.MIntro.size())) : 0;
        singleIntro_ = !multiIntros_ && !s.Intro.isEmpty();
        // Nodes that come before the root in tree order are dropped. If the root is not found, the
        // whole list stays.
        projectNodes_ = m_.Tree.nodes();
        const auto root = std::find(projectNodes_.begin(), projectNodes_.end(), m_.RootNode);
        if (root != projectNodes_.end())
            projectNodes_.erase(projectNodes_.begin(), root);
        // Goes through projectNodes_, so it has to follow the trimming above.
        generatedMenuIds();
    }

    // The order is that of the document, and the data needs it too: segmentItems() and
    // sequenceItems() set firstMenu_ and firstTrack_, which the intros in playbackControl() read.
    DiscDescription run() {
        head();
        fileSystem();
        segmentItems();
        sequenceItems();
        if (s_.DiscType != DiscType::Vcd11)
            playbackControl();
        line("</videocd>");
        out_.Text = lines_.join("\r\n") + "\r\n";
        return out_;
    }

private:
    const ProjectModel& m_;
    const DiscDescriptionSettings& s_;
    const bool defaultEntry_;
    bool multiIntros_ = false;
    bool singleIntro_ = false;
    int introCount_ = 0;
    std::vector<TreeNode*> projectNodes_; // pre-order from RootNode
    QStringList lines_;
    DiscDescription out_;
    bool fileSystemOpen_ = false;
    // Decides on the closing tag, so each place that calls openFileSystem() has to set it.
    bool fileSystemWritten_ = false;
    bool sequenceItemsOpen_ = false;
    // The first menu and the first movie written as streams, null until one is found.
    // afterIntroTarget() leads the intro to them.
    const TreeNode* firstMenu_ = nullptr;
    const TreeNode* firstTrack_ = nullptr;
    // A generated menu's own id names no selection of the description: a link
    // to it leads to its first page.
    QHash<QString, QString> generatedMenus_;

    // Maps the id of a generated menu to the id that generatedPages() gives the selection of its
    // first page. With "t5" as the first target, a link to the menu comes out as "gt5". If two
    // menus share an id, the first one counts.
    void generatedMenuIds() {
        for (const TreeNode* n : projectNodes_) {
            const aDetail* d = n->data();
            if (n->ImageIndex != imgGeneratedMenu || !d || d->SelectionId.isEmpty() ||
                generatedMenus_.contains(d->SelectionId))
                continue;
            const std::vector<GeneratedPage> pages = GeneratedPagesOf(*d);
            if (!pages.empty() && !pages.front().target.isEmpty())
                generatedMenus_.insert(d->SelectionId, "g" + pages.front().target);
        }
    }
    // An id that belongs to no generated menu comes back unchanged.
    QString linkTo(const QString& target) const { return generatedMenus_.value(target, target); }

    void line(const QString& text) { lines_ << text; }
    static QString esc(const QString& text) { return XmlEscaped(text); }
    // An item's stored play-item line, written again from the stream it names:
    // the line comes from the project file and is never taken as XML. An empty
    // line stays empty; anything but a play-item gives no line.
    void playItemLine(const QString& stored) {
        // The stored line has to fit to the character, the six leading spaces included; a quote
        // inside the ref makes the match fail.
        static const QRegularExpression form(
            QStringLiteral("^      <play-item ref=\"([^\"]*)\"/>$"));
        if (stored.isEmpty()) {
            line(stored);
            return;
        }
        const QRegularExpressionMatch m = form.match(stored);
        if (m.hasMatch())
            line("      <play-item ref=\"" + esc(m.captured(1)) + "\"/>");
    }

    // True for anything but an SVCD, so for VideoCD 1.1 as well as 2.0.
    bool isVideoCd() const { return s_.DiscType != DiscType::Svcd; }
    // A VCD carries the CD-i application only when its files are there.
    bool withCdi() const { return isVideoCd() && s_.CdiFiles; }

    // ----- head, options, info, pvd

    void head() {
        for (const char* l : kHead)
            line(QString::fromLatin1(l));
        const QString cls = s_.DiscType == DiscType::Svcd ? "svcd" : "vcd";
        const QString version = s_.DiscType == DiscType::Vcd20   ? "2.0"
                                : s_.DiscType == DiscType::Vcd11 ? "1.1"
                                                                 : "1.0";
        line(QString("<videocd xmlns=\"%1\" class=\"%2\" version=\"%3\">")
                 .arg(kNamespace, cls, version));

        const std::pair<bool, const char*> flags[] = {
            {s_.Option1, "relaxed aps"},         {s_.Option2, "svcd vcd30 mpegav"},
            {s_.Option3, "svcd vcd30 entrysvd"}, {s_.Option4, "update scan offsets"},
            {s_.Option5, "svcd vcd30 tracksvd"}, {s_.Option6, "leadout pause"},
        };
        for (const auto& [on, name] : flags)
            if (on)
                line(QString("<option name=\"%1\" value=\"true\"/>").arg(name));

        auto valued = [this](const char* name, const QString& value) {
            line(QString("<option name=\"%1\" value=\"%2\"/>").arg(name, esc(value)));
        };
        // Option values are compared as text, and one that equals the default gives no line. A
        // front margin of "30" is left out on a VCD 2.0 but written on an SVCD, where the default
        // is "0".
        if (s_.Option7 != "150")
            valued("track pregap", s_.Option7);
        // The margin defaults differ by disc type; VideoCD 1.1 has no margins.
        const QString front = s_.DiscType == DiscType::Svcd ? "0" : "30";
        const QString rear = s_.DiscType == DiscType::Svcd ? "0" : "45";
        if (s_.DiscType != DiscType::Vcd11) {
            if (s_.Option8 != front)
                valued("track front margin", s_.Option8);
            if (s_.Option9 != rear)
                valued("track rear margin", s_.Option9);
        }

        line("  <info>");
        line("    <album-id></album-id>");
        line("    <volume-count>1</volume-count>");
        line("    <volume-number>1</volume-number>");
        line("    <restriction>0</restriction>");
        line("  </info>");

        line("  <pvd>");
        line("    <volume-id>" + (s_.VolumeID.isEmpty() ? QString("NEW") : esc(s_.VolumeID)) +
             "</volume-id>");
        line("    <system-id>CD-RTOS CD-BRIDGE</system-id>");
        // Names the program that fileSystem() puts into the CDI folder. Both go by withCdi(), or
        // the id could point to a file that is not on the disc.
        line(withCdi() ? "    <application-id>CDI/CDI_VCD.APP;1</application-id>"
                       : "    <application-id></application-id>");
        line("    <preparer-id>" + esc(s_.VcdImagerVersion) + "</preparer-id>");
        line("    <publisher-id>" + esc(s_.PelmVersion) + "</publisher-id>");
        line("  </pvd>");
    }

    // ----- file system

    bool segmentItemsPresent() const {
        // Has to follow the same rules as segmentItems(): a menu counts if it is a still one or if
        // motion menus are not kept among the sequence items. It looks at the nodes and not at
        // written lines because fileSystem() asks before the segments are written.
        for (const TreeNode* n : projectNodes_) {
            const aDetail* d = n->data();
            switch (n->ImageIndex) {
            case imgMenu:
                if (d && (d->Still == 1 || !s_.inSequenceFolder))
                    return true;
                break;
            case imgSlidePicture:
            case imgGeneratedMenu:
            case imgAudio:
                return true;
            default:
                break;
            }
        }
        return false;
    }

    void openFileSystem() {
        if (!fileSystemOpen_)
            line("  <filesystem>");
        fileSystemOpen_ = true;
    }

    // The node's text is the path of the source file, ShortName the name it gets on the disc.
    // get_if gives null when IsoData holds something other than an aFiles, and the name is then
    // empty.
    void fileLine(const TreeNode* node) {
        const aFiles* f = std::get_if<aFiles>(&node->IsoData);
        line("      <file src=\"" + esc(node->Text) + "\">");
        line("        <name>" + esc(f ? f->ShortName : QString()) + "</name>");
        line("      </file>");
    }

    // vcdxbuild takes a folder's sub-folders before its files (the DTD's
    // "folder*, file*"), whatever order the user added them in.
    void writeEntries(const std::vector<const TreeNode*>& entries) {
        // Two passes over the same list keep the given order among the folders and among the
        // files.
        for (const TreeNode* entry : entries) {
            if (entry->ImageIndex == isoUserFolder) {
                writeFilesystemFolder(entry);
            }
        }
        for (const TreeNode* entry : entries) {
            if (entry->ImageIndex != isoUserFolder) {
                fileLine(entry);
            }
        }
    }

    // A file's own children (there should be none) are no disc entries.
    void writeFilesystemFolder(const TreeNode* folder) {
        // Works in turn with writeEntries(), which calls back here for each sub-folder, so folders
        // may be nested to any depth the tree has.
        line("    <folder>");
        const aDirs* dir = std::get_if<aDirs>(&folder->IsoData);
        line("      <name>" + esc(dir ? dir->ShortName : folder->Text) + "</name>");
        std::vector<const TreeNode*> entries;
        for (int i = 0; i < folder->count(); ++i) {
            entries.push_back(folder->child(i));
        }
        writeEntries(entries);
        line("    </folder>");
    }

    // The user's folders and files that no user folder holds, in tree order;
    // the program's own nodes around them are no disc entries.
    static void topEntries(const TreeNode* node, std::vector<const TreeNode*>& out) {
        // The search stops at a user's node. What lies below a folder is written by
        // writeFilesystemFolder(), and going on would list it a second time at the top.
        if (node->ImageIndex == isoUserFolder || node->ImageIndex == isoUserFile) {
            out.push_back(node);
            return;
        }
        for (int i = 0; i < node->count(); ++i) {
            topEntries(node->child(i), out);
        }
    }

    // The element appears only if something goes into it: the CDI folder of a VCD, the empty
    // SEGMENT folder of an SVCD without segment items, or the user's own entries. The first two
    // exclude each other; the user's entries can follow either.
    void fileSystem() {
        if (withCdi()) {
            openFileSystem();
            // The file on disk may be spelled in another case, so its path is looked up. The names
            // on the disc are fixed in capitals.
            const auto cdi = [this](const char* name) {
                return CdiFilePath(s_.AppDir, QString::fromLatin1(name));
            };
            line("    <folder>");
            line("      <name>CDI</name>");
            line("      <file src=\"" + esc(cdi("cdi_imag.rtf")) + "\" format=\"mixed\">");
            line("        <name>CDI_IMAG.RTF</name>");
            line("      </file>");
            line("      <file src=\"" + esc(cdi("cdi_text.fnt")) + "\">");
            line("        <name>CDI_TEXT.FNT</name>");
            line("      </file>");
            line("      <file src=\"" + esc(cdi("cdi_vcd.app")) + "\">");
            line("        <name>CDI_VCD.APP</name>");
            line("      </file>");
            line("    </folder>");
            fileSystemWritten_ = true;
        } else if (!isVideoCd() && !segmentItemsPresent()) {
            openFileSystem();
            line("    <folder>");
            line("      <name>SEGMENT</name>");
            line("    </folder>");
            fileSystemWritten_ = true;
        }

        std::vector<const TreeNode*> entries;
        // Starts only from nodes without a parent. topEntries() goes down from there by itself, so
        // a nested entry is not collected twice.
        for (const TreeNode* node : m_.Iso.nodes()) {
            if (!node->parent()) {
                topEntries(node, entries);
            }
        }
        if (!entries.empty()) {
            openFileSystem();
            fileSystemWritten_ = true;
            writeEntries(entries);
        }
        if (fileSystemWritten_)
            line("  </filesystem>");
    }

    // ----- segment items

    void segmentLine(const QString& src, const QString& id) {
        line("    <segment-item src=\"" + esc(src) + "\" id=\"" + esc(id) + "\"/>");
        // Counts segment and sequence items together; sequenceStart() adds to the same number.
        ++out_.ScanItemCount;
    }

    void segmentItems() {
        if (!segmentItemsPresent())
            return;
        line("  <segment-items>");
        for (const TreeNode* n : projectNodes_) {
            const aDetail* d = n->data();
            if (!d)
                continue;
            switch (n->ImageIndex) {
            case imgMenu:
                if (d->Still == 1) {
                    segmentLine(d->FileName, d->PlayItemId);
                    // This pass runs before sequenceItems(), so a menu found here is kept over one
                    // found there.
                    if (!firstMenu_)
                        firstMenu_ = n;
                    // The sound of a still menu is a stream of its own, under "a" plus the menu's
                    // play item id. menuWithAudio() plays it by that id from a second selection.
                    if (d->HasAudio == 1)
                        segmentLine(d->AudioFile, "a" + d->PlayItemId);
                } else if (!s_.inSequenceFolder) {
                    segmentLine(d->FileName, d->PlayItemId);
                    if (!firstMenu_)
                        firstMenu_ = n;
                }
                break;
            case imgSlidePicture:
                segmentLine(d->FileName, "s" + d->PlayItemId);
                break;
            case imgGeneratedMenu:
                for (const GeneratedPage& page : GeneratedPagesOf(*d))
                    segmentLine(page.picture, PageSegmentId(page));
                break;
            case imgAudio:
                segmentLine(d->FileName, d->PlayItemId);
                break;
            default:
                break;
            }
        }
        line("  </segment-items>");
    }

    // ----- sequence items

    void openSequenceItems() {
        if (!sequenceItemsOpen_)
            line("  <sequence-items>");
        sequenceItemsOpen_ = true;
    }

    // Returns the tag without its end: the caller adds "/>", or ">" when entries follow. The call
    // itself counts the item and may write the opening sequence-items line, so it has to happen
    // before the returned text is added.
    QString sequenceStart(const QString& src, const QString& id) {
        openSequenceItems();
        ++out_.ScanItemCount;
        ++out_.SequenceItemCount;
        return "    <sequence-item src=\"" + esc(src) + "\" id=\"" + esc(id) + "\"";
    }

    void sequenceItems() {
        // intros() plays the items by these ids: "intro-0", "intro-1" and so on for several, plain
        // "intro" for a single one.
        if (multiIntros_) {
            for (int i = 0; i < introCount_; ++i)
                line(sequenceStart(s_.MIntro[i], "intro-" + QString::number(i)) + "/>");
        } else if (singleIntro_) {
            line(sequenceStart(s_.Intro, "intro") + "/>");
        }
        if (!s_.Extro.isEmpty())
            line(sequenceStart(s_.Extro, "extro") + "/>");

        for (const TreeNode* n : projectNodes_) {
            const aDetail* d = n->data();
            if (!d)
                continue;
            switch (n->ImageIndex) {
            case imgMenu:
                // These are motion menus that segmentItems() passed over because of the same
                // setting.
                if (d->Still == 0 && s_.inSequenceFolder) {
                    line(sequenceStart(d->FileName, d->PlayItemId) + "/>");
                    if (!firstMenu_)
                        firstMenu_ = n;
                }
                break;
            case imgGeneratedMenu:
                openSequenceItems();
                // Zoom movies of the pages that have one; the selections refer to
                // each of them, so a page without zoom in between does not end the list.
                for (const GeneratedPage& page : GeneratedPagesOf(*d))
                    if (page.zoom)
                        line(sequenceStart(GeneratedZoomMovie(page, s_.AppDir),
                                           "sgc" + page.target) +
                             "/>");
                break;
            case imgMovie:
                movieSequence(n, *d);
                break;
            default:
                break;
            }
        }
        if (sequenceItemsOpen_)
            line("  </sequence-items>");
    }

    // Used both for the entry in the track and for the play-item that leads to it, so the two
    // agree. Chapters count from 0: the second chapter of the movie with Number 2 is "entry2-1".
    QString entryId(const aDetail& movie, size_t chapter) const {
        return "entry" + QString::number(movie.Number) + "-" + QString::number(chapter);
    }

    void movieSequence(const TreeNode* node, const aDetail& d) {
        if (!firstTrack_)
            firstTrack_ = node;
        const QString start = sequenceStart(d.FileName, d.PlayItemId);
        // Without chapters there is nothing to nest, so the tag is closed on its own line.
        if (d.Chapters.empty()) {
            line(start + "/>");
            return;
        }
        line(start + ">");
        for (size_t i = 0; i < d.Chapters.size(); ++i) {
            const aDetail& c = *d.Chapters[i];
            // Overwritten for each chapter, so the last one written remains. It points into the
            // model, not to a copy, and is good only as long as that chapter exists.
            out_.LastChapter = &c;
            if (i == 0 && defaultEntry_)
                line("      <default-entry id=\"" + esc(entryId(d, i)) + "\"/>");
            else
                line("      <entry id=\"" + esc(entryId(d, i)) + "\">" + esc(c.TimeText) +
                     "</entry>");
        }
        line("    </sequence-item>");
    }

    // ----- playback control

    // A link line; an empty link is left out (vcdxbuild refuses ref="").
    void ref(const char* element, const QString& target) {
        // The one place where linkTo() is applied, so callers may pass the id of a generated menu
        // as it is stored.
        if (!target.isEmpty())
            line(QString("      <%1 ref=\"%2\"/>").arg(element, esc(linkTo(target))));
    }
    void bsn(const QString& value) {
        if (!value.isEmpty())
            line("      <bsn>" + esc(value) + "</bsn>");
    }
    void wait(const QString& value) { line("      <wait>" + esc(value) + "</wait>"); }
    void loop(const aDetail& d) {
        // The jump timing decides on the whole line: while it is empty, LoopCount is not written
        // either.
        if (!d.JumpTiming.isEmpty())
            line("      <loop jump-timing=\"" + esc(d.JumpTiming) + "\">" + esc(d.LoopCount) +
                 "</loop>");
    }
    void links(const aDetail& d) {
        ref("prev", d.Previous);
        ref("next", d.Next);
        ref("return", d.Return);
        ref("default", d.Default);
    }
    void selectionStart(const QString& id) { line("    <selection id=\"" + esc(id) + "\">"); }
    void selectionEnd() { line("    </selection>"); }

    // Keys 1..last; an empty key in between leads back to the selection itself.
    void selectList(const aDetail& d) {
        // The number of a key follows from the order of the select lines. With keys 1 and 3 set,
        // key 2 has to be written as well, or the target of key 3 would move to key 2.
        const int n = d.lastSelect();
        for (int i = 1; i <= n; ++i)
            ref("select", d.Select[i].isEmpty() ? d.SelectionId : d.Select[i]);
    }

    QString afterIntroTarget() const {
        // Tried in this order: the first menu, the first track, the extro, the end list. "extro-0"
        // is the selection that playbackControl() writes for the extro, not the stream, which is
        // called "extro".
        if (firstMenu_ && !firstMenu_->data()->SelectionId.isEmpty())
            return firstMenu_->data()->SelectionId;
        if (firstTrack_ && !firstTrack_->data()->SelectionId.isEmpty())
            return firstTrack_->data()->SelectionId;
        if (!s_.Extro.isEmpty())
            return "extro-0";
        return "endlist";
    }

    // Plays the item once and goes on. Next and the timeout lead to the same place, so skipping
    // the intro and watching it end alike.
    void introSelection(const QString& id, const QString& then, const QString& item) {
        selectionStart(id);
        ref("next", then);
        ref("timeout", then);
        wait("0");
        line("      <loop jump-timing=\"delayed\">1</loop>");
        line("      <play-item ref=\"" + esc(item) + "\"/>");
        selectionEnd();
    }

    void intros() {
        if (multiIntros_) {
            // With two intros, "sintro-0" leads to "sintro-1" and that one to afterIntroTarget().
            // The leading "s" keeps the selections apart from the items, which already use
            // "intro-0" and "intro-1" here. A single intro has the item "intro", so its selection
            // can be called "intro-0".
            for (int i = 0; i < introCount_; ++i) {
                const QString then =
                    i + 1 < introCount_ ? "sintro-" + QString::number(i + 1) : afterIntroTarget();
                introSelection("sintro-" + QString::number(i), then, "intro-" + QString::number(i));
            }
        } else if (singleIntro_) {
            introSelection("intro-0", afterIntroTarget(), "intro");
        }
    }

    // An empty wait is written as 1 here, while movieSelections() leaves the line out.
    void waitOrOne(const aDetail& d) { wait(d.Wait.isEmpty() ? QString("1") : d.Wait); }

    // One menu becomes two selections. The first shows the picture and times out with no wait to
    // the second, "a" plus the menu's id, which plays the sound. The number keys, the menu's own
    // wait and its own timeout stand on the second, where the viewer stays; the links such as Next
    // and Return are on both.
    void menuWithAudio(const aDetail& d) {
        selectionStart(d.SelectionId);
        bsn(d.Bsn);
        links(d);
        ref("timeout", "a" + d.SelectionId);
        wait("0");
        line("      <loop jump-timing=\"immediate\">1</loop>");
        playItemLine(d.PlayItemLine);
        selectionEnd();

        selectionStart("a" + d.SelectionId);
        bsn(d.Bsn);
        links(d);
        ref("timeout", d.Timeout);
        waitOrOne(d);
        line("      <loop jump-timing=\"immediate\">1</loop>");
        line("      <play-item ref=\"" + esc("a" + d.PlayItemId) + "\"/>");
        selectList(d);
        selectionEnd();
    }

    // Serves slide pictures, audio items and the menus that have no separate sound. The stream
    // comes from the stored play-item line, not from PlayItemId.
    void commonSelection(const aDetail& d) {
        selectionStart(d.SelectionId);
        bsn(d.Bsn);
        links(d);
        ref("timeout", d.Timeout);
        waitOrOne(d);
        loop(d);
        playItemLine(d.PlayItemLine);
        selectList(d);
        selectionEnd();
    }

    // A page with the target "t5" gives the selection "gt5", which plays the segment "gmt5". If it
    // has a zoom it also gives "sgt5", which plays the movie "sgct5" from sequenceItems() and then
    // times out to "t5".
    void generatedPages(const aDetail& d) {
        const std::vector<GeneratedPage> pages = GeneratedPagesOf(d);
        const int n = int(pages.size());
        // Every page offers all targets of the menu.
        QStringList targets;
        // Empty keys and those without a target are left out, so the numbers close up, unlike in
        // selectList(): targets on keys 1 and 3 become keys 1 and 2 of each page.
        for (int j = 1; j <= d.lastSelect(); ++j)
            if (!d.Select[j].isEmpty()) {
                const QString t = ParseGeneratedPage(d.Select[j]).target;
                if (!t.isEmpty())
                    targets << t;
            }
        for (int i = 0; i < n; ++i) {
            const GeneratedPage& page = pages[i];
            selectionStart("g" + page.target);
            bsn(d.Bsn);
            // Pages form a row, not a ring: the first has no Previous and the last no Next.
            if (i > 0)
                ref("prev", "g" + pages[i - 1].target);
            if (i + 1 < n)
                ref("next", "g" + pages[i + 1].target);
            ref("return", d.Return);
            // Default goes through the zoom clip when the page has one; the number keys lead
            // straight to their targets.
            ref("default", page.zoom ? "sg" + page.target : page.target);
            ref("timeout", d.Timeout);
            waitOrOne(d);
            loop(d);
            line("      <play-item ref=\"" + esc(PageSegmentId(page)) + "\"/>");
            for (const QString& t : targets)
                ref("select", t);
            selectionEnd();
            if (page.zoom) {
                selectionStart("sg" + page.target);
                // The zoom clip is reached from its page: Return goes back there.
                ref("return", "g" + page.target);
                ref("timeout", page.target);
                wait("0");
                line("      <play-item ref=\"" + esc("sgc" + page.target) + "\"/>");
                selectionEnd();
            }
        }
    }

    // The setting counts only with an extro, since "extro-0" is not written without one and the
    // timeouts would lead nowhere.
    bool timeoutToExtro() const { return s_.TimeoutExtro && !s_.Extro.isEmpty(); }

    void chapterKeys(const aDetail& movie) {
        if (!s_.CNumbers)
            return;
        // Key 1 is the movie's own selection, which stands for chapter 0, and key k + 1 is chapter
        // k. A movie with three chapters gets keys 1 to 3, the same on each of its selections.
        ref("select", movie.SelectionId);
        for (size_t k = 1; k < movie.Chapters.size(); ++k)
            ref("select", movie.Chapters[k]->SelectionId);
    }

    // Writes one selection for the movie and one for each chapter after the first. Each chapter
    // selection plays the entry that movieSequence() declared under the same entryId().
    void movieSelections(const aDetail& d, bool fromMainMenu) {
        selectionStart(d.SelectionId);
        bsn(d.Bsn);
        links(d);
        // With timeoutToExtro() the extro takes the place of the stored timeout, here and for each
        // chapter below.
        ref("timeout", timeoutToExtro() ? QString("extro-0") : d.Timeout);
        if (!d.Wait.isEmpty())
            wait(d.Wait);
        loop(d);
        playItemLine(d.PlayItemLine);
        chapterKeys(d);
        selectionEnd();

        // Starts at 1 because the selection above already covers chapter 0; this has to match
        // chapterKeys().
        for (size_t k = 1; k < d.Chapters.size(); ++k) {
            const aDetail& c = *d.Chapters[k];
            out_.LastChapter = &c;
            selectionStart(c.SelectionId);
            // With a main menu the chapters take the movie's Bsn, otherwise each keeps its own.
            bsn(fromMainMenu ? d.Bsn : c.Bsn);
            links(c);
            ref("timeout", timeoutToExtro() ? QString("extro-0") : c.Timeout);
            if (!c.Wait.isEmpty())
                wait(c.Wait);
            loop(c);
            line("      <play-item ref=\"" + esc(entryId(d, k)) + "\"/>");
            chapterKeys(d);
            selectionEnd();
        }
    }

    void playbackControl() {
        line("  <pbc>");
        // A player starts at the first list of the section, so the intros have to be written
        // before anything else.
        intros();
        for (const TreeNode* n : projectNodes_) {
            const aDetail* d = n->data();
            if (!d)
                continue;
            switch (n->ImageIndex) {
            case imgMenu:
                // A motion menu has no audio twin among the items; only a still one.
                if (d->HasAudio == 1 && d->Still == 1)
                    menuWithAudio(*d);
                else
                    commonSelection(*d);
                break;
            case imgSlidePicture:
            case imgAudio:
                commonSelection(*d);
                break;
            case imgGeneratedMenu:
                generatedPages(*d);
                break;
            default:
                break;
            }
        }

        // With a main menu, movies are taken from the main menu on in tree order.
        const bool fromMainMenu = m_.MainMenuNode != nullptr;
        // Movies get a pass of their own, so their selections follow those of all menus, pictures
        // and audio items wherever they stand in the tree.
        auto start = projectNodes_.begin();
        if (fromMainMenu)
            start = std::find(projectNodes_.begin(), projectNodes_.end(), m_.MainMenuNode);
        for (auto it = start; it != projectNodes_.end(); ++it)
            if ((*it)->ImageIndex == imgMovie && (*it)->data())
                movieSelections(*(*it)->data(), fromMainMenu);

        if (!s_.Extro.isEmpty()) {
            selectionStart("extro-0");
            ref("next", "endlist");
            // An endless extro times out to itself without a wait. Otherwise it waits for
            // ExtroLoopSec and goes on to the end list.
            ref("timeout", s_.ExtroLoopEndless ? "extro-0" : "endlist");
            wait(s_.ExtroLoopEndless ? QString("0") : s_.ExtroLoopSec);
            line("      <play-item ref=\"extro\"/>");
            selectionEnd();
        }
        // Written whether or not there is an extro, because afterIntroTarget() and the extro both
        // use this id.
        line("    <endlist id=\"endlist\"/>");
        line("  </pbc>");
    }
};

} // namespace

// Serves element text and attribute values alike. Each character is looked at once, so an
// ampersand put in here is not escaped again: "a<b" gives "a&lt;b". Escaping that result a second
// time would give "a&amp;lt;b", so callers pass plain text.
QString XmlEscaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        // kept as written, also inside attribute values
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            // A character beyond 0xffff takes two QChars. Both are copied together and the index
            // moves past the second. Half a pair fails this test and the next one, and is dropped.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                out += c;
                out += text[++i];
            } else if (c.unicode() >= 0x20 && !c.isSurrogate() && c.unicode() != 0xfffe &&
                       c.unicode() != 0xffff) {
                out += c;
            }
            // any other character has no form in XML 1.0: it is left out
        }
    }
    return out;
}

DiscDescription BuildDiscDescription(const ProjectModel& model,
                                     const DiscDescriptionSettings& settings) {
    // The Writer ends with this call, but LastChapter in the result still points into the model.
    return Writer(model, settings).run();
}

// Goes through the whole tree, not just from RootNode on. For a file that does not exist size() is
// 0, so an empty movie counts as missing like an absent one. A movie that several pages share is
// named once.
QStringList MissingZoomMovies(const ProjectModel& model, const QString& appDir) {
    QStringList missing;
    for (const TreeNode* n : model.Tree.nodes()) {
        const aDetail* d = n->data();
        if (n->ImageIndex != imgGeneratedMenu || !d)
            continue;
        for (const GeneratedPage& page : GeneratedPagesOf(*d)) {
            const QString file = GeneratedZoomMovie(page, appDir);
            if (page.zoom && QFileInfo(file).size() <= 0 && !missing.contains(file))
                missing << file;
        }
    }
    return missing;
}

QString DiscDescriptionPath(const QString& appDir) {
    return appDir + "/PELM.xml";
}

// With only "CDI_IMAG.RTF" in the folder, asking for "cdi_imag.rtf" gives the path in capitals,
// which also opens where file names mind case. If nothing matches, the path with the asked name
// comes back, so the result does not prove that the file exists.
QString CdiFilePath(const QString& appDir, const QString& name) {
    const QDir cdi(appDir + "/CDI");
    const QStringList found = cdi.entryList({name}, QDir::Files | QDir::Hidden, QDir::Name);
    // entryList matches name filters without regard to case; an exact match wins.
    const QString chosen = found.contains(name) || found.isEmpty() ? name : found.first();
    return appDir + "/CDI/" + chosen;
}

bool CdiFilesPresent(const QString& appDir) {
    // The same three names that fileSystem() writes; a file added there has to be added here.
    for (const char* name : {"cdi_imag.rtf", "cdi_text.fnt", "cdi_vcd.app"}) {
        if (!QFileInfo(CdiFilePath(appDir, QString::fromLatin1(name))).isFile())
            return false;
    }
    return true;
}

bool WriteDiscDescription(const ProjectModel& model, const DiscDescriptionSettings& settings,
                          const QString& path, QString* error, DiscDescription* description) {
    DiscDescription built = BuildDiscDescription(model, settings);
    const QByteArray data = built.Text.toUtf8();
    // Filled before the file is written, so the caller has the description even when writing
    // fails. Both output pointers may be null.
    if (description)
        *description = built;
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };

    // An EInOutError becomes a false result with its message in *error; other exceptions pass on
    // to the caller.
    try {
        WriteFileAtomically(path, data);
    } catch (const EInOutError& e) {
        return fail(e.message());
    }
    return true;
}

} // namespace pelm
