/*
 * Moves settings between pelm.ini and the program's controls, driven by one table whose rows say
 * how a key is read, seeded and written. At start-up SettingsFile::open loads the file, migrating
 * an old one or seeding a missing one, and must run before readGroup, which hands each row of a
 * group to readKey. At close WriteSettingsFile loads the file again and passes the rows to
 * writeKey. Row position decides the order of writing, and separate numbers decide the order of
 * reading and seeding.
 */
#include "frame/Settings.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/HandlerGuard.h"
#include "platform/StrUtils.h"

#include <QFile>
#include <algorithm>

namespace pelm {

namespace {

// Builder for the rows of the table.
struct K {
    SettingKey k;
    // Each of these setters assigns one field and returns the builder itself, so calls can be
    // chained onto a row inside the table's initialiser.
    K& mirror(const char* c) { return k.mirror = c, *this; }
    K& condition(const char* c) { return k.condition = c, *this; }
    K& writeFrom(const char* c) { return k.writeFrom = c, *this; }
    K& defFromControl() { return k.defFromControl = true, *this; }
    K& notAtClose() { return k.writtenAtClose = false, *this; }
    K& seed(SettingSeed s, int order) { return k.seed = s, k.seedOrder = order, *this; }
    K& integer() { return k.type = SettingType::Integer, *this; }
};

// The braces fill the leading fields of SettingKey by position, so a change to the field order
// there must be repeated in these helpers. Fields not listed keep their default initialisers.
K str(const char* sec, const char* key, const char* def, char group, int order, const char* ctl) {
    return K{{sec, key, SettingType::String, def, group, order, SettingBind::Text, ctl}};
}
// The default is held as text, and readKey looks only at its first character, so it has to be "1"
// or "0".
K boolean(const char* sec, const char* key, bool def, char group, int order, const char* ctl) {
    return K{{sec, key, SettingType::Bool, def ? "1" : "0", group, order, SettingBind::Check, ctl}};
}
// A radio row needs both names: readKey ticks `ctl` for true and `off` for false. Writing looks at
// `ctl` alone.
K radio(const char* sec, const char* key, bool def, char group, int order, const char* ctl,
        const char* off) {
    K r{{sec, key, SettingType::Bool, def ? "1" : "0", group, order, SettingBind::Radio, ctl}};
    r.k.offControl = off;
    return r;
}
// The type stays String because the edit's text is what gets written at close. The range is
// applied on reading only.
K upDown(const char* sec, const char* key, const char* def, char group, int order, const char* ctl,
         const char* ud, int min, int max) {
    K r{{sec, key, SettingType::String, def, group, order, SettingBind::UpDown, ctl}};
    r.k.upDown = ud;
    r.k.min = min;
    r.k.max = max;
    return r;
}

// Moving a row changes where its key is written but not when it is read. "cygwinPath", for
// example, is written after "ExtroLoopS" but read second in group B.
std::vector<SettingKey> buildTable() {
    const char* P = "PELM";
    const char* C = "CDRDAO";
    const char* O = "Options";
    const char* M = "mpeg2enc";
    // Some read orders are dependencies. Steps 12 and 13 set the disc-type buttons that step 14
    // copies to the menu, step 19 sets the box that steps 21 to 32 are conditional on, and step 47
    // does the same for step 48. "TimeoutEOD" has group 0 because reading "TimeoutLoop" already
    // selects one of the two buttons; it is still written at close.
    std::vector<K> rows = {
        // 1. [PELM]
        str(P, "Language", "english (original by Brank)", 'A', 1, "Language"),
        str(P, "TMPGEncPath", "", 'B', 1, "Pathtotmpgenc").seed(SettingSeed::TmpgencPath, 1),
        str(P, "StandartBIN", "c:\\cd.bin", 'B', 3, "binfile").seed(SettingSeed::BinFile, 2),
        K{{P, "TV system", SettingType::String, "PAL", 'B', 4, SettingBind::TvSystem, "sPAL"}},
        str(P, "NTSCFrameRate", "29,97", 'B', 5, "sNTSCf"),
        boolean(P, "MoviePlayer", false, 'B', 6, "EnableMP")
            .mirror("EnablePreviewwithMediaPlayeronChapterTab1"),
        radio(P, "TimeoutLoop", true, 'B', 8, "MenuLoop", "EODLoop"),
        boolean(P, "TimeoutEOD", false, 0, 0, "EODLoop"),
        boolean(P, "TimeoutExtro", false, 'B', 9, "TimeoutExtro"),
        // The loop group always starts on "immediate"; the close records the choice.
        K{{P, "ChapterLoop", SettingType::Bool, "0", 'B', 7, SettingBind::Select, "LoopImmediate"}}
            .writeFrom("LoopDelayed"),
        str(P, "ChapterLoopSecs", "1", 'B', 10, "LoopSecs"),
        boolean(P, "ChapterNum", true, 'B', 11, "CNumbers"),
        radio(P, "VCDType", true, 'B', 12, "SVCD", "VCD"),
        boolean(P, "VCD1", false, 'B', 13, "VCD1"),
        K{{nullptr, nullptr, SettingType::Bool, "", 'B', 14, SettingBind::DiscTypeItems, ""}},
        radio(P, "ExtroLoop", true, 'B', 17, "ExtroLoopWait", "ExtroLoopEndless"),
        str(P, "ExtroLoopS", "60", 'B', 18, "ExtroLoopSec"),
        str(P, "cygwinPath", "", 'B', 2, "cygwinUtils").seed(SettingSeed::CygwinPath, 3),
        boolean(P, "VFAPI", false, 'B', 15, "VFAPI").mirror("EnableVFAPIAVIformenuwork1"),
        boolean(P, "inSequenceFolder", true, 'B', 16, "inSequenceFolder"),
        boolean(P, "CDRDAOSave", true, 'B', 19, "CDRDAOSettings"),
        boolean(P, "plusBurn", false, 'B', 20, "plusBurn"),
        // 2. [CDRDAO], read only when its settings are to be kept
        str(C, "CDRWriter", "", 'B', 21, "CDWriter").condition("CDRDAOSettings"),
        str(C, "CDReader", "", 'B', 22, "CDReader").condition("CDRDAOSettings"),
        str(C, "BlankMode", "full", 'B', 23, "BlankMode").condition("CDRDAOSettings"),
        str(C, "Speed", "1x", 'B', 24, "Speed").condition("CDRDAOSettings"),
        str(C, "CDRDAODriver", "", 'B', 25, "CDRDAODriver").condition("CDRDAOSettings"),
        str(C, "CDRDAODriver1", "", 'B', 26, "CDRDAODriver1").condition("CDRDAOSettings"),
        boolean(C, "CDRDAOSimulate", false, 'B', 27, "CDRDAOSimulate").condition("CDRDAOSettings"),
        boolean(C, "CDRDAOOverburn", true, 'B', 28, "CDRDAOOverburn").condition("CDRDAOSettings"),
        boolean(C, "PauseBeforeBurn", true, 'B', 30, "PauseBurning").condition("CDRDAOSettings"),
        boolean(C, "EjectCD", false, 'B', 31, "EjectCD").condition("CDRDAOSettings"),
        boolean(C, "OnTheFly", false, 'B', 32, "OnTheFly").condition("CDRDAOSettings"),
        boolean(C, "ForceBurn", false, 'B', 29, "ForceBurning").condition("CDRDAOSettings"),
        // 3. [Options]
        boolean(O, "VCD1", false, 'B', 33, "Option1"),
        boolean(O, "SVCD1", false, 'B', 34, "Option2"),
        boolean(O, "SVCD2", false, 'B', 35, "Option3"),
        boolean(O, "SVCD3", false, 'B', 36, "Option5"),
        boolean(O, "SVCD4", false, 'B', 37, "Option4"),
        boolean(O, "Leadout", false, 'B', 38, "Option6"),
        upDown(O, "PreGrap", "150", 'B', 39, "Option7", "UpDown12", 1, 300),
        upDown(O, "FrontMargin", "0", 'B', 40, "Option8", "UpDown13", 0, 150),
        upDown(O, "RearMargin", "0", 'B', 41, "Option9", "UpDown14", 0, 150),
        boolean(O, "ByteSectors2336", false, 'B', 42, "ByteSectors2336"),
        // 4.
        radio(P, "ChapterBar", false, 'B', 44, "CScrollBar", "CTrackBar"),
        boolean("Internet", "Enabled", false, 'B', 43, "EnableInternet"),
        str("MPLEX", "MPlexVer", "154", 'B', 45, "MPlexVer"),
        str("MPLEX", "MPlexRel", "1", 'B', 46, "MPlexRelease"),
        // 5.
        boolean(P, "LastProjectStartUp", false, 'B', 47, "Startwithlastproject1")
            .seed(SettingSeed::LastProject, 5),
        str(P, "LastProject", "", 'B', 48, kProjectFileName)
            .condition("Startwithlastproject1")
            .defFromControl(),
        boolean(P, "AllwaysOnTop", false, 'B', 49, "Alwaysontop1")
            .seed(SettingSeed::AlwaysOnTop, 4),
        boolean(P, "CheckfornewRelease", false, 'B', 50, "CheckfornewRelease1")
            .seed(SettingSeed::CheckRelease, 6),
        boolean(P, "BackupofoldPelmEXE", true, 'B', 51, "BackupofoldPelmEXE1"),
        str(P, "Version", "0", 0, 0, "PelmVer").integer().seed(SettingSeed::Version, 7),
        str(P, "Release", "0", 0, 0, "Release").integer().seed(SettingSeed::Release, 8),
        boolean(P, "AutoAddFiles", false, 'B', 52, "AutoAddFiles"),
        str(P, "AutoAddFilesDir", "", 'B', 53, kAutoAddDir),
        // 6.
        boolean(O, "DontcheckforCDRWIN1", false, 'A', 2, "DontcheckforCDRWIN1"),
        boolean(O, "DontcheckforVCDImager1", false, 'A', 3, "DontcheckforVCDImager1"),
        boolean(O, "DontloadPlugIns1", false, 'A', 4, "DontloadPlugIns1"),
        boolean(O, "DontchangeLanguageatstartupleaveenglish1", false, 'A', 5,
                "DontchangeLanguageatstartupleaveenglish1"),
        str(O, "LastVCDImagerVersion", "", 'A', 6, kLastVCDImagerVersion)
            .writeFrom(kVCDImagerPanel),
        boolean(O, "NoAnimationinSplashScreen1", false, 'A', 7, "NoAnimationinSplashScreen1"),
        // 7. [mpeg2enc]
        upDown(M, "VCDStillLoRes", "30", 'C', 1, "VCDStillLoRes", "UpDown16", 20, 42),
        upDown(M, "VCDStillHiRes", "120", 'C', 2, "VCDStillHiRes", "UpDown17", 40, 200),
        upDown(M, "SVCDStillLoRes", "110", 'C', 3, "SVCDStillLoRes", "UpDown18", 40, 200),
        upDown(M, "SVCDStillHiRes", "120", 'C', 4, "SVCDStillHiRes", "UpDown19", 40, 200),
        upDown(M, "VCDMPEG", "120", 'C', 5, "VCDMPEG", "UpDown20", 40, 200),
        upDown(M, "SVCDMPEG", "200", 'C', 6, "SVCDMPEG", "UpDown21", 40, 200),
        upDown(M, "JPEGQ", "90", 'C', 7, "JPEGQ", "UpDown15", 1, 100),
        // The folder each kind of file was last taken from: its dialogs open there.
        str("Folders", "Movies", "", 'B', 54, "LastFolder.Movies"),
        str("Folders", "Pictures", "", 'B', 55, "LastFolder.Pictures"),
        str("Folders", "Projects", "", 'B', 56, "LastFolder.Projects"),
        str("Folders", "Images", "", 'B', 57, "LastFolder.Images"),
        str("Folders", "Matrices", "", 'B', 58, "LastFolder.Matrices"),
        // Written once the file association is made, at start-up only.
        boolean(P, "Registered", false, 'R', 1, "").notAtClose(),
    };
    // Only the plain rows leave the builder, in the order listed above, which is the order of
    // writing.
    std::vector<SettingKey> out;
    for (const K& r : rows)
        out.push_back(r.k);
    return out;
}

QString sec(const SettingKey& k) {
    return QString::fromLatin1(k.section);
}
QString key(const SettingKey& k) {
    return QString::fromLatin1(k.key);
}
QString name(const char* c) {
    return QString::fromLatin1(c);
}

// Carries one value from the file to its controls. Some binds set several controls, and
// DiscTypeItems reads other controls instead of the file, so the result depends on the rows read
// before.
void readKey(const IniFile& ini, const SettingKey& k, SettingsControls& c) {
    const QString ctl = name(k.control);
    switch (k.bind) {
    case SettingBind::Text: {
        // With defFromControl a missing key leaves the control with the text it already shows;
        // otherwise the table's default is used.
        QString def = k.defFromControl ? c.text(ctl) : QString::fromUtf8(k.def);
        c.setText(ctl, ini.readString(sec(k), key(k), def));
        break;
    }
    case SettingBind::Check: {
        bool on = ini.readBool(sec(k), key(k), k.def[0] == '1');
        c.setChecked(ctl, on);
        if (k.mirror)
            c.setChecked(name(k.mirror), on);
        break;
    }
    case SettingBind::Radio:
        // Just the button being selected is set; no call here unticks the other one.
        if (ini.readBool(sec(k), key(k), k.def[0] == '1'))
            c.setChecked(ctl, true);
        else
            c.setChecked(name(k.offControl), true);
        break;
    case SettingBind::UpDown: {
        // A text that is no number reads as the default.
        const QString def = QString::fromUtf8(k.def);
        // For "PreGrap" with range 1 to 300 and default 150, a stored "500" ends as 300, "abc" as
        // 150 and " 45 " as 45, since the text is trimmed before conversion.
        QString text = ini.readString(sec(k), key(k), def);
        bool ok = false;
        int number = text.trimmed().toInt(&ok);
        if (!ok) {
            text = def;
            number = def.toInt();
        }
        c.setText(ctl, text);
        const int position = std::clamp(number, k.min, k.max);
        c.setUpDown(name(k.upDown), position);
        // The edit is set again so that it shows the clamped number and agrees with the up-down
        // position. The close writes the edit's text, so a value out of range is replaced in the
        // file then.
        c.setText(ctl, QString::number(position));
        break;
    }
    case SettingBind::TvSystem: {
        // The comparison is exact. Any value other than "PAL" or "NTSC" leaves the buttons and
        // menu items as they were.
        const QString tv = ini.readString(sec(k), key(k), QString::fromUtf8(k.def));
        if (tv == QLatin1String("PAL")) {
            c.setChecked(QStringLiteral("sPAL"), true);
            c.setChecked(QStringLiteral("PAL1"), true);
            c.setChecked(QStringLiteral("NTSC1"), false);
        } else if (tv == QLatin1String("NTSC")) {
            c.setChecked(QStringLiteral("sNTSC"), true);
            c.setChecked(QStringLiteral("NTSC1"), true);
            c.setChecked(QStringLiteral("PAL1"), false);
        }
        break;
    }
    case SettingBind::Select:
        // The stored value is not looked at: "ChapterLoop" starts on "LoopImmediate" whatever the
        // file says.
        c.setChecked(ctl, true);
        break;
    case SettingBind::DiscTypeItems: {
        const bool v1 = c.checked(QStringLiteral("VCD1"));
        const bool v2 = c.checked(QStringLiteral("VCD"));
        const bool sv = c.checked(QStringLiteral("SVCD"));
        // If none of the three buttons is ticked, the menu items keep their state instead of all
        // being cleared.
        if (v1 || v2 || sv) {
            c.setChecked(QStringLiteral("VideoCD111"), v1);
            c.setChecked(QStringLiteral("VideoCD201"), v2);
            c.setChecked(QStringLiteral("SVideoCD101"), sv);
        }
        break;
    }
    }
}

// The reverse of readKey for one row. The row's condition is not consulted here, so a key that was
// skipped on reading is still written from its control.
void writeKey(IniFile& ini, const SettingKey& k, const SettingsControls& c) {
    const QString ctl = name(k.writeFrom ? k.writeFrom : k.control);
    switch (k.bind) {
    case SettingBind::TvSystem:
        // With neither button ticked nothing is written, and the key keeps the value it had in the
        // file.
        if (c.checked(QStringLiteral("sPAL")))
            ini.writeString(sec(k), key(k), QStringLiteral("PAL"));
        else if (c.checked(QStringLiteral("sNTSC")))
            ini.writeString(sec(k), key(k), QStringLiteral("NTSC"));
        return;
    case SettingBind::DiscTypeItems:
        // This row has no section or key, so there is nothing to write under.
        return;
    default:
        break;
    }
    // From here the type decides, not the bind. A radio row stores whether its first button is
    // ticked, an up-down row stores its edit's text, and "ChapterLoop" stores the state of
    // "LoopDelayed" through writeFrom. An Integer row whose text is no number is stored as 0.
    if (k.type == SettingType::Bool)
        ini.writeBool(sec(k), key(k), c.checked(ctl));
    else if (k.type == SettingType::Integer)
        ini.writeInteger(sec(k), key(k), StrToIntDef(c.text(ctl), 0));
    else
        ini.writeString(sec(k), key(k), c.text(ctl));
}

} // namespace

const std::vector<SettingKey>& SettingsTable() {
    // Built on the first call and constant afterwards, so the pointers to rows that seed and
    // readGroup collect stay valid.
    static const std::vector<SettingKey> table = buildTable();
    return table;
}

QString SettingsFileName(const QString& appDir) {
    return appDir + QStringLiteral("/pelm.ini");
}
QString OldSettingsFileName(const QString& appDir) {
    return appDir + QStringLiteral("/pelmini.old");
}

SettingsFile::SettingsFile(const QString& appDir) : appDir_(appDir) {}

// Leaves ini_ filled in one of three ways: from the file as it is, from the migrated file, or from
// the seeds. If it throws on reading, ini_ holds nothing from the file and unread_ stays set.
void SettingsFile::open(const StartSwitches& switches, const QString& pelmVer,
                        const QString& release) {
    const QString file = SettingsFileName(appDir_);
    try {
        ini_ = IniFile(file);
    } catch (const EInOutError&) {
        // Said once, here; what the start would write later is not written
        // over a file that was never read.
        unread_ = true;
        throw;
    }
    if (QFile::exists(file) && !ini_.sectionExists(QStringLiteral("PELM"))) {
        migrate();
        // The file is loaded again because ini_ still holds what was parsed before the migration.
        ini_ = IniFile(file);
    }
    if (!QFile::exists(file))
        seed(switches, pelmVer, release);
}

// An old file without [PELM]: its lines move under a [PELM] header, followed
// by the values the old program did not have. The old file is kept as
// pelmini.old; an existing pelmini.old is never overwritten (the lines being
// migrated then live on in the new file only).
void SettingsFile::migrate() {
    // Works on raw bytes, not through IniFile, so comments and unknown lines are carried over too.
    const QString file = SettingsFileName(appDir_);
    QByteArray old;
    try {
        old = ReadRegularFile(file, kMaxIniFileBytes);
    } catch (const EReadError&) {
        // Turned into the exception type that open's other failures use, so a caller has one type
        // to catch.
        throw EInOutError(QStringLiteral("Unable to read ") + file);
    }
    // The copy is of the bytes just read, written as every file of the user
    // is; one that cannot be written keeps nothing from the migration, whose
    // lines live on in the new file.
    const QString oldName = OldSettingsFileName(appDir_);
    if (!QFile::exists(oldName)) {
        try {
            WriteFileAtomically(oldName, old);
        } catch (const EWriteError&) {
        }
    }
    // With the header first, lines that stood before any section now count as keys of [PELM]. It
    // also makes the next start find the section and skip the migration.
    QByteArray out = "[PELM]\r\n";
    QList<QByteArray> lines = old.split('\n');
    // The split leaves an empty piece after a final newline, and dropping it avoids an extra blank
    // line. An empty file gives just one empty piece, so nothing of it remains.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray line : lines) {
        // Line ends are made uniform: "a\r\nb\n" splits into "a\r", "b" and an empty piece, and
        // comes out as "a\r\nb\r\n".
        if (line.endsWith('\r'))
            line.chop(1);
        out += line + "\r\n";
    }
    out += "NTSCFrameRate=29.97\r\nChapterLoopSecs=1\r\nExtroLoop=I\r\nExtroLoopS=60\r\n";
    WriteFileAtomically(file, out);
}

