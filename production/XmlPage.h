#pragma once
// The "XML" page of the main window (TabSheet12): the disc description as the
// next build will take it, with saving, freezing ("Fix XML") and the viewer's
// popup. The page fills the tab sheet; the window's build writes the
// description, which the page asks of it through its host.
#include <QObject>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace pelm {

// What the page asks of the main window.
struct XmlPageHost {
    // Writes the disc description afresh without building (a frozen one stays).
    std::function<void()> writeDescription;
};

class TXmlPage : public QObject {
    Q_OBJECT
public:
    // Fills `sheet` (TabSheet12) with the page's controls.
    TXmlPage(QWidget* sheet, QObject* parent);

    XmlPageHost host;

    QPlainTextEdit* XMLCode = nullptr;
    QCheckBox* FixXML = nullptr; // the description is frozen: builds take it as it is
    QLabel* XMLLabel = nullptr;
    QPushButton* SaveXML = nullptr;
    QAction* SaveXMLas2 = nullptr; // the viewer's popup: "Save XML as..."
    QAction* FixXML1 = nullptr;
    QAction* PrintXML1 = nullptr;

    // Showing the page: the description written afresh (unless frozen) and loaded.
    void LoadXMLView();
    // The description written afresh, shown, and saved where the user says
    // (also the Project menu's "Save XML as ...").
    void SaveXMLas1Click();
    void SaveXMLas2Click();
    // Saves the viewer's text, edits included.
    void SaveXMLClick();
    void FixXML1Click();
    void PrintXML1Click();
    void Button13Click();

private:
    void build(QWidget* sheet);
    void loadDescriptionIntoViewer();
};

} // namespace pelm
