#pragma once
// Intros and the extro (file fields of the Menu tab whose ids the playback control
// can target) and the deletion of project items with their records, their bytes,
// their selections and their disc entries.
#include "project/ProjectModel.h"

#include <functional>

namespace pelm {

// The intro and extro fields of the Menu tab.
struct IntroFields {
    QString Intro;           // the single intro
    QStringList MIntroItems; // the intros of "Multiple Intros"
    QString MIntroText;      // the first of them
    bool MultipleIntros = false;
    QString Extro;
};

// A chosen intro: the field, its id in the target list and its track entry.
void AddIntro(ProjectModel& m, IntroFields& f, const QString& file);
// "Clear" of the intro: the fields empty, their track entries gone.
void ClearIntro(ProjectModel& m, IntroFields& f);
// "Multiple Intros" ticked or unticked: the single intro moves between the fields.
void SetMultipleIntros(IntroFields& f, bool ticked);
void AddExtro(ProjectModel& m, IntroFields& f, const QString& file);
void ClearExtro(ProjectModel& m, IntroFields& f);

// Size of a file in bytes, -1 when there is none.
qint64 GetFileSize(const QString& fileName);

// What deleting needs beyond the model.
struct DeleteHooks {
    std::function<void()> closePlayer; // the Chapters tab's media player
};

// What the main window must do after a deletion.
struct DeleteOutcome {
    bool disableAdders = false; // the main menu is gone or the tree is empty
};

// Removes a movie or audio item with its chapters: its bytes leave the disc total,
// the parent menu's selections close the gap, its disc entry goes.
DeleteOutcome DeleteMPEG(ProjectModel& m, TreeNode* node, const DeleteHooks& hooks);
// Removes every descendant of `node`.
void DeleteSubItems(ProjectModel& m, TreeNode* node, const DeleteHooks& hooks);
// The question "Delete Item" asks first: the node and how many items go with
// it. Empty when the command removes nothing there.
QString DeleteQuestion(const TreeNode* node);
// Asks DeleteQuestion through the prompt layer; true only on Yes.
bool ConfirmDeleteItem(const TreeNode* node);
// "Delete Item" on `node` (the selected node when the command starts). Every
// reference to a removed id (item or chapter) leaves every record and the
// target list: a Previous or Next bridges over it, other links are dropped.
// A movie's parent closes the gap of its selection keys (DeleteMPEG); the
// keys of any other parent that lead elsewhere stay where they are.
DeleteOutcome DeleteItem(ProjectModel& m, TreeNode* node, const DeleteHooks& hooks);

} // namespace pelm
