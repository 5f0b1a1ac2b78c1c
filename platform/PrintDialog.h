#pragma once
// The print dialog of a window. It sets up the program's one printer, so that
// "Printer-Setup" and the dialog shown before a print edit the same settings. Running the dialog
// goes through the prompt layer (a Print prompt whose form is this object), so tests answer it.
#include <QObject>
#include <QString>

class QPrinter;

namespace pelm {

class TPrintDialog : public QObject {
    Q_OBJECT
public:
    explicit TPrintDialog(QObject* parent = nullptr);
    ~TPrintDialog() override;

    QPrinter& printer();
    // Shows the dialog on the printer, titled `title` when one is given; true
    // when the user confirmed it.
    bool Execute(const QString& title = QString());
    // Whether the dialog, when last confirmed, was set to print into the
    // existing PDF file `file`: it asked then whether to replace it (Qt's
    // dialog does before it closes), so a print need not ask again. Used up
    // by the call: the print after next asks as usual.
    bool takeReplaceConfirmed(const QString& file);

private:
    QString replaceConfirmed_;
};

} // namespace pelm
