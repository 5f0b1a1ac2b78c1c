// The menu type dialog, Create Menu's hand-over to the generators and the
// editor's matrix commands, on the started main window.
#include "FakeGeneratorHost.h"
#include "MenuGenWindows.h"
#include "QStringPrint.h"

#include "frame/AppState.h"
#include "frame/ColorBox.h"
#include "menugen/MatrixFile.h"
#include "menugen/MenuGenState.h"
#include "menugen/MenuTypeDialog.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"
#include "platform/IniFile.h"
#include "project/ProjectItems.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <functional>

using namespace pelm;
using namespace pelm::testing;

namespace {

// Drives the menu type dialog and the matrix editor through their own widgets and handlers, then
// checks what they leave in MenuGen and App. MenuType brings up the dialog alone, on a fake host
// whose settings a test can change; MatrixCommands adds the editor on a selected movie. A frame
// count decides which types are offered, the chosen type becomes MenuTypeChoice on Ok, and Create
// Menu uses it to pick a generator. Dialogs are answered by prompt, so their answers have to be
// queued, in order, before the click that opens them.
class MenuType : public MenuGenWindows {
protected:
    MenuType() {
        withGenerator = false;
        withMenuTypeDialog = true;
    }
    std::shared_ptr<GeneratorHost> generatorHost() override { return host; }
    QStringList types() const {
        QStringList out;
        for (int i = 0; i < Form13->MenuType->count(); ++i) {
            out << Form13->MenuType->itemText(i);
        }
        return out;
    }
    // FillMenuStyle is called by hand because setText signals nothing when the text stays the
    // same. TheSettingsDisplayTable needs this: two neighbouring rows both use "25" with different
    // settings, and only the direct call brings the new settings to the display.
    void frames(const QString& n) {
        Form13->FrameCount->setText(n);
        Form13->FillMenuStyle();
    }
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the signal is sent by hand. The type must be in the current list: for another text findText
    // gives -1 and nothing is selected.
    void userPicks(const QString& type) {
        Form13->MenuType->setCurrentIndex(Form13->MenuType->findText(type));
        emit Form13->MenuType->activated(Form13->MenuType->currentIndex());
    }
    // Sends only the release, straight to the label and handled before sendEvent returns. Qt's
    // widget event handling drops mouse events on a disabled widget, and HandOverValues relies on
    // that for Label8.
    static void clickLabel(QLabel* l) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(l, &release);
    }
    // Must stay declared before settings: members are initialised in declaration order, and
    // settings is a reference into this object.
    std::shared_ptr<FakeGeneratorHost> host = std::make_shared<FakeGeneratorHost>();
    // The disc settings the dialog shows.
    GeneratorSettings& settings = host->given;
};

TEST_F(MenuType, TheTypeListFollowsTheFrameCount) {
    frames("25");
    EXPECT_EQ(types(),
              (QStringList{"Motion Menu", "Motion Menu with Zoom Chapters (not implemented yet)"}));
    EXPECT_EQ(Form13->MenuType->currentText(), "Motion Menu");
    EXPECT_FALSE(Form13->MMOptions->isHidden());
    EXPECT_TRUE(Form13->PlusFrames->isEnabled());

    frames("1");
    EXPECT_EQ(types(), (QStringList{"Still Menu", "Select Still Menu",
                                    "Select Still Menu with Zoom Chapters"}));
    EXPECT_EQ(Form13->MenuType->currentText(), "Still Menu");
    EXPECT_FALSE(Form13->PlusFrames->isEnabled());
    EXPECT_TRUE(Form13->MMOptions->isHidden());

    // Cleared: "0", an empty list, and the last text is what is handed over.
    Form13->FrameCount->setText("");
    // Read back right after setText, so the dialog has to put the "0" in while it handles the
    // change, not at a later event.
    EXPECT_EQ(Form13->FrameCount->text(), "0");
    EXPECT_TRUE(types().isEmpty());
    // The combo box is editable: emptying its list does not empty its text, and Ok goes by that
    // text. Here it still reads "Still Menu", which gives choice 2.
    EXPECT_EQ(Form13->MenuType->currentText(), "Still Menu");
    Form13->Button1Click();
    EXPECT_EQ(MenuGen.MenuTypeChoice, 2);

    frames("01");
    EXPECT_EQ(Form13->MenuType->currentText(), "Still Menu");
    EXPECT_EQ(Form13->FWidth->text(), "352"); // the display tests the exact text "1"
    EXPECT_EQ(Form13->FHeight->text(), "288");
}

