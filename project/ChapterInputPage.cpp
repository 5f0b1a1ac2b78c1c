/*
 * Builds the typed chapter inputs and the import options, and turns Enter or a "Do" click into a
 * call of the matching chapter routine on the project model. The constructor first creates the
 * widgets and then connects them, because the handlers use widgets made late in the build. Each
 * input handler marks the project changed and, for key 13, passes its text with freshly fetched
 * settings to the routine. Import options are merely held in their widgets here. Enabling works on
 * two levels: the inputs with the import group, and the details for several discs.
 */
#include "project/ChapterInputPage.h"

#include "frame/DigitKeys.h"
#include "frame/MMForm.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"
#include "platform/HandlerGuard.h"
#include "project/Chapters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelm {

using controls::button;
using controls::named;

TChapterInputPage::TChapterInputPage(ProjectModel& model, TGroupBox* importBox, QWidget* parent)
    : QWidget(parent), m_(model) {
    setObjectName(QStringLiteral("ChapterInputPage"));
    // build must come before connectHandlers: filling ImportStyle changes its current text, and
    // ImportStyleChange would then reach unit labels that are still null.
    build(importBox);
    connectHandlers();
}

void TChapterInputPage::build(TGroupBox* importBox) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    // Not a numbered box: language files give GroupBox7 to the MenuGen tab.
    auto* chapterInputs = named(new TGroupBox(QStringLiteral("Chapters")), "ChapterInputBox");
    auto* inputs = new QGridLayout(chapterInputs);
    // Makes one row: label, edit, optional up-down, unit label and button. `edit` and `doButton`
    // are references to the page's member pointers, so the call itself fills those members.
    auto inputRow = [&](int row, const char* beforeName, const QString& before, QLineEdit*& edit,
                        const char* name, const QString& text, const char* afterName,
                        const QString& after, QPushButton*& doButton, const char* doName,
                        int upMax) {
        inputs->addWidget(named(new QLabel(before), beforeName), row, 0);
        edit = named(new QLineEdit(text), name);
        edit->setMaximumWidth(70);
        inputs->addWidget(edit, row, 1);
        // A maximum of 0 means a row without an up-down, as for Minutes, whose "00:00" text is not
        // a plain number; column 2 then stays empty.
        if (upMax > 0) {
            auto* ud = new TUpDown(edit, 0, upMax);
            ud->setPosition(0);
            inputs->addWidget(ud, row, 2);
        }
        inputs->addWidget(named(new QLabel(after), afterName), row, 3);
        doButton = button(doName, QStringLiteral("Do"));
        inputs->addWidget(doButton, row, 4);
    };
    inputRow(0, "Label4", QStringLiteral("Chapter after"), Seconds, "Seconds", QStringLiteral("0"),
             "Label2", QStringLiteral("seconds"), Button27, "Button27", 20000);
    inputRow(1, "Label18", QStringLiteral("Chapter after"), Minutes, "Minutes",
             QStringLiteral("00:00"), "Label19", QStringLiteral("minutes"), Button28, "Button28",
             0);
    inputRow(2, "Label22", QStringLiteral("Chapter after"), sFrames, "sFrames", QStringLiteral("0"),
             "Label23", QStringLiteral("frames"), Button29, "Button29", 999999999);
    inputRow(3, "Label17", QStringLiteral("Make Chapter every"), ESeconds, "ESeconds",
             QStringLiteral("0"), "Label15", QStringLiteral("seconds"), Button30, "Button30",
             20000);
    column->addWidget(chapterInputs);

    // The box belongs to the window at first; adding it to this page's column layout below makes
    // the page its Qt parent.
    GroupBox16 = importBox;
    GroupBox16->setTitle(QStringLiteral("Import Chapters"));
    auto* imp = new QGridLayout(GroupBox16);
    imp->addWidget(new QLabel(QStringLiteral("Offset")), 0, 0);
    ImportOffset = named(new QLineEdit(QStringLiteral("0")), "ImportOffset");
    ImportOffset->setMaximumWidth(60);
    imp->addWidget(ImportOffset, 0, 1);
    UpDown6 = named(new TUpDown(ImportOffset, -10000, 10000), "UpDown6");
    UpDown6->setPosition(0);
    imp->addWidget(UpDown6, 0, 2);
    imp->addWidget(named(new QLabel(QStringLiteral("in secs")), "Label50"), 0, 3);
    morethanone = named(new QCheckBox(QStringLiteral("more than 1 disc")), "morethanone");
    imp->addWidget(morethanone, 1, 0, 1, 4);
    imp->addWidget(named(new QLabel(QStringLiteral("CD-Size is in")), "Label54"), 2, 0);
    ImportStyle = named(new QComboBox, "ImportStyle");
    ImportStyle->addItems({QStringLiteral("frames"), QStringLiteral("secs")});
    imp->addWidget(ImportStyle, 2, 1, 1, 3);
    // These four arrays run in step: index i picks the member, its unit label and both object
    // names. For i = 2 that is CD3Size with Label65, captioned "CD3 has" in grid row 5. The label
    // numbers are not in ascending order, so an entry must be moved in both label arrays together.
    QLineEdit** sizes[] = {&CD1Size, &CD2Size, &CD3Size, &CD4Size};
    QLabel** units[] = {&Label69, &Label56, &Label65, &Label67};
    const char* sizeNames[] = {"CD1Size", "CD2Size", "CD3Size", "CD4Size"};
    const char* unitNames[] = {"Label69", "Label56", "Label65", "Label67"};
    for (int i = 0; i < 4; ++i) {
        imp->addWidget(new QLabel(QStringLiteral("CD%1 has").arg(i + 1)), 3 + i, 0);
        *sizes[i] = named(new QLineEdit(QStringLiteral("0")), sizeNames[i]);
        imp->addWidget(*sizes[i], 3 + i, 1, 1, 2);
        *units[i] = named(new QLabel(QStringLiteral("frames")), unitNames[i]);
        imp->addWidget(*units[i], 3 + i, 3);
    }
    imp->addWidget(named(new QLabel(QStringLiteral("Import disc is No")), "Label68"), 7, 0);
    auto* cdRow = new QWidget;
    auto* cdh = new QHBoxLayout(cdRow);
    cdh->setContentsMargins(0, 0, 0, 0);
    ThisIsCD = named(new QLineEdit(QStringLiteral("1"), cdRow), "ThisIsCD");
    ThisIsCD->setMaximumWidth(40);
    cdh->addWidget(ThisIsCD);
    // The disc number runs from 1 to 4, matching the four size fields, and starts at 1 like the
    // text of the edit.
    UpDown7 = named(new TUpDown(ThisIsCD, 1, 4, cdRow), "UpDown7");
    UpDown7->setPosition(1);
    cdh->addWidget(UpDown7);
    cdh->addStretch();
    imp->addWidget(cdRow, 7, 1, 1, 3);
    column->addWidget(GroupBox16);
    column->addStretch();
}

