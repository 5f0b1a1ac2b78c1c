#include "platform/PrintDialog.h"

#include "platform/Printer.h"
#include "platform/Prompt.h"

namespace pelm {

TPrintDialog::TPrintDialog(QObject* parent) : QObject(parent) {}

TPrintDialog::~TPrintDialog() = default;

QPrinter& TPrintDialog::printer() {
    return ProgramPrinter();
}

bool TPrintDialog::Execute() {
    PromptRequest r;
    r.kind = PromptKind::Print;
    r.form = this;
    return prompts().ask(r).accepted;
}

} // namespace pelm