TEST_F(MenuType, TheTypeListFollowsTheCountAsItIsTyped) {
    Form13->show();
    QApplication::processEvents();
    // Typed one key at a time, without the list being refilled by hand.
    struct Step {
        const char* text;
        const char* first; // the first type offered
    } steps[] = {{"1", "Still Menu"},  {"7", "Motion Menu"}, {"75", "Motion Menu"},
                 {"7", "Motion Menu"}, {"1", "Still Menu"},  {"10", "Motion Menu"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        // Each step's text differs from the one before it, so setText signals a change every time,
        // also when a digit is taken away, as from "75" to "7".
        Form13->FrameCount->setText(QString::fromLatin1(s.text));
        // Stops the test here on an empty list, since first() may not be called on one.
        ASSERT_FALSE(types().isEmpty());
        EXPECT_EQ(types().first(), QString::fromLatin1(s.first));
    }
    // A choice among the motion types stays while the count stays motion.
    userPicks("Motion Menu with Zoom Chapters (not implemented yet)");
    Form13->FrameCount->setText("100");
    EXPECT_EQ(Form13->MenuType->currentText(),
              "Motion Menu with Zoom Chapters (not implemented yet)");
}

// Shows the dialog once as a still menu and once as a motion menu, as the options visible differ
// between the two. Named siblings may not overlap, and a label's text has to fit its width.
TEST_F(MenuType, NoOptionOfTheDialogCoversAnother) {
    const char* counts[] = {"1", "25"};
    const char* typesShown[] = {"Select Still Menu with Zoom Chapters", "Motion Menu"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(typesShown[k]);
        Form13->FrameCount->setText(QString::fromLatin1(counts[k]));
        Form13->show();
        userPicks(QString::fromLatin1(typesShown[k]));
        QApplication::processEvents();
        const QList<QWidget*> all = Form13->findChildren<QWidget*>();
        for (QWidget* a : all) {
            // Windows of their own, such as a combo box's popup, are children too but take no room
            // in the dialog.
            if (!a->isVisibleTo(Form13) || a->isWindow()) {
                continue;
            }
            SCOPED_TRACE(a->objectName().toStdString());
            if (!a->objectName().isEmpty()) {
                // The floor is the smaller of the widget's own minimum hint and 16 pixels: a hint
                // of 22 asks for 16, a hint of 12 for 12. A widget without a hint reports -1 and
                // passes at any height.
                EXPECT_GE(a->height(), std::min(a->minimumSizeHint().height(), 16));
            }
            for (QWidget* b : all) {
                // Only widgets with the same parent are compared, because geometry() is in the
                // parent's coordinates. Unnamed widgets are passed over.
                if (b == a || b->parentWidget() != a->parentWidget() || !b->isVisibleTo(Form13) ||
                    a->objectName().isEmpty() || b->objectName().isEmpty()) {
                    continue;
                }
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " covers " << b->objectName().toStdString();
            }
        }
        for (QLabel* l : Form13->findChildren<QLabel*>()) {
            if (l->isVisibleTo(Form13)) {
                EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width())
                    << l->objectName().toStdString();
            }
        }
        Form13->hide();
    }
}

