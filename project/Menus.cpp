#include "project/Menus.h"

#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "project/Chapters.h"
#include "project/ProjectItems.h"

#include <QFile>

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

ToolCommand AudioMuxRun(const QString& mplex, const QString& audio, const QString& format) {
    return {mplex, " -f " + format + " -o " + QuoteArgument(ChangeFileExt(audio, ".mpg")) + " " +
                       QuoteArgument(ToolFileOperand(audio))};
}

TreeNode* AddAudioToProject(ProjectModel& m, const QString& fileName, const AudioAddContext& c) {
    QString mpeg = fileName;
    if (IsMpegAudio(fileName)) {
        mpeg = ChangeFileExt(fileName, ".mpg");
        // A file of an earlier run must not pass for this multiplex's result.
        QFile::remove(mpeg);
        if (c.runMux)
            c.runMux(AudioMuxRun(c.mplex, fileName, c.disc == DiscType::Svcd ? "4" : "1"));
        if (FileSize64(mpeg) <= 0) {
            MessageBox("The audio could not be multiplexed (mplex wrote no " +
                           ExtractFileName(mpeg) +
                           "; the Log tab shows why). Nothing was added to the project.",
                       "PELM", pbOk, PromptIcon::Warning);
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
    const QString muxed = ChangeFileExt(audio, ".mpg");
    if (IsMpegAudio(audio)) {
        // A stale file must not pass for this multiplex's result.
        if (muxed != audio)
            QFile::remove(muxed);
        if (c.runMux)
            c.runMux(AudioMuxRun(c.mplex, audio));
        if (FileSize64(muxed) <= 0) {
            MessageBox("The audio could not be multiplexed (mplex wrote no " +
                           ExtractFileName(muxed) + "). The menu is added without audio.",
                       "PELM", pbOk, PromptIcon::Warning);
            return true;
        }
    }
    audioFile = muxed;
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

QString NextGeneratedMenuId(const ProjectModel& m) {
    QStringList used;
    for (const TreeNode* n : m.Tree.nodes()) {
        if (n->ImageIndex == imgGeneratedMenu && n->data()) {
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
        if (button.chapter == 0) {
            record->setSelect(s, page.entry(button.reference, movie.SelectionId));
            BackToPage(movie, QStringLiteral("g") + movie.SelectionId);
        } else {
            m.CurDetail = movie.Chapters[size_t(button.chapter)].get();
            BackToPage(*m.CurDetail, QStringLiteral("g") + button.reference);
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

// One page per movie track beside the movie that has a button; menus, intros
// and other generated menus stay where they are.
TreeNode* TrackLinks(ProjectModel& m, const SelectPageAdd& page, std::unique_ptr<aDetail> record) {
    TreeNode* parent = page.movie->parent();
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
// select pages could be reached only by Return from a chapter.
aDetail* ParentMenu(ProjectModel& m, TreeNode* node) {
    TreeNode* parent = node->parent();
    aDetail* menu = parent && !m.isRoot(parent) ? parent->data() : nullptr;
    if (!menu || (parent->ImageIndex != imgMenu && parent->ImageIndex != imgGeneratedMenu)) {
        return nullptr;
    }
    return menu;
}

void OfferFromParentMenu(ProjectModel& m, TreeNode* node, const QString& id) {
    aDetail* menu = ParentMenu(m, node);
    if (!menu) {
        return;
    }
    for (int k = 1; k <= menu->lastSelect(); ++k) {
        if (menu->select(k) == id) {
            return;
        }
    }
    menu->setSelect(menu->lastSelect() + 1, id);
}

} // namespace

TreeNode* AddGeneratedSelectMenu(ProjectModel& m, const SelectPageAdd& page) {
    TreeNode* movie = page.movie;
    auto record = std::make_unique<aDetail>();
    aDetail& d = *record;
    const QString id = NextGeneratedMenuId(m);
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
    d.Previous =
        m.isRoot(movie) || !movie->data() ? QStringLiteral("endlist") : movie->data()->SelectionId;
    if (movie->ImageIndex == imgMenu && movie->data()) {
        movie->data()->setSelect(movie->count() + 1, id);
    }
    TreeNode* node = page.chapterMode ? ChapterLinks(m, page, std::move(record))
                                      : TrackLinks(m, page, std::move(record));
    OfferFromParentMenu(m, node, id);
    // Return on a page goes back to the menu that leads to it.
    if (const aDetail* menu = ParentMenu(m, node)) {
        node->data()->Return = menu->SelectionId;
    } else if (movie->ImageIndex == imgMenu && movie->data()) {
        node->data()->Return = movie->data()->SelectionId;
    }
    m.TargetList << id;
    m.ItemDetail = node->data();
    m.Tree.notifyChanged();
    m.ProjectChanged = true;
    return node;
}

} // namespace pelm
