// The main window's input shaping and small commands: key filters of number
// and naming fields, the caption labels of check boxes and radio buttons, the
// media-player switch, mails to the help authors, and screenshots of the
// window to the printer or to a picture file.
#include "frame/AppState.h"
#include "frame/CaptionLabel.h"
#include "frame/HelpMail.h"
#include "frame/KeyFilters.h"
#include "frame/PelmMain.h"
#include "frame/ScreenshotFile.h"
#include "frame/SettingsPage.h"
#include "platform/HandlerGuard.h"
#include "platform/PrintDialog.h"
#include "platform/Printer.h"
#include "platform/Prompt.h"
#include "platform/WebLink.h"
#include "production/BurnPage.h"
#include "production/DiscToolsPage.h"
#include "production/MultiplexPage.h"
#include "project/ChapterInputPage.h"
#include "project/ChapterTab.h"
#include "project/ProjectTreePage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>

namespace pelm {

// The window is a dialog underneath, which would click its first button on
// an Enter that no field takes ("Create cue/bin" at start-up): a main window
// has no default button.
void TForm1::keyPressEvent(QKeyEvent* event) {
    // Keys reach this method only after the focused field has left them unaccepted. Return is the
    // main key and Enter the one on the number pad, so both are tested. All other keys keep the
    // handling of the base form.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    TMMForm::keyPressEvent(event);
}

namespace {

// The menu owns the new action. The object name is what a search by name, such as findChild, goes
// by, so it has to stay the same when the caption changes.
QAction* menuItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

// Needs the pages, the Help menu and the screenshot actions to exist already, since it uses them
// unchecked. It is meant for one call: a second would add the Help entries again and connect the
// handlers twice.
void TForm1::buildInputHandlers() {
    // A key the volume name takes changes the project; a refused one changes nothing.
    const auto markChanged = [] { App.Project.ProjectChanged = true; };
    VolumeID->setMaxLength(31);
    FilterTypedKeys(VolumeID, IsVolumeIdKey, markChanged);
    // This also catches pasted text and text set by code, which are not typed keys. setText emits
    // textChanged again, but the nested call finds upper case and stops there. It also moves the
    // cursor to the end, hence the saved position: "b" typed into "AC" gives "AbC" with the cursor
    // at 2, and it stays at 2 in "ABC".
    connect(VolumeID, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int at = VolumeID->cursorPosition();
            VolumeID->setText(text.toUpper());
            VolumeID->setCursorPosition(at);
        }
    });
    // The movie is chosen from the list only: a typed letter must not switch it.
    FilterTypedKeys(ChapterTab->dMPEGFileName, nullptr);

    using A = TCaptionLabel::Action;
    AttachCaptionLabels({
        {MultipleIntros, "Label87", A::Toggle},
        {TreePage->MPEGRefEditing, "Label88", A::Toggle},
        {ChapterInputPage->morethanone, "Label108", A::Toggle},
        {ChapterTab->Framed, "Label89", A::Toggle},
        {plusBurn, "Label102", A::Toggle},
        {BurnPage->CDRDAOSimulate, "Simulate", A::Toggle},
        {BurnPage->CDRDAOOverburn, "Label124", A::Toggle},
        {BurnPage->PauseBurning, "Label125", A::Toggle},
        {BurnPage->OnTheFly, "Label126", A::Toggle},
        {BurnPage->EjectCD, "Label127", A::Toggle},
        {BurnPage->ForceBurning, "Label128", A::Toggle},
        {BurnPage->CDRDAOSettings, "Label129", A::Toggle},
        {BurnPage->CDRDAOOut, "Label130", A::Toggle},
        {MultiplexPage->UserRate, "Label131", A::Toggle},
        {DiscToolsPage->RipMPEGs, "Label120", A::Toggle},
        {DiscToolsPage->RipStills, "Label121", A::Toggle},
        {DiscToolsPage->RipFiles, "Label122", A::Toggle},
        {DiscToolsPage->directBurn1, "Label123", A::Toggle},
        {MultiplexPage->VBR, "Label132", A::Toggle},
        {MultiplexPage->MultiFileMPlex, "Label133", A::Toggle},
        {MultiplexPage->MVCD, "Label134", A::Toggle},
        {MultiplexPage->MSVCD, "Label135", A::Toggle},
        {MultiplexPage->CVDOption, "Label137", A::Toggle},
    });
    // This check box has its caption split over two labels. The second is looked up by name under
    // the parent of the returned label and used without a null test, so the name here must match
    // the one in the list.
    AttachCaptionLabel(MultiplexPage->SHeader, {"Label40", "Label41"}, A::Toggle)
        ->parentWidget()
        ->findChild<TCaptionLabel*>(QStringLiteral("Label41"))
        ->setCaption(QStringLiteral("rather than just in first"));

    // toggled fires only on a change, so the direct call brings the menu entry and the length
    // field in line with the box's starting state.
    ConnectGuarded(SettingsPage->EnableMP, &QCheckBox::toggled, this, &TForm1::EnableMPClick);
    EnableMPClick();

    // Help: there is no help system here; the authors can be mailed.
    Index1 = menuItem(Help1, "Index1", QStringLiteral("Index"));
    OstrevaHelpFile1 = menuItem(Help1, "OstrevaHelpFile1", QStringLiteral("Ostreva Help File"));
    for (QAction* a : {Index1, OstrevaHelpFile1})
        a->setEnabled(false);
    Sendhelpinfosto1 = Help1->addMenu(QStringLiteral("Send help infos to"));
    Sendhelpinfosto1->setObjectName(QStringLiteral("Sendhelpinfosto1"));
    for (const HelpAuthor& author : HelpAuthors()) {
        QAction* a = menuItem(Sendhelpinfosto1, author.item, QString::fromLatin1(author.caption));
        // The address is copied into the lambda, because the loop's author reference is gone by
        // the time the entry is clicked.
        const QString address = QString::fromLatin1(author.address);
        ConnectGuarded(a, &QAction::triggered, this, [this, address] { SendHelpInfos(address); });
    }

