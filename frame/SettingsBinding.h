#pragma once
// The settings' controls on the main window, found by their names.
#include "frame/Settings.h"

namespace pelm {

class TForm1;

class MainWindowSettings : public SettingsControls {
public:
    explicit MainWindowSettings(TForm1* form) : form_(form) {}
    QString text(const QString& control) const override;
    void setText(const QString& control, const QString& value) override;
    bool checked(const QString& control) const override;
    void setChecked(const QString& control, bool on) override;
    void setUpDown(const QString& upDown, int position) override;

private:
    TForm1* form_;
};

} // namespace pelm