TEST_F(MenuType, TheSettingsDisplayTable) {
    struct Row {
        bool vcd, svcd, xsvcd, vcd1, pal;
        const char* count;
        const char* type;
        const char* width;
        const char* height;
    };
    // The size depends on disc type, TV system and count together: a PAL VCD with count 1 shows
    // 704 x 576, while an NTSC VCD with 25 shows 352 x 288. The last row matters beyond its own
    // check, see below the loop.
    const Row rows[] = {
        {true, false, false, false, true, "1", "VCD", "704", "576"},
        {true, false, false, false, false, "25", "VCD", "352", "288"},
        {false, true, false, false, true, "1", "SVCD", "704", "576"},
        {false, true, false, false, false, "25", "SVCD", "480", "480"},
        {false, true, true, false, true, "25", "X(S)VCD", "720", "576"},
        {false, true, true, false, false, "1", "X(S)VCD", "720", "480"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message()
                     << r.type << " " << r.count << (r.pal ? " PAL" : " NTSC"));
        settings = {r.vcd1   ? DiscType::Vcd11
                    : r.svcd ? DiscType::Svcd
                             : DiscType::Vcd20,
                    r.pal ? TvSystem::Pal : TvSystem::Ntsc, r.xsvcd};
        frames(r.count);
        EXPECT_EQ(Form13->VCDTypeX->currentText(), r.type);
        EXPECT_EQ(Form13->FWidth->text(), r.width);
        EXPECT_EQ(Form13->FHeight->text(), r.height);
        EXPECT_EQ(Form13->TVSystemX->currentText(), r.pal ? "PAL" : "NTSC");
    }
    // Has to follow the table directly. The 720 and 480 expected here are what the last row,
    // X(S)VCD in NTSC, left in the fields; with another last row these numbers change too.
    settings = {DiscType::Vcd11, TvSystem::Pal, false};
    frames("25"); // VCD 1.1 keeps the texts
    EXPECT_EQ(Form13->FWidth->text(), "720");
    EXPECT_EQ(Form13->FHeight->text(), "480");
}

TEST_F(MenuType, HandOverValues) {
    frames("1");
    // Zoom audio shows only once the user picks the zoom entry; code never runs it.
    EXPECT_TRUE(Form13->MultiAudio->isHidden());
    // setEditText changes the text without emitting activated, so the zoom audio option stays
    // hidden although the text already names the zoom entry.
    Form13->MenuType->setEditText("Select Still Menu with Zoom Chapters");
    EXPECT_TRUE(Form13->MultiAudio->isHidden());
    userPicks("Select Still Menu with Zoom Chapters");
    EXPECT_FALSE(Form13->MultiAudio->isHidden());
    EXPECT_TRUE(Form13->SCColor->isEnabled());
    Form13->SCColor->setSelected(Qt::red);
    Form13->Button1Click();
    EXPECT_EQ(MenuGen.MenuTypeChoice, 4);
    EXPECT_EQ(MenuGen.SelectColor, QColor(Qt::red));
    EXPECT_TRUE(MenuGen.SelectFramed);

    frames("25");
    userPicks("Motion Menu with Zoom Chapters (not implemented yet)");
    Form13->Button1Click();
    // The zoom motion entry hands over 0, the same value a cancelled dialog leaves.
    EXPECT_EQ(MenuGen.MenuTypeChoice, 0);

    // Audio on, then off: the second motion menu has none, the file is kept.
    userPicks("Motion Menu");
    // A click on the label ticks the check box, and the tick in turn enables the button that opens
    // an audio file.
    clickLabel(Form13->Label7);
    EXPECT_TRUE(Form13->MMMultiplex->isChecked());
    EXPECT_TRUE(Form13->OpenMMAudio->isEnabled());
    Form13->MMAudioStream->setText("/a/song.mp2");
    Form13->Button1Click();
    EXPECT_EQ(MenuGen.MenuTypeChoice, 1);
    EXPECT_TRUE(App.MenuWithAudio);
    EXPECT_EQ(App.MenuAudioFile, "/a/song.mp2");
    Form13->MMMultiplex->setChecked(false);
    EXPECT_FALSE(Form13->AddAsMenu->isEnabled());
    clickLabel(Form13->Label8); // a disabled label takes no clicks
    EXPECT_FALSE(Form13->AddAsMenu->isChecked());
    Form13->Button1Click();
    EXPECT_FALSE(App.MenuWithAudio);
    EXPECT_EQ(App.MenuAudioFile, "/a/song.mp2");

    // Cancel and every other close hand over nothing.
    Form13->Button2Click();
    EXPECT_EQ(MenuGen.MenuTypeChoice, 0);
    // Sets the choice back to 1 first, so that the 0 after reject() can only come from reject()
    // and not from the cancel before it.
    Form13->Button1Click();
    EXPECT_EQ(MenuGen.MenuTypeChoice, 1);
    Form13->reject(); // Escape or the window's close
    EXPECT_EQ(MenuGen.MenuTypeChoice, 0);
}

