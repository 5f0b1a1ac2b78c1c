/*
 * Runs the print prompt on the program's shared printer and remembers the existing PDF chosen
 * there until it is asked for once.
 */
#include "platform/PrintDialog.h"

#include "platform/Printer.h"
#include "platform/Prompt.h"

#include <QFileInfo>
#include <QPrinter>

namespace pelm {

TPrintDialog::TPrintDialog(QObject* parent) : QObject(parent) {}

TPrintDialog::~TPrintDialog() = default;

QPrinter& TPrintDialog::printer() {
    return ProgramPrinter();
}

bool TPrintDialog::Execute(const QString& title) {
    PromptRequest r;
    r.kind = PromptKind::Print;
    r.form = this;
    r.text = title;
    // Cleared before asking, so a cancelled dialog leaves no earlier confirmation behind.
    replaceConfirmed_.clear();
    if (!prompts().ask(r).accepted) {
        return false;
    }
    const QPrinter& chosen = printer();
    if (chosen.outputFormat() == QPrinter::PdfFormat && !chosen.outputFileName().isEmpty() &&
        QFileInfo::exists(chosen.outputFileName())) {
        replaceConfirmed_ = chosen.outputFileName();
    }
    return true;
}

bool TPrintDialog::takeReplaceConfirmed(const QString& file) {
    // With nothing confirmed both names could be empty and compare equal, hence the first test.
    const bool confirmed = !file.isEmpty() && file == replaceConfirmed_;
    replaceConfirmed_.clear();
    return confirmed;
}

} // namespace pelm
