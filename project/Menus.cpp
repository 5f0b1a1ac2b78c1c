#include "project/Menus.h"

#include "platform/Prompt.h"
#include "platform/StagedOutput.h"
#include "platform/StrUtils.h"
#include "project/Chapters.h"
#include "project/GeneratedPages.h"
#include "project/ProjectItems.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace pelm {

bool MenuHasRoom(const TreeNode* node) {
    if (node && node->count() >= kMenuItemLimit) {
        MessageBox("You only can add 9 subitems to a menu.", "Menuitems", pbOk);
        return false;
    }
    return true;
}

void ApplyMenuTiming(aDetail& menu, int still) {
    const bool motion = still == 0;
    menu.Timeout = motion ? menu.SelectionId : QString();
    menu.Wait = motion ? "0" : "-1";
    menu.JumpTiming = motion ? "immediate" : "delayed";
}

bool IsMpegAudio(const QString& fileName) {
    const QString ext = ExtractFileExt(fileName).toLower();
    return ext == ".mpa" || ext == ".mp2";
}

ToolCommand AudioMuxRun(const QString& mplex, const QString& audio, const QString& format,
                        const QString& output) {
    // mplex reads -o as a printf format.
    return {mplex, " -f " + format + " -o " + QuoteArgument(PrintfLiteral(output)) + " " +
                       QuoteArgument(ToolFileOperand(audio))};
}

namespace {

// Why MultiplexAudio made no MPEG.
QString AudioMuxProblem(const QString& mplex, const QString& audio, const QString& format,
                        const ToolRunner& runMux, QString& muxed) {
    muxed = ChangeFileExt(audio, ".mpg");
    // The MPEG of that name is the user's, or an earlier add's: it is replaced
    // only after a Yes that names it, and only by a whole new multiplex.
    if (QFileInfo(muxed).exists() || QFileInfo(muxed).isSymLink()) {
        if (MessageBox("The file " + muxed + " exists already. Replace it with the multiplex of " +
                           ExtractFileName(audio) + "?",
                       "PELM", pbYesNo, PromptIcon::Question) != pbYes) {
            return "you kept the file " + ExtractFileName(muxed) + " as it was";
        }
    }
    StagedOutputs staged;
    const QString work = staged.add(muxed);
    if (work.isEmpty()) {
        return staged.error();
    }
    if (runMux) {
        runMux(AudioMuxRun(mplex, audio, format, work));
    }
    if (FileSize64(work) <= 0) {
        return "mplex wrote no " + ExtractFileName(muxed) + "; the Log tab shows why";
    }
    if (const QString why = staged.commit(); !why.isEmpty()) {
        return why;
    }
    return {};
}

} // namespace

QString MultiplexAudio(const QString& mplex, const QString& audio, const QString& format,
                       const ToolRunner& runMux, const QString& otherwise) {
    QString muxed;
    const QString problem = AudioMuxProblem(mplex, audio, format, runMux, muxed);
    if (problem.isEmpty()) {
        return muxed;
    }
    MessageBox("The audio could not be multiplexed (" + problem + "). " + otherwise, "PELM", pbOk,
               PromptIcon::Warning);
    return {};
}

TreeNode* AddAudioToProject(ProjectModel& m, const QString& fileName, const AudioAddContext& c) {
    QString mpeg = fileName;
    if (IsMpegAudio(fileName)) {
        mpeg = MultiplexAudio(c.mplex, fileName, c.disc == DiscType::Svcd ? "4" : "1", c.runMux,
                              "Nothing was added to the project.");
        if (mpeg.isEmpty()) {
            return nullptr;
        }
    }
    return AddMPEGAFile(m, mpeg, ParentForNewMovie(m));
}

namespace {

// Asks for the audio of an SVCD still menu. False when the file dialog was
// cancelled; `audioFile` stays empty when the user wants none or the multiplex
// failed.
bool ChooseMenuAudio(const MenuAddContext& c, QString& audioFile) {
    if (MessageBox("Do you want to add audio to the still-menu?", "PELM", pbYesNo,
                   PromptIcon::Question) != pbYes)
        return true;
    const QString audio = PromptOpenFile(
        QString(), "MPEG Audio Files (mpa,mp2,mpg)|*.mp2;*.mpa;*.mpg", QString(), QString());
    if (audio.isEmpty())
        return false;
    if (!IsMpegAudio(audio)) {
        audioFile = audio;
        return true;
    }
    // A failed multiplex leaves `audioFile` empty: the menu comes without audio.
    audioFile = MultiplexAudio(c.mplex, audio, "4", c.runMux, "The menu is added without audio.");
    return true;
}

} // namespace