// The room a line edit gives its text, as the edit draws it.
int TextRoom(const QLineEdit* e) {
    QStyleOptionFrame option;
    option.initFrom(e);
    // initFrom fills in only what every widget has. The frame's width belongs to the line edit's
    // option and is set here, or the style would not take the frame off the contents.
    option.lineWidth = e->hasFrame() ? 1 : 0;
    const QRect contents = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
    // The edit keeps two pixels free on each side of its text.
    return contents.marginsRemoved(e->textMargins()).width() - 4;
}

// The counts show every digit their arrows reach; a typed count above that
// is refused before anything is made, and the dialog stays open to mend it.
TEST_F(MenuType, TheCountsShowTheirWholeRangeAndRefuseWhatLiesAbove) {
    frames("25");
    Form13->show();
    QApplication::processEvents();
    for (QLineEdit* e : {Form13->FrameCount, Form13->PlusFrames}) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_GE(TextRoom(e), e->fontMetrics().horizontalAdvance("10000"));
    }
    // The limit is inclusive and holds for both fields: 10000 with 10000 copies is taken, 10001
    // copies are refused. For a still, 99999 copies pass because the count is 1.
    struct Case {
        const char* frames;
        const char* copies;
        const char* refused; // part of the message, empty when taken
    } cases[] = {
        {"11000", "0", "at most 10000; 11000 is too many"},
        {"25", "10001", "at most 10000; 10001 is too many"},
        {"10000", "10000", ""},
        {"1", "99999", ""}, // a still takes no copies: the field is not used
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames + std::string(" ") + c.copies);
        Form13->FrameCount->setText(c.frames);
        Form13->PlusFrames->setText(c.copies);
        // No menu type uses -1, so finding it after Ok shows that the refusal left the choice
        // untouched.
        MenuGen.MenuTypeChoice = -1;
        if (*c.refused) {
            prompt.expectMessage(pbOk, c.refused);
        }
        Form13->Button1Click();
        EXPECT_TRUE(prompt.allAnswered());
        // A refused count leaves the dialog open, an accepted one closes it. That is why show() is
        // called again at the end of each pass.
        EXPECT_EQ(Form13->isVisible(), *c.refused != 0);
        EXPECT_EQ(MenuGen.MenuTypeChoice,
                  *c.refused ? -1 : MenuTypeOfText(Form13->MenuType->currentText()));
        Form13->show();
    }
}

// Typed key by key as a user does: the "0" an emptied count gets back is
// replaced by the next digit, and no digit is dropped without a word.
TEST_F(MenuType, ACountTypedIntoTheClearedFieldIsTakenAsTyped) {
    frames("1");
    Form13->show();
    QApplication::processEvents();
    struct Case {
        const char* typed;
        const char* shown;
        const char* refused; // part of the message at Ok, empty when taken
    } cases[] = {
        {"10000", "10000", ""},
        {"250", "250", ""},
        {"100000", "100000", "at most 10000; 100000 is too many"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit* edit = Form13->FrameCount;
        edit->setFocus();
        edit->selectAll();
        // With everything selected, one Backspace empties the field, and the dialog answers with
        // "0". Typing 250 must then give "250", not "0250" or "2500".
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text(), "0");
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
        MenuGen.MenuTypeChoice = -1;
        if (*c.refused) {
            prompt.expectMessage(pbOk, c.refused);
        }
        Form13->Button1Click();
        EXPECT_TRUE(prompt.allAnswered());
        // The accepted counts are motion menus, choice 1. On the way to 10000 the field reads "1"
        // after the first key, which offers the still types, so the list must have moved back to
        // the motion types by the last key.
        EXPECT_EQ(MenuGen.MenuTypeChoice, *c.refused ? -1 : 1);
        Form13->show();
    }
}