void SettingsFile::seed(const StartSwitches& sw, const QString& pelmVer, const QString& release) {
    std::vector<const SettingKey*> seeds;
    for (const SettingKey& k : SettingsTable())
        if (k.seed != SettingSeed::None)
            seeds.push_back(&k);
    // Seeds follow their own numbers, not the table: "AllwaysOnTop" (4) goes in before
    // "LastProjectStartUp" (5), although its row stands later.
    std::sort(seeds.begin(), seeds.end(),
              [](auto* a, auto* b) { return a->seedOrder < b->seedOrder; });
    for (const SettingKey* k : seeds) {
        switch (k->seed) {
        case SettingSeed::TmpgencPath:
            ini_.writeString(sec(*k), key(*k), sw.tmpgencPath);
            break;
        case SettingSeed::BinFile:
            ini_.writeString(sec(*k), key(*k), sw.binFile);
            break;
        case SettingSeed::CygwinPath:
            ini_.writeString(sec(*k), key(*k), sw.cygwinPath);
            break;
        case SettingSeed::AlwaysOnTop:
            ini_.writeBool(sec(*k), key(*k), sw.alwaysOnTop);
            break;
        case SettingSeed::LastProject:
            ini_.writeBool(sec(*k), key(*k), sw.lastProject);
            break;
        case SettingSeed::CheckRelease:
            ini_.writeBool(sec(*k), key(*k), sw.checkRelease);
            break;
        case SettingSeed::Version:
            // The version and release arrive as text and are stored as numbers; text that is no
            // number becomes 0.
            ini_.writeInteger(sec(*k), key(*k), StrToIntDef(pelmVer, 0));
            break;
        case SettingSeed::Release:
            ini_.writeInteger(sec(*k), key(*k), StrToIntDef(release, 0));
            break;
        case SettingSeed::None:
            break;
        }
    }
    // The file is created here, once all seeds are in ini_. If the write fails the exception
    // leaves open, with the seeds still held in memory.
    save();
}

