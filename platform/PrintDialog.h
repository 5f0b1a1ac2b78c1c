#pragma once
// The print dialog of a window and the printer it sets up: a 600 dpi printer
// that every print of the window uses. Running the dialog goes through the
// prompt layer (a Print prompt whose form is this object), so tests answer it.
#include <QObject>
#include <memory>

class QPrinter;

namespace pelm {

class TPrintDialog : public QObject {
    Q_OBJECT
public:
    explicit TPrintDialog(QObject* parent = nullptr);
    ~TPrintDialog() override;

    QPrinter& printer() { return *printer_; }
    // Shows the dialog on the printer; true when the user confirmed it.
    bool Execute();

private:
    std::unique_ptr<QPrinter> printer_;
};

} // namespace pelm
