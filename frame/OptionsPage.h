#pragma once
// The "Options" page of the main window: the options handed to VCDImager when
// the image is built (Option1 .. Option9 with their arrows UpDown12 ..
// UpDown14, and ByteSectors2336). The page is the tab sheet itself
// (TabSheet6); the settings file and the project file find its controls by
// their names, the image build reads them.
#include "frame/MMForm.h"

#include <functional>

class QCheckBox;
class QLineEdit;

namespace pelm {

class TUpDown;

// What the page asks of the main window. Unset callbacks do nothing.
struct OptionsPageHost {
    // The user changed an option (a click or a key in a number field).
    std::function<void()> optionChanged;
};

class TOptionsPage : public TTabsheet {
    Q_OBJECT
public:
    explicit TOptionsPage(QWidget* parent = nullptr);

    OptionsPageHost host;

    // Fills `box` (the window's numbered group box, coloured by the skins)
    // with the options and puts it on the page.
    void build(TGroupBox* box);

    TGroupBox* GroupBox10 = nullptr; // "VCDImager Options"
    QCheckBox* Option1 = nullptr;    // relaxed APS
    QCheckBox* Option2 = nullptr;    // folder MPEG2 named MPEGAV
    QCheckBox* Option3 = nullptr;    // signature ENTRYSVD
    QCheckBox* Option4 = nullptr;    // update scan offsets
    QCheckBox* Option5 = nullptr;    // TRACKS.SVD
    QCheckBox* Option6 = nullptr;    // leadout pause
    QLineEdit* Option7 = nullptr;    // track pregap
    QLineEdit* Option8 = nullptr;    // track front margin
    QLineEdit* Option9 = nullptr;    // track rear margin
    TUpDown* UpDown12 = nullptr;
    TUpDown* UpDown13 = nullptr;
    TUpDown* UpDown14 = nullptr;
    QCheckBox* ByteSectors2336 = nullptr;

private:
    void changed();
};

} // namespace pelm
