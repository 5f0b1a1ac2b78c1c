// The menu generator window's matrix commands and Create Menu: the layout of
// the chapter buttons saved and loaded as matrix files, and the menu type
// asked before the generators run.
#include "frame/AppState.h"
#include "menugen/MatrixFile.h"
#include "menugen/MenuGenState.h"
#include "menugen/MenuTypeDialog.h"
#include "menugen/PageEditor.h"
#include "platform/HandlerGuard.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>

namespace pelm {

namespace {

// Moves the chapter button layout between MenuGen and matrix files, and starts a menu run of the
// type chosen in Form13. Loading checks the file first, then reads it again and copies the result
// into MenuGen, the list and the caption. Saving an unnamed layout goes through
// SaveMatrixas1Click, which stores a name and calls SaveMatrixClick again. The number of chapter
// lines decides the suggested file name, the filter and how many items are read or written.
std::vector<pChapter> ListedItems(int count) {
    return std::vector<pChapter>(MenuGen.ChapterItems.begin(),
                                 MenuGen.ChapterItems.begin() + count);
}

void ShowMatrixCaption(TForm2& form) {
    form.setWindowTitle(QStringLiteral("Pelm Menu Generator - ") +
                        ExtractFileName(MenuGen.MatrixFileName));
}

} // namespace

void TForm2::LoadMatrixClick() {
    // ListedItems copies the first n items without a check, so the list may not have more rows
    // than ChapterItems has entries.
    const int n = CheckListBox1->count();
    const QString folder = MatrixFolder(App.AppDir);
    QDir().mkpath(folder);
    PromptRequest r;
    r.kind = PromptKind::OpenFile;
    r.initialDir = folder;
    r.fileName = MatrixFileNameFor(n);
    r.filter = MatrixLoadFilter(n);
    const PromptAnswer a = prompts().ask(r);
    // A picked file goes before typed text; a cancelled prompt gives an empty name, which ends the
    // command with nothing changed.
    const QString file = a.accepted ? (a.files.isEmpty() ? a.text : a.files.first()) : QString();
    if (file.isEmpty()) {
        return;
    }
    // A file that is no matrix is refused before any question, and the
    // current file name, caption and layout stay.
    (void)ReadMatrixFile(file, n, ListedItems(n), false);
    const bool keepFrameNo =
        MessageBox(QString::fromUtf8("Leave MPEGs FrameNo´s ?"), QStringLiteral("Confirm"), pbYesNo,
                   PromptIcon::Question) == pbYes;
    // This second read uses the answer given above. MenuGen is written only after it has returned.
    const MatrixLayout layout = ReadMatrixFile(file, n, ListedItems(n), keepFrameNo);
    MenuGen.MatrixFileName = file;
    ShowMatrixCaption(*this);
    CDName->setText(layout.CDName);
    MenuGen.BackgroundFile = layout.Backpicture;
    // An empty path simply means no picture and passes silently; only a named file that does not
    // exist is cleared and reported.
    if (!MenuGen.BackgroundFile.isEmpty() && !QFileInfo::exists(MenuGen.BackgroundFile)) {
        MenuGen.BackgroundFile.clear();
        MessageBox(QStringLiteral("Background-Picture not there! Cleared it!"),
                   QStringLiteral("Load Matrix"));
    }
    ProgressBar1->setRange(0, n);
    for (int i = 0; i < n; ++i) {
        MenuGen.ChapterItems[i] = layout.items[i];
        // The item and its tick are set together, as setListCheck does not touch Visible.
        setListCheck(CheckListBox1, i, layout.items[i].Visible);
        ProgressBar1->setValue(i);
    }
    AktualisiereForm();
    ProgressBar1->setValue(0);
}

void TForm2::forgetMatrixFile() {
    MenuGen.MatrixFileName = kUnnamedMatrix;
    ShowMatrixCaption(*this);
}

void TForm2::SaveMatrixClick() {
    // A layout that no file is its own yet gets a name first: the file of
    // the matrix loaded before New, or before the window was opened again,
    // belongs to another layout.
    if (!MatrixFileChosen(MenuGen.MatrixFileName)) {
        SaveMatrixas1Click();
        return;
    }
    const int n = CheckListBox1->count();
    const QString file = ResolveMatrixFile(MenuGen.MatrixFileName, App.AppDir);
    // The folder is taken from the resolved file, since a matrix may have been chosen outside the
    // usual matrix folder.
    QDir().mkpath(QFileInfo(file).absolutePath());
    IniFile ini(file);
    ProgressBar1->setRange(0, n);
    WriteMatrix(ini, CDName->text(), MenuGen.BackgroundFile, ListedItems(n));
    ProgressBar1->setValue(n);
    QString error;
    const bool saved = ini.save(&error);
    // The bar is reset before the error is thrown, so a failed save does not leave it full.
    ProgressBar1->setValue(0);
    if (!saved) {
        // Both markers are filled by one arg call, so a "%2" inside the file name is not taken for
        // the error's place.
        throw EInOutError(
            QStringLiteral("The matrix could not be saved to %1: %2").arg(file, error));
    }
}

void TForm2::SaveMatrixas1Click() {
    const int n = CheckListBox1->count();
    const QString folder = MatrixFolder(App.AppDir);
    QDir().mkpath(folder);
    const QString file = PromptSaveFile(FileKind::Matrices, QString(), MatrixSaveFilter(n),
                                        MatrixFileNameFor(n), QString(), folder);
    if (file.isEmpty()) {
        return;
    }
    // SaveMatrixClick reads its target from here, so the name must be stored before the call.
    MenuGen.MatrixFileName = file;
    ShowMatrixCaption(*this);
    SaveMatrixClick();
}

void TForm2::Button1Click() {
    if (!Form13) {
        return;
    }
    TForm13& dialog = *Form13;
    dialog.SetColor(Color);
    dialog.MMOptions->SetColor(Color);
    dialog.SCOptions->SetColor(Color);
    dialog.MMOptions->hide();
    dialog.ShowDiscSettings();
    ShowModalForm(&dialog);
    // Types 3 and 4 take the same path and differ only in the ZoomChapters box, which
    // CreateSelectMenu reads, so it is set before Button5Click. Any other value starts nothing.
    switch (MenuGen.MenuTypeChoice) {
    case 1:
    case 2:
        Button3Click();
        break;
    case 3:
        ZoomChapters->setChecked(false);
        Button5Click();
        break;
    case 4:
        ZoomChapters->setChecked(true);
        Button5Click();
        break;
    default:
        break;
    }
}

void TForm2::Button3Click() {
    // A generator set from outside takes the place of the built-in run; Button5Click has no such
    // fallback and does nothing when its own is unset.
    if (StillMotionGenerator) {
        StillMotionGenerator();
    } else {
        GenerateStillOrMotionMenu();
    }
}

void TForm2::Button5Click() {
    if (SelectMenuGenerator) {
        SelectMenuGenerator();
    }
}

} // namespace pelm
