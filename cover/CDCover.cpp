/*
 * Runs the cover designer window: clicks, drags and typed text become calls on Design, which holds
 * the cover, and widgets then show the result. Changes such as loading a picture or choosing a
 * colour go through modelStep, which copies the form's inputs into Design, runs the change and
 * lets syncControls bring the widgets into line. Dragging and side-label typing take a shorter
 * path and refresh just the widgets they affect. Text items are paired by position with the
 * widgets in textControls_. Printing is enabled in print mode and keeps separate PDF files for the
 * front and the rear cover.
 */
#include "cover/CDCover.h"

#include "cover/CDCOVERDet.h"
#include "cover/CoverPrint.h"
#include "frame/AppState.h"
#include "frame/ColorBox.h"
#include "frame/MMImage.h"
#include "platform/HandlerGuard.h"
#include "platform/IniFile.h"
#include "platform/PrintDialog.h"
#include "platform/Printer.h"
#include "platform/Prompt.h"
#include "platform/WebLink.h"
#include "project/ProjectModel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace pelm {

// The one designer window, created on demand by CoverDesigner. The destructor sets it back to
// null, so a later call builds a new form instead of returning a dangling pointer.
TForm6* Form6 = nullptr;

namespace {

// Our own picture beside the web-site note: a disc.
QImage DiscPicture() {
    // The format needs an alpha channel, since the corners around the disc and the hole in its
    // middle are transparent.
    QImage picture(201, 201, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shine(QPointF(80, 70), 120);
    shine.setColorAt(0, QColor(235, 240, 250));
    shine.setColorAt(1, QColor(150, 165, 190));
    painter.setBrush(shine);
    painter.setPen(QPen(QColor(90, 100, 120), 2));
    painter.drawEllipse(QPointF(100.5, 100.5), 98, 98);
    painter.setBrush(QColor(210, 215, 225));
    painter.drawEllipse(QPointF(100.5, 100.5), 30, 30);
    // Clear mode erases what it covers, so this ellipse cuts a see-through hole of radius 10. It
    // has to come last, because the radius 30 ring drawn before it would fill the hole again.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.drawEllipse(QPointF(100.5, 100.5), 10, 10);
    return picture;
}

// A null name leaves the label without an object name.
QLabel* label(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    return b;
}

QLineEdit* edit(QWidget* parent, const char* name, QRect geometry) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(geometry);
    return e;
}

QImage blackSpine() {
    QImage spine(kSpineWidth, kSpineHeight, QImage::Format_RGB32);
    spine.fill(Qt::black);
    return spine;
}

} // namespace

// Parent and host count only on the call that creates the form; while it exists, later calls
// return it unchanged and ignore both arguments.
TForm6* CoverDesigner(QWidget* parent, const CoverHost& host) {
    if (!Form6) {
        Form6 = new TForm6(parent, host);
    }
    return Form6;
}

