/*
 * Drives the filter list (TForm11), the picker (TForm12) and the parameter dialog (TForm14)
 * without a user. Each test first queues what the coming dialogs shall answer, in the order they
 * will open, and then clicks or calls the code that opens them. The checks on an open dialog
 * therefore sit in lambdas that run inside that later call. Messages raised from within a dialog
 * are queued after the dialog itself.
 */
#include "frame/ColorBox.h"
#include "frame/MainControls.h"
#include "menugen/AddFilterDialog.h"
#include "menugen/FilterCatalogue.h"
#include "menugen/FilterListDialog.h"
#include "menugen/FilterTryDialog.h"
#include "menugen/ImageFilters.h"
#include "platform/ScriptedPrompt.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace pelm::testing {
namespace {

// Gives each test an empty folder for the test picture and a script of answers. A test that queues
// an answer must also trigger the dialog or message it belongs to, or TearDown fails.
class FilterDialogs : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override {
        // Two ways to go wrong are caught here: failures the script noted on its way, and answers
        // still waiting because a dialog or message never came.
        EXPECT_TRUE(prompt.failures().isEmpty()) << prompt.failures().join("; ").toStdString();
        EXPECT_TRUE(prompt.allAnswered());
    }
    // The picker answers `name` (or is closed by its title bar when empty).
    void pick(const QString& name) {
        // Captures the name by value, because the lambda runs only when the picker opens, after
        // pick has returned.
        prompt.expectModal([name](QObject* form) {
            auto* picker = qobject_cast<TForm12*>(form);
            EXPECT_NE(picker, nullptr);
            if (!picker || name.isEmpty()) {
                return int(QDialog::Rejected);
            }
            // The match has to be exact: "Buttonize" is also the start of "Buttonize Oval", and a
            // looser search would find two lines.
            const auto found = picker->ListBox1->findItems(name, Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1);
            picker->ListBox1->setCurrentItem(found.value(0));
            picker->Button1Click();
            return picker->result();
        });
    }
    // The parameter dialog runs `check`, then is closed with Ok or Cancel.
    void configure(std::function<void(TForm14&)> check, bool ok = true) {
        // Keeps its own copy of check, which outlives this call. Tests may still capture their
        // locals by reference, as long as they open the dialog before those locals go out of
        // scope.
        prompt.expectModal([check, ok](QObject* form) {
            auto* dialog = qobject_cast<TForm14*>(form);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) {
                return int(QDialog::Rejected);
            }
            check(*dialog);
            // Calls the button's handler directly, then reports the result the handler left in the
            // dialog. When Ok is refused, this passes on that refusal instead of a fixed answer.
            ok ? dialog->Button1Click() : dialog->Button2Click();
            return dialog->result();
        });
    }
    QStringList listed(const TForm11& form) const {
        QStringList out;
        for (int i = 0; i < form.ListBox1->count(); ++i) {
            out << form.ListBox1->item(i)->text();
        }
        return out;
    }
    // Converted to one fixed format so that it can be compared with the dialog's pictures, which
    // are converted the same way; QImage treats pictures of different formats as unequal.
    QImage testPicture() const {
        return MakeFilterTestPicture().convertToFormat(QImage::Format_RGB888);
    }

    QTemporaryDir dir;
    ScriptedPrompt prompt;
    // An arbitrary colour that is handed to the list form and must turn up again as the parameter
    // dialog's Color.
    const QColor skin{200, 100, 50};
};