TEST_F(MenuType, TheAudioFileComesFromTheOpenDialog) {
    frames("25");
    Form13->MMMultiplex->setChecked(true);
    prompt.expectOpen("/music/a.mpa");
    Form13->OpenMMAudio->click();
    EXPECT_EQ(Form13->MMAudioStream->text(), "/music/a.mpa");
    EXPECT_EQ(prompt.seen().back().filter, "MPEG Audio Files|*.mpa;*.mp2");
}

class MatrixCommands : public MenuType {
protected:
    // Runs after the MenuType constructor, so it overrides withGenerator and leaves
    // withMenuTypeDialog on. Create Menu needs both windows.
    MatrixCommands() { withGenerator = true; }
    // A selected movie of `chapters` chapters, the editor open on it.
    void openOn(int chapters) {
        // The movie is selected before the editor is shown, because showing it starts the layout
        // from the selection.
        selectMovie(chapters);
        editor->show();
        QApplication::processEvents();
    }
    // Writes `bytes` as the matrix file `name` and gives its path.
    static QString matrixFile(const QString& name, const QByteArray& bytes) {
        // Creates the folder if needed and replaces an older file of the same name completely. The
        // file is closed when f goes out of scope on return, so the bytes are on hand before the
        // editor opens it. A failure is reported with EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        QDir().mkpath(App.AppDir + "/matrix");
        const QString file = App.AppDir + "/matrix/" + name;
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return file;
    }
};

TEST_F(MatrixCommands, SaveAndLoadAMatrix) {
    openOn(2);
    ASSERT_EQ(editor->CheckListBox1->count(), 2);
    MenuGen.ChapterItems[0].XPos = 300;
    MenuGen.ChapterItems[0].FrameNo = 55;
    editor->CDName->setText("Holiday");
    // No file is the layout's own yet: the first save asks for a name, and a
    // cancelled dialog writes nothing.
    prompt.expectCancel(PromptKind::SaveFile);
    editor->SaveMatrixClick();
    ASSERT_EQ(prompt.seen().size(), 1u);
    EXPECT_EQ(prompt.seen().back().fileName, "pelm.mx2");
    // "noname.mx" is only the caption of an unnamed layout; no file of that name may appear.
    EXPECT_FALSE(QFile::exists(App.AppDir + "/matrix/noname.mx"));
    EXPECT_EQ(editor->windowTitle(), "Pelm Menu Generator - noname.mx");

    const QString file = App.AppDir + "/matrix/pelm.mx2";
    prompt.expectSave(file);
    editor->SaveMatrixas1->trigger();
    EXPECT_EQ(prompt.seen().back().filter, "Pelm MenuGenerator Matrix|*.mx2");
    EXPECT_EQ(editor->windowTitle(), "Pelm Menu Generator - pelm.mx2");

    // Overwrites the saved 300 and 55 with 1 and 99, so that each value read back below can be
    // traced to the file or to the layout. XPos returns to 300 either way; FrameNo stays 99 after
    // Yes and becomes 55 after No.
    MenuGen.ChapterItems[0].XPos = 1;
    MenuGen.ChapterItems[0].FrameNo = 99;
    editor->CDName->setText("");
    prompt.expectOpen(file);
    prompt.expectMessage(pbYes, QString::fromUtf8("Leave MPEGs FrameNo´s ?"));
    editor->LoadMatrix1->trigger();
    // The question about the frame numbers was asked last, so the open dialog is the entry before
    // it.
    EXPECT_EQ(prompt.seen()[prompt.seen().size() - 2].filter,
              "Pelm MenuGenerator Matrix|*.mx2|All MenuGenerator Matrix|*.mx*");
    EXPECT_EQ(MenuGen.ChapterItems[0].XPos, 300);
    EXPECT_EQ(MenuGen.ChapterItems[0].FrameNo, 99); // kept after Yes
    EXPECT_EQ(editor->CDName->text(), "Holiday");

    prompt.expectOpen(file);
    prompt.expectMessage(pbNo, QString::fromUtf8("Leave MPEGs FrameNo´s ?"));
    editor->LoadMatrix->click();
    EXPECT_EQ(MenuGen.ChapterItems[0].FrameNo, 55);
}