void TChapterInputPage::connectHandlers() {
    // Enter in the field or its "Do" button.
    struct Input {
        QLineEdit* edit;
        QPushButton* doButton;
        void (TChapterInputPage::*handler)(QChar);
    };
    for (const Input& in : {Input{Seconds, Button27, &TChapterInputPage::SecondsKeyPress},
                            Input{Minutes, Button28, &TChapterInputPage::MinutesKeyPress},
                            Input{sFrames, Button29, &TChapterInputPage::sFramesKeyPress},
                            Input{ESeconds, Button30, &TChapterInputPage::ESecondsKeyPress}}) {
        // The handler pointer is copied into the lambda because `in` refers to a table entry that
        // is gone once the loop ends. Both triggers send key 13, so a "Do" click behaves exactly
        // like Enter.
        auto enter = [this, h = in.handler] { (this->*h)(QChar(13)); };
        ConnectGuarded(in.edit, &QLineEdit::returnPressed, this, enter);
        ConnectGuarded(in.doButton, &QPushButton::clicked, this, enter);
        // textEdited reports typing by the user but not setText, so texts written back by a
        // handler do not pass through here.
        connect(in.edit, &QLineEdit::textEdited, this, [this] { m_.ProjectChanged = true; });
    }
    // Import options take whole numbers; the third disc's size a point too.
    // A negative offset comes only from its up-down.
    for (QLineEdit* e : {CD1Size, CD2Size, CD4Size, ThisIsCD, ImportOffset}) {
        FilterDigits(e);
    }
    // The extra "." is the one difference from the fields above, which take digits alone.
    FilterDigits(CD3Size, QStringLiteral("."));
    ConnectGuarded(ImportStyle, &QComboBox::currentTextChanged, this,
                   &TChapterInputPage::ImportStyleChange);
    ConnectGuarded(morethanone, &QCheckBox::toggled, this, &TChapterInputPage::morethanoneClick);
}

