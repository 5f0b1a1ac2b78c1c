/*
 * Lets a user edit a chapter position in two linked forms, time and frame number. The caller loads
 * the texts with setFields, runs the dialog, and takes fields() if the hidden box is ticked. An
 * event filter on the three edits turns a focus change into the matching Exit method, which
 * converts with the current rate and overwrites the other form. Thousandths are checked on Ok, not
 * while typing.
 */
#include "project/ChapterEditDialog.h"

#include "platform/HandlerGuard.h"
#include "platform/Prompt.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pelm {

namespace {
QLabel* Heading(const QString& text) {
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    f.setUnderline(true);
    l->setFont(f);
    return l;
}
} // namespace

// `rate_` must hold a callable, since both conversions call it and an empty std::function throws
// std::bad_function_call.
TForm60::TForm60(std::function<double()> rate, QWidget* parent)
    : TMMForm(parent), rate_(std::move(rate)) {
    setObjectName(QStringLiteral("Form60"));
    setWindowTitle(QStringLiteral("Chapter Edit"));
    resize(250, 148);
    auto* grid = new QGridLayout(this);
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // The filter is what makes leaving an edit recompute the other form; an edit without it
        // would keep its partner stale.
        e->installEventFilter(this);
        return e;
    };
    Seconds = edit("Seconds");
    Hundrets = edit("Hundrets");
    frames = edit("frames");
    grid->addWidget(Heading(QStringLiteral("Timebase")), 0, 0, 1, 4);
    grid->addWidget(Seconds, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("secs")), 1, 1);
    grid->addWidget(Hundrets, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("hundr")), 1, 3);
    grid->addWidget(Heading(QStringLiteral("Framebased")), 2, 0, 1, 4);
    grid->addWidget(frames, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("frames")), 3, 1);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Without auto-default, Cancel does not take over the default role when it gets the focus, so
    // Enter there still means Ok.
    Button2->setAutoDefault(false);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 4, 0, 1, 4);
    OkClicked = new QCheckBox(QStringLiteral("OkClicked"), this);
    OkClicked->setObjectName(QStringLiteral("OkClicked"));
    OkClicked->hide();
    setTabOrder(Seconds, Hundrets);
    setTabOrder(Hundrets, frames);
    setTabOrder(frames, Button1);
    setTabOrder(Button1, Button2);
    ConnectGuarded(Button1, &QPushButton::clicked, this, &TForm60::Button1Click);
    ConnectGuarded(Button2, &QPushButton::clicked, this, &TForm60::Button2Click);
}

void TForm60::setFields(const ChapterEditFields& f) {
    Seconds->setText(f.seconds);
    Hundrets->setText(f.thousandths);
    frames->setText(f.frames);
}

ChapterEditFields TForm60::fields() const {
    return {Seconds->text(), Hundrets->text(), frames->text()};
}

// Seconds and thousandths are converted together, so leaving either one rewrites the frame number
// from both.
void TForm60::SecondsExit() {
    frames->setText(FramesForTimeFields(fields(), rate_()));
}

void TForm60::HundretsExit() {
    SecondsExit();
}

// The conversion changes the copy `f` in place; the two time texts are then written back, while
// the frame text stays as typed.
void TForm60::framesExit() {
    ChapterEditFields f = fields();
    TimeFieldsForFrames(f, rate_());
    Seconds->setText(f.seconds);
    Hundrets->setText(f.thousandths);
}

void TForm60::Button1Click() {
    // Thousandths outside 0..999 would make a time text that reads as
    // another time; the dialog stays open until they are corrected.
    const QString problem = ThousandthsRangeMessage(Hundrets->text());
    if (!problem.isEmpty()) {
        MessageBox(problem, windowTitle(), pbOk, PromptIcon::Warning);
        return;
    }
    // Ticked before accept(), so focus changes while the dialog closes no longer trigger a
    // conversion in eventFilter.
    OkClicked->setChecked(true);
    accept();
}

void TForm60::Button2Click() {
    reject();
}

bool TForm60::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Only a move to another control of the dialog leaves a field; the
        // window losing the focus (or closing) does not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            isVisible() && !OkClicked->isChecked()) {
            if (watched == Seconds)
                Guarded([this] { SecondsExit(); });
            else if (watched == Hundrets)
                Guarded([this] { HundretsExit(); });
            else if (watched == frames)
                Guarded([this] { framesExit(); });
        }
    }
    // The event goes on to the base class even after a conversion, so the edit still handles its
    // own loss of focus.
    return TMMForm::eventFilter(watched, event);
}

} // namespace pelm
