#pragma once
// The settings file "pelm.ini" in AppDir. One table names every key with its
// section, type, read default, reading group and the control that holds the
// value between start and close; reading, migration, seeding and the write at
// close all follow it.
#include "frame/CommandLine.h"
#include "platform/IniFile.h"

#include <QString>
#include <vector>

namespace pelm {

enum class SettingType { String, Bool, Integer };

// How a key meets its control.
enum class SettingBind {
    Text,          // edit, combo box or a named program value: the text
    Check,         // check box, radio button or menu item: the check mark
    Radio,         // true selects `control`, false selects `offControl`
    UpDown,        // the text into the edit, then its number (clamped) into `upDown`
    TvSystem,      // "PAL"/"NTSC" selects the radio button and the menu items
    Select,        // reading only selects `control`; writing takes `writeFrom`
    DiscTypeItems, // no key: the disc-type menu items follow the radio buttons
};

// Seeds of a new file, from the switches and the version.
enum class SettingSeed {
    None,
    TmpgencPath,
    BinFile,
    CygwinPath,
    AlwaysOnTop,
    LastProject,
    CheckRelease,
    Version,
    Release
};

struct SettingKey {
    const char* section; // nullptr: a step without a key
    const char* key;
    SettingType type;
    const char* def; // read default (Bool/Integer: "1"/"0"/number)
    char group;      // 'A', 'B', 'C'; 'R' the association flag; 0 not read
    int readOrder;   // position within the group's reading
    SettingBind bind;
    const char* control;
    const char* offControl = nullptr; // Radio: selected when false
    const char* mirror = nullptr;     // a second control that gets the read value
    const char* upDown = nullptr;
    int min = 0, max = 0;            // UpDown range
    const char* condition = nullptr; // read only while this control is ticked
    const char* writeFrom = nullptr; // write from this control instead
    bool defFromControl = false;     // the read default is the control's current text
    bool writtenAtClose = true;
    SettingSeed seed = SettingSeed::None;
    int seedOrder = 0;
};

// Every key, in the order the close writes them.
const std::vector<SettingKey>& SettingsTable();

// Names of program values that are not widgets.
inline constexpr const char* kProjectFileName = "ProjectFileName";
inline constexpr const char* kAutoAddDir = "AutoAddDir";
inline constexpr const char* kLastVCDImagerVersion = "LastVCDImagerVersion";
inline constexpr const char* kVCDImagerPanel = "StatusBar1.Panel4";
// "LastFolder." + FileKindKey(kind): the prompt layer's last folder of a kind.
inline constexpr const char* kLastFolderPrefix = "LastFolder.";

// The controls the settings live in, by name.
class SettingsControls {
public:
    virtual ~SettingsControls() = default;
    virtual QString text(const QString& control) const = 0;
    virtual void setText(const QString& control, const QString& value) = 0;
    virtual bool checked(const QString& control) const = 0;
    virtual void setChecked(const QString& control, bool on) = 0;
    // Sets an up-down control to `position` (already clamped).
    virtual void setUpDown(const QString& upDown, int position) = 0;
};

QString SettingsFileName(const QString& appDir);
QString OldSettingsFileName(const QString& appDir);

// The settings file from opening at start-up to the end of reading.
class SettingsFile {
public:
    explicit SettingsFile(const QString& appDir);

    // Migrates a file without [PELM]; creates a missing file with the seeds.
    void open(const StartSwitches& switches, const QString& pelmVer, const QString& release);
    // Reads the keys of one group into the controls, in the group's order. A
    // setting that is no number where one is needed reads as its default.
    void readGroup(char group, SettingsControls& controls) const;
    // The association flag. Not recorded in a file that could not be read:
    // the file stays as it is.
    bool registered() const;
    void setRegistered();

    const IniFile& ini() const { return ini_; }

private:
    void migrate();
    void seed(const StartSwitches& switches, const QString& pelmVer, const QString& release);
    void save();

    QString appDir_;
    IniFile ini_;
    bool unread_ = false; // the file is there but could not be read
};

// Writes every key from its controls, in the table's order, into the file in
// `appDir` (other sections and keys stay); raises EInOutError when the file
// cannot be written.
void WriteSettingsFile(const QString& appDir, const SettingsControls& controls);

} // namespace pelm