TForm6::TForm6(QWidget* parent, CoverHost host) : TMMForm(parent), host_(std::move(host)) {
    setObjectName(QStringLiteral("Form6"));
    setWindowFlags(Qt::Window);
    setWindowTitle(QStringLiteral("CD Cover Generator"));
    setFixedSize(kDesignerWidth, kDesignerHeight);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    if (host_.colour.isValid()) {
        SetColor(host_.colour);
    }

    Image1 = label(this, "Image1", QString(), Design.coverRect());
    Image2 = label(this, "Image2", QString(), {kLeftSpinePos, QSize(kSpineWidth, kSpineHeight)});
    Image3 = label(this, "Image3", QString(), {kRightSpinePos, QSize(kSpineWidth, kSpineHeight)});

    // Left edge and width of the control column, which ends at 648 + 209 = 857. Controls that
    // share a row split that width: the side label takes 150, the gap 5 and its font button 54,
    // together 209.
    const int x = 648, w = 209;
    Label1 = label(this, "Label1", FrontCoverCaption(), {x - 6, 8, w + 12, 30});
    Label1->setFont(TMMFont(QStringLiteral("Arial"), -21, 0, TMMFont::Bold).qfont());
    Label1->setAlignment(Qt::AlignCenter);
    // This field stays hidden and serves as a store: FormShow hands its text to Design.show.
    VCDBackPicture = edit(this, "VCDBackPicture", {x, 40, w, 21});
    VCDBackPicture->hide();
    Button4 = button(this, "Button4", QStringLiteral("Load Background Picture"), {x, 48, w, 25});
    Button3 = button(this, "Button3", QStringLiteral("Add MPEG Names to CD-Cover"), {x, 78, w, 25});
    ColorBox1Label = label(this, nullptr, QStringLiteral("Background"), {x, 110, w, 16});
    ColorBox1 = new TColorBox(this);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    ColorBox1->setGeometry(x, 127, w, 22);
    ColorBox1Label->setBuddy(ColorBox1);
    label(this, nullptr, QStringLiteral("Height"), {x, 158, 100, 16});
    CDHeight = edit(this, "CDHeight", {x, 175, 100, 21});
    label(this, nullptr, QStringLiteral("Width"), {x + 109, 158, 100, 16});
    CDWidth = edit(this, "CDWidth", {x + 109, 175, 100, 21});
    SideLabelLabel = label(this, nullptr, QStringLiteral("Side-Label"), {x, 206, 150, 16});
    SideLabel = edit(this, "SideLabel", {x, 223, 150, 22});
    SideLabelLabel->setBuddy(SideLabel);
    Button6 = button(this, "Button6", QStringLiteral("Font"), {x + 155, 221, 54, 25});
    DesignMode = new QToolButton(this);
    DesignMode->setObjectName(QStringLiteral("DesignMode"));
    DesignMode->setText(QStringLiteral("Design Mode"));
    DesignMode->setGeometry(x, 258, 104, 25);
    PreviewMode = new QToolButton(this);
    PreviewMode->setObjectName(QStringLiteral("PreviewMode"));
    PreviewMode->setText(QStringLiteral("Print Mode"));
    PreviewMode->setGeometry(x + 105, 258, 104, 25);
    // A button group is exclusive by default, so checking one mode unchecks the other. That lets
    // modelStep tell the mode from PreviewMode alone.
    modes_ = new QButtonGroup(this);
    for (QToolButton* mode : {DesignMode, PreviewMode}) {
        mode->setCheckable(true);
        modes_->addButton(mode);
    }
    DesignMode->setChecked(true);
    Button5 = button(this, "Button5", QStringLiteral("Printer Setup"), {x, 292, w, 25});
    Button2 = button(this, "Button2", QStringLiteral("Print"), {x, 322, w, 25});
    Label3 = label(this, "Label3", QStringLiteral("Go to"), {x, 356, w, 16});
    Label4 = label(this, "Label4", QString(), {x, 372, w, 16});
    QPalette red = Label4->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label4->setPalette(red);
    QFont underlined = Label4->font();
    underlined.setUnderline(true);
    Label4->setFont(underlined);
    Label4->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter turns a mouse release on it into Label4Click.
    Label4->installEventFilter(this);
    Label5 = label(this, "Label5", QStringLiteral("and download your covers"), {x, 388, w, 16});
    Image4 = label(this, "Image4", QString(), {x + 4, 406, 201, 201});
    Image4->setPixmap(QPixmap::fromImage(DiscPicture()));
    Image4->setScaledContents(true);
    Image4->setAttribute(Qt::WA_TranslucentBackground);
    Button1 = button(this, "Button1", QStringLiteral("Close"), {x, 610, w, 25});

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Details1 = PopupMenu1->addAction(QStringLiteral("Details"));
    Details1->setObjectName(QStringLiteral("Details1"));
    PopupMenu1->addSeparator();
    Delete1 = PopupMenu1->addAction(QStringLiteral("Delete"));
    Delete1->setObjectName(QStringLiteral("Delete1"));

    // The cover web site is a setting; without one the note leads nowhere. A
    // settings file that cannot be read was reported when the settings were.
    try {
        siteAddress_ = IniFile(App.AppDir + QStringLiteral("/pelm.ini"))
                           .readString(QStringLiteral("Internet"), QStringLiteral("CoverSite"), {});
    } catch (const EInOutError&) {
        siteAddress_.clear();
    }
    Label4->setText(siteAddress_);

    // An event filter sees a key before the line edit does, so SideLabelKeyPress gets the text as
    // it was before that key.
    SideLabel->installEventFilter(this);
    ConnectGuarded(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
    ConnectGuarded(Button2, &QPushButton::clicked, this, &TForm6::Button2Click);
    ConnectGuarded(Button3, &QPushButton::clicked, this, &TForm6::Button3Click);
    ConnectGuarded(Button4, &QPushButton::clicked, this, &TForm6::Button4Click);
    ConnectGuarded(Button5, &QPushButton::clicked, this, &TForm6::Button5Click);
    ConnectGuarded(Button6, &QPushButton::clicked, this, &TForm6::Button6Click);
    ConnectGuarded(DesignMode, &QToolButton::clicked, this, &TForm6::DesignModeClick);
    ConnectGuarded(PreviewMode, &QToolButton::clicked, this, &TForm6::PreviewModeClick);
    ConnectGuarded(Details1, &QAction::triggered, this, &TForm6::Details1Click);
    ConnectGuarded(Delete1, &QAction::triggered, this, &TForm6::Delete1Click);
    ConnectGuarded(ColorBox1, &TColorBox::colourChosen, this, &TForm6::ColorBox1Change);

    // Create: the spine images start black.
    Image2->setPixmap(QPixmap::fromImage(blackSpine()));
    Image3->setPixmap(QPixmap::fromImage(blackSpine()));
    Image1->lower();
}

TForm6::~TForm6() {
    // The test keeps the destruction of some other TForm6 from clearing the pointer to the shared
    // one.
    if (Form6 == this)
        Form6 = nullptr;
}

// Gives null for an index outside the text widgets, negative ones included.
TMMImage* TForm6::textControl(int index) const {
    if (index < 0 || index >= int(textControls_.size()))
        return nullptr;
    return textControls_[size_t(index)];
}

// Makes a widget wired to the form's mouse handlers but with no index, place or picture yet;
// placeControl fills those in. The form is its Qt parent and so owns it. Text items and side
// pictures share this path, and the handlers tell them apart by the sign of Index.
TMMImage* TForm6::makeControl() {
    auto* control = new TMMImage(this);
    control->setCursor(Qt::PointingHandCursor);
    control->PopupMenu = PopupMenu1;
    control->OnMouseDown = GuardedCallback(
        [this](TMMImage* c, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ImageMDown(c); });
    control->OnMouseMove = GuardedCallback([this](TMMImage* c, Qt::MouseButtons buttons, int X,
                                                  int Y) { ImageMMove(c, buttons, X, Y); });
    control->OnMouseUp = GuardedCallback(
        [this](TMMImage* c, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ImageMUp(c); });
    control->OnDblClick = GuardedCallback([this](TMMImage* c) { ImageDblClick(c); });
    // A child added to a parent that is already visible stays hidden until it is shown.
    control->show();
    return control;
}

// Copies one model control onto its widget. Index goes along because the mouse handlers use it to
// find the way back from the widget to the model.
void TForm6::placeControl(TMMImage* widget, const CoverControl& control) {
    widget->Index = control.Index;
    widget->setGeometry(control.geometry());
    widget->setPicture(control.Bitmap);
    widget->setVisible(control.Visible);
}

// Brings the widgets into line with Design and changes nothing in the model, so it can be called
// again at any time. Text widgets are first matched in number and then all refilled: with 3
// widgets and 1 text the last two go, with 1 widget and 3 texts two are made.
void TForm6::syncControls() {
    Image1->setGeometry(Design.coverRect());
    Image1->setPixmap(QPixmap::fromImage(Design.Cover));
    while (int(textControls_.size()) > Design.CoverTextCount()) {
        TMMImage* gone = textControls_.back();
        textControls_.pop_back();
        gone->hide();
        // Deletion waits for the event loop, because a sync can be started from a mouse handler of
        // one of these widgets, as in ImageMUp.
        gone->deleteLater();
    }
    while (int(textControls_.size()) < Design.CoverTextCount())
        textControls_.push_back(makeControl());
    for (int i = 0; i < Design.CoverTextCount(); ++i)
        placeControl(textControls_[size_t(i)], Design.CoverTexts[size_t(i)].Image);
    const std::pair<std::optional<CoverControl>*, TMMImage**> pictures[] = {
        {&Design.FrontPicture, &frontPicture_}, {&Design.RearPicture, &rearPicture_}};
    // The pairs hold the address of the widget pointer, so a widget made here is stored in the
    // form's member. It is made the first time the model has that picture and reused from then on.
    for (auto [model, widget] : pictures) {
        if (!*model)
            continue;
        if (!*widget)
            *widget = makeControl();
        placeControl(*widget, **model);
    }
    Image2->setPixmap(QPixmap::fromImage(Design.LeftSpine));
    Image3->setPixmap(QPixmap::fromImage(Design.RightSpine));
    Image2->setVisible(Design.SpinesVisible);
    Image3->setVisible(Design.SpinesVisible);
}

void TForm6::showEvent(QShowEvent* event) {
    TMMForm::showEvent(event);
    Guarded([this] { FormShow(); });
}

// The design is closed and the widgets synced before the base class handles the event.
void TForm6::closeEvent(QCloseEvent* event) {
    FormClose();
    TMMForm::closeEvent(event);
}

bool TForm6::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SideLabel && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Backspace is mapped by hand to '\b', the form in which typeSideLabel receives it. Keys
        // without text, such as the arrows, give a null character and are skipped. For other keys
        // just the first character of the text is used.
        const QChar typed = key->key() == Qt::Key_Backspace ? QChar('\b')
                            : key->text().isEmpty()         ? QChar()
                                                            : key->text().at(0);
        if (!typed.isNull())
            Guarded([&] { SideLabelKeyPress(typed); });
    } else if (watched == Label4 && event->type() == QEvent::MouseButtonRelease) {
        Guarded([this] { Label4Click(); });
    }
    // The event is passed on to the base filter and not swallowed here, so the key can still reach
    // the line edit.
    return TMMForm::eventFilter(watched, event);
}