// Names the target path explicitly and turns a false result into an exception, so callers need not
// check anything.
void SettingsFile::save() {
    QString error;
    if (!ini_.saveAs(SettingsFileName(appDir_), &error))
        throw EInOutError(QStringLiteral("Unable to write to ") + SettingsFileName(appDir_));
}

void SettingsFile::readGroup(char group, SettingsControls& controls) const {
    std::vector<const SettingKey*> keys;
    for (const SettingKey& k : SettingsTable())
        if (k.group == group)
            keys.push_back(&k);
    // The order matters beyond tidiness, because later rows can depend on controls set by earlier
    // ones. Rows with equal numbers would keep their table order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](auto* a, auto* b) { return a->readOrder < b->readOrder; });
    for (const SettingKey* k : keys) {
        // The condition is tested at the row's turn, so it sees a tick set earlier in this same
        // loop. With "CDRDAOSave" stored as false, the [CDRDAO] rows are skipped and their
        // controls keep what they show, not the table's defaults.
        if (k->condition && !controls.checked(name(k->condition)))
            continue;
        readKey(ini_, *k, controls);
    }
}

// Answers from memory, so it needs open to have run; a missing key counts as not registered.
bool SettingsFile::registered() const {
    return ini_.readBool(QStringLiteral("PELM"), QStringLiteral("Registered"), false);
}