TEST_F(MatrixCommands, AMissingBackgroundIsClearedAndABadFontChangesNothing) {
    openOn(2);
    const QString file =
        matrixFile("bad.mx2", "[Matrix]\nBackpicture=/nowhere/back.jpg\n[Matrix1]\nXPos=400\n");
    prompt.expectOpen(file);
    prompt.expectMessage(pbNo);
    prompt.expectMessage(pbOk, "Background-Picture not there! Cleared it!");
    editor->LoadMatrixClick();
    EXPECT_EQ(MenuGen.BackgroundFile, "");
    EXPECT_EQ(MenuGen.ChapterItems[0].XPos, 400);

    // The damage is in the second section while the first holds a good XPos of 500. That 400
    // survives shows the file is checked whole before any of it is applied. The question about
    // frame numbers is not expected either, only the message naming the section.
    matrixFile("bad.mx2", "[Matrix1]\nXPos=500\n[Matrix2]\nFont=x;1;0;-19;A;1;96;14;4\n");
    prompt.expectOpen(file);
    prompt.expectMessage(pbOk, "[Matrix2]");
    editor->LoadMatrix->click();
    EXPECT_EQ(MenuGen.ChapterItems[0].XPos, 400); // nothing of the damaged file applied
}

TEST_F(MatrixCommands, AFileThatIsNoMatrixIsRefusedAndTheLayoutStays) {
    openOn(2);
    const QString good =
        matrixFile("good.mx2", "[Matrix]\nCDName=Holiday\n[Matrix1]\nXPos=400\nVisible=1\n");
    prompt.expectOpen(good);
    prompt.expectMessage(pbNo);
    editor->LoadMatrixClick();
    ASSERT_EQ(MenuGen.ChapterItems[0].XPos, 400);
    const QString title = editor->windowTitle();

    QByteArray noise(300, '\0');
    for (int i = 0; i < noise.size(); ++i) {
        // Gives the same noise on every run: 7, 138, 13 and so on. As 131 is odd, 256 steps pass
        // through every byte value, so 300 bytes include zeros and line breaks.
        noise[i] = char((i * 131 + 7) & 0xff);
    }
    const QByteArray whole = "[Matrix]\nCDName=Other\n[Matrix1]\nXPos=9\nYPos=9\n";
    // Cutting three bytes removes "=9" and the line break, so the second file ends in a bare
    // "YPos". Its earlier lines are sound, yet XPos must not become 9 nor the name "Other".
    const QByteArray contents[] = {noise, whole.left(whole.size() - 3)};
    for (const QByteArray& bytes : contents) {
        prompt.expectOpen(matrixFile("corrupt1.mx2", bytes));
        prompt.expectMessage(pbOk, "corrupt1.mx2 is not a menu generator matrix (line ");
        editor->LoadMatrix->click();
        EXPECT_EQ(MenuGen.ChapterItems[0].XPos, 400);
        EXPECT_EQ(editor->CDName->text(), "Holiday");
        EXPECT_EQ(editor->windowTitle(), title);
        // The refused file must not become the layout's own either, or the next save would go to
        // it instead of good.mx2.
        EXPECT_EQ(MenuGen.MatrixFileName, good);
    }
}