TreeNode* AddMenuToProject(ProjectModel& m, int still, const QString& fileName,
                           const MenuAddContext& c) {
    // The audio is settled first, so that a cancelled dialog leaves no disc entry.
    QString audioFile;
    if (still == 1 && c.askAudio && c.disc == DiscType::Svcd && !ChooseMenuAudio(c, audioFile))
        return nullptr;

    if (still == 1)
        m.addSegmentEntry(isoTrack);
    else
        m.addTrackEntry();

    auto record = std::make_unique<aDetail>();
    aDetail& r = *record;
    r.FileName = fileName;
    r.PictureFile = c.menuPicture;
    r.Still = still;
    r.Kind = kindMenu;
    r.AudioFile = audioFile;
    r.HasAudio = audioFile.isEmpty() ? 0 : 1;
    r.Number = m.MenuCount++;
    r.SelectionId = "smenu-" + QString::number(r.Number);
    r.PlayItemId = "menu-" + QString::number(r.Number);
    r.PlayItemLine = PlayItemLineFor(r.PlayItemId);
    r.LoopCount = "1";
    r.Bsn = "1";
    ApplyMenuTiming(r, still);
    m.TargetList << r.SelectionId;

    TreeNode* node = nullptr;
    TreeNode* parent = nullptr;
    if (!m.MainMenuNode) {
        r.Previous = c.intro.isEmpty() ? "endlist" : "intro-0";
        r.Next = r.Default = r.Return = "endlist";
        node =
            m.Tree.add(m.RootNode, "MAINMENU: " + fileName + " (" + r.SelectionId + ")", imgMenu);
        node->setOwnedData(std::move(record));
        m.MainMenuNode = node;
        m.Tree.makeVisible(node);
        m.Tree.select(node);
        // The main menu becomes the parent of everything on the disc.
        std::vector<TreeNode*> adopted;
        for (int i = 0; m.RootNode && i < m.RootNode->count(); ++i)
            if (m.RootNode->child(i) != node)
                adopted.push_back(m.RootNode->child(i));
        for (TreeNode* item : adopted) {
            m.Tree.move(item, node, -1);
            if (aDetail* d = item->data()) {
                d->Return = d->Timeout = r.SelectionId;
                // Otherwise Return or a chapter's end would stop the disc
                // instead of going back to the menu.
                ChaptersFollowMovie(*d, c.menuLoop);
                r.setSelect(node->count(), d->SelectionId);
            }
        }
        parent = node;
    } else {
        parent = m.Tree.selected() ? m.Tree.selected() : m.MainMenuNode;
        const QString parentId = parent->data() ? parent->data()->SelectionId : QString();
        r.Previous = r.Next = r.Return = parentId;
        r.Default = "endlist";
        node = m.Tree.add(parent, "Menu: " + fileName + " (" + r.SelectionId + ")", imgMenu);
        node->setOwnedData(std::move(record));
        if (parent->data())
            parent->data()->setFreeSelect(parent->count(), r.SelectionId);
    }
    m.Tree.makeVisible(node);
    if (parent->count() == 1 && parent->data() && parent->firstChild()->data()) {
        aDetail* p = parent->data();
        p->Next = p->Default = parent->firstChild()->data()->SelectionId;
    }
    m.Tree.notifyChanged();
    return node;
}

void SelectMenuTargets(TreeNode& node, const QStringList& targets) {
    aDetail* r = node.data();
    if (r == nullptr) {
        return;
    }
    for (int i = 0; i < targets.size(); ++i) {
        r->setSelect(i + 1, targets[i]);
    }
}

void AnnounceGeneratedMenu(TreeNode* node, const QStringList& targets) {
    if (node == nullptr) {
        return;
    }
    SelectMenuTargets(*node, targets);
    MessageBox(QStringLiteral("The menu has been generated!"), QStringLiteral("Information"), pbOk,
               PromptIcon::Information);
}

