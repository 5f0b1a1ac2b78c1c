#pragma once
// "Slideshow Generator": the user collects pictures, orders them by Up, Down
// or dragging, and looks at one by clicking it. The list lives as long as the
// program; a new project keeps it.
#include "frame/MMForm.h"
#include "project/ProjectModel.h"

class QLabel;
class QPushButton;

namespace pelm {

class NodeTreeView;

class TForm8 : public TMMForm {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);
    ~TForm8() override;

    NodeTree Pictures;                 // the model TreeView1 shows
    NodeTreeView* TreeView1 = nullptr; // a line per picture, its path and size below it
    QLabel* Image1 = nullptr;          // the clicked picture, stretched
    QPushButton* AddPic = nullptr;     // "Add"
    QPushButton* DelPic = nullptr;     // "Del Picture"
    QPushButton* Button2 = nullptr;    // "Up"
    QPushButton* Button3 = nullptr;    // "Down"
    QPushButton* Button4 = nullptr;    // "OK"

    void AddPicClick();
    void DelPicClick();
    void Button2Click();
    void Button3Click();
    void TreeView1Click();
    void Button4Click();
    // The preview goes black each time the dialog is shown.
    void FormShow();

    // Full paths of the pictures in slide order.
    QStringList picturePaths() const;
    void clearPictures();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPicture(const QImage& picture);
};

// The generator, made at start-up and kept.
extern TForm8* Form8;

} // namespace pelm
