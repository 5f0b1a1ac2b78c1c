// Detection of the outside tools at start-up.
#include "frame/AppState.h"
#include "frame/ConsoleApp.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "frame/ToolRun.h"
#include "platform/Prompt.h"
#include "platform/StrUtils.h"
#include "platform/ToolNames.h"
#include "production/BurnPage.h"
#include "production/DriveScan.h"
#include "production/ToolLookup.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QWidget>

namespace pelm {

// Looks for the outside tools, enables the controls that need them, lists the
// ones found and fills the drive lists from cdrdao.
void TForm1::LookForTools() {
    const QString tmpgenc = SettingsPage->Pathtotmpgenc->text();
    // The lookup itself tests nothing: this callback answers for each row, by the TMPGEnc path
    // from the settings where the row is flagged for that folder, and by its file name otherwise.
    const ToolLookupResult r = LookUpTools([&](const ToolLookupRow& row) {
        return row.inTmpgencFolder ? TmpgencPresent(tmpgenc) : ToolPresent(row.file);
    });
    // Controls of other parts of the window are found by their names; one
    // that is not there is simply skipped.
    auto setEnabled = [this](const QString& name, bool on) {
        // The search goes through all nested children, so if several controls share a name, all of
        // them are switched.
        for (QWidget* w : findChildren<QWidget*>(name)) {
            w->setEnabled(on);
        }
        for (QAction* a : findChildren<QAction*>(name)) {
            a->setEnabled(on);
        }
    };
    for (const QString& name : r.enabled) {
        setEnabled(name, true);
    }
    // Kept beyond this call because refreshDemuxControls() sets its buttons again whenever the
    // "MPlex" tab is shown; without this list, a source stream alone would enable a button whose
    // tool is missing.
    toolMissingControls_ = r.disabled;
    // Runs after the enabling loop, so a name found in both lists ends up disabled.
    for (const QString& name : r.disabled) {
        setEnabled(name, false);
    }
    InstalledUtils->addItems(r.installed);
    // Filling an empty combo box selects its first entry; the selection is dropped so that the
    // caption stands for the whole list.
    InstalledUtils->setCurrentIndex(-1);
    InstalledUtils->setEditText(QStringLiteral("Installed Utils"));

    // When the scan is skipped, both drive lists keep their entries and no warning about missing
    // drives appears.
    if (r.cdrdaoFound && !DontcheckforCDRWIN1->isChecked()) {
        const ToolRunResult scan = RunTool(toolsFolder() + QStringLiteral("cdrdao.exe"),
                                           QStringLiteral("scanbus"), nullptr);
        const QStringList drives = FilterDriveLines(scan.lines, App.NoCheckSwitch);
        for (QComboBox* list : {BurnPage->CDWriter, BurnPage->CDReader}) {
            // clear() also wipes the edit field and addItems() then selects the first drive, so
            // the user's text is saved here and put back, even if the scan did not list that
            // drive.
            const QString text = list->currentText();
            list->clear();
            list->addItems(drives);
            list->setEditText(text);
        }
        if (drives.isEmpty()) {
            MessageBox(NoDrivesMessage(), QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
        }
    }
    for (const QString& message : r.messages) {
        MessageBox(message, QStringLiteral("PELM"));
    }
}

// Tests the installed VCDImager's version.
void TForm1::TestVCDImager() {
    const QString none = QStringLiteral("No VCDImager detected");
    // All three files must be present; if one is missing, the test ends before any version is
    // asked for.
    if (!(ToolPresent(QStringLiteral("vcdxbuild.exe")) &&
          ToolPresent(QStringLiteral("cygwin1.dll")) && ToolPresent(QStringLiteral("cygz.dll")))) {
        MessageBox(QStringLiteral("There is not path to VCDImager. Please enter a path to "
                                  "VCDImager in the PELM-Settings!"),
                   QStringLiteral("PELM"));
        setPanelText(4, none);
        return;
    }
    QString version;
    if (!App.NoCheckSwitch) {
        // With the check switched off in the menu, the remembered version is used and
        // GetVcdxbuildVersion() is not called.
        version =
            DontcheckforVCDImager1->isChecked() ? App.LastVCDImagerVersion : GetVcdxbuildVersion();
        setPanelText(4, version);
    } else {
        version = QStringLiteral("(GNU VCDImager)");
        setPanelText(4, version);
    }
    // Whichever branch supplied the text, it is judged here; a refused one is already on the panel
    // and is replaced after the message.
    if (!VCDImagerVersionAccepted(version)) {
        MessageBox(QStringLiteral("Wrong version. Please install VCDImager 0.7.7 or higher!"),
                   QStringLiteral("PELM"));
        setPanelText(4, none);
    }
}

} // namespace pelm
