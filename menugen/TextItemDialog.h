#pragma once
// The "Menu-Text" dialog: edits one text, picture or rectangle item of the
// menu generator (the item CurText): lines, font, visibility, page, position
// and size, frame range, centring, scrolling, rotation and background picture.
// A new dialog is made for each opening and released when it closes.
#include "frame/MMForm.h"
#include "menugen/MMFont.h"

#include <QImage>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pelm {

class TClickLabel;
class TForm2;
class TUpDown;
struct pTexte;

class TForm4 : public TMMForm {
    Q_OBJECT
public:
    // `editor` is the menu generator window whose item CurText is edited.
    explicit TForm4(TForm2& editor, QWidget* parent = nullptr);

    // Set by the language loader: runs first whenever a dialog is shown.
    static inline std::function<void(TForm4&)> LanguageChange;

    void FormShow();
    // Writes the dialog into the item and redraws. Every number is read
    // before anything is written: a bad one raises the conversion error and
    // leaves the item as it was.
    void MakePreview();
    void Button1Click(); // Ok
    void Button2Click(); // Select Font
    void Button3Click(); // Delete
    void Button4Click(); // Preview
    void Button5Click(); // Load Background
    void Button6Click(); // Clear Background
    void ScrollClick();
    void CenterTOClick();
    void CheckBox1Click();

    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    TClickLabel* Label15 = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* MenuPage = nullptr;
    TUpDown* UpDown8 = nullptr;
    QLineEdit* FromFrame = nullptr;
    TUpDown* UpDown1 = nullptr;
    QLineEdit* ToFrame = nullptr;
    TUpDown* UpDown2 = nullptr;
    QCheckBox* AllFrames = nullptr;
    TClickLabel* Label14 = nullptr;
    QLineEdit* XPos = nullptr;
    TUpDown* UpDown3 = nullptr;
    QLineEdit* YPos = nullptr;
    TUpDown* UpDown4 = nullptr;
    QLineEdit* CWidth = nullptr;
    TUpDown* UpDown5 = nullptr;
    QLineEdit* CHeight = nullptr;
    TUpDown* UpDown6 = nullptr;
    QCheckBox* CenterTO = nullptr;
    TClickLabel* Label12 = nullptr;
    QCheckBox* Scroll = nullptr;
    TClickLabel* Label13 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* PperF = nullptr;
    TUpDown* UpDown7 = nullptr;
    QLineEdit* RotateBy = nullptr;
    TUpDown* UpDown9 = nullptr;
    QComboBox* Reference = nullptr;
    QLabel* BackGroundImage = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    // The font dialog's font.
    TMMFont FontDialog1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    pTexte& item() const;
    void showFont();
    void blackPreview();
    // A caption label that toggles `box`, only while the box can be used.
    void toggleIfEnabled(QCheckBox* box);

    TForm2& editor_;
};

// "Background-Image "<file>"not found!" of the item dialogs.
QString BackgroundMissingText(const QString& file);
// The item dialogs' picture choice in AppDir's "backgrounds" folder, which is
// made when missing; empty when cancelled.
QString PromptBackgroundFile(const QString& title, const QString& filter);
// The item dialogs' empty background preview: black, of the page's size.
QImage BlackPreviewPicture();

} // namespace pelm
