// The main window in the chosen language: the Language box and menu, the
// loader on fixture files written as bytes, the round trip back to English,
// and our shipped english.lang.
#include "MainWindowFixture.h"
#include "app/MainWindowMenugen.h"
#include "frame/AppState.h"
#include "frame/CaptionLabel.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "menugen/ChapterItemDialog.h"
#include "menugen/MenuGenState.h"
#include "menugen/MenuTypeDialog.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"
#include "menugen/TextItemDialog.h"
#include "platform/IniFile.h"
#include "project/ProjectItems.h"
#include "project/ProjectTreePage.h"
#include "services/LanguageFile.h"
#include "services/LanguageLoader.h"
#include "services/LanguageOfWindows.h"
#include "services/LanguageReads.h"
#include "services/OnlineServicesPage.h"
#include "services/WindowLanguageTargets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

namespace pelm::testing {
namespace {

// Every text that a table's reads reach, by target and kind.
QMap<QString, QString> Snapshot(QWidget* window, std::span<const LanguageRead> reads) {
    // Reads whose target the window lacks are skipped here, so a snapshot says nothing about a
    // missing control. The test of the shipped English file checks for those separately.
    WindowLanguageTargets t(window);
    QMap<QString, QString> out;
    for (const LanguageRead& r : reads) {
        if (!t.has(r.target))
            continue;
        // The number of the property is part of the key, so the caption and the hint of one
        // control are separate entries. Two reads of the same target and property share one entry.
        out[QString(r.target) + '.' + QString::number(int(r.prop))] = t.text(r.target, r.prop);
        // The object's own "text" property is recorded beside the text the targets report, because
        // the two can differ: a check box may stay empty while a label carries its caption. An
        // object without such a property gives an empty string.
        if (QObject* o = t.find(r.target))
            out[QString(r.target) + ".shown"] = o->property("text").toString();
    }
    return out;
}

// A file that gives every key of `reads` a text of its own.
QByteArray EveryKey(std::span<const LanguageRead> reads, const QByteArray& prefix) {
    // Keys are gathered by section first, so that each section header is written once even when
    // reads of different sections alternate in the table. A key shared by several reads is listed
    // once, and Copy reads add none.
    QMap<QString, QStringList> sections;
    for (const LanguageRead& r : reads)
        if (r.op != LangOp::Copy && !sections[r.section].contains(r.key))
            sections[r.section] << r.key;
    QByteArray out;
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        out += '[' + it.key().toLatin1() + "]\r\n";
        // The value repeats the key after the prefix, so a text on screen tells which key it came
        // from: prefix "de" and key AddMenu give "AddMenu=de AddMenu".
        for (const QString& key : it.value())
            out += key.toLatin1() + '=' + prefix + ' ' + key.toLatin1() + "\r\n";
    }
    return out;
}

// Helpers for tests that write a language file, choose a language and look at the window. The
// files go into App.AppDir, so a test calls start() before writeLanguage when it needs the window
// and its folder set up.
class MainWindowLanguage : public MainWindowFixture {
protected:
    // The bytes are written unconverted, so a test controls the code page itself. An existing file
    // is replaced, and the file is closed on return, before any load can read it. A failed ASSERT
    // leaves this helper but does not stop the calling test.
    void writeLanguage(const QString& name, const QByteArray& bytes) {
        QFile f(LanguageFilePath(App.AppDir, name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Setting the edit text from code loads nothing, so the handler is called by hand to do what
    // typing would set off.
    void choose(TForm1& f, const QString& text) {
        f.SettingsPage->Language->setEditText(text);
        f.LanguageChange();
    }
    // Gives object names in the order of LanguageItems, and an empty list when no item is checked.
    // Comparing the whole list also catches a second item left checked.
    QStringList checkedItems(TForm1& f) {
        QStringList out;
        for (QAction* item : f.LanguageItems)
            if (item->isChecked())
                out << item->objectName();
        return out;
    }
    // Finds a control by the name the language reads use, which also reaches labels that have no
    // field in the form. A miss is reported as a failure, but null is still returned, since an
    // ASSERT cannot be used in a function that returns a value.
    QObject* control(TForm1& f, const char* name) {
        QObject* o = WindowLanguageTargets(&f).find(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
};

// The cases run in order on one window, so a row may depend on the one before it. "English" with a
// capital expects "Menü" because that text was left by the "dutch german" row, which itself shows
// german winning over dutch when both words occur.
TEST_F(MainWindowLanguage, TheTextChoosesTheFileAndTheCheckedItem) {
    TForm1& f = start();
    // The byte FC is "ü" in the Western code page, while the expected texts below are UTF-8 source
    // literals and are therefore converted with fromUtf8.
    writeLanguage("german.lang", "[Menu]\r\nAddMenu=Men\xfc\r\n");
    writeLanguage("leer.lang", "[Menu]\r\nAddMenu=leer\r\n");
    struct Case {
        const char* text;
        QStringList checked;
        const char* addMenu;
    };
    const Case cases[] = {
        {"german (translated by Brank)", {"germantranslatedbyBrank1"}, "Menü"},
        {"english (original by Brank)", {"englishoriginalbyBrank1"}, "Add Menu"},
        {"dutch german", {"germantranslatedbyBrank1"}, "Menü"},
        {"English (original by Brank)", {}, "Menü"}, // nothing read
        {"leerText", {}, "leer"},
        {"swedish (translated by Bramsholt)", {"swidishtranslatedbyBramsholt1"}, "Add Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        choose(f, c.text);
        EXPECT_EQ(checkedItems(f), c.checked);
        EXPECT_EQ(f.TreePage->AddMenu->text(), QString::fromUtf8(c.addMenu));
    }
    EXPECT_EQ(f.TreePage->AddMenu->property("Charset").toInt(), 0);
}

// A missing file is named; the texts stay, and the box and the menu show the
// language they are in, whether the file was typed, picked from the menu or
// named by the settings at start.
TEST_F(MainWindowLanguage, AMissingFileIsNamedAndTheWindowStaysInTheLanguageInUse) {
    TForm1& f = start();
    // With a distinct German text for each key, a failed load that reset or cleared even one
    // control would show up in the snapshot comparison below.
    writeLanguage("german.lang", EveryKey(MainWindowReads(), "de"));
    choose(f, "german (translated by Brank)");
    const QMap<QString, QString> german = Snapshot(&f, MainWindowReads());
    ASSERT_EQ(f.TreePage->AddMenu->text(), "de AddMenu");
    const struct {
        const char* what;
        std::function<void()> pick;
    } ways[] = {
        {"typed", [&] { choose(f, "french (translated by Harvell)"); }},
        {"its menu item", [&] { f.LanguageItems[6]->trigger(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // The answer has to be queued before the language is picked, because the message appears
        // during the pick. The same holds for the message at start-up further down.
        prompt.expectMessage(pbOk, "french.lang");
        way.pick();
        EXPECT_TRUE(prompt.allAnswered());
        EXPECT_TRUE(prompt.messages().last().contains("missing"));
        EXPECT_EQ(Snapshot(&f, MainWindowReads()), german);
        // The pick had already put the French name into the box, so this checks that the failed
        // load put the German one back.
        EXPECT_EQ(f.SettingsPage->Language->currentText(), "german (translated by Brank)");
        EXPECT_EQ(checkedItems(f), QStringList{"germantranslatedbyBrank1"});
    }

    // Named by the settings: the window starts in its own English.
    form.reset();
    // The first window is gone by now, so the settings are written between two runs, as they would
    // be found by a fresh start.
    QFile settings(dir.filePath("pelm.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[PELM]\r\nLanguage=dutch (translated by Kestro)\r\n");
    // Closing flushes the text to disk before start() reads the settings.
    settings.close();
    prompt.expectMessage(pbOk, "dutch.lang");
    TForm1& again = start();
    EXPECT_TRUE(prompt.allAnswered());
    // german.lang is still in the folder from the first part, yet the new window does not fall
    // back to it: there is no language in use yet but the built-in English.
    EXPECT_EQ(again.SettingsPage->Language->currentText(), "english (original by Brank)");
    EXPECT_EQ(checkedItems(again), QStringList{"englishoriginalbyBrank1"});
    EXPECT_EQ(again.TreePage->AddMenu->text(), "Add Menu");
}

TEST_F(MainWindowLanguage, MenuItemsPutTheirTextAndLoadOnce) {
    TForm1& f = start();
    ASSERT_EQ(f.LanguageItems.size(), 10);
    EXPECT_EQ(f.Language1->title(), "Language");
    EXPECT_TRUE(f.Project1->actions().contains(f.Language1->menuAction()));
    EXPECT_EQ(checkedItems(f), QStringList{"englishoriginalbyBrank1"});
    // The bytes F9 EC E5 ED are shin, lamed, vav and final mem in the Hebrew Windows code page,
    // which gives the word expected below.
    writeLanguage("hebrew.lang", "[Menu]\r\nAddMenu=\xf9\xec\xe5\xed\r\n");
    // An empty file is enough here: it exists, so choosing german counts as a load without a
    // message about a missing file.
    writeLanguage("german.lang", "");
    QAction* hebrew = f.LanguageItems[2];
    EXPECT_EQ(hebrew->text(), "hebrew (translated by Oskel and Royle)");
    // The counter is compared with its value at this point, so loads made during start-up do not
    // matter.
    const int before = MainWindowLanguageLoads();
    hebrew->trigger();
    // Triggering the item changes the text of the box as well. Exactly one load shows that this
    // change does not set off a second one.
    EXPECT_EQ(MainWindowLanguageLoads(), before + 1);
    EXPECT_EQ(f.SettingsPage->Language->currentText(), "hebrew (translated by Oskel)");
    EXPECT_EQ(checkedItems(f), QStringList{"hebrewtranslatedbyOskel1"});
    EXPECT_EQ(f.TreePage->AddMenu->text(), QStringLiteral("שלום"));
    // Picking from the list and typing load; a text set by code does not.
    f.SettingsPage->Language->setEditText("german");
    EXPECT_EQ(MainWindowLanguageLoads(), before + 1);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
    // signal is emitted by hand. The two lines together add one load.
    f.SettingsPage->Language->setCurrentIndex(1);
    emit f.SettingsPage->Language->activated(1);
    EXPECT_EQ(MainWindowLanguageLoads(), before + 2);
    f.SettingsPage->Language->lineEdit()->clear();
    // Each key press loads once, so two keys take the count from before + 2 to before + 4.
    // Clearing the line from code just before adds nothing.
    for (auto [key, text] : {std::pair{Qt::Key_D, "d"}, std::pair{Qt::Key_U, "u"}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QCoreApplication::sendEvent(f.SettingsPage->Language->lineEdit(), &press);
    }
    EXPECT_EQ(MainWindowLanguageLoads(), before + 4);
    EXPECT_TRUE(checkedItems(f).isEmpty());
}

TEST_F(MainWindowLanguage, HebrewSetsItsCharacterSetAndKeepsTheFourMenuItems) {
    TForm1& f = start();
    writeLanguage("hebrew.lang", "[Menu]\r\nAddMenu=\xf9\xec\xe5\xed\r\n"
                                 "[Settings]\r\nlLanguage=\xf9\xf4\xe4\r\nlVFAPI=x\r\n"
                                 "lMediaPlayer=y\r\nVFAPI=\xe0\r\n[Pelm]\r\nCreateCUEBIN=z\r\n");
    // These four captions are taken before the load, because in Hebrew the menu items must keep
    // them although the file holds texts under the keys they use.
    const QString language = f.Language1->title();
    const QString vfapi = f.EnableVFAPIAVIformenuwork1->text();
    const QString player = f.EnablePreviewwithMediaPlayeronChapterTab1->text();
    const QString build = f.Createcuevin1->text();
    choose(f, "hebrew (translated by Oskel)");
    EXPECT_EQ(f.TreePage->AddMenu->text(), QStringLiteral("שלום"));
    EXPECT_EQ(f.TreePage->AddMenu->property("Charset").toInt(), 177);
    // The button takes the text of CreateCUEBIN, while the menu item Createcuevin1, fed by the
    // same key, is checked below to be unchanged and without a character set.
    EXPECT_EQ(f.CreateCUEBIN->text(), "z");
    EXPECT_EQ(f.CreateCUEBIN->property("Charset").toInt(), 177);
    EXPECT_EQ(f.Language1->title(), language);
    EXPECT_EQ(f.EnableVFAPIAVIformenuwork1->text(), vfapi);
    EXPECT_EQ(f.EnablePreviewwithMediaPlayeronChapterTab1->text(), player);
    EXPECT_EQ(f.Createcuevin1->text(), build);
    // "Charset" is a dynamic property, so it stays invalid until something sets it. That tells
    // "never set" apart from a set value of 0.
    EXPECT_FALSE(f.Createcuevin1->property("Charset").isValid());
    // The hint of the check box VFAPI sets no character set; its label's does.
    EXPECT_EQ(f.SettingsPage->VFAPI->toolTip(), QStringLiteral("א"));
    EXPECT_FALSE(f.SettingsPage->VFAPI->property("Charset").isValid());
    EXPECT_EQ(control(f, "Label84")->property("Charset").toInt(), 177);
    // Elsewhere the four items take the texts.
    writeLanguage("german.lang", "[Settings]\r\nlVFAPI=VFAPI an\r\n[Pelm]\r\nCreateCUEBIN=Bau\r\n");
    choose(f, "german");
    EXPECT_EQ(f.EnableVFAPIAVIformenuwork1->text(), "VFAPI an");
    EXPECT_EQ(f.Createcuevin1->text(), "Bau");
    // Leaving Hebrew must also take the character set back from 177 to 0, not just replace the
    // text.
    EXPECT_EQ(f.TreePage->AddMenu->property("Charset").toInt(), 0);
}

// Three reads with three answers to a missing key. German fills all of them first, so that a kept
// text can be told from one that was never loaded.
TEST_F(MainWindowLanguage, MissingKeysKeepClearOrRestoreAsEachReadSays) {
    TForm1& f = start();
    auto* label93 = qobject_cast<QLabel*>(control(f, "Label93"));
    auto* label119 = qobject_cast<QLabel*>(control(f, "Label119"));
    ASSERT_TRUE(label93 && label119);
    writeLanguage("german.lang", "[Options]\r\nEntryPoints3=drei\r\n[Settings]\r\n"
                                 "ExtroLoopWait=Warte\r\nlIntro=Vorspann\r\n");
    choose(f, "german (translated by Brank)");
    EXPECT_EQ(label93->text(), "drei");
    EXPECT_EQ(label119->text(), "Warte");
    EXPECT_EQ(f.Button7->text(), "Vorspann");
    // This file has none of the three keys used above, so whatever the controls show after loading
    // it comes from each read's rule for a missing key.
    writeLanguage("french.lang", "[Menu]\r\nAddMenu=Ajouter\r\n");
    choose(f, "french (translated by Harvell)");
    EXPECT_EQ(label93->text(), "");                               // empty default
    EXPECT_EQ(label119->text(), "Wait for");                      // the radio button's own caption
    EXPECT_EQ(f.Button7->text(), "Vorspann");                     // the earlier load's text
    EXPECT_TRUE(f.SettingsPage->ExtroLoopWait->text().isEmpty()); // the box stays without text
}

// "Enable Internet" names the service host after its caption; a language
// changes the caption and keeps the host, load after load.
TEST_F(MainWindowLanguage, TheInternetCaptionKeepsTheServiceHost) {
    TForm1& f = start();
    // The host goes into the settings file first, and ApplyServiceHost is then called because the
    // window was already started without it.
    WritePrivateProfileString("Internet", "ServiceHost", "help.example.org",
                              App.AppDir + "/pelm.ini");
    f.OnlineServicesPage->ApplyServiceHost();
    // The page's field and the control the language reads find by name must be one object.
    // Otherwise the loads would change one label and the host would stand in another.
    ASSERT_EQ(f.OnlineServicesPage->Label86, control(f, "Label86"));
    EXPECT_EQ(f.OnlineServicesPage->Label86->text(), "Enable Internet (help.example.org)");
    writeLanguage("german.lang", "[Settings]\r\nlInternet=Internet einschalten\r\n");
    choose(f, "german (translated by Brank)");
    // The second load starts from a caption that already ends in the host. Were the host added to
    // the whole old text, it would appear twice.
    choose(f, "german (translated by Brank)");
    EXPECT_EQ(f.OnlineServicesPage->Label86->text(), "Internet einschalten (help.example.org)");
    choose(f, "english (original by Brank)");
    EXPECT_EQ(f.OnlineServicesPage->Label86->text(), "Enable Internet (help.example.org)");
    EXPECT_TRUE(
        f.SettingsPage->EnableInternet->text().isEmpty()); // the box shows no text of its own
}

TEST_F(MainWindowLanguage, HintsOfSeveralLinesAndTheirCopies) {
    TForm1& f = start();
    // Numbered keys are the lines of one hint and are joined with CR LF, so TMPGEncDir1=a and
    // TMPGEncDir2=b give "a\r\nb". Several controls then share the joined hint.
    writeLanguage("german.lang",
                  "[Settings]\r\nCygWin1=eins\r\nCygWin2=zwei\r\nCygWin3=drei\r\n"
                  "MediaPlayer1=Spieler\r\nMediaPlayer2=Vorschau\r\nTMPGEncDir1=a\r\n"
                  "TMPGEncDir2=b\r\nIntro=Vorspann-Hinweis\r\n");
    choose(f, "german (translated by Brank)");
    EXPECT_EQ(f.SettingsPage->cygwinUtils->toolTip(), "eins\r\nzwei");
    EXPECT_EQ(f.SettingsPage->Button23->toolTip(), "eins\r\nzwei");
    EXPECT_EQ(f.SettingsPage->Button5->toolTip(), "a\r\nb");
    EXPECT_EQ(f.SettingsPage->Pathtotmpgenc->toolTip(), "a\r\nb");
    // The button's hint comes from the key Intro and its caption from lIntro, so this file changes
    // the hint alone.
    EXPECT_EQ(f.Button7->toolTip(), "Vorspann-Hinweis");
    EXPECT_EQ(f.SettingsPage->EnableMP->toolTip(), "Spieler\r\nVorschau");
    EXPECT_EQ(qobject_cast<QWidget*>(control(f, "Label83"))->toolTip(),
              f.SettingsPage->EnableMP->toolTip());
    // The same file is read, but the text in the box now is just "german", and the hint gains its
    // third line "drei". With the full name chosen above it stops after "zwei". The copy on
    // Button23 has to follow in both cases.
    choose(f, "german");
    EXPECT_EQ(f.SettingsPage->cygwinUtils->toolTip(), "eins\r\nzwei\r\ndrei");
    EXPECT_EQ(f.SettingsPage->Button23->toolTip(), f.SettingsPage->cygwinUtils->toolTip());
}

TEST_F(MainWindowLanguage, TwoLoadsEqualOneAndEnglishBringsEveryTextBack) {
    TForm1& f = start();
    // The reference is taken from the running window before any other language is chosen.
    const auto english = Snapshot(&f, MainWindowReads());
    writeLanguage("german.lang", EveryKey(MainWindowReads(), "DE"));
    choose(f, "german");
    const auto once = Snapshot(&f, MainWindowReads());
    // Three keys make up this one text, which shows that the lines are joined in order and that
    // each carries its own key.
    EXPECT_EQ(qobject_cast<QWidget*>(control(f, "MotionMenu"))->property("text").toString(),
              "DE MotionGen1\r\nDE MotionGen2\r\nDE MotionGen3");
    choose(f, "german");
    // A read that added to the existing text instead of replacing it would make this second
    // snapshot differ from the first.
    EXPECT_EQ(Snapshot(&f, MainWindowReads()), once);
    choose(f, "english (original by Brank)");
    const auto back = Snapshot(&f, MainWindowReads());
    // The loop runs over the entries of the first snapshot and names the one that differs. An
    // entry missing from the second snapshot counts as empty text.
    for (auto it = english.begin(); it != english.end(); ++it)
        EXPECT_EQ(back.value(it.key()), it.value()) << it.key().toStdString();
}

TEST_F(MainWindowLanguage, ALongValueIsCutAtTheFilesBytes) {
    TForm1& f = start();
    // Each E9 byte is one "é", so the 3000 bytes are cut to 2047 characters. Counted in UTF-8,
    // where "é" takes two bytes, the same limit would leave about half as many.
    writeLanguage("french.lang", "[Menu]\r\nAddMenu=" + QByteArray(3000, '\xe9') + "\r\n");
    choose(f, "french");
    EXPECT_EQ(f.TreePage->AddMenu->text(), QString(2047, QChar(0xE9)));
}

// The english.lang we ship is the file that gives freshly built windows
// their own texts back. When it differs, the generated file is left in the
// build folder to be copied over resources/Language/english.lang.
TEST_F(MainWindowLanguage, TheShippedEnglishFileIsTheGeneratedOne) {
    // The windows are built directly rather than through start(), so that their design-time texts
    // are what the generator collects. The dialogs are built on the generator window, which is
    // built on the main one, and they are destroyed in the reverse order.
    TForm1 main;
    TForm2 generator(MainWindowGeneratorHost(main));
    TForm3 chapter(generator);
    TForm4 text(generator);
    TForm13 menuType(MainWindowGeneratorHost(main));
    WindowLanguageTargets mainTargets(&main), generatorTargets(&generator),
        chapterTargets(&chapter), textTargets(&text), menuTypeTargets(&menuType);
    // Each table of reads is paired with the targets of the window it belongs to, since a control
    // name such as Button1 occurs in several windows.
    const GeneratedLanguageFile generated =
        GenerateLanguageFile({{MainWindowReads(), &mainTargets},
                              {MenuGeneratorReads(), &generatorTargets},
                              {ChapterItemReads(), &chapterTargets},
                              {TextItemReads(), &textTargets},
                              {MenuTypeReads(), &menuTypeTargets}});
    EXPECT_TRUE(generated.problems.isEmpty()) << generated.problems.join("\n").toStdString();
    // Every control a read names is built: a renamed control would quietly
    // keep its English text in every language.
    const std::pair<std::span<const LanguageRead>, const WindowLanguageTargets*> tables[] = {
        {MainWindowReads(), &mainTargets},
        {MenuGeneratorReads(), &generatorTargets},
        {ChapterItemReads(), &chapterTargets},
        {TextItemReads(), &textTargets},
        {MenuTypeReads(), &menuTypeTargets}};
    for (const auto& [reads, targets] : tables) {
        for (const LanguageRead& r : reads) {
            EXPECT_TRUE(targets->has(QString::fromLatin1(r.target))) << r.target;
            // A read may take its default from another control, and that control has to exist too.
            // With LangDefault::Fixed the source is not required to name a control.
            if (r.source)
                EXPECT_TRUE(r.def == LangDefault::Fixed ||
                            targets->has(QString::fromLatin1(r.source)))
                    << r.source;
        }
    }
    QFile shipped(QStringLiteral(":/Language/english.lang"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray ours = shipped.readAll();
    // The comparison is byte for byte, so line ends and the order of sections and keys count as
    // well as the texts.
    if (ours != generated.bytes) {
        QFile out(QStringLiteral(PELM_TEST_CACHE "/english.lang"));
        QDir().mkpath(QStringLiteral(PELM_TEST_CACHE));
        if (out.open(QIODevice::WriteOnly))
            out.write(generated.bytes);
        // ADD_FAILURE does not end the test, so the installation check below still runs when the
        // files differ.
        ADD_FAILURE() << "resources/Language/english.lang is not the generated file; "
                         "the generated one is " PELM_TEST_CACHE "/english.lang";
    }
    // Start-up puts it into the program folder.
    TForm1& f = start();
    QFile installed(LanguageFilePath(App.AppDir, "english.lang"));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    // The installed copy is compared with the shipped file, not the generated one, so an outdated
    // english.lang does not also fail this check.
    EXPECT_EQ(installed.readAll(), ours);
    EXPECT_EQ(f.SettingsPage->Language->currentText(), "english (original by Brank)");
}

// The menu generator window and its dialogs take the main window's language
// each time they are shown.
class DialogLanguage : public MainWindowLanguage {
protected:
    // The order matters: the main window must exist before the generator and the menu type dialog,
    // which are built on a host made from it, and both must exist before InstallDialogLanguages
    // connects them to the Language box.
    void SetUp() override {
        MainWindowLanguage::SetUp();
        start();
        MenuGen.reset();
        App.StillMenuMode = 0;
        Form5 = new TForm5;
        Form2 = new TForm2(MainWindowGeneratorHost(*form));
        Form13 = new TForm13(MainWindowGeneratorHost(*form));
        InstallDialogLanguages(*Form2, *Form13, form->SettingsPage->Language);
        App.Project.Tree.select(
            AddMPEGFile(App.Project, QStringLiteral("/movies/film.mpg"), App.Project.RootNode));
        // The literal is split after \xe9 because a hex escape takes in all hex digits that
        // follow, and the "e" of "er" would become part of it.
        writeLanguage("french.lang", "[MenuGenerator]\r\nMode=Mode fr\r\nCreateMenu=Cr\xe9"
                                     "er\r\n"
                                     "[Language]\r\nLoadBackground=Fond\r\nOk=D'accord\r\n"
                                     "Cancel=Annuler\r\n[TextOptions]\r\nLabel=Texte\r\n");
    }
    void TearDown() override {
        // These hooks are static and would outlive the test, so they are cleared before the
        // windows go. The windows are deleted before the base TearDown, while the main window they
        // were built on still exists.
        TForm3::LanguageChange = nullptr;
        TForm4::LanguageChange = nullptr;
        delete Form13;
        Form13 = nullptr;
        delete Form2;
        Form2 = nullptr;
        delete Form5;
        Form5 = nullptr;
        MenuGen.reset();
        MainWindowLanguage::TearDown();
    }
    // Shows `w` afresh: the generator window opens again after a close.
    static void show(QWidget* w) {
        // Showing a window that is already visible sends no show event in Qt, and the language is
        // read at a showing. Closing first makes each call a real one.
        w->close();
        w->show();
        QApplication::processEvents();
    }
    std::unique_ptr<TForm3> chapterDialog() {
        // The dialog has Form2 as its parent but is owned by the returned pointer. Deleting it
        // removes it from the parent, so it is not deleted twice as long as the pointer goes
        // before Form2, as it does when a test ends before TearDown.
        auto d = std::make_unique<TForm3>(*Form2, Form2);
        d->show();
        QApplication::processEvents();
        return d;
    }
    std::unique_ptr<TForm4> textDialog() {
        // CurText is set before the dialog is built, so the dialog does not depend on what an
        // earlier step left there.
        MenuGen.CurText = 0;
        auto d = std::make_unique<TForm4>(*Form2, Form2);
        show(d.get());
        return d;
    }
};

TEST_F(DialogLanguage, EveryDialogReadsTheFileWhenShown) {
    // This changes the text of the box without loading the main window, so the French texts below
    // can come only from the dialogs reading the chosen file themselves.
    Form1->SettingsPage->Language->setEditText("french (translated by Harvell)");
    EXPECT_EQ(Form2->Mode->title(), "Mode"); // nothing before the showing
    show(Form2);
    EXPECT_EQ(Form2->Mode->title(), "Mode fr");
    // One key, CreateMenu, feeds this button, the menu item and the button of the menu type
    // dialog, so all three are checked.
    EXPECT_EQ(Form2->Button1->text(), QStringLiteral("Créer"));
    EXPECT_EQ(Form2->CreateMenu1->text(), QStringLiteral("Créer"));
    EXPECT_EQ(Form2->Button4->text(), "Fond");
    EXPECT_EQ(Form2->Button4->property("Charset").toInt(), 0);
    show(Form13);
    EXPECT_EQ(Form13->Button1->text(), QStringLiteral("Créer"));
    EXPECT_EQ(Form13->Button2->text(), "Annuler");
    auto text = textDialog();
    EXPECT_EQ(text->windowTitle(), "Texte");
    EXPECT_FALSE(text->property("Charset").isValid()); // titles take no character set
    EXPECT_EQ(text->Button1->text(), "D'accord");
    EXPECT_EQ(text->Button5->text(), "Fond");
    // No "Preview" in the file: the design-time caption stays.
    EXPECT_EQ(text->Button4->text(), "Preview");
    auto chapter = chapterDialog();
    EXPECT_EQ(chapter->windowTitle(), "Motion-Menu Options"); // no such key
    EXPECT_EQ(chapter->Ok->text(), "D'accord");
    EXPECT_EQ(chapter->LoadBackGround->text(), "Fond");
    EXPECT_EQ(chapter->Button2->text(), "Preview");
}

// Under "leerText" the generator window and the text and chapter dialogs take the file's "leer".
// The menu type dialog keeps its design-time captions, although the file has both of the keys it
// reads for its buttons.
TEST_F(DialogLanguage, LeerTextIsNoWordOfTheMenuTypeDialog) {
    writeLanguage("leer.lang", "[MenuGenerator]\r\nMode=leer\r\nCreateMenu=leer\r\n"
                               "[Language]\r\nCancel=leer\r\nOk=leer\r\n");
    Form1->SettingsPage->Language->setEditText("leerText");
    show(Form2);
    EXPECT_EQ(Form2->Mode->title(), "leer");
    show(Form13);
    EXPECT_EQ(Form13->Button1->text(), "Create Menu");
    EXPECT_EQ(Form13->Button2->text(), "Cancel");
    EXPECT_EQ(textDialog()->Button1->text(), "leer");
    EXPECT_EQ(chapterDialog()->Ok->text(), "leer");
}

TEST_F(DialogLanguage, AChangeReachesAnOpenWindowAtItsNextShowing) {
    Form1->SettingsPage->Language->setEditText("french (translated by Harvell)");
    show(Form2);
    writeLanguage("german.lang", "[MenuGenerator]\r\nMode=Modus\r\n");
    // The main window loads German at once here, while the open generator window still shows the
    // French title until it is shown again.
    choose(*Form1, "german (translated by Brank)");
    EXPECT_EQ(Form2->Mode->title(), "Mode fr");
    show(Form2);
    EXPECT_EQ(Form2->Mode->title(), "Modus");
}

TEST_F(DialogLanguage, HebrewKeepsTheGeneratorsMenuItems) {
    // Each of these keys except Mode serves both a button and a menu item. In Hebrew the button
    // takes the text and the menu item keeps its English caption, as with the four items of the
    // main window.
    writeLanguage("hebrew.lang", "[MenuGenerator]\r\nMode=\xf9\r\nLoadMatrix=\xec\r\n"
                                 "SavePreview=\xe5\r\nCreateMenu=\xed\r\n");
    Form1->SettingsPage->Language->setEditText("hebrew (translated by Oskel)");
    show(Form2);
    EXPECT_EQ(Form2->Mode->title(), QStringLiteral("ש"));
    EXPECT_EQ(Form2->Mode->property("Charset").toInt(), 177);
    EXPECT_EQ(Form2->LoadMatrix->text(), QStringLiteral("ל"));
    EXPECT_EQ(Form2->LoadMatrix1->text(), "Load Matrix");
    EXPECT_EQ(Form2->SavePreviewWindowas1->text(), "Save Preview Window as...");
    EXPECT_EQ(Form2->CreateMenu1->text(), "Create Menu");
    EXPECT_EQ(Form2->Button1->text(), QStringLiteral("ם"));
}

} // namespace
} // namespace pelm::testing
