/*
 * Fills the editor's two dialog hooks with lambdas that build a dialog on the stack and pass it to
 * one shared helper. The lambdas hold the editor by reference, so it must outlive them.
 */
#include "menugen/MenuDialogs.h"

#include "menugen/ChapterItemDialog.h"
#include "menugen/GeneratorHost.h"
#include "menugen/PageEditor.h"
#include "menugen/TextItemDialog.h"
#include "platform/Prompt.h"

namespace pelm {

namespace {

template <class Dialog> void ShowItemDialog(const TForm2& editor, Dialog& dialog) {
    const QColor colour = editor.host().settings().colour;
    // An invalid colour leaves the dialog in its own.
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
