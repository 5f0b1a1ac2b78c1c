/*
 * Shows the disc description as editable text and saves it to files the user picks. Showing the
 * page has the host write the description to its file, then reads that file into the viewer; the
 * viewer's text is what gets saved. The FixXML box decides whether showing the page refreshes the
 * text, and its menu item mirrors it.
 */
#include "production/XmlPage.h"
#include "frame/AppState.h"
#include "frame/CaptionLabel.h"
#include "frame/NamedControls.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"
#include "production/BuildChecks.h"
#include "production/DiscDescription.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace pelm {

using controls::named;

namespace {

// Saves `content` as a text file that ends with a line end.
void saveLines(const QString& path, const QString& content) {
    // Puts back the line end that loadDescriptionIntoViewer cuts off: "a\n" is shown as "a" and
    // saved as "a\n" again. Empty text stays an empty file.
    QString text = content;
    if (!text.isEmpty() && !text.endsWith(u'\n')) {
        text += u'\n';
    }
    WriteFileAtomically(path, text.toUtf8());
}

} // namespace

TXmlPage::TXmlPage(QWidget* sheet, QObject* parent) : QObject(parent) {
    // The host is still empty here. Its callback is therefore tested before each use, since
    // calling an empty std::function throws.
    build(sheet);
}

void TXmlPage::build(QWidget* sheet) {
    // The controls belong to the sheet and the actions to its popup, so the page's pointers are
    // valid only while the sheet lives.
    auto* lay = new QVBoxLayout(sheet);
    XMLLabel = named(
        new QLabel(QStringLiteral("You can change the Code, but then you have to save the XML and "
                                  "execute it manual at the Tools-Tab."),
                   sheet),
        "XMLLabel");
    XMLLabel->setWordWrap(true);
    FixXML = named(new QCheckBox(QStringLiteral("Fix XML"), sheet), "FixXML");
    XMLCode = named(new QPlainTextEdit(sheet), "XMLCode");
    XMLCode->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Makes the viewer emit customContextMenuRequested, which opens PopupMenu4 below, instead of
    // showing its built-in edit menu.
    XMLCode->setContextMenuPolicy(Qt::CustomContextMenu);
    SaveXML = named(new QPushButton(QStringLiteral("Save XML"), sheet), "SaveXML");
    lay->addWidget(XMLLabel);
    lay->addWidget(FixXML);
    lay->addWidget(XMLCode, 1);
    lay->addWidget(SaveXML, 0, Qt::AlignLeft);
    AttachCaptionLabel(FixXML, {"Label101"}, TCaptionLabel::Action::Toggle);

    auto* popup = named(new QMenu(sheet), "PopupMenu4");
    SaveXMLas2 = named(popup->addAction(QStringLiteral("Save XML as...")), "SaveXMLas2");
    FixXML1 = named(popup->addAction(QStringLiteral("Fix XML")), "FixXML1");
    FixXML1->setCheckable(true);
    PrintXML1 = named(popup->addAction(QStringLiteral("Print XML")), "PrintXML1");
    connect(XMLCode, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->popup(XMLCode->mapToGlobal(at)); });

    ConnectGuarded(SaveXMLas2, &QAction::triggered, this, &TXmlPage::SaveXMLas2Click);
    ConnectGuarded(FixXML1, &QAction::triggered, this, &TXmlPage::FixXML1Click);
    ConnectGuarded(PrintXML1, &QAction::triggered, this, &TXmlPage::PrintXML1Click);
    // Carries the box's state to the menu mark. setChecked on an action emits toggled but not
    // triggered, so this does not run FixXML1Click and cannot loop.
    connect(FixXML, &QCheckBox::toggled, FixXML1, &QAction::setChecked);
    ConnectGuarded(SaveXML, &QPushButton::clicked, this, &TXmlPage::SaveXMLClick);
}

void TXmlPage::LoadXMLView() {
    // While frozen, the viewer keeps its text, unsaved edits included; reloading here would
    // discard them.
    if (FixXML->isChecked()) {
        return;
    }
    XMLCode->clear();
    if (host.writeDescription) {
        host.writeDescription();
    }
    loadDescriptionIntoViewer();
    XMLCode->moveCursor(QTextCursor::Start);
    // Lets pending events run before the viewer takes the focus, so other handlers may run at this
    // point.
    QCoreApplication::processEvents();
    XMLCode->setFocus();
}

void TXmlPage::loadDescriptionIntoViewer() {
    XMLCode->clear();
    // A frozen description is the user's file: a pipe in its place is refused
    // unopened instead of holding the window.
    QString text = QString::fromUtf8(
        ReadRegularFile(DiscDescriptionPath(App.AppDir), kMaxDiscDescriptionBytes));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Drops just one line end, so the viewer shows no extra empty last line while blank lines
    // before it survive.
    if (text.endsWith(u'\n')) {
        text.chop(1);
    }
    XMLCode->setUpdatesEnabled(false);
    // Turns repainting on again however the function is left, even by an exception; otherwise the
    // viewer would stay unpainted.
    const auto resume = qScopeGuard([this] { XMLCode->setUpdatesEnabled(true); });
    XMLCode->setPlainText(text);
}

void TXmlPage::SaveXMLas1Click() {
    const QString name = PromptSaveFile(QString(), QStringLiteral("XML (*.xml)|*.xml"), QString(),
                                        QStringLiteral(".xml"), App.AppDir);
    // Asking for the name first means a cancel leaves both the description file and the viewer
    // untouched. After it, the viewer is reloaded from the file, so typed edits are replaced;
    // SaveXMLClick is the one that keeps them.
    if (name.isEmpty()) {
        return;
    }
    if (host.writeDescription) {
        host.writeDescription();
    }
    loadDescriptionIntoViewer();
    saveLines(name, XMLCode->toPlainText());
}

void TXmlPage::SaveXMLas2Click() {
    SaveXMLas1Click();
}

void TXmlPage::SaveXMLClick() {
    const QString name =
        PromptSaveFile(QString(), QStringLiteral("XML File|*.xml|VCDComposer File|*.vcm"),
                       QStringLiteral("PELM.xml"), QStringLiteral(".xml"));
    if (name.isEmpty()) {
        return;
    }
    saveLines(name, XMLCode->toPlainText());
}

// The new state is worked out from the box, not from the mark, which a user's click has already
// flipped. With the box off, both end on, whether the mark was on or off at entry.
void TXmlPage::FixXML1Click() {
    // The item toggles its own mark when the user picks it; both ways of
    // calling end with the mark and the box flipped once.
    FixXML1->setChecked(!FixXML->isChecked());
    FixXML->setChecked(FixXML1->isChecked());
}

void TXmlPage::PrintXML1Click() {
    Button13Click();
}

// Printing the description has no action.
void TXmlPage::Button13Click() {}

} // namespace pelm
