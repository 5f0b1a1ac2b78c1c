#include "platform/QtPrompt.h"

#include "platform/HandlerScope.h"
#include "platform/Printer.h"

#include "platform/FontColourDialog.h"
#include "platform/PrintDialog.h"
#include <QPrintDialog>

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QWindow>

namespace pelm {

namespace {
QPointer<QWidget> g_owner;

QWidget* owner() {
    return QtPrompt::dialogOwner();
}
} // namespace

namespace {

// The file dialog reads a name typed with a '"' as a list of quoted names;
// where one file is asked for, such a name is the file the user means.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    // The name typed with a quote in it, as a path; empty otherwise.
    const QString& typed() const { return typed_; }

    void accept() override {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString text = edit ? edit->text() : QString();
        if (fileMode() == ExistingFiles || !text.contains(u'"')) {
            QFileDialog::accept();
            return;
        }
        const QString path = QDir(directory()).absoluteFilePath(text);
        if (fileMode() == ExistingFile && !QFileInfo(path).isFile()) {
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("%1\nFile not found.").arg(path));
            return;
        }
        typed_ = path;
        QDialog::accept();
    }

private:
    QString typed_;
};

} // namespace

namespace {

// Whether a window of the program other than `dialog` is shown and kept
// above the others (the movie window while a menu is made, the main window
// when the user keeps it on top).
bool keptAboveWindowShown(const QWidget* dialog) {
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w != dialog && w->isVisible() && w->windowType() != Qt::Popup &&
            w->windowType() != Qt::ToolTip && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            return true;
        }
    }
    return false;
}

// While `dialog` is open it is kept above the others too, when a window of
// the program is: a question must never open hidden behind a window that
// stays in front, such as the movie window of a menu being made. Its own
// setting comes back when it closes (a form kept for later keeps its look).
class AboveKeptWindows {
public:
    explicit AboveKeptWindows(QWidget& dialog)
        : dialog_(&dialog), had_(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        if (!had_ && keptAboveWindowShown(&dialog)) {
            dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
            raised_ = true;
        }
    }
    ~AboveKeptWindows() {
        if (raised_ && dialog_) {
            dialog_->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        }
    }
    AboveKeptWindows(const AboveKeptWindows&) = delete;
    AboveKeptWindows& operator=(const AboveKeptWindows&) = delete;

private:
    QPointer<QWidget> dialog_;
    bool had_;
    bool raised_ = false;
};

} // namespace

namespace {

// The shown window of the program whose native window is `window`; a popup
// menu stands for the window it belongs to.
QWidget* shownWidgetOf(const QWindow* window) {
    if (!window) {
        return nullptr;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() != window || !w->isVisible()) {
            continue;
        }
        if (w->windowType() == Qt::Popup && w->parentWidget()) {
            return w->parentWidget()->window();
        }
        return w;
    }
    return nullptr;
}

} // namespace

QWidget* QtPrompt::dialogOwner() {
    // Not simply the active window: right after a dialog has closed none is
    // active, and another may be by the time a handler asks again.
    if (QWidget* asking = shownWidgetOf(AskingWindow())) {
        return asking;
    }
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible()) {
        return active;
    }
    return g_owner.data();
}

void QtPrompt::setOwner(QWidget* w) {
    g_owner = w;
}

