#pragma once
// Parameter texts of the cdrdao runs: write, blank, disc information, unlock
// and copy. The texts are split into arguments by the process layer, so every
// piece that comes from the user (paths, device names) is quoted where a blank
// or a quote would otherwise break it apart.
#include <QString>

namespace pelm {

// The controls every cdrdao operation reads.
struct CdrdaoSettings {
    QString device;    // the writer's device, as the drive list names it
    QString speedText; // "12x": the speed is the text without its last character
    QString driver;    // empty: cdrdao chooses
    bool simulate = false;
    bool overburn = true;
    bool pause = true; // keep cdrdao's pause before writing
    bool eject = false;
    bool force = false;
};

// The source side of a copy.
struct CdrdaoCopySource {
    QString device;
    QString driver;        // empty: no source driver given
    bool onTheFly = false; // else through `dataFile`
    QString dataFile;
};

// " write -v 2 ... "<tocFile>"".
QString CdrdaoWriteParams(const CdrdaoSettings& s, const QString& tocFile);
// " blank -v 2 ... --blank-mode <mode>".
QString CdrdaoBlankParams(const CdrdaoSettings& s, const QString& blankMode);
// " disk-info -v 2 ... --device <dev>".
QString CdrdaoDiskInfoParams(const CdrdaoSettings& s);
// " unlock -v 2 ... --device <dev>".
QString CdrdaoUnlockParams(const CdrdaoSettings& s);
// " copy -v 2 ... --on-the-fly" or " ... --datafile "<file>"".
QString CdrdaoCopyParams(const CdrdaoSettings& s, const CdrdaoCopySource& source);

// The cdrdao program: "cdrdao.exe" in the tools folder (on PATH when there is
// none); the runner maps the name.
QString CdrdaoProgram();

// The speed value of a speed text: "12x" gives "12", "x" gives "".
QString CdrdaoSpeed(const QString& speedText);

} // namespace pelm
