#pragma once
// The "Motion-Menu Options" dialog: edits one chapter item of the menu
// generator (the line selected in the editor's chapter list): title and font,
// reference, backgrounds, frame, position and size, crop, appearance, frame
// range, page and picture effects. It also copies the fields whose captions
// are marked red into every chapter item, starts the crop tool and opens the
// filter list. A new dialog is made for each opening and released when it
// closes.
#include "frame/MMForm.h"
#include "menugen/MMFont.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelm {

class TClickLabel;
class TColorBox;
class TForm2;
class TUpDown;
struct pChapter;

class TForm3 : public TMMForm {
    Q_OBJECT
public:
    // `editor` is the menu generator window whose selected chapter is edited.
    explicit TForm3(TForm2& editor, QWidget* parent = nullptr);
    ~TForm3() override;

    // Set by the language loader: runs first whenever a dialog is shown.
    static inline std::function<void(TForm3&)> LanguageChange;

    void FormShow();
    // Writes the dialog into the item and redraws. Every number is read
    // before anything is written: a bad one raises the conversion error and
    // leaves the item as it was.
    void MakePreview();
    void OkClick();
    void Button1Click(); // Select Font
    void Button2Click(); // Preview
    void Button3Click(); // Assign all red marked to all other Chapters
    void Button4Click(); // Cancel
    void Button5Click(); // Filters
    void Button6Click(); // Cropping
    void LoadBackGroundClick();
    void ClearBackGroundClick();
    void OpenCSBackgroundClick();
    void AllFramesClick();
    void ShowChapterClick();

    // A caption's red mark: a click turns a caption of the normal text colour
    // red and any other colour back to normal.
    void LabelClick(QLabel* caption);
    bool Marked(const QLabel* caption) const;

    QLabel* Label5 = nullptr; // "Chapter Title"
    QLineEdit* ChapterDesc = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label11 = nullptr; // "Reference"
    QComboBox* Reference = nullptr;
    QLabel* FrameNoLabel = nullptr;
    QLineEdit* FrameNo = nullptr;
    TUpDown* UpDown12 = nullptr;
    TClickLabel* Label12 = nullptr; // "Chapter Background"
    QLabel* BackGroundImage = nullptr;
    QPushButton* LoadBackGround = nullptr;
    QPushButton* ClearBackGround = nullptr;
    QLabel* Label13 = nullptr; // "Chapter-Select Background"
    QLineEdit* CSBackground = nullptr;
    QPushButton* OpenCSBackground = nullptr;
    QCheckBox* ShowChapter = nullptr;
    TClickLabel* Label24 = nullptr; // "Show Chapter"
    QCheckBox* Framed = nullptr;
    TClickLabel* Label17 = nullptr; // "Framed"
    TClickLabel* Label16 = nullptr; // frame "Width"
    QLineEdit* FrameWidth = nullptr;
    TUpDown* UpDown11 = nullptr;
    TColorBox* FrameColor = nullptr;
    TClickLabel* Label3 = nullptr; // "X Position"
    QLineEdit* XPosition = nullptr;
    TUpDown* UpDown2 = nullptr;
    TClickLabel* Label4 = nullptr; // "Y Position"
    QLineEdit* YPosition = nullptr;
    TUpDown* UpDown4 = nullptr;
    TClickLabel* Label8 = nullptr; // item "Width"
    QLineEdit* CWidth = nullptr;
    TUpDown* UpDown3 = nullptr;
    TClickLabel* Label9 = nullptr; // "Height"
    QLineEdit* CHeight = nullptr;
    TUpDown* UpDown5 = nullptr;
    TClickLabel* Label14 = nullptr; // "Crop Top"
    QLineEdit* FilterX1 = nullptr;
    TUpDown* UpDown9 = nullptr;
    TClickLabel* Label15 = nullptr; // "Crop Bottom"
    QLineEdit* FilterX2 = nullptr;
    TUpDown* UpDown10 = nullptr;
    QPushButton* Button6 = nullptr;
    TClickLabel* Label1 = nullptr; // "Appear Style"
    QComboBox* AppearStyle = nullptr;
    QCheckBox* FadeOut = nullptr;
    TClickLabel* Label18 = nullptr; // "fade out"
    TClickLabel* Label2 = nullptr;  // "frames to appear"
    QLineEdit* AppearFrames = nullptr;
    TUpDown* UpDown1 = nullptr;
    TClickLabel* Label6 = nullptr; // "Visible from Frame"
    QLineEdit* FromFrame = nullptr;
    TUpDown* UpDown7 = nullptr;
    TClickLabel* Label7 = nullptr; // "to Frame"
    QLineEdit* ToFrame = nullptr;
    TUpDown* UpDown6 = nullptr;
    QCheckBox* AllFrames = nullptr;
    TClickLabel* Label19 = nullptr; // "All frames"
    TClickLabel* Label10 = nullptr; // "Visible on Menu-Page"
    QLineEdit* MenuPage = nullptr;
    TUpDown* UpDown8 = nullptr;
    QCheckBox* InvertPicture = nullptr;
    TClickLabel* Label20 = nullptr; // "Invert picture"
    QCheckBox* GrayscalePicture = nullptr;
    TClickLabel* Label21 = nullptr; // "Grayscale"
    QCheckBox* FlipHorizontal = nullptr;
    TClickLabel* Label22 = nullptr; // "flip horizontal"
    QCheckBox* FlipVertical = nullptr;
    TClickLabel* Label23 = nullptr; // "flip vertical"
    QPushButton* Button5 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Ok = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button4 = nullptr;
    // The font dialog's font.
    TMMFont FontDialog1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The item of the chapter list's selected line, read anew at every use;
    // nullptr without a selection.
    pChapter* item() const;
    void setFrameRangeEnabled(bool on);

    TForm2& editor_;
};

} // namespace pelm
