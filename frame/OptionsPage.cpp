/*
 * Fills a given group box with the VCDImager options: check boxes under headings for VCD, SVCD and
 * all discs, and three number edits with arrows. build() creates the controls first, then connects
 * their signals, then attaches the caption labels, as the later steps need the controls to exist.
 * Clicks on the check boxes and keys accepted by the edits end in changed(), which calls the
 * host's optionChanged.
 */
#include "frame/OptionsPage.h"
#include "frame/CaptionLabel.h"
#include "frame/KeyFilters.h"
#include "frame/MainControls.h"
#include "frame/NamedControls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pelm {

using namespace controls;

namespace {

QLabel* heading(const char* name, const char* text) {
    auto* label = named(new QLabel(QString::fromLatin1(text)), name);
    // font() gives a read-only reference, so a copy is made bold and set back on the label.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLineEdit* numberEdit(const char* name, const char* text) {
    return named(new QLineEdit(QString::fromLatin1(text)), name);
}

} // namespace

TOptionsPage::TOptionsPage(QWidget* parent) : TTabsheet(parent) {
    setObjectName(QStringLiteral("TabSheet6"));
}

// Call it once per page, with a box that has no layout yet: a widget holds only one layout, and
// both the page and the box get theirs here.
void TOptionsPage::build(TGroupBox* box) {
    GroupBox10 = box;
    auto* lay = new QVBoxLayout(this);
    GroupBox10->setTitle(QStringLiteral("VCDImager Options"));
    auto* form = new QFormLayout(GroupBox10);
    Option1 = check("Option1", QStringLiteral("relaxed APS (VCD entry points)"));
    Option2 = check("Option2", QStringLiteral("rename Folder MPEG2 to MPEGAV (for "
                                              "non-compilant DVD-Players)"));
    Option3 = check("Option3", QStringLiteral("Enables the use of the signature ENTRYSVD "
                                              "instead of ENTRYVCD"));
    Option5 = check("Option5", QStringLiteral("create TRACKS.SVD (deprecated)"));
    Option4 = check("Option4", QStringLiteral("update MPEG2 scan offsets"));
    Option6 = check("Option6", QStringLiteral("leadout pause (150 empty sectors)"));
    form->addRow(named(new QLabel(QStringLiteral("These options are handed to VCDImager when "
                                                 "the image is built.")),
                       "Label27"));
    form->addRow(heading("Label29", "VCD"));
    form->addRow(Option1);
    form->addRow(heading("Label28", "SVCD"));
    // The list gives the order of the rows on the page, where Option5 stands before Option4.
    for (QCheckBox* c : {Option2, Option3, Option5, Option4}) {
        form->addRow(c);
    }
    form->addRow(heading("Label51", "All discs"));
    form->addRow(Option6);
    Option7 = numberEdit("Option7", "150");
    Option8 = numberEdit("Option8", "0");
    Option9 = numberEdit("Option9", "0");
    // UpDownRow() writes the start position into the edit, so the positions 150, 0 and 0 passed
    // here decide what is shown, not the texts given above. Option7 is held between 1 and 300 by
    // its arrows, the two margins between 0 and 150.
    UpDown12 = UpDownRow(form, "track pregap", Option7, "UpDown12", 1, 300, 150, "Label58");
    UpDown13 = UpDownRow(form, "track front margin", Option8, "UpDown13", 0, 150, 0, "Label60");
    UpDown14 = UpDownRow(form, "track rear margin", Option9, "UpDown14", 0, 150, 0, "Label62");
    ByteSectors2336 = check("ByteSectors2336", QStringLiteral("use 2336 byte sectors for output"));
    form->addRow(ByteSectors2336);
    lay->addWidget(GroupBox10);
    lay->addStretch();

    // The numbers take digits only; every key they take changes the project,
    // and so does a click on an option. A refused key changes nothing.
    for (QLineEdit* e : {Option7, Option8, Option9}) {
        FilterTypedKeys(e, IsDigitOrBackspace, [this] { changed(); });
    }
    for (QCheckBox* option :
         {Option1, Option2, Option3, Option4, Option5, Option6, ByteSectors2336}) {
        // clicked comes from the user's mouse or keyboard but not from setChecked(), so code that
        // sets a box that way does not report a change; toggled would.
        connect(option, &QCheckBox::clicked, this, [this] { changed(); });
    }

    using A = TCaptionLabel::Action;
    // The first entry names std::pair because the element type is deduced from it; the other
    // braced entries are converted to that type.
    for (auto [control, label] : {std::pair{Option2, "Label96"},
                                  {Option3, "Label97"},
                                  {Option5, "Label98"},
                                  {Option4, "Label99"},
                                  {Option6, "Label100"},
                                  {ByteSectors2336, "Label79"}}) {
        AttachCaptionLabel(control, {label}, A::Toggle);
    }
    // Option1's explanation runs over five lines, each a label of its own.
    AttachCaptionLabel(Option1, {"Label91", "Label92", "Label93", "Label94", "Label95"}, A::Toggle);
}

void TOptionsPage::changed() {
    // The callback is optional: while none is set, changes are not reported.
    if (host.optionChanged) {
        host.optionChanged();
    }
}

} // namespace pelm