TEST_F(FilterDialogs, EveryFilterOpensWithItsControlsAndPreviewsItsStartValues) {
    TForm11 form(dir.path(), skin);
    EXPECT_EQ(form.windowTitle(), "Pelm Filters");
    EXPECT_FALSE(form.Button5->isEnabled());
    EXPECT_FALSE(form.Button6->isEnabled());
    for (const QString& name : FilterNames()) {
        SCOPED_TRACE(name.toStdString());
        const FilterSetup setup = *SetupOfFilter(name);
        configure([&](TForm14& d) {
            EXPECT_EQ(d.windowTitle(), "Filter: " + name);
            EXPECT_EQ(d.Color, skin);
            EXPECT_EQ(d.Result->text(), name);
            // Asks isHidden and not isVisible, since a child that was never hidden still counts as
            // not visible while its window is off the screen.
            EXPECT_EQ(!d.Wert1->isHidden(), setup.first.shown);
            EXPECT_EQ(!d.lWert1->isHidden(), setup.first.shown);
            EXPECT_EQ(!d.UpDown1->isHidden(), setup.first.shown);
            EXPECT_EQ(!d.Wert2->isHidden(), setup.second.shown);
            EXPECT_EQ(!d.ColorBox1->isHidden(), setup.colourBox);
            EXPECT_EQ(!d.ComboBox1->isHidden(), setup.styleList);
            if (setup.first.shown) {
                EXPECT_EQ(d.lWert1->text(), setup.first.label);
                EXPECT_EQ(d.Wert1->text(), QString::number(setup.first.start));
                EXPECT_EQ(d.UpDown1->Min(), setup.first.minimum);
                EXPECT_EQ(d.UpDown1->Max(), setup.first.maximum);
            } else {
                // A hidden field still holds "0", which is why the expected picture below takes 0
                // for a parameter that is not shown.
                EXPECT_EQ(d.Wert1->text(), "0");
            }
            if (setup.second.shown) {
                EXPECT_EQ(d.lWert2->text(), setup.second.label);
                EXPECT_EQ(d.Wert2->text(), QString::number(setup.second.start));
                EXPECT_EQ(d.UpDown2->Max(), setup.second.maximum);
            }
            if (setup.styleList) {
                EXPECT_EQ(d.ComboBox1->count(), 3);
                EXPECT_EQ(d.ComboBox1->currentText(), "round");
            }
            EXPECT_EQ(d.selectedColour(), QColor(Qt::black));
            EXPECT_EQ(d.FromFrame->text(), "1");
            EXPECT_EQ(d.Edit1->text(), "1");
            // The right picture is the effect on the test picture with the start values.
            QImage expected = testPicture();
            FilterValues v;
            v.first = setup.first.shown ? setup.first.start : 0;
            v.second = setup.second.shown ? setup.second.start : 0;
            v.style = setup.styleList ? QStringLiteral("round") : QStringLiteral("ComboBox1");
            // Only the filtered picture goes unchecked for Ripple Random; its controls, start
            // values and left picture are tested like those of the others.
            if (name != "Ripple Random") {
                ApplyNamedFilter(name, expected, v);
                EXPECT_EQ(d.filtered().convertToFormat(QImage::Format_RGB888),
                          expected.convertToFormat(QImage::Format_RGB888));
            }
            EXPECT_EQ(d.original().convertToFormat(QImage::Format_RGB888), testPicture());
        });
        // True here means that the dialog was closed with Ok, the default of configure.
        EXPECT_TRUE(form.ProcessFilter(name));
    }
    // Nothing is queued for this call, so a dialog opening here would have no answer in the
    // script.
    EXPECT_FALSE(form.ProcessFilter("Sharpen")); // opens nothing
}