void SettingsFile::setRegistered() {
    // The flag is set in memory even when it will not be saved, so registered() returns true for
    // the rest of the run.
    ini_.writeBool(QStringLiteral("PELM"), QStringLiteral("Registered"), true);
    // After a failed read ini_ has none of the file's keys, and saving it would replace the user's
    // settings with this one flag.
    if (!unread_) {
        save();
    }
}

// Starts from the file on disk, not from the SettingsFile used at start-up, so a flag saved by
// setRegistered is kept.
void WriteSettingsFile(const QString& appDir, const SettingsControls& controls) {
    // A file that cannot be read cannot be written back with its other keys.
    IniFile ini;
    try {
        ini = IniFile(SettingsFileName(appDir));
    } catch (const EInOutError&) {
        throw EInOutError(QStringLiteral("Unable to write to ") + SettingsFileName(appDir));
    }
    // Two rows are passed over: the disc-type step, which has no section, and "Registered", which
    // has no control to take a value from. Rows of group 0 are included, so "TimeoutEOD",
    // "Version" and "Release" are written from their controls.
    for (const SettingKey& k : SettingsTable())
        if (k.section && k.writtenAtClose)
            writeKey(ini, k, controls);
    QString error;
    // The changed keys go out in one save after the loop, and a false result becomes the exception
    // the caller sees.
    if (!ini.save(&error))
        throw EInOutError(QStringLiteral("Unable to write to ") + ini.fileName());
}

} // namespace pelm