void ChangeMenuFile(ProjectModel& m, TreeNode* node, const QString& fileName, int still) {
    aDetail* r = node ? node->data() : nullptr;
    if (!r)
        return;
    // Only a still menu is a segment item; a menu that changes kind takes its disc
    // entry along, so that deleting it later removes the entry it has.
    if ((r->Still == 1) != (still == 1)) {
        m.removeLastEntry(r->Still == 1 ? m.SegmentFolderNode : m.MpegFolderNode);
        if (still == 1)
            m.addSegmentEntry(isoTrack);
        else
            m.addTrackEntry();
    }
    r->FileName = fileName;
    r->Still = still;
    ApplyMenuTiming(*r, still);
    if (m.isMainMenu(node))
        node->Text = "MAINMENU: " + fileName + " (" + r->SelectionId + ")";
    m.ProjectChanged = true;
    m.Tree.notifyChanged();
}

namespace {

bool IsGeneratedMenu(const TreeNode* node) {
    return node && node->ImageIndex == imgGeneratedMenu && node->data();
}

QString NextGeneratedMenuId(const ProjectModel& m) {
    QStringList used;
    for (const TreeNode* n : m.Tree.nodes()) {
        if (IsGeneratedMenu(n)) {
            used << n->data()->SelectionId;
        }
    }
    for (int n = 0;; ++n) {
        const QString id = QStringLiteral("genmenu-%1-").arg(n);
        if (!used.contains(id)) {
            return id;
        }
    }
}

bool HasKey(const aDetail& menu, const QString& id) {
    for (int k = 1; k <= menu.lastSelect(); ++k) {
        if (menu.select(k) == id) {
            return true;
        }
    }
    return false;
}

// Every link of the project that names one of `gone` leads to `link`
// instead, every key to `key` (empty: nowhere). The entries of a generated
// menu name its pages, not targets: only its links change.
void Redirect(ProjectModel& m, const QSet<QString>& gone, const QString& link, const QString& key) {
    if (gone.isEmpty()) {
        return;
    }
    for (aDetail* d : OwnedRecords(m.Tree.nodes())) {
        for (QString* field : {&d->Previous, &d->Next, &d->Return, &d->Default, &d->Timeout}) {
            if (gone.contains(*field)) {
                *field = link;
            }
        }
        if (d->Kind == kindGeneratedMenu) {
            continue;
        }
        for (int k = 1; k <= kSelectCount; ++k) {
            if (gone.contains(d->Select[k])) {
                d->Select[k] = key;
            }
        }
    }
}

// The items under the generated menu `node` go back to its place and the
// node goes; no link is changed here.
void Unwrap(ProjectModel& m, TreeNode* node) {
    TreeNode* parent = node->parent();
    const int at = node->index();
    for (int i = 0; node->hasChildren(); ++i) {
        m.Tree.move(node->firstChild(), parent, at + i);
    }
    const aDetail* d = node->data();
    if (m.ItemDetail == d) {
        m.ItemDetail = nullptr;
    }
    if (m.CurDetail == d) {
        m.CurDetail = nullptr;
    }
    m.Tree.remove(node);
}

// The ids the buttons of `page` lead to.
QSet<QString> PageTargets(const SelectPageAdd& page) {
    QSet<QString> targets;
    const aDetail* movie = page.movie->data();
    for (const SelectPageButton& button : page.buttons) {
        if (!page.chapterMode) {
            targets.insert(button.reference);
        } else if (button.chapter == 0) {
            targets.insert(movie->SelectionId);
        } else if (button.chapter > 0 && size_t(button.chapter) < movie->Chapters.size()) {
            targets.insert(movie->Chapters[size_t(button.chapter)]->SelectionId);
        }
    }
    targets.remove(QString());
    return targets;
}

// True when the generated menu `menu` holds nothing but `movie` (through
// other such menus): a chapter menu made for the movie before.
bool HoldsOnly(const TreeNode* menu, const TreeNode* movie) {
    for (const TreeNode* p = movie->parent(); IsGeneratedMenu(p) && p->count() == 1;
         p = p->parent()) {
        if (p == menu) {
            return true;
        }
    }
    return false;
}

// The earlier makes of `page`: the generated menus that lead to one of its
// targets (the disc gives each page the name of its target, so two menus
// leading to one item would name two pages alike), that are the selected
// node, or that hold nothing but the movie of a chapter menu.
std::vector<TreeNode*> EarlierMakes(const ProjectModel& m, const SelectPageAdd& page) {
    const QSet<QString> targets = PageTargets(page);
    std::vector<TreeNode*> earlier;
    for (TreeNode* n : m.Tree.nodes()) {
        if (!IsGeneratedMenu(n)) {
            continue;
        }
        bool leads = n == page.movie || (page.chapterMode && HoldsOnly(n, page.movie));
        for (const GeneratedPage& page : GeneratedPagesOf(*n->data())) {
            leads = leads || targets.contains(page.target);
        }
        if (leads) {
            earlier.push_back(n);
        }
    }
    return earlier;
}

// The earlier makes of a menu, taken out of the project before the new one
// is laid out.
struct Replaced {
    QString id;                 // the id the new menu takes over
    TreeNode* parent = nullptr; // where the outermost of them was
    int index = -1;
    QSet<QString> ids; // their ids and the ids of their pages
    bool selectedGone = false;
};

Replaced TakeOut(ProjectModel& m, const SelectPageAdd& page) {
    Replaced r;
    std::vector<TreeNode*> earlier = EarlierMakes(m, page);
    if (earlier.empty()) {
        return r;
    }
    // The new menu goes where the outermost one above the movie was, else
    // where the first one was.
    TreeNode* outer = earlier.front();
    for (TreeNode* n : earlier) {
        if (n->contains(page.movie)) {
            outer = n;
            break;
        }
    }
    r.id = outer->data()->SelectionId;
    r.selectedGone = std::find(earlier.begin(), earlier.end(), page.movie) != earlier.end();
    for (TreeNode* n : earlier) {
        r.ids.insert(n->data()->SelectionId);
        for (const QString& id : GeneratedPageIds(*n->data())) {
            r.ids.insert(id);
        }
    }
    // The deepest first, the outermost last: each goes back into its own
    // parent, and the outermost's place is known when it goes.
    std::stable_sort(earlier.begin(), earlier.end(),
                     [](const TreeNode* a, const TreeNode* b) { return a->level() > b->level(); });
    earlier.erase(std::find(earlier.begin(), earlier.end(), outer));
    for (TreeNode* n : earlier) {
        Unwrap(m, n);
    }
    r.parent = outer->parent();
    r.index = outer->index();
    Unwrap(m, outer);
    QStringList kept;
    for (const QString& id : m.TargetList) {
        if (!r.ids.contains(id) || (id == r.id && !kept.contains(id))) {
            kept << id;
        }
    }
    m.TargetList = kept;
    return r;
}

// A chapter that ends or is left with Return comes back to its page, as the
// chapters of a main menu come back to it.
void BackToPage(aDetail& chapter, const QString& page) {
    chapter.Return = page;
    chapter.Timeout = page;
}

TreeNode* ChapterLinks(ProjectModel& m, const SelectPageAdd& page,
                       std::unique_ptr<aDetail> record) {
    TreeNode* movieNode = page.movie;
    aDetail& movie = *movieNode->data();
    int s = 1;
    for (const SelectPageButton& button : page.buttons) {
        // The disc names a page after its target: Return leads there.
        if (button.chapter == 0) {
            record->setSelect(s, page.entry(button.reference, movie.SelectionId));
            BackToPage(movie, QStringLiteral("g") + movie.SelectionId);
        } else {
            m.CurDetail = movie.Chapters[size_t(button.chapter)].get();
            BackToPage(*m.CurDetail, QStringLiteral("g") + m.CurDetail->SelectionId);
            record->setSelect(s, page.entry(button.reference, m.CurDetail->SelectionId));
        }
        ++s;
    }
    TreeNode* node =
        m.Tree.add(movieNode->parent(), QStringLiteral("GeneratedMenu"), imgGeneratedMenu);
    node->setOwnedData(std::move(record));
    m.Tree.move(movieNode, node, -1);
    return node;
}

// One page per movie track under `parent` that has a button; menus, intros
// and other generated menus stay where they are.
TreeNode* TrackLinks(ProjectModel& m, TreeNode* parent, const SelectPageAdd& page,
                     std::unique_ptr<aDetail> record) {
    std::vector<TreeNode*> tracks;
    for (int c = 0; c < parent->count(); ++c) {
        TreeNode* child = parent->child(c);
        if (child->ImageIndex == imgMovie && child->data()) {
            tracks.push_back(child);
        }
    }
    int s = 1;
    for (TreeNode* track : tracks) {
        aDetail& t = *track->data();
        for (const SelectPageButton& button : page.buttons) {
            if (button.reference == t.SelectionId) {
                BackToPage(t, QStringLiteral("g") + t.SelectionId);
                for (const auto& chapter : t.Chapters) {
                    BackToPage(*chapter, QStringLiteral("g") + t.SelectionId);
                }
                record->setSelect(s++, page.entry(button.reference, t.SelectionId));
                break;
            }
        }
    }
    TreeNode* node = m.Tree.insert(parent, 0, QStringLiteral("GeneratedMenu"), imgGeneratedMenu);
    node->setOwnedData(std::move(record));
    for (TreeNode* track : tracks) {
        m.Tree.move(track, node, -1);
    }
    return node;
}

// A menu above the new one (the main menu the movie was under, say) gets a
// key to it: its own keys lead straight to the chapters, and without one the
// select pages could be reached only by Return from a chapter. A generated
// menu above holds pages, not keys.
aDetail* ParentMenu(ProjectModel& m, TreeNode* node) {
    TreeNode* parent = node->parent();
    aDetail* menu = parent && !m.isRoot(parent) ? parent->data() : nullptr;
    if (!menu || parent->ImageIndex != imgMenu) {
        return nullptr;
    }
    return menu;
}

void OfferFromParentMenu(ProjectModel& m, TreeNode* node, const QString& id) {
    aDetail* menu = ParentMenu(m, node);
    if (menu && !HasKey(*menu, id)) {
        menu->setSelect(menu->lastSelect() + 1, id);
    }
}

} // namespace