// Printing starts disabled each time the window is shown; PreviewModeClick enables it.
void TForm6::FormShow() {
    Button2->setEnabled(false);
    Button5->setEnabled(false);
    modelStep([this] { Design.show(VCDBackPicture->text()); });
    Image1->lower();
}

// Calls syncControls directly instead of going through modelStep, so the form's inputs are not
// copied into the design as it closes.
void TForm6::FormClose() {
    Design.close();
    syncControls();
}

// The common path for a change to the design. The caption, side label and mode are copied first,
// so the step works with what the form shows at that moment. An exception from the step still
// reaches the caller, after the widgets have been synced.
void TForm6::modelStep(const std::function<void()>& step) {
    Design.Side = Label1->text();
    Design.SideLabel = SideLabel->text();
    Design.PrintMode = PreviewMode->isChecked();
    // The widgets follow the model whatever the step did before it failed.
    struct Sync {
        TForm6* form;
        // This can run while an exception is passing through, and destructors are noexcept by
        // default, so an exception leaving syncControls here would end the program.
        ~Sync() { form->syncControls(); }
    } sync{this};
    step();
}

void TForm6::AktualisiereForm() {
    modelStep([this] { Design.redraw(); });
}

// Adding the names and redrawing are two steps, each with its own sync. If adding throws, the
// redraw is not reached, but the widgets already match the model.
void TForm6::Button3Click() {
    modelStep([this] { Design.addMpegNames(App.Project.Tree); });
    AktualisiereForm();
}