    // Screenshots of the window.
    PrinterSetup1->setText(QStringLiteral("Printer-Setup"));
    auto* shots = new QMenu(QStringLiteral("Make PELM Screenshot"), this);
    shots->setObjectName(QStringLiteral("MakePELMScreenshot1"));
    MakeScreenshottoPrinter1->setText(shots->title());
    // The existing action becomes the head of the submenu, so Beginner1Click and Advanced1Click
    // hide or show both screenshot commands through this one action. setMenu does not take
    // ownership; the window, as parent, deletes the menu.
    MakeScreenshottoPrinter1->setMenu(shots);
    toPrinter1 = menuItem(shots, "toPrinter1", QStringLiteral("to Printer"));
    toFile1 = menuItem(shots, "toFile1", QStringLiteral("to File"));
    onTriggered(PrinterSetup1, &TForm1::PrinterSetup1Click);
    onTriggered(toPrinter1, &TForm1::toPrinter1Click);
    onTriggered(toFile1, &TForm1::toFile1Click);
}

// Carries the setting over to the menu entry and to the movie length field, which takes the button
// colour while the player is on and the normal field colour while it is off.
void TForm1::EnableMPClick() {
    const bool on = SettingsPage->EnableMP->isChecked();
    EnablePreviewwithMediaPlayeronChapterTab1->setChecked(on);
    QLineEdit* movieLength = ChapterTab->MovieLength;
    QPalette p = movieLength->palette();
    // The colour is read from the window's palette, not the field's own, whose Base entry may
    // still hold the button colour from an earlier call.
    p.setColor(QPalette::Base, palette().color(on ? QPalette::Button : QPalette::Base));
    movieLength->setPalette(p);
    // Switching off resets the length; switching on leaves the text as it is.
    if (!on)
        movieLength->setText(QStringLiteral("0:00"));
}

void TForm1::SendHelpInfos(const QString& address) {
    const QUrl url = HelpMailUrl(address, Version->text());
    // One message serves both ways of failing: OpenWebLink gets it as a callback, and it is called
    // directly when OpenWebLink returns false. It holds its own copy of the address and its own
    // guard, so it does not depend on this method still running.
    const auto noMailProgram = [address] {
        Guarded([&] {
            MessageBox(QStringLiteral("No mail program could be started for %1.").arg(address),
                       QStringLiteral("PELM"), pbOk, PromptIcon::Warning);
        });
    };
    // The fully encoded form keeps spaces and line breaks as percent codes, so the link stays in
    // one piece.
    if (!OpenWebLink(url.toString(QUrl::FullyEncoded), noMailProgram)) {
        noMailProgram();
    }
}

void TForm1::PrinterSetup1Click() {
    // The covers' dialog: one printer, one record of what its dialog asked.
    PrintDialog1->Execute(PrinterSetup1->text());
}

void TForm1::toPrinter1Click() {
    // grab() renders the window itself, not the screen, so other windows lying over it do not show
    // in the picture.
    const QImage shot = grab().toImage();
    QPrinter& printer = ProgramPrinter();
    printer.setDocName(QStringLiteral("ScreenShot PELM"));
    // Set before printing starts, because the page size that the drawing code reads depends on the
    // orientation.
    printer.setPageOrientation(QPageLayout::Landscape);
    const ProgramPrint print = PrintProgramPage([&](QPainter& painter) {
        // Leaves 300 device units free on each side: a page of 6000 by 4000 gives a rectangle of
        // 5400 by 3400 at (300, 300). The picture is scaled to fill it, whatever the window's own
        // proportions.
        const QRect target(300, 300, painter.device()->width() - 600,
                           painter.device()->height() - 600);
        painter.setPen(Qt::black);
        painter.drawRect(target);
        painter.drawImage(target, shot);
    });
    const QString why = print.why();
    // Only these two outcomes are reported; any other ends without a message. The reason is put
    // directly behind the last word, so it has to bring its own separator and may be empty.
    if (print.outcome == ProgramPrint::Outcome::NotStarted) {
        MessageBox(QStringLiteral("The printer could not be started%1. Check it with "
                                  "\"Printer-Setup\".")
                       .arg(why),
                   QStringLiteral("PELM"), pbOk, PromptIcon::Error);
    } else if (print.outcome == ProgramPrint::Outcome::NotFinished) {
        MessageBox(QStringLiteral("The screenshot could not be printed%1.").arg(why),
                   QStringLiteral("PELM"), pbOk, PromptIcon::Error);
    }
}

void TForm1::toFile1Click() {
    const QString file = PromptSaveFile(
        QString(),
        QStringLiteral("All files (bmp,jpg,jpeg,wmf)|*.bmp;*.jpg;*.jpeg;*.wmf|bmp|*.bmp;|jpg|*.jpg;"
                       "*.jpeg;|wmf|*.wmf"),
        QString(), QStringLiteral(".bmp"));
    // An empty name means that no file was chosen, and nothing is written.
    if (file.isEmpty())
        return;
    try {
        // The window is grabbed only after the file dialog has returned. A failed save arrives as
        // an exception and is shown here, so the handler ends normally.
        SaveScreenshot(grab().toImage(), file);
    } catch (const Exception& e) {
        MessageBox(e.message(), QStringLiteral("PELM"), pbOk, PromptIcon::Error);
    }
}

} // namespace pelm