GeneratedMenuAdded AddGeneratedSelectMenu(ProjectModel& m, const SelectPageAdd& page) {
    TreeNode* movie = page.movie;
    const bool selectedMenu = movie->ImageIndex == imgMenu && movie->data();
    const QString previous =
        m.isRoot(movie) || !movie->data() ? QStringLiteral("endlist") : movie->data()->SelectionId;
    const Replaced replaced = TakeOut(m, page);
    if (replaced.selectedGone) {
        movie = nullptr; // the selected node was the earlier make
    }
    auto record = std::make_unique<aDetail>();
    aDetail& d = *record;
    const QString id = replaced.id.isEmpty() ? NextGeneratedMenuId(m) : replaced.id;
    d.Still = 1;
    d.Kind = kindGeneratedMenu;
    d.Number = 1;
    d.SelectionId = id;
    d.PlayItemId = id;
    d.Next = d.Default = d.Return = QStringLiteral("endlist");
    d.Bsn = QStringLiteral("1");
    d.Wait = QStringLiteral("-1");
    d.JumpTiming = QStringLiteral("delayed");
    d.LoopCount = QStringLiteral("1");
    d.Previous = previous;
    if (selectedMenu && !HasKey(*movie->data(), id)) {
        movie->data()->setSelect(movie->count() + 1, id);
    }
    TreeNode* node = nullptr;
    if (page.chapterMode) {
        node = ChapterLinks(m, page, std::move(record));
    } else {
        node = TrackLinks(m, movie ? movie->parent() : replaced.parent, page, std::move(record));
    }
    if (replaced.parent && node->parent() == replaced.parent) {
        m.Tree.move(node, replaced.parent, replaced.index);
    }
    // Links to the earlier makes and to pages the new menu does not have lead
    // to the new menu (the disc starts it at its first page).
    QSet<QString> gone = replaced.ids;
    gone.remove(id);
    for (const QString& pageId : GeneratedPageIds(*node->data())) {
        gone.remove(pageId);
    }
    Redirect(m, gone, id, id);
    OfferFromParentMenu(m, node, id);
    // Return on a page goes back to the menu that leads to it.
    if (const aDetail* menu = ParentMenu(m, node)) {
        node->data()->Return = menu->SelectionId;
    } else if (selectedMenu && movie) {
        node->data()->Return = movie->data()->SelectionId;
    }
    if (!m.TargetList.contains(id)) {
        m.TargetList << id;
    }
    m.ItemDetail = node->data();
    m.Tree.notifyChanged();
    m.ProjectChanged = true;

    GeneratedMenuAdded added;
    added.node = node;
    return added;
}

void RemoveGeneratedSelectMenu(ProjectModel& m, TreeNode* node) {
    if (!IsGeneratedMenu(node)) {
        return;
    }
    const QString id = node->data()->SelectionId;
    QSet<QString> gone{id};
    for (const QString& pageId : GeneratedPageIds(*node->data())) {
        gone.insert(pageId);
    }
    gone.remove(QString());
    // What ended on a page, or went back to it, goes where the page went back to.
    const QString back = gone.contains(node->data()->Return) ? QString() : node->data()->Return;
    Unwrap(m, node);
    Redirect(m, gone, back, QString());
    m.TargetList.removeAll(id);
    m.ProjectChanged = true;
    m.Tree.notifyChanged();
}

} // namespace pelm