void TForm6::Button4Click() {
    const QString file = PromptOpenFile(
        FileKind::Pictures, QString(),
        QStringLiteral("Alle (*.jpg;*.jpeg;*.bmp*.wmf)|*.jpg;*.jpeg;*.bmp;*.wmf|JPEG-Grafikdatei "
                       "(*.jpg)|*.jpg|JPEG-Grafikdatei (*.jpeg)|*.jpeg|WMF (*.wmf)|*.wmf|Bitmaps "
                       "(*.bmp)|*.bmp"));
    // An empty name means that no file was chosen, and the design stays untouched.
    if (file.isEmpty())
        return;
    modelStep([&] { Design.loadSidePicture(file); });
    // lower() sends a widget to the very bottom, so the order matters: the picture goes first and
    // the cover second, which leaves the cover lowest, the picture just above it and the texts on
    // top. Swapped, the cover would hide the picture.
    if (TMMImage* picture = Design.isFront() ? frontPicture_ : rearPicture_)
        picture->lower();
    Image1->lower();
}

// The pressed control becomes the current one, which is what the popup's Details and Delete act
// on.
void TForm6::ImageMDown(TMMImage* control) {
    Design.CurrentCoverText = control->Index;
}

// Places only the dragged widget, so that a drag does not redraw the whole cover at every mouse
// move; ImageMUp does the full redraw at the end.
void TForm6::ImageMMove(TMMImage* control, Qt::MouseButtons buttons, int X, int Y) {
    if (!(buttons & Qt::LeftButton))
        return;
    if (!Design.drag(control->Index, QPoint(X, Y)))
        return;
    // A negative index stands for a side picture, others for a text item. The result of item() is
    // dereferenced without a test, so this relies on drag() having accepted the index.
    const CoverControl* moved =
        control->Index < 0 ? Design.currentPicture() : &Design.item(control->Index)->Image;
    if (moved)
        placeControl(control, *moved);
}