// Without a host callback the routines get default-constructed settings. The callback runs at each
// use, so a change of settings takes effect on the next Enter.
ChapterSettings TChapterInputPage::chapterSettings() const {
    return host.chapterSettings ? host.chapterSettings() : ChapterSettings();
}

// The changed mark is set before the routine runs, so it stays even if the routine throws.
void TChapterInputPage::SecondsKeyPress(QChar key) {
    m_.ProjectChanged = true;
    if (key == QChar(13)) {
        SecondsInput(m_, chapterSettings(), Seconds->text());
    }
}

void TChapterInputPage::MinutesKeyPress(QChar key) {
    m_.ProjectChanged = true;
    if (key == QChar(13)) {
        // MinutesInput returns the text the field shall show afterwards, so the user's entry is
        // replaced by it. The frame input works the same way, while the two seconds inputs keep
        // what was typed.
        Minutes->setText(MinutesInput(m_, chapterSettings(), Minutes->text()));
    }
}

void TChapterInputPage::sFramesKeyPress(QChar key) {
    m_.ProjectChanged = true;
    if (key == QChar(13)) {
        sFrames->setText(FramesInput(m_, chapterSettings(), sFrames->text()));
    }
}

void TChapterInputPage::ESecondsKeyPress(QChar key) {
    m_.ProjectChanged = true;
    if (key == QChar(13)) {
        // The movie length is passed as the text shown on the tab and is read at the moment of the
        // call.
        EverySecondsInput(m_, chapterSettings(), ESeconds->text(),
                          host.movieLength ? host.movieLength() : QString());
    }
}

// The combo's text serves directly as the unit, so all four sizes share one unit. The labels start
// as "frames", which is also the combo's first entry.
void TChapterInputPage::ImportStyleChange() {
    for (QLabel* unit : {Label69, Label56, Label65, Label67}) {
        unit->setText(ImportStyle->currentText());
    }
}

void TChapterInputPage::morethanoneClick() {
    setImportDetailsEnabled(morethanone->isChecked());
}

// Disabling GroupBox16 greys out everything inside it. Enabling it again does not revive children
// that were disabled on their own, so the disc details keep the state given by
// setImportDetailsEnabled.
void TChapterInputPage::setInputsEnabled(bool on) {
    // The list type is spelled out because the widgets have different classes, from which the loop
    // could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{Seconds, Minutes, sFrames, ESeconds, Button27,
                                                      Button28, Button29, Button30, morethanone,
                                                      GroupBox16, ImportOffset, UpDown6}) {
        w->setEnabled(on);
    }
}

void TChapterInputPage::setImportDetailsEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{ImportStyle, CD1Size, CD2Size, CD3Size,
                                                      CD4Size, ThisIsCD, UpDown7}) {
        w->setEnabled(on);
    }
}

// After this, setInputsEnabled(true) makes morethanone usable again, but the details stay off
// until it is toggled or they are enabled explicitly.
void TChapterInputPage::importOptionsOff() {
    setImportDetailsEnabled(false);
    morethanone->setEnabled(false);
}

void TChapterInputPage::chaptersLoaded() {
    // clear() emits no textEdited, so emptying the field does not by itself mark the project
    // changed.
    sFrames->clear();
}

} // namespace pelm
