#include "platform/QtPrompt.h"

#include "platform/Printer.h"

#include "platform/FontColourDialog.h"
#include "platform/PrintDialog.h"
#include <QPrintDialog>

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>

namespace pelm {

namespace {
QPointer<QWidget> g_owner;

QWidget* owner() {
    return QtPrompt::dialogOwner();
}
} // namespace

QWidget* QtPrompt::dialogOwner() {
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible()) {
        return active;
    }
    return g_owner.data();
}

void QtPrompt::setOwner(QWidget* w) {
    g_owner = w;
}

QString QtFilterFromPipes(const QString& filter) {
    if (filter.isEmpty())
        return QString();
    QStringList parts = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        QString pat = parts[i + 1];
        pat.replace(';', ' ');
        if (desc.contains('('))
            desc = desc.left(desc.indexOf('(')).trimmed();
        out << desc + " (" + pat + ")";
    }
    if (parts.size() % 2 == 1 && out.isEmpty())
        out << parts[0];
    return out.join(";;");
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
        int res = box.exec();
        a.accepted = true;
        a.button = res == QMessageBox::Yes      ? pbYes
                   : res == QMessageBox::No     ? pbNo
                   : res == QMessageBox::Cancel ? pbCancel
                                                : pbOk;
        if (res == QMessageBox::Cancel)
            a.accepted = false;
        return a;
    }
    case PromptKind::OpenFile: {
        QString filter = QtFilterFromPipes(r.filter);
        QString start = r.fileName.isEmpty() ? r.initialDir : r.initialDir + "/" + r.fileName;
        if (r.multiSelect) {
            a.files = QFileDialog::getOpenFileNames(owner(), r.text, start, filter);
            a.accepted = !a.files.isEmpty();
        } else {
            a.text = QFileDialog::getOpenFileName(owner(), r.text, start, filter);
            a.accepted = !a.text.isEmpty();
            if (a.accepted)
                a.files = {a.text};
        }
        a.button = a.accepted ? pbOk : pbCancel;
        return a;
    }
    case PromptKind::SaveFile: {
        QFileDialog dlg(owner(), r.text, r.initialDir, QtFilterFromPipes(r.filter));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        if (!r.defaultExt.isEmpty())
            dlg.setDefaultSuffix(r.defaultExt.startsWith('.') ? r.defaultExt.mid(1) : r.defaultExt);
        if (!r.fileName.isEmpty())
            dlg.selectFile(r.fileName);
        a.accepted = dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty();
        if (a.accepted)
            a.text = dlg.selectedFiles().first();
        a.button = a.accepted ? pbOk : pbCancel;
        return a;
    }
    case PromptKind::Folder:
        a.text = QFileDialog::getExistingDirectory(owner(), r.text, r.initialDir);
        a.accepted = !a.text.isEmpty();
        a.button = a.accepted ? pbOk : pbCancel;
        return a;
    case PromptKind::Colour: {
        unsigned bgr = r.fileName.toUInt();
        QColor c = QColorDialog::getColor(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF),
                                          owner(), r.text);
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
        bool ok = false;
        a.text =
            QInputDialog::getText(owner(), r.caption, r.text, QLineEdit::Normal, r.fileName, &ok);
        a.accepted = ok;
        a.button = ok ? pbOk : pbCancel;
        return a;
    }
    case PromptKind::Modal: {
        if (auto* dlg = qobject_cast<QDialog*>(r.form)) {
            a.button = dlg->exec();
        } else if (auto* w = qobject_cast<QWidget*>(r.form)) {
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
            a.accepted = dlg.exec() == QDialog::Accepted;
        } else {
            QPrintDialog dialog(&ProgramPrinter(), owner());
            if (!r.text.isEmpty())
                dialog.setWindowTitle(r.text);
            a.accepted = dialog.exec() == QDialog::Accepted;
        }
        a.button = a.accepted ? pbOk : pbCancel;
        return a;
    }
    }
    return a;
}

} // namespace pelm