// Redraws after any release, whether or not the control was moved.
void TForm6::ImageMUp(TMMImage*) {
    AktualisiereForm();
}

// The redraw callback captures this form; that holds because the details dialog is modal and
// finishes before the call returns.
void TForm6::ImageDblClick(TMMImage* control) {
    Design.CurrentCoverText = control->Index;
    ShowCoverDetails(Design, this, host_.colour, [this] { AktualisiereForm(); });
}

void TForm6::Details1Click() {
    ShowCoverDetails(Design, this, host_.colour, [this] { AktualisiereForm(); });
}

void TForm6::Delete1Click() {
    // A negative result means that no text was deleted, so no widget may be removed either.
    const int index = Design.deleteCurrent();
    if (index < 0)
        return;
    // The control goes once the popup's handler has returned.
    TMMImage* gone = textControls_[size_t(index)];
    // Erasing at the same position keeps the other widgets paired with their texts. If text 1 of 0
    // to 2 goes, widget 2 moves to slot 1, where its text is now. Left to syncControls alone, the
    // last widget would be dropped instead.
    textControls_.erase(textControls_.begin() + index);
    gone->hide();
    gone->deleteLater();
    syncControls();
    AktualisiereForm();
}

// Receives the old text and the new key separately, since the line edit has not applied the key
// yet. Only the two spines are refreshed, which spares a full sync for each key.
void TForm6::SideLabelKeyPress(QChar key) {
    Design.typeSideLabel(SideLabel->text(), key);
    Image2->setPixmap(QPixmap::fromImage(Design.LeftSpine));
    Image3->setPixmap(QPixmap::fromImage(Design.RightSpine));
}

void TForm6::ColorBox1Change() {
    const QColor colour = ColorBox1->Selected();
    modelStep([&] { Design.setBackground(colour); });
}

void TForm6::DesignModeClick() {
    // Must come before the redraw, because modelStep reads the mode from the buttons.
    DesignMode->setChecked(true);
    AktualisiereForm();
    Button2->setEnabled(false);
    Button5->setEnabled(false);
}

// The print buttons are enabled after the redraw, so if it throws they keep their state.
void TForm6::PreviewModeClick() {
    PreviewMode->setChecked(true);
    AktualisiereForm();
    Button2->setEnabled(true);
    Button5->setEnabled(true);
}

// Changes the design's text font without redrawing; the cover on screen stays as it is until a
// later step draws it.
void TForm6::Button6Click() {
    const FontChoice choice = PromptFont(QStringLiteral("Font"), Design.TextFont.qfont(),
                                         ColorToBgr(Design.TextFont.qcolor()));
    if (choice.accepted)
        Design.TextFont.assign(choice.font, choice.colour);
}

// The caption itself holds which side is shown; modelStep passes the same text to the design as
// Side.
bool TForm6::showsRear() const {
    return Label1->text() == RearCoverCaption();
}

