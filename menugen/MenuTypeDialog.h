#pragma once
// "Menu Generator": asked before a menu is generated. How many frames to
// make, how many copies of the last one to add, which kind of menu, and the
// options of motion menus (audio) and select menus (frame colour, frame); the
// disc settings are shown for information. Made once at start and kept, so
// its controls keep their state from one use to the next.
#include "frame/MMForm.h"
#include "project/DiscFormat.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelm {

class GeneratorHost;
class TColorBox;
class TUpDown;

class TForm13 : public TMMForm {
    Q_OBJECT
public:
    // `host` gives the disc settings the dialog shows (never null).
    explicit TForm13(std::shared_ptr<GeneratorHost> host, QWidget* parent = nullptr);

    // Set by the language loader: runs first whenever the dialog is shown.
    std::function<void(TForm13&)> LanguageChange;

    void FormShow();
    // Rebuilds the type list from the frame count and the dependent controls.
    void FillMenuStyle();
    // Updates the dependent controls for the current type text only.
    void FillMenuStyle1();
    // The user picked or typed a type (never run when code sets the text).
    void MenuTypeChange();
    void MMMultiplexClick();
    void OpenMMAudioClick();
    void Button1Click();
    void Button2Click();
    // Fills the size display from the disc settings.
    void ShowDiscSettings();

    QLabel* Label1;
    QLineEdit* FrameCount;
    TUpDown* UpDown1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* PlusFrames;
    TUpDown* UpDown2;
    QLabel* Label4;
    QLabel* Label5;
    QComboBox* MenuType;
    TGroupBox* MMOptions;
    QCheckBox* MMMultiplex;
    QLabel* Label7;
    QLineEdit* MMAudioStream;
    QPushButton* OpenMMAudio;
    QCheckBox* AddAsMenu;
    QLabel* Label8;
    QCheckBox* MultiAudio;
    QLabel* Label11;
    TGroupBox* SCOptions;
    QLabel* Label6;
    TColorBox* SCColor;
    QCheckBox* SCFramed;
    QLabel* Label9;
    QCheckBox* SCBitmap;
    QLabel* Label10;
    TGroupBox* GroupBox1;
    QLabel* Label12;
    QComboBox* VCDTypeX;
    QLabel* Label13;
    QComboBox* TVSystemX;
    QLabel* Label99;
    QLineEdit* FWidth;
    QLabel* Label14;
    QLineEdit* FHeight;
    QPushButton* Button1;
    QPushButton* Button2;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<GeneratorHost> host_;
    bool closedByButton_ = false;
    int listedFor_ = -1; // the kind of count the type list was filled for
};

extern TForm13* Form13;

// The menu type a type text names: 1 "Motion Menu", 2 "Still Menu", 3 "Select
// Still Menu", 4 "Select Still Menu with Zoom Chapters", 0 any other text.
int MenuTypeOfText(const QString& text);

} // namespace pelm
