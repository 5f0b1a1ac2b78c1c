#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"

namespace pelm {

QString ExceptionText(const std::exception& e) {
    if (auto* pe = dynamic_cast<const Exception*>(&e))
        return pe->message();
    return QString::fromLocal8Bit(e.what());
}

bool Guarded(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        MessageBox(ExceptionText(e), QStringLiteral("PELM"), pbOk, PromptIcon::Error);
    } catch (...) {
        MessageBox(QStringLiteral("Unknown error"), QStringLiteral("PELM"), pbOk,
                   PromptIcon::Error);
    }
    return false;
}

} // namespace pelm
