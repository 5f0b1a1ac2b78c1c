/*
 * Keeps one program name for the process, created on first use in Program(), whose reference lets
 * the setter and the launcher share it.
 */
#include "platform/PaintProgram.h"

#include <QProcess>

namespace pelm {

namespace {
QString& Program() {
    static QString program = QStringLiteral("xdg-open");
    return program;
}
} // namespace

QString PaintProgram() {
    return Program();
}

void SetPaintProgram(const QString& program) {
    Program() = program.isEmpty() ? QStringLiteral("xdg-open") : program;
}

bool OpenInPaintProgram(const QString& file) {
    return QProcess::startDetached(Program(), {file});
}

} // namespace pelm