TEST_F(FilterDialogs, PreviewEdgeCases) {
    TForm11 form(dir.path(), skin);
    // Gaussian Blur opens at -1 with both pictures alike; one step up is one pass.
    configure([&](TForm14& d) {
        EXPECT_EQ(d.Wert1->text(), "-1");
        EXPECT_EQ(d.filtered(), d.original());
        // The first tool button inside UpDown1 is the up arrow, as the step from -1 to 0 shows.
        d.UpDown1->findChildren<QToolButton*>().first()->click();
        EXPECT_EQ(d.Wert1->text(), "0");
        QImage once = d.original().copy();
        GaussianBlurPass(once, 3);
        EXPECT_EQ(d.filtered(), once);
        // A typed factor far past the arrows' range is held to it and returns.
        d.Wert1->setText("999999");
        // The field keeps the digits as typed; the limit applies to the value given to the filter,
        // not to the text.
        EXPECT_EQ(d.Wert1->text(), "999999");
    });
    form.ProcessFilter("Gaussian Blur");

    configure([&](TForm14& d) {
        const QImage& f = d.filtered();
        // Samples every twentieth pixel, 13 across and 11 down on the 249 by 201 picture. The
        // assert leaves at the first wrong one instead of reporting up to 143 failures.
        for (int y = 0; y < f.height(); y += 20) {
            for (int x = 0; x < f.width(); x += 20) {
                ASSERT_EQ(f.pixel(x, y), qRgb(255, 255, 255));
            }
        }
    });
    form.ProcessFilter("MandelBrot");

    configure([&](TForm14& d) {
        // The corner lies outside the oval and takes the selected colour, black at the start. The
        // next check looks at the centre, (124, 100) in a picture of 249 by 201, which must keep
        // its own colour.
        EXPECT_EQ(d.filtered().pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(d.filtered().pixel(124, 100),
                  d.original().convertToFormat(kFilterFormat).pixel(124, 100));
    });
    form.ProcessFilter("Oval Mask");

    for (const char* name : {"Posterize", "Ripple Triangle"}) {
        SCOPED_TRACE(name);
        configure([&](TForm14& d) {
            // These two filters have a minimum of 1, so a 0 is corrected in the field itself.
            // Buttonize, further down, starts its range at 0 and may keep it.
            d.Wert1->setText("0");
            EXPECT_EQ(d.Wert1->text(), "1");
            d.Wert1->setText("");
            EXPECT_EQ(d.Wert1->text(), "1"); // emptied: "0", which turns into "1"
        });
        form.ProcessFilter(name);
    }
    configure([&](TForm14& d) {
        d.Wert1->setText("");
        EXPECT_EQ(d.Wert1->text(), "0");
        d.Wert2->setText("");
        EXPECT_EQ(d.Wert2->text(), "0");
    });
    form.ProcessFilter("Buttonize");

    // A pasted letter leaves the picture as it was; leaving the field says
    // what is wrong with it.
    configure([&](TForm14& d) {
        const QImage before = d.filtered();
        d.Wert1->setText("1a");
        EXPECT_EQ(d.filtered(), before);
        // Sent by hand because setText does not emit editingFinished; in use, leaving the field or
        // pressing Enter does.
        emit d.Wert1->editingFinished();
        // Puts a valid number back before configure presses Ok, which would otherwise refuse the
        // field and raise a second message.
        d.Wert1->setText("7");
    });
    // Queued after the dialog because the message appears while the dialog is already open.
    prompt.expect(
        {PromptKind::Message, "'1a' is not a valid integer value", PromptAnswer{}, nullptr});
    form.ProcessFilter("Triangles");
}

// Mending a number goes through texts that are none yet (the "-" left of
// Gaussian Blur's "-1"): no key raises a message; the field is checked when
// it is left, and Ok refuses it and keeps the dialog open.
TEST_F(FilterDialogs, AFieldIsCheckedWhenItIsLeftNotAtEveryKey) {
    TForm11 form(dir.path(), skin);
    struct Case {
        const char* filter;
        bool second; // the second parameter, else the first
        const char* start;
    } cases[] = {{"Gaussian Blur", false, "-1"}, {"Buttonize", true, "100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        configure([&](TForm14& d) {
            QLineEdit* field = c.second ? d.Wert2 : d.Wert1;
            EXPECT_EQ(field->text(), c.start);
            const QImage before = d.filtered();
            // Remembers how many messages there were, so that the check after setText proves the
            // keystroke itself raised none.
            const qsizetype said = prompt.messages().size();
            field->setText("-");
            EXPECT_EQ(d.filtered(), before);
            EXPECT_EQ(prompt.messages().size(), said);
            emit field->editingFinished();
            // Ok is pressed while the field still holds "-". It raises the same message as leaving
            // the field did, which makes the two messages queued below, and Result must not read
            // "Ok" afterwards.
            d.Button1->click();
            EXPECT_NE(d.Result->text(), "Ok");
            // A whole number again: the preview follows at once.
            field->setText("2");
            QImage expected = d.original().copy();
            FilterValues values;
            // The parameter that is not being edited keeps its start value. For Buttonize that is
            // 30 and 2; for Gaussian Blur it is 2 and 0, as it has no second parameter.
            values.first = c.second ? 30 : 2;
            values.second = c.second ? 2 : 0;
            values.style = d.ComboBox1->currentText();
            values.colour = d.selectedColour();
            ApplyNamedFilter(c.filter, expected, values);
            EXPECT_EQ(d.filtered(), expected);
        });
        for (int i = 0; i < 2; ++i) {
            prompt.expect(
                {PromptKind::Message, "'-' is not a valid integer value", PromptAnswer{}, nullptr});
        }
        // The refused Ok did not end the dialog: with "2" in the field, the Ok that configure
        // presses at the end is accepted.
        EXPECT_TRUE(form.ProcessFilter(c.filter));
    }
}

