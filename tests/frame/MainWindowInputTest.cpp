// The main window's key filters, caption labels, media-player switch, help
// mails and screenshots.
#include "MainWindowFixture.h"
#include "Waits.h"
#include "frame/CaptionLabel.h"
#include "frame/KeyFilters.h"
#include "frame/ScreenshotFile.h"
#include "platform/Printer.h"
#include "production/BurnPage.h"
#include "production/DiscToolsPage.h"
#include "production/MultiplexPage.h"
#include "project/ChapterInputPage.h"
#include "project/ChapterTab.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUrl>

using namespace pelm;
using namespace pelm::testing;

namespace {

// Types one key into `w` as the keyboard does.
void Type(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

void TypeText(QWidget* w, const QString& text) {
    for (QChar c : text)
        Type(w, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : int(c.unicode()),
             QString(c));
}

class MainWindowInput : public MainWindowFixture {};

} // namespace

TEST_F(MainWindowInput, NumberAndNameFieldsTakeOnlyTheirCharacters) {
    TForm1& f = start();
    // Every digit field: a letter is dropped, digits and Backspace work, the
    // cursor keys and Delete still edit.
    for (QLineEdit* e :
         {f.SettingsPage->CWidth, f.SettingsPage->ExtroLoopSec, f.SettingsPage->JPEGQ,
          f.SettingsPage->VCDStillLoRes, f.SettingsPage->VCDStillHiRes,
          f.SettingsPage->SVCDStillLoRes, f.SettingsPage->SVCDStillHiRes, f.SettingsPage->VCDMPEG,
          f.SettingsPage->SVCDMPEG, f.OptionsPage->Option7, f.OptionsPage->Option8,
          f.OptionsPage->Option9}) {
        SCOPED_TRACE(e->objectName().toStdString());
        e->clear();
        TypeText(e, "a5");
        Type(e, Qt::Key_Backspace, "\b");
        TypeText(e, "7x8");
        EXPECT_EQ(e->text(), "78");
        Type(e, Qt::Key_Home);
        Type(e, Qt::Key_Delete);
        EXPECT_EQ(e->text(), "8");
    }
    // The disc options and the volume label change the project with every
    // key they take; a key they refuse changes nothing, so no save question
    // comes for it.
    for (QLineEdit* e : {f.OptionsPage->Option7, f.VolumeID}) {
        SCOPED_TRACE(e->objectName().toStdString());
        e->clear();
        App.Project.ProjectChanged = false;
        TypeText(e, "!");
        EXPECT_FALSE(App.Project.ProjectChanged);
        TypeText(e, "7");
        EXPECT_TRUE(App.Project.ProjectChanged);
    }
    App.Project.ProjectChanged = false;
    TypeText(f.SettingsPage->JPEGQ, "x");
    EXPECT_FALSE(App.Project.ProjectChanged);

    // The volume label: letters in either case, digits and "_" typed, shown
    // in upper case; other characters dropped; 31 characters at most.
    f.VolumeID->clear();
    App.Project.ProjectChanged = false;
    TypeText(f.VolumeID, "CHANGED");
    EXPECT_EQ(f.VolumeID->text(), "CHANGED");
    EXPECT_TRUE(App.Project.ProjectChanged);
    f.VolumeID->clear();
    TypeText(f.VolumeID, "a-b_1 c");
    EXPECT_EQ(f.VolumeID->text(), "AB_1C");
    // A letter that only lowers to a Latin one is no Latin letter.
    TypeText(f.VolumeID, QStringLiteral("\u0130\u00e9"));
    EXPECT_EQ(f.VolumeID->text(), "AB_1C");
    Type(f.VolumeID, Qt::Key_Backspace, "\b");
    EXPECT_EQ(f.VolumeID->text(), "AB_1");
    TypeText(f.VolumeID, QString(40, 'z'));
    EXPECT_EQ(f.VolumeID->text().size(), 31);

    // The movie choice of the Chapters tab takes no typed letter.
    QComboBox* movies = f.ChapterTab->dMPEGFileName;
    movies->addItems({"alpha.mpg", "beta.mpg"});
    movies->setCurrentIndex(0);
    TypeText(movies, "b");
    EXPECT_EQ(movies->currentIndex(), 0);
}

// The filtered fields edit with the usual shortcuts; a paste is held to the
// field's characters as typing is.
TEST_F(MainWindowInput, FilteredFieldsTakeTheEditingShortcuts) {
    TForm1& f = start();
    // A Ctrl key as the keyboard sends it: with its control character.
    const auto ctrl = [](QWidget* w, int key) {
        const QString text(QChar(key - Qt::Key_A + 1));
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier, text);
        QApplication::sendEvent(w, &release);
    };
    struct Case {
        QLineEdit* field;
        const char* typed;
        const char* refused; // a paste that holds a character the field refuses
    };
    const Case cases[] = {
        {f.SettingsPage->CWidth, "1", "3a"},
        {f.OptionsPage->Option7, "150", "-1"},
        {f.ChapterInputPage->ImportOffset, "45", "4 5"},
        {f.VolumeID, "DISC", "A-B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        c.field->setEnabled(true); // the import options wait for a movie
        c.field->clear();
        TypeText(c.field, c.typed);
        ctrl(c.field, Qt::Key_A);
        EXPECT_EQ(c.field->selectedText(), c.typed);
        ctrl(c.field, Qt::Key_C);
        EXPECT_EQ(QApplication::clipboard()->text(), c.typed);
        Type(c.field, Qt::Key_End);
        App.Project.ProjectChanged = false;
        ctrl(c.field, Qt::Key_V);
        EXPECT_EQ(c.field->text(), QString(c.typed) + c.typed);
        ctrl(c.field, Qt::Key_Z); // takes back (part of) the paste
        const QString undone = c.field->text();
        EXPECT_LT(undone.size(), 2 * QString(c.typed).size());
        EXPECT_TRUE(undone.startsWith(c.typed));
        QApplication::clipboard()->setText(c.refused);
        ctrl(c.field, Qt::Key_V);
        EXPECT_EQ(c.field->text(), undone);
    }
    // A paste into the volume label changes the project as typing does.
    EXPECT_TRUE(App.Project.ProjectChanged);
}

TEST_F(MainWindowInput, CaptionLabelsActLikeTheirControls) {
    TForm1& f = start();
    struct Case {
        const char* label;
        QAbstractButton* control;
        bool radio;
    };
    const Case cases[] = {
        {"Label103", f.SettingsPage->VCD1, true},
        {"Label106", f.SettingsPage->sPAL, true},
        {"Label117", f.SettingsPage->CScrollBar, true},
        {"Label85", f.SettingsPage->CNumbers, false},
        {"Label91", f.OptionsPage->Option1, false},
        {"Label95", f.OptionsPage->Option1, false},
        {"Simulate", f.BurnPage->CDRDAOSimulate, false},
        {"Label79", f.OptionsPage->ByteSectors2336, false},
        {"Label121", f.DiscToolsPage->RipStills, false},
        {"Label122", f.DiscToolsPage->RipFiles, false},
        {"Label133", f.MultiplexPage->MultiFileMPlex, false},
        {"Label134", f.MultiplexPage->MVCD, true},
        {"Label137", f.MultiplexPage->CVDOption, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* label = f.findChild<TCaptionLabel*>(c.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->control(), c.control);
        EXPECT_TRUE(c.control->text().isEmpty()); // the caption lives in the label
        const bool before = c.control->isChecked();
        int clicks = 0;
        auto conn = QObject::connect(c.control, &QAbstractButton::clicked, [&] { ++clicks; });
        label->click();
        QObject::disconnect(conn);
        EXPECT_EQ(clicks, 1); // the control's own click handling runs
        EXPECT_EQ(c.control->isChecked(), c.radio ? true : !before);
    }
    // The caption is a property the language reader sets.
    auto* vcd = f.findChild<TCaptionLabel*>("Label104");
    EXPECT_EQ(vcd->property("Caption").toString(), "VCD 2.0");
    vcd->setProperty("Caption", "VideoCD 2.0");
    EXPECT_EQ(vcd->text(), "VideoCD 2.0");
    // Selecting a disc type by its label runs the disc type's handler.
    f.findChild<TCaptionLabel*>("Label105")->click();
    EXPECT_TRUE(f.SettingsPage->SVCD->isChecked());
    EXPECT_TRUE(f.SVideoCD101->isChecked());
    // A label of a disabled control does nothing.
    f.SettingsPage->LoopDelayed->setEnabled(false);
    f.findChild<TCaptionLabel*>("Label114")->click();
    EXPECT_FALSE(f.SettingsPage->LoopDelayed->isChecked());
}

TEST(CaptionLabel, ATogglingLabelCanLeaveARadioPairEmpty) {
    // The multiplexer's pair: clicking one label twice selects and deselects.
    QWidget box;
    auto* mvcd = new QRadioButton("MVCD", &box);
    auto* msvcd = new QRadioButton("MSVCD", &box);
    TCaptionLabel* label134 = AttachCaptionLabel(mvcd, {"Label134"}, TCaptionLabel::Toggle);
    TCaptionLabel* label135 = AttachCaptionLabel(msvcd, {"Label135"}, TCaptionLabel::Toggle);
    label134->click();
    EXPECT_TRUE(mvcd->isChecked());
    label135->click();
    EXPECT_TRUE(msvcd->isChecked());
    EXPECT_FALSE(mvcd->isChecked()); // still one group
    label135->click();
    EXPECT_FALSE(mvcd->isChecked());
    EXPECT_FALSE(msvcd->isChecked());
    label134->click();
    label134->click();
    EXPECT_FALSE(mvcd->isChecked());
}

TEST_F(MainWindowInput, MediaPlayerSwitchAndHelpMails) {
    TForm1& f = start();
    f.SettingsPage->EnableMP->setChecked(true);
    EXPECT_TRUE(f.EnablePreviewwithMediaPlayeronChapterTab1->isChecked());
    EXPECT_EQ(f.ChapterTab->MovieLength->palette().color(QPalette::Base),
              f.palette().color(QPalette::Button));
    f.ChapterTab->MovieLength->setText("1:23");
    f.findChild<TCaptionLabel*>("Label83")->click();
    EXPECT_FALSE(f.SettingsPage->EnableMP->isChecked());
    EXPECT_FALSE(f.EnablePreviewwithMediaPlayeronChapterTab1->isChecked());
    EXPECT_EQ(f.ChapterTab->MovieLength->palette().color(QPalette::Base),
              f.palette().color(QPalette::Base));
    EXPECT_EQ(f.ChapterTab->MovieLength->text(), "0:00");

    // The desktop's opener, standing in for one with a mail program and for
    // one without ("no method available"): it notes each link it was given.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString opened = bin.filePath("opened");
    const QString opener = bin.filePath("xdg-open");
    auto useOpener = [&](int exitCode) {
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n"
                                    "[ %2 = 0 ] || echo \"xdg-open: no method available for "
                                    "opening '$1'\" >&2\nexit %2\n")
                         .arg(opened)
                         .arg(exitCode)
                         .toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
    };
    const pelm::testing::ScopedEnv path("PATH", bin.path() + ":" + qEnvironmentVariable("PATH"));
    useOpener(0);
    f.Version->setText("PELM 0.84 & more");
    for (const char* name : {"Ostreva1", "Brank1", "Oskel1"})
        f.findChild<QAction*>(name)->trigger();
    QStringList links;
    pelm::testing::WaitUntil([&] {
        links = QString::fromUtf8(ReadTestFile(opened)).split('\n', Qt::SkipEmptyParts);
        return links.size() == 3;
    });
    ASSERT_EQ(links.size(), 3);
    // The three openers run side by side: their notes come in any order.
    links.sort();
    EXPECT_EQ(QUrl(links[0]).path(), "brank@pelm.example.org");
    EXPECT_EQ(QUrl(links[1]).path(), "oskel@pelm.example.org");
    EXPECT_EQ(
        links[2],
        "mailto:ostreva@pelm.example.org?subject=From%20PELM%200.84%20%26%20more%20Help%20Infos");
    // Without a mail program the item says so, once the opener has given up.
    useOpener(3);
    prompt.expectMessage(pbOk, "No mail program could be started for brank@pelm.example.org.");
    f.findChild<QAction*>("Brank1")->trigger();
    pelm::testing::WaitUntil([&] { return prompt.allAnswered(); });
    EXPECT_TRUE(prompt.allAnswered());
    // No help system: its items do nothing.
    EXPECT_FALSE(f.findChild<QAction*>("Index1")->isEnabled());
}

TEST_F(MainWindowInput, ScreenshotsToFilesAndThePrinter) {
    TForm1& f = start();
    f.resize(640, 480);
    const QSize size = f.grab().size();
    struct Case {
        const char* name;
        const char* format; // as read back; empty: no file
    };
    const Case cases[] = {{"shot.bmp", "BMP"},
                          {"shot.jpg", "JPEG"},
                          {"shot.jpeg", "JPEG"},
                          {"shot.BMP", ""},
                          {"shot.png", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        prompt.expectSave(path);
        if (!*c.format)
            prompt.expectMessage(pbOk, ".bmp, .jpg, .jpeg or .wmf");
        f.toFile1->trigger();
        if (*c.format) {
            QImage back;
            ASSERT_TRUE(back.load(path, c.format));
            EXPECT_EQ(back.size(), size);
        } else {
            EXPECT_FALSE(QFile::exists(path));
        }
    }
    // A metafile: placeable header, one StretchDIB record of the picture, the end.
    prompt.expectSave(dir.filePath("shot.wmf"));
    f.toFile1->trigger();
    QFile wmf(dir.filePath("shot.wmf"));
    ASSERT_TRUE(wmf.open(QIODevice::ReadOnly));
    QDataStream s(&wmf);
    s.setByteOrder(QDataStream::LittleEndian);
    quint32 key, total, maxRecord, recordWords, rop;
    quint16 hmf, left, top, right, bottom, inch, r1, r2, checksum, type, headerWords, version,
        objects, params, function, usage;
    s >> key >> hmf >> left >> top >> right >> bottom >> inch >> r1 >> r2 >> checksum;
    EXPECT_EQ(key, 0x9AC6CDD7u);
    EXPECT_EQ(QSize(right, bottom), size);
    s >> type >> headerWords >> version >> total >> objects >> maxRecord >> params;
    EXPECT_EQ(qint64(total) * 2, wmf.size() - 22);
    s >> recordWords >> function >> rop >> usage;
    EXPECT_EQ(function, 0x0F43);
    EXPECT_EQ(recordWords, maxRecord);
    EXPECT_EQ(qint64(recordWords + 3) * 2 + 22 + 18, wmf.size());
    // An unwritable place is reported.
    prompt.expectSave(dir.filePath("missing/folder/shot.bmp"));
    prompt.expectMessage(pbOk, "could not be written");
    f.toFile1->trigger();

    // The printer: landscape, titled, the picture inside a frame.
    const QString pdf = dir.filePath("shot.pdf");
    QPrinter& printer = ProgramPrinter();
    EXPECT_EQ(printer.resolution(), 600);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    prompt.expect(ScriptedStep{PromptKind::Print, "", PromptAnswer{}, {}});
    f.PrinterSetup1->trigger();
    f.toPrinter1->trigger();
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression("Title:\\s+ScreenShot PELM"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+1\\n"))) << out.toStdString();
    const QRegularExpressionMatch page =
        QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(out);
    ASSERT_TRUE(page.hasMatch());
    EXPECT_GT(page.captured(1).toDouble(), page.captured(2).toDouble()); // landscape
    // A printer that cannot start is reported.
    printer.setOutputFileName(dir.filePath("missing/folder/shot.pdf"));
    prompt.expectMessage(pbOk, "The printer could not be started");
    f.toPrinter1->trigger();
    printer.setOutputFileName(QString());
    requireAllAnswered = true;
}
