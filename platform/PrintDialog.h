#pragma once
// The print dialog of a window. It sets up the program's one printer, so that
// "Printer-Setup" and the dialog shown before a print edit the same settings. Running the dialog
// goes through the prompt layer (a Print prompt whose form is this object), so tests answer it.
#include <QObject>

class QPrinter;

namespace pelm {

class TPrintDialog : public QObject {
    Q_OBJECT
public:
    explicit TPrintDialog(QObject* parent = nullptr);
    ~TPrintDialog() override;

    QPrinter& printer();
    // Shows the dialog on the printer; true when the user confirmed it.
    bool Execute();
};

} // namespace pelm
