#pragma once
// The cover designer window "CD Cover Generator": the front or the rear cover
// composed from a background picture, one movable picture, movable text items
// and, on the rear, two spine labels; a design mode and a print mode. The
// composition itself is the CoverDesign model; this window places a widget for
// every control of the model and calls it from its handlers.
#include "cover/CoverDesign.h"
#include "cover/CoverPrint.h"
#include "frame/MMForm.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QToolButton;

namespace pelm {

class TColorBox;
class TMMImage;
class TPrintDialog;

// What the designer takes from the window that opens it.
struct CoverHost {
    QColor colour; // the background of the designer and its dialogs; invalid: none
    QPointer<TPrintDialog> printDialog; // the printer the covers go to; none: no print
};

class TForm6 : public TMMForm {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr, CoverHost host = {});
    ~TForm6() override;

    CoverDesign Design;

    QLabel* Image1 = nullptr; // the cover image
    QLabel* Label1 = nullptr; // "Front Cover" or "Rear Cover"
    QLineEdit* VCDBackPicture = nullptr;
    QLineEdit* CDHeight = nullptr;
    QLineEdit* CDWidth = nullptr;
    QLabel* ColorBox1Label = nullptr;
    TColorBox* ColorBox1 = nullptr;
    QLabel* SideLabelLabel = nullptr;
    QLineEdit* SideLabel = nullptr;
    QPushButton* Button6 = nullptr; // "Font"
    QLabel* Image2 = nullptr;       // left spine
    QLabel* Image3 = nullptr;       // right spine
    QPushButton* Button4 = nullptr; // "Load Background Picture"
    QPushButton* Button3 = nullptr; // "Add MPEG Names to CD-Cover"
    QPushButton* Button5 = nullptr; // "Printer Setup"
    QPushButton* Button2 = nullptr; // "Print"
    QPushButton* Button1 = nullptr; // "Close"
    QToolButton* DesignMode = nullptr;
    QToolButton* PreviewMode = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Details1 = nullptr;
    QAction* Delete1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr; // the cover web site
    QLabel* Label5 = nullptr;
    QLabel* Image4 = nullptr;

    // The control widget of text item `index`, of a side picture.
    TMMImage* textControl(int index) const;
    TMMImage* FrontPicture() const { return frontPicture_; }
    TMMImage* RearPicture() const { return rearPicture_; }
    // The address Label4 opens; empty: no site is configured.
    QString CoverSiteAddress() const { return siteAddress_; }

    // Handlers.
    void FormShow();
    void FormClose();
    void AktualisiereForm();
    void Button3Click();
    void Button4Click();
    void ImageMDown(TMMImage* control);
    void ImageMMove(TMMImage* control, Qt::MouseButtons buttons, int X, int Y);
    void ImageMUp(TMMImage* control);
    void ImageDblClick(TMMImage* control);
    void Details1Click();
    void Delete1Click();
    // `key` is '\b' for backspace; runs before the edit takes the key.
    void SideLabelKeyPress(QChar key);
    void ColorBox1Change();
    void DesignModeClick();
    void PreviewModeClick();
    void Button6Click();
    void Button5Click();
    void Button2Click();
    void Button1Click();
    void Label4Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMMImage* makeControl();
    // Runs a step of the model with the side, spine text and mode the controls
    // hold; the widgets follow the model afterwards, also when the step raised.
    void modelStep(const std::function<void()>& step);
    // Makes the widgets follow the model: one per text item, the side pictures,
    // the cover and the spines.
    void syncControls();
    void placeControl(TMMImage* widget, const CoverControl& control);
    // The shown side's own output file into the printer, when it prints to a
    // file (false, the printer unchanged: it holds the other side's file and
    // this side has none yet); and back from the printer once it was set up
    // or printed to.
    bool showsRear() const;
    bool takeSideFile(QPrinter& printer) const;
    void keepSideFile(const QPrinter& printer);

    std::vector<TMMImage*> textControls_;
    TMMImage* frontPicture_ = nullptr;
    TMMImage* rearPicture_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    QString siteAddress_;
    CoverHost host_;
    CoverOutputFiles outputFiles_;
};

// The designer, created at program start; made on first use when there is none,
// owned by `parent` and given `host`.
extern TForm6* Form6;
TForm6* CoverDesigner(QWidget* parent = nullptr, const CoverHost& host = {});

} // namespace pelm