// Points a PDF printer at the file of the side being shown; other output formats pass untouched.
// It returns false when the printer has a file name but outputFiles_ gives none for this side, and
// the printer is then left as it was. With no name on either count it succeeds with an empty one.
bool TForm6::takeSideFile(QPrinter& printer) const {
    if (printer.outputFormat() != QPrinter::PdfFormat) {
        return true;
    }
    const QString file = outputFiles_.fileFor(showsRear(), printer.outputFileName());
    if (file.isEmpty() && !printer.outputFileName().isEmpty()) {
        return false;
    }
    printer.setOutputFileName(file);
    return true;
}

// Remembers the printer's current PDF file as that of the side shown, for takeSideFile to find
// later. For other formats nothing is stored.
void TForm6::keepSideFile(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        outputFiles_.keep(showsRear(), printer.outputFileName());
    }
}

// The side's file is set before the dialog opens, so the dialog starts from it, and whatever file
// the printer has afterwards is stored for this side. Without a print dialog the button does
// nothing.
void TForm6::Button5Click() {
    if (host_.printDialog) {
        QPrinter& printer = host_.printDialog->printer();
        if (!takeSideFile(printer)) {
            printer.setOutputFileName(QString()); // the choice starts from the printers
        }
        // The dialog proposes a file named for the document: the side's own.
        printer.setDocName(CoverSideName(showsRear()));
        host_.printDialog->Execute();
        keepSideFile(printer);
    }
}

// Prints in a fixed order: settle the side's file, ask before replacing it, remember it, then
// print. Each refusal returns before the page is started.
void TForm6::Button2Click() {
    // A work file of this run: it goes with the run's work folder.
    PassThroughWorkFile(Design.Cover.copy(), App.privateTempDir() + QStringLiteral("pelm.tmp"));
    const QRect rect = CoverPrintRect(CDHeight->text(), CDWidth->text());
    if (!host_.printDialog) {
        ShowError(QStringLiteral("There is no printer to print the cover on."));
        return;
    }
    QPrinter& printer = host_.printDialog->printer();
    if (!takeSideFile(printer)) {
        ShowError(
            QStringLiteral("The file set up to print to is the %1's. Choose the file of the "
                           "%2 in \"Printer Setup\".")
                .arg(showsRear() ? QStringLiteral("front cover") : QStringLiteral("rear cover"),
                     showsRear() ? QStringLiteral("rear cover") : QStringLiteral("front cover")));
        return;
    }
    // Read after takeSideFile, which may have changed the name. It is empty for a real printer,
    // and then no question about replacing a file is asked.
    const QString file =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    // Asked once: the print dialog has asked already when it was set to this
    // file while the file was there (the answer counts for this print only).
    const bool confirmed = host_.printDialog->takeReplaceConfirmed(file);
    if (!file.isEmpty() && QFileInfo::exists(file) && !confirmed &&
        MessageBox(QStringLiteral("The file %1 exists already. Print the cover over it?")
                       .arg(QDir::toNativeSeparators(file)),
                   QStringLiteral("PELM"), pbYesNo, PromptIcon::Question) != pbYes) {
        return;
    }
    // Reached only once any replacement is agreed to, so a declined print does not change the file
    // stored for the side.
    keepSideFile(printer);
    // Replaces the document name that Button5Click set to the side's own name for its file
    // proposal.
    printer.setDocName(CoverPrintTitle());
    printer.setPageOrientation(QPageLayout::Portrait);
    const ProgramPrint print =
        PrintProgramPage([&](QPainter& painter) { DrawCoverPage(painter, rect, Design); });
    if (print.outcome == ProgramPrint::Outcome::NotStarted) {
        ShowError(QStringLiteral("The printer could not start the cover's page%1. Check the "
                                 "printer in \"Printer Setup\" (or the file it prints to) and "
                                 "try again.")
                      .arg(print.why()));
    } else if (print.outcome == ProgramPrint::Outcome::NotFinished) {
        // The sentence about the unchanged file is added only when the print went to a file.
        ShowError(QStringLiteral("The printer could not finish the cover's page%1.%2")
                      .arg(print.why(), print.file.isEmpty()
                                            ? QString()
                                            : QStringLiteral(" The file is as it was before.")));
    }
}

void TForm6::Button1Click() {
    close();
}

void TForm6::Label4Click() {
    OpenWebLink(siteAddress_);
}

} // namespace pelm