PromptAnswer QtPrompt::ask(const PromptRequest& r) {
    PromptAnswer a;
    switch (r.kind) {
    case PromptKind::Message: {
        QMessageBox box(owner());
        box.setWindowTitle(r.caption.isEmpty() ? QStringLiteral("PELM") : r.caption);
        box.setText(r.text);
        switch (r.icon) {
        case PromptIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case PromptIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case PromptIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case PromptIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        default:
            break;
        }
        QMessageBox::StandardButtons b;
        if (r.buttons & pbOk)
            b |= QMessageBox::Ok;
        if (r.buttons & pbYes)
            b |= QMessageBox::Yes;
        if (r.buttons & pbNo)
            b |= QMessageBox::No;
        if (r.buttons & pbCancel)
            b |= QMessageBox::Cancel;
        if (!b)
            b = QMessageBox::Ok;
        box.setStandardButtons(b);
        // Escape and the window's close button would count as No: a question
        // without Cancel is then left undecided, never answered No.
        QPushButton* escaped = nullptr;
        if ((r.buttons & pbNo) && !(r.buttons & pbCancel)) {
            escaped = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
            escaped->hide();
            box.setEscapeButton(escaped);
        }
        const AboveKeptWindows above(box);
        int res = box.exec();
        a.accepted = true;
        a.button = res == QMessageBox::Yes      ? pbYes
                   : res == QMessageBox::No     ? pbNo
                   : res == QMessageBox::Cancel ? pbCancel
                                                : pbOk;
        if (escaped && box.clickedButton() == escaped)
            a.button = pbCancel;
        if (a.button == pbCancel)
            a.accepted = false;
        return a;
    }
    case PromptKind::OpenFile:
    case PromptKind::SaveFile: {
        const bool save = r.kind == PromptKind::SaveFile;
        FileDialog dlg(owner(), r.text, r.initialDir.isEmpty() ? QDir::homePath() : r.initialDir,
                       QtFilterFromPipes(r.filter));
        // The filters' patterns are spelt for every letter case; the names say enough.
        dlg.setOption(QFileDialog::HideNameFilterDetails);
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(save            ? QFileDialog::AnyFile
                        : r.multiSelect ? QFileDialog::ExistingFiles
                                        : QFileDialog::ExistingFile);
        if (!r.defaultExt.isEmpty())
            dlg.setDefaultSuffix(r.defaultExt.startsWith('.') ? r.defaultExt.mid(1) : r.defaultExt);
        if (!r.fileName.isEmpty())
            dlg.selectFile(r.fileName);
        const AboveKeptWindows above(dlg);
        if (dlg.exec() == QDialog::Accepted) {
            a.files = dlg.typed().isEmpty() ? dlg.selectedFiles() : QStringList{dlg.typed()};
        }
        a.accepted = !a.files.isEmpty();
        if (a.accepted)
            a.text = a.files.first();
        a.button = a.accepted ? pbOk : pbCancel;
        return a;
    }
    case PromptKind::Folder: {
        QFileDialog dlg(owner(), r.text, r.initialDir);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        const AboveKeptWindows above(dlg);
        if (dlg.exec() == QDialog::Accepted) {
            a.text = dlg.selectedFiles().value(0);
        }
        a.accepted = !a.text.isEmpty();
        a.button = a.accepted ? pbOk : pbCancel;
        return a;
    }
    case PromptKind::Colour: {
        unsigned bgr = r.fileName.toUInt();
        QColorDialog dlg(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF), owner());
        dlg.setWindowTitle(r.text);
        const AboveKeptWindows above(dlg);
        const QColor c = dlg.exec() == QDialog::Accepted ? dlg.selectedColor() : QColor();
        a.accepted = c.isValid();
        if (a.accepted)
            a.value = unsigned(c.red()) | (unsigned(c.green()) << 8) | (unsigned(c.blue()) << 16);
        a.button = a.accepted ? pbOk : pbCancel;
        return a;
    }
    case PromptKind::Font: {
        QFont f;
        if (!r.fileName.isEmpty()) {
            f.fromString(r.fileName);
        }
        const unsigned bgr = r.value;
        FontColourDialog dlg(f, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF), owner());
        dlg.setWindowTitle(r.text);
        const AboveKeptWindows above(dlg);
        const bool ok = dlg.exec() == QDialog::Accepted;
        a.accepted = ok;
        if (ok) {
            const QColor c = dlg.selectedColour();
            a.text = dlg.selectedFont().toString();
            a.value = unsigned(c.red()) | (unsigned(c.green()) << 8) | (unsigned(c.blue()) << 16);
        }
        a.button = ok ? pbOk : pbCancel;
        return a;
    }
    case PromptKind::Input: {
        QInputDialog dlg(owner());
        dlg.setInputMode(QInputDialog::TextInput);
        dlg.setWindowTitle(r.caption);
        dlg.setLabelText(r.text);
        dlg.setTextValue(r.fileName);
        const AboveKeptWindows above(dlg);
        const bool ok = dlg.exec() == QDialog::Accepted;
        a.text = ok ? dlg.textValue() : QString();
        a.accepted = ok;
        a.button = ok ? pbOk : pbCancel;
        return a;
    }
    case PromptKind::Modal: {
        if (auto* dlg = qobject_cast<QDialog*>(r.form)) {
            const AboveKeptWindows above(*dlg);
            a.button = dlg->exec();
        } else if (auto* w = qobject_cast<QWidget*>(r.form)) {
            const AboveKeptWindows above(*w);
            w->setWindowModality(Qt::ApplicationModal);
            w->show();
            while (w->isVisible())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            a.button = w->property("modalResult").toInt();
        }
        a.accepted = a.button != 0;
        return a;
    }
    case PromptKind::Print: {
        if (auto* d = qobject_cast<TPrintDialog*>(r.form)) {
            QPrintDialog dlg(&d->printer(), owner());
            if (!r.text.isEmpty())
                dlg.setWindowTitle(r.text);
            const AboveKeptWindows above(dlg);
            a.accepted = dlg.exec() == QDialog::Accepted;
        } else {
            QPrintDialog dialog(&ProgramPrinter(), owner());
            if (!r.text.isEmpty())
                dialog.setWindowTitle(r.text);
            const AboveKeptWindows above(dialog);
            a.accepted = dialog.exec() == QDialog::Accepted;
        }
        a.button = a.accepted ? pbOk : pbCancel;
        return a;
    }
    }
    return a;
}

} // namespace pelm
