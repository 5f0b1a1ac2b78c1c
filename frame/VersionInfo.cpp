/*
 * Cuts the build's version text at its second and third dots and hands the parts out beside fixed
 * product texts.
 */
#include "frame/VersionInfo.h"

#include "platform/StrUtils.h"

namespace pelm {

void SplitFileVersion(const QString& FileVersion, QString& Version, QString& Release,
                      QString& Build) {
    const int d2 = PosN(".", FileVersion, 2);
    const int d3 = PosN(".", FileVersion, 3);
    // With "0.84.2.4783" d2 is 5 and d3 is 7, which gives "0.84", "2" and "4783".
    Version = Copy(FileVersion, 1, d2 - 1);
    Release = Copy(FileVersion, d2 + 1, d3 - d2 - 1);
    Build = Copy(FileVersion, d3 + 1, FileVersion.size());
}

void GetVersionInfo(QString& ProductName, QString& FileDescription, QString& Version,
                    QString& Release, QString& Build, QString& InternalName) {
    ProductName = "PELM";
    FileDescription = "Freeware (S)VCD Authoring Software";
    InternalName = "Development Version";
    SplitFileVersion(QStringLiteral(PELM_VERSION_TEXT), Version, Release, Build);
}

} // namespace pelm
