#include "menugen/MenuDialogs.h"

#include "frame/PelmMain.h"
#include "menugen/TForm2.h"
#include "menugen/TForm3.h"
#include "menugen/TForm4.h"
#include "platform/Prompt.h"

namespace pelm {

namespace {

template <class Dialog> void ShowItemDialog(Dialog& dialog) {
    if (Form1) {
        dialog.SetColor(Form1->Color);
    }
    ShowModalForm(&dialog);
}

} // namespace

void InstallMenuDialogs(TForm2& editor) {
    editor.OpenChapterDialog = [&editor](int) {
        TForm3 dialog(editor, &editor);
        ShowItemDialog(dialog);
    };
    editor.OpenTextDialog = [&editor](int) {
        TForm4 dialog(editor, &editor);
        ShowItemDialog(dialog);
    };
}

} // namespace pelm