TEST_F(FilterDialogs, TheListTakesNamesOnlyThroughOkAndKeepsDuplicates) {
    TForm11 form(dir.path(), skin);
    // One click on Button3 uses up a picker answer and then a parameter dialog answer, so two
    // clicks need two such pairs in this order.
    pick("Emboss");
    configure([](TForm14&) {});
    pick("Emboss");
    configure([](TForm14&) {});
    form.Button3->click();
    form.Button3->click();
    EXPECT_EQ(listed(form), (QStringList{"Emboss", "Emboss"}));

    // No parameter dialog is queued for this click, because closing the picker must end the whole
    // step.
    pick(""); // title-bar close of the picker
    form.Button3->click();
    pick("Seamless");
    configure([](TForm14&) {}, false); // Cancel
    form.Button3->click();
    EXPECT_EQ(listed(form), (QStringList{"Emboss", "Emboss"}));

    // Clears both the selection and the current row, so that Delete has no line to go by in either
    // sense.
    form.ListBox1->clearSelection();
    form.ListBox1->setCurrentRow(-1);
    form.Button4->click(); // Delete without a selected line
    form.Button1->click(); // Ok does nothing
    EXPECT_EQ(listed(form), (QStringList{"Emboss", "Emboss"}));
    // Deletes the second of two equal names; one must remain, so the removal goes by row and not
    // by text.
    form.ListBox1->setCurrentRow(1);
    form.Button4->click();
    EXPECT_EQ(listed(form), (QStringList{"Emboss"}));
}

TEST_F(FilterDialogs, ConfigureStartsFromTheStartValuesAgain) {
    TForm11 form(dir.path(), skin);
    pick("Buttonize");
    // The 5 is accepted with Ok but not remembered with the listed name: configuring that line
    // again opens at 30, the filter's start value.
    configure([](TForm14& d) { d.Wert1->setText("5"); });
    form.Button3->click();
    form.ListBox1->setCurrentRow(0);
    configure([](TForm14& d) { EXPECT_EQ(d.Wert1->text(), "30"); });
    form.Button7->click();
}

TEST_F(FilterDialogs, TheSolorizeDescriptionHasTwoLines) {
    TForm12 picker;
    EXPECT_EQ(picker.Result->text(), "Result");
    EXPECT_EQ(picker.ListBox1->count(), 19);
    picker.ListBox1->setCurrentItem(
        picker.ListBox1->findItems("Solorize", Qt::MatchExactly).first());
    // Called directly because setting the current item from code is not a click, and the
    // description is filled in by this handler.
    picker.ListBox1Click();
    EXPECT_EQ(picker.Memo1->toPlainText(),
              "Adds a sun-effect to the picture\n0 = white | 255 = black");
    // Cancel empties Result, which held the text "Result" when the picker was created.
    picker.Button2Click();
    EXPECT_EQ(picker.Result->text(), "");
}

TEST_F(FilterDialogs, AMissingTestPictureOpensNothingAndAddsNothing) {
    TForm11 form(dir.path(), skin);
    // The list form's constructor puts this picture into the folder, so it can be removed only
    // after the form exists.
    const QString file = dir.filePath("testpic.bmp");
    ASSERT_TRUE(QFile::exists(file)); // our own picture was placed
    ASSERT_TRUE(QFile::remove(file));
    pick("Emboss");
    // The picker is still answered first. The message then takes the place of the parameter
    // dialog, so no configure is queued and the list stays empty.
    prompt.expect(
        {PromptKind::Message, "Datei " + file + " kann nicht ge", PromptAnswer{}, nullptr});
    form.Button3->click();
    EXPECT_EQ(form.ListBox1->count(), 0);
}

TEST_F(FilterDialogs, AUsersTestPictureIsKept) {
    QImage own(249, 201, QImage::Format_RGB888);
    own.fill(QColor(1, 2, 3));
    // Saved before the list form is built, because its constructor would otherwise place its own
    // picture there. The parameter dialog then has to load this colour from the folder.
    ASSERT_TRUE(own.save(dir.filePath("testpic.bmp"), "BMP"));
    TForm11 form(dir.path(), skin);
    TForm14 d(dir.path());
    EXPECT_EQ(d.original().pixel(5, 5), qRgb(1, 2, 3));
}

} // namespace
} // namespace pelm::testing
