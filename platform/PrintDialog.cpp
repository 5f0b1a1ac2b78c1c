#include "platform/PrintDialog.h"

#include "platform/Prompt.h"

#include <QPrinter>

namespace pelm {

TPrintDialog::TPrintDialog(QObject* parent)
    : QObject(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    printer_->setResolution(600);
}

TPrintDialog::~TPrintDialog() = default;

bool TPrintDialog::Execute() {
    PromptRequest r;
    r.kind = PromptKind::Print;
    r.form = this;
    return prompts().ask(r).accepted;
}

} // namespace pelm
