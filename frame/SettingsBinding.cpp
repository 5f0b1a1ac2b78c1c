/*
 * Reads and writes settings by control name, whether the value sits in App, in panel text 4, in a
 * per-kind last folder or in a widget. text() and setText() test the special names first, in the
 * same order, then search the main window's children, where the type of the object found decides
 * how it is accessed. checked() and setChecked() go straight to that search. A name that matches
 * nothing reads as empty or false and is ignored on writing.
 */
#include "frame/SettingsBinding.h"
#include "frame/AppState.h"
#include "frame/MainControls.h"
#include "frame/PelmMain.h"
#include "platform/Prompt.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <optional>

namespace pelm {

namespace {

// The kind a "LastFolder.<key>" name stands for.
std::optional<FileKind> LastFolderKind(const QString& control) {
    if (!control.startsWith(QLatin1String(kLastFolderPrefix))) {
        return std::nullopt;
    }
    // The rest of the name must equal a kind's key exactly; with an unlisted key the callers go on
    // to look for a widget of that name.
    const QString key = control.mid(int(qstrlen(kLastFolderPrefix)));
    for (FileKind kind : {FileKind::Movies, FileKind::Pictures, FileKind::Projects,
                          FileKind::Images, FileKind::Matrices}) {
        if (FileKindKey(kind) == key) {
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace

QString MainWindowSettings::text(const QString& control) const {
    if (control == QLatin1String(kProjectFileName))
        return App.ProjectFileName;
    if (control == QLatin1String(kAutoAddDir))
        return App.AutoAddDir;
    if (control == QLatin1String(kLastVCDImagerVersion))
        return App.LastVCDImagerVersion;
    if (control == QLatin1String(kVCDImagerPanel))
        return form_->panelText(4);
    if (const std::optional<FileKind> kind = LastFolderKind(control)) {
        return LastFolder(*kind);
    }
    // findChild gives null for an unknown name and qobject_cast passes null on, so both casts fail
    // and the empty string is returned.
    QObject* o = form_->findChild<QObject*>(control);
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->currentText();
    return QString();
}

void MainWindowSettings::setText(const QString& control, const QString& value) {
    if (control == QLatin1String(kProjectFileName))
        App.ProjectFileName = value;
    else if (control == QLatin1String(kAutoAddDir))
        App.AutoAddDir = value;
    else if (control == QLatin1String(kLastVCDImagerVersion))
        App.LastVCDImagerVersion = value;
    else if (control == QLatin1String(kVCDImagerPanel))
        form_->setPanelText(4, value);
    else if (const std::optional<FileKind> kind = LastFolderKind(control))
        SetLastFolder(*kind, value);
    else {
        // Change signals still fire here: a text restored into cygwinUtils reaches setToolsPath
        // through the connection made in TSettingsPage::build.
        QObject* o = form_->findChild<QObject*>(control);
        if (auto* e = qobject_cast<QLineEdit*>(o))
            e->setText(value);
        else if (auto* c = qobject_cast<QComboBox*>(o))
            c->setCurrentText(value);
    }
}

bool MainWindowSettings::checked(const QString& control) const {
    QObject* o = form_->findChild<QObject*>(control);
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->isChecked();
    if (auto* a = qobject_cast<QAction*>(o))
        return a->isChecked();
    return false;
}

void MainWindowSettings::setChecked(const QString& control, bool on) {
    QObject* o = form_->findChild<QObject*>(control);
    // False cannot uncheck the selected button of an exclusive group; the choice moves when
    // another one is set to true.
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setChecked(on);
    else if (auto* a = qobject_cast<QAction*>(o))
        a->setChecked(on);
}

void MainWindowSettings::setUpDown(const QString& upDown, int position) {
    if (auto* u = form_->findChild<TUpDown*>(upDown))
        u->setPosition(position);
}

} // namespace pelm
