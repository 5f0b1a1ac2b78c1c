#pragma once
// The program's own version texts, as the splash and the title show them.
#include <QString>

namespace pelm {

// The program's version texts (from the build's version 0.84.2.4783).
void GetVersionInfo(QString& ProductName, QString& FileDescription, QString& Version,
                    QString& Release, QString& Build, QString& InternalName);
// Splits a file version "a.b.c.d" into Version "a.b", Release "c", Build "d".
void SplitFileVersion(const QString& FileVersion, QString& Version, QString& Release,
                      QString& Build);

} // namespace pelm
