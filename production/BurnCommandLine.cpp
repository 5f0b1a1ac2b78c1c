/*
 * Composes the parameter text for each cdrdao run out of pieces that each begin with their own
 * blank, so an optional piece can be empty without leaving a gap. Each text opens with the command
 * word and the verbosity, and the shared helpers then add driver, write options, speed and device
 * from the settings. Nothing is started here; the caller passes the finished text on together with
 * CdrdaoProgram.
 */
#include "production/BurnCommandLine.h"

#include "platform/Process.h"
#include "platform/ToolNames.h"

namespace pelm {

namespace {

// A value that would not survive the split as one argument (empty, or with a
// blank or a quote) is quoted; every other value stays as it is.
QString Arg(const QString& value) {
    const bool plain = !value.isEmpty() && !value.contains(u' ') && !value.contains(u'\t') &&
                       !value.contains(u'"') && !value.contains(u'\n');
    return plain ? value : QuoteArgument(value);
}

QString DriverPiece(const QString& driver) {
    // The option goes together with its value: Arg would turn an empty driver into an empty
    // argument instead of leaving the choice to cdrdao.
    return driver.isEmpty() ? QString() : QStringLiteral(" --driver ") + Arg(driver);
}

QString SpeedPiece(const CdrdaoSettings& s) {
    return QStringLiteral(" --speed ") + Arg(CdrdaoSpeed(s.speedText));
}

QString DevicePiece(const CdrdaoSettings& s) {
    return QStringLiteral(" --device ") + Arg(s.device);
}

// The pieces a write and a copy share after the command and the driver.
QString WriteOptions(const CdrdaoSettings& s) {
    QString p;
    // Simulate wins over eject: with both set, only --simulate is passed.
    if (s.simulate)
        p += QStringLiteral(" --simulate");
    else if (s.eject)
        p += QStringLiteral(" --eject");
    if (s.overburn)
        p += QStringLiteral(" --overburn");
    if (s.force)
        p += QStringLiteral(" --force");
    // The switch is inverted: -n is passed when the pause is not wanted.
    if (!s.pause)
        p += QStringLiteral(" -n");
    return p + SpeedPiece(s) + DevicePiece(s);
}

} // namespace

QString CdrdaoProgram() {
    return toolsFolder() + QStringLiteral("cdrdao.exe");
}

QString CdrdaoSpeed(const QString& speedText) {
    // An empty text asks for -1 characters, which QString::left answers with the whole string, so
    // the result is empty as well.
    return speedText.left(speedText.size() - 1);
}

QString CdrdaoWriteParams(const CdrdaoSettings& s, const QString& tocFile) {
    return QStringLiteral(" write -v 2") + DriverPiece(s.driver) + WriteOptions(s) + u' ' +
           QuoteArgument(tocFile);
}

QString CdrdaoBlankParams(const CdrdaoSettings& s, const QString& blankMode) {
    return QStringLiteral(" blank -v 2") + DriverPiece(s.driver) + SpeedPiece(s) +
           QStringLiteral(" --reload") + DevicePiece(s) + QStringLiteral(" --blank-mode ") +
           Arg(blankMode);
}

QString CdrdaoDiskInfoParams(const CdrdaoSettings& s) {
    return QStringLiteral(" disk-info -v 2") + DriverPiece(s.driver) + DevicePiece(s);
}

QString CdrdaoUnlockParams(const CdrdaoSettings& s) {
    return QStringLiteral(" unlock -v 2") + DriverPiece(s.driver) + DevicePiece(s);
}

QString CdrdaoCopyParams(const CdrdaoSettings& s, const CdrdaoCopySource& source) {
    QString p = QStringLiteral(" copy -v 2") + DriverPiece(s.driver) + WriteOptions(s) +
                QStringLiteral(" --source-device ") + Arg(source.device);
    // Without a source driver the option is left out altogether, as in DriverPiece.
    if (!source.driver.isEmpty())
        p += QStringLiteral(" --source-driver ") + Arg(source.driver);
    if (source.onTheFly)
        p += QStringLiteral(" --on-the-fly");
    else
        p += QStringLiteral(" --datafile ") + QuoteArgument(source.dataFile);
    return p;
}

} // namespace pelm
