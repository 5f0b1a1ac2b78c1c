#include "project/FileAssociation.h"

namespace pelm {

QString OpenCommandFor(const QString& programFile) {
    return QLatin1Char('"') + programFile + QStringLiteral("\" /l \"%1\"");
}

void RegisterFileType(Registry& registry, const QString& ext, const QString& programFile) {
    const QString type = ext + QStringLiteral("file");
    registry.setValue(QLatin1Char('.') + ext, type);
    registry.createKey(type);
    registry.setValue(type + QStringLiteral("\\DefaultIcon"), programFile + QStringLiteral(",0"));
    registry.setValue(type + QStringLiteral("\\shell\\open\\command"), OpenCommandFor(programFile));
    registry.save();
}

} // namespace pelm
