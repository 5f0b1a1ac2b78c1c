#include "menugen/MenuDialogs.h"

#include "menugen/GeneratorHost.h"
#include "menugen/TForm2.h"
#include "menugen/TForm3.h"
#include "menugen/TForm4.h"
#include "platform/Prompt.h"

namespace pelm {

namespace {

template <class Dialog> void ShowItemDialog(const TForm2& editor, Dialog& dialog) {
    const QColor colour = editor.host().settings().colour;
    if (colour.isValid()) {
        dialog.SetColor(colour);
    }
    ShowModalForm(&dialog);
}

} // namespace

void InstallMenuDialogs(TForm2& editor) {
    editor.OpenChapterDialog = [&editor](int) {
        TForm3 dialog(editor, &editor);
        ShowItemDialog(editor, dialog);
    };
    editor.OpenTextDialog = [&editor](int) {
        TForm4 dialog(editor, &editor);
        ShowItemDialog(editor, dialog);
    };
}

} // namespace pelm