// A layout started anew (New, or the window opened again) is no longer the
// loaded matrix's: the caption stops naming that file, and the next save asks
// for a name instead of writing over it.
TEST_F(MatrixCommands, ANewLayoutForgetsTheMatrixFileAndItsSaveAsksForAName) {
    openOn(2);
    const QString orig = matrixFile("orig.mx2", "[Matrix]\nCDName=Holiday\n[Matrix1]\nXPos=400\n");
    QFile read(orig);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray origBytes = read.readAll();
    read.close();
    struct Case {
        const char* how;
        std::function<void()> startAnew;
    };
    const Case cases[] = {
        {"Matrix > New", [&] { editor->New1->trigger(); }},
        {"the generator opened again",
         [&] {
             editor->close();
             editor->show();
             QApplication::processEvents();
         }},
    };
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each pass loads the matrix afresh, because the pass before ended with the layout tied to
        // its own other file.
        prompt.expectOpen(orig);
        prompt.expectMessage(pbNo, QString::fromUtf8("Leave MPEGs FrameNo´s ?"));
        editor->LoadMatrix->click();
        ASSERT_EQ(editor->windowTitle(), "Pelm Menu Generator - orig.mx2");
        ASSERT_EQ(MenuGen.ChapterItems[0].XPos, 400);

        c.startAnew();
        EXPECT_EQ(editor->windowTitle(), "Pelm Menu Generator - noname.mx");
        // Differs from the 400 in orig.mx2, so a save into the wrong file would change its bytes.
        MenuGen.ChapterItems[0].XPos = 123;
        const QString other = App.AppDir + QStringLiteral("/matrix/other%1.mx2").arg(++saved);
        prompt.expectSave(other);
        editor->SaveMatrix->click();
        ASSERT_FALSE(prompt.seen().empty());
        EXPECT_EQ(prompt.seen().back().kind, PromptKind::SaveFile);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(read.readAll(), origBytes) << "the loaded matrix was written over";
        read.close();
        EXPECT_EQ(IniFile(other).readInteger("Matrix1", "XPos", 0), 123);
        EXPECT_EQ(editor->windowTitle(),
                  QStringLiteral("Pelm Menu Generator - other%1.mx2").arg(saved));

        // The name chosen is the layout's own now: the next save asks nothing.
        MenuGen.ChapterItems[0].XPos = 124;
        // No answer is queued for this save, as it has to go straight to the file just named. The
        // new 124 proves that it was written again.
        editor->SaveMatrix1->trigger();
        EXPECT_EQ(IniFile(other).readInteger("Matrix1", "XPos", 0), 124);
    }
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(MatrixCommands, AFailedSaveSaysSo) {
    openOn(2);
    // Naming the file directly skips the save dialog and leads straight to the write. Nothing can
    // be created under /proc, so the write fails, and the message has to give the path.
    MenuGen.MatrixFileName = "/proc/no/such/place.mx2";
    prompt.expectMessage(pbOk, "/proc/no/such/place.mx2");
    editor->SaveMatrix->click();
}

TEST_F(MatrixCommands, CreateMenuHandsOverToTheGenerators) {
    openOn(2);
    QStringList ran;
    // Both generators are replaced by recorders, so the test sees which one is called without
    // making a menu. The second reads ZoomChapters at the moment it is called, so the box must be
    // set before the hand-over.
    editor->StillMotionGenerator = [&] { ran << "still/motion"; };
    editor->SelectMenuGenerator = [&] {
        ran << (editor->ZoomChapters->isChecked() ? "zoom" : "select");
    };
    struct Step {
        const char* type;
        const char* expected;
    };
    const Step steps[] = {{"Motion Menu", "still/motion"},
                          {"Still Menu", "still/motion"},
                          {"Select Still Menu", "select"},
                          {"Select Still Menu with Zoom Chapters", "zoom"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.type);
        ran.clear();
        const QString type = QString::fromLatin1(s.type);
        // The callback plays the user while the dialog is open, and its return value is taken as
        // the dialog's result. The order inside matters: the count and the refill come first,
        // because refilling the list can change the type, and Ok comes last.
        prompt.expectModal([type](QObject* form) {
            auto* d = qobject_cast<TForm13*>(form);
            d->FrameCount->setText(type == "Motion Menu" ? "25" : "1");
            d->FillMenuStyle();
            d->MenuType->setEditText(type);
            d->Button1Click();
            return d->result();
        });
        editor->Button1->click();
        EXPECT_EQ(ran, QStringList{QString::fromLatin1(s.expected)});
    }
    ran.clear();
    // A rejected dialog must start neither generator. This run goes through the menu action, the
    // ones above through the button, so both ways into Create Menu are covered.
    prompt.expectModal([](QObject* form) {
        qobject_cast<TForm13*>(form)->reject();
        return int(QDialog::Rejected);
    });
    editor->CreateMenu1->trigger();
    EXPECT_TRUE(ran.isEmpty());
}

} // namespace
