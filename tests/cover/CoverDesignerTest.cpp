// The cover designer as the user meets it: opened from the main window, MPEG
// names added, pictures loaded, controls dragged, edited and deleted, spine
// labels typed, the paint buttons, and printing into a PDF read back with
// pdfinfo and pdftoppm.
#include "MainWindowFixture.h"
#include "MouseEvents.h"
#include "PaintRecorder.h"
#include "ScopedEnv.h"

#include "cover/CDCOVERDet.h"
#include "cover/CDCover.h"
#include "cover/CoverPictures.h"
#include "frame/ColorBox.h"
#include "frame/MMImage.h"
#include "platform/PictureFiles.h"
#include "platform/PrintDialog.h"
#include "platform/Printer.h"
#include "platform/StrUtils.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <sys/resource.h>

using namespace pelm;
using namespace pelm::testing;

namespace {

const QRgb kRed = qRgb(255, 0, 0);

class CoverDesignerTest : public MainWindowFixture {
protected:
    void TearDown() override {
        delete Form6;
        MainWindowFixture::TearDown();
    }
    // The main window with `movies` MPEG tracks in its project tree.
    TForm1& startWithMovies(int movies) {
        TForm1& f = start();
        TreeNode* root = App.Project.Tree.first();
        for (int i = 1; i <= movies; ++i) {
            const QString file = QStringLiteral("/media/films/Film %1 (2001).mpg").arg(i);
            TreeNode* node =
                App.Project.Tree.add(root, file + QStringLiteral(" (avseq)"), imgMovie);
            auto record = std::make_unique<aDetail>();
            record->FileName = file;
            node->setOwnedData(std::move(record));
        }
        return f;
    }
    // A solid red background picture as the given side's picture.
    void redBackground(const QString& file) {
        QImage red(64, 64, QImage::Format_RGB32);
        red.fill(kRed);
        SaveJpeg(red, file, 100);
    }
    void typeInto(QWidget* w, int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    }
};

} // namespace

TEST_F(CoverDesignerTest, EntriesOpenTheDesignerOnTheirSide) {
    TForm1& f = start();
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* side;
        const char* height;
        const char* width;
        const char* picture;
        int coverWidth;
    };
    const Case cases[] = {
        {"menu front", [&] { f.MakeCDFrontCover1->trigger(); }, "Front Cover", "3110", "3110",
         "/cdfront.jpg", 577},
        {"menu rear", [&] { f.CDRearCoverGenerator1->trigger(); }, "Rear Cover", "3060", "3810",
         "/cdback.jpg", 625},
        {"tab front", [&] { f.Button39->click(); }, "Front Cover", "3110", "3110", "/cdfront.jpg",
         577},
        {"tab rear", [&] { f.Button40->click(); }, "Rear Cover", "3060", "3810", "/cdback.jpg",
         625},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_NE(Form6, nullptr);
        TForm6& d = *Form6;
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("CD Cover Generator"));
        EXPECT_EQ(d.size(), QSize(870, 640));
        EXPECT_EQ(d.Label1->text(), QString::fromLatin1(c.side));
        EXPECT_EQ(d.CDHeight->text(), QString::fromLatin1(c.height));
        EXPECT_EQ(d.CDWidth->text(), QString::fromLatin1(c.width));
        EXPECT_EQ(d.VCDBackPicture->text(), App.AppDir + QString::fromLatin1(c.picture));
        EXPECT_EQ(d.Image1->geometry(), QRect(8, 8, c.coverWidth, 585));
        const bool rear = c.coverWidth == 625;
        EXPECT_EQ(d.SideLabel->isVisible(), rear);
        EXPECT_EQ(d.Button6->isVisible(), rear);
        EXPECT_EQ(d.Image2->isVisible(), rear);
        EXPECT_TRUE(d.DesignMode->isChecked());
        EXPECT_FALSE(d.Button2->isEnabled());
        EXPECT_FALSE(d.Button5->isEnabled());
        d.close();
    }
    // Our own plain pictures were placed in the program folder.
    EXPECT_EQ(LoadToBitmap(App.AppDir + "/cdfront.jpg").size(), QSize(577, 585));
    EXPECT_EQ(LoadToBitmap(App.AppDir + "/cdback.jpg").size(), QSize(625, 585));
    auto* group = f.TabSheet5->findChild<QGroupBox*>(QStringLiteral("SVCDCover"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("(S)VCD-Cover"));
    EXPECT_EQ(f.Button4->text(), QStringLiteral("Paint your (S)VCD front cover"));
    EXPECT_EQ(f.Button21->text(), QStringLiteral("Paint your (S)VCD back cover"));
}

TEST_F(CoverDesignerTest, MpegNamesBecomeControlsThatMoveEditAndDelete) {
    TForm1& f = startWithMovies(3);
    f.Button39->click();
    TForm6& d = *Form6;
    d.Button3->click();
    ASSERT_EQ(d.Design.CoverTextCount(), 3);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        TMMImage* control = d.textControl(k);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Index, k);
        EXPECT_EQ(control->pos(), QPoint(38, 18 + 30 * k));
        EXPECT_TRUE(control->isVisible());
        EXPECT_EQ(d.Design.CoverTexts[size_t(k)].Lines[0],
                  QStringLiteral("0%1. Film %1 (2001).mpg").arg(k + 1));
    }

    // A left drag moves the second item past the cover's edge.
    TMMImage* second = d.textControl(1);
    pelm::testing::press(second, {2, 2});
    pelm::testing::move(second, {-60, -70});
    pelm::testing::release(second, {0, 0});
    EXPECT_EQ(second->pos(), QPoint(-22, -22));
    EXPECT_EQ(d.Design.CoverTexts[1].Left, -30);
    EXPECT_EQ(d.Design.CurrentCoverText, 1);

    // A right press chooses the item before its popup; Delete then removes it
    // once the handler has returned.
    QPointer<TMMImage> first = d.textControl(0);
    pelm::testing::press(first, {2, 2}, Qt::RightButton);
    pelm::testing::release(first, {2, 2}, Qt::RightButton);
    EXPECT_EQ(d.Design.CurrentCoverText, 0);
    d.Delete1->trigger();
    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());
    ASSERT_EQ(d.Design.CoverTextCount(), 2);
    EXPECT_EQ(d.textControl(0), second);
    EXPECT_EQ(second->Index, 0);
    EXPECT_EQ(d.textControl(1)->Index, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

TEST_F(CoverDesignerTest, SidePictureHasNoDetailsAndIsNeverDeleted) {
    TForm1& f = startWithMovies(2);
    f.Button39->click();
    TForm6& d = *Form6;
    d.Button3->click();
    QImage big(800, 600, QImage::Format_RGB32);
    big.fill(Qt::green);
    const QString file = dir.filePath("big.bmp");
    ASSERT_TRUE(big.save(file, "BMP"));
    prompt.expectOpen(file);
    d.Button4->click();
    TMMImage* picture = d.FrontPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Index, -1);
    EXPECT_EQ(picture->geometry(), QRect(8, 8, 577, 585));
    EXPECT_EQ(prompt.seen().back().filter,
              QStringLiteral("Alle (*.jpg;*.jpeg;*.bmp*.wmf)|*.jpg;*.jpeg;*.bmp;*.wmf|"
                             "JPEG-Grafikdatei (*.jpg)|*.jpg|JPEG-Grafikdatei (*.jpeg)|*.jpeg|"
                             "WMF (*.wmf)|*.wmf|Bitmaps (*.bmp)|*.bmp"));

    // Pressing, double-clicking and the popup on the picture touch no item:
    // no details dialog (the script expects none) and nothing deleted.
    pelm::testing::press(picture, {5, 5}, Qt::RightButton);
    pelm::testing::release(picture, {5, 5}, Qt::RightButton);
    EXPECT_EQ(d.Design.CurrentCoverText, -1);
    d.Details1->trigger();
    d.Delete1->trigger();
    pelm::testing::doubleClick(picture, {5, 5});
    EXPECT_EQ(d.Design.CoverTextCount(), 2);
    EXPECT_EQ(d.Design.CoverTexts[0].Lines[0], QStringLiteral("01. Film 1 (2001).mpg"));

    // The picture does not leave the cover.
    pelm::testing::press(picture, {0, 0});
    pelm::testing::move(picture, {-1, 0});
    EXPECT_EQ(picture->pos(), QPoint(8, 8));
}

TEST_F(CoverDesignerTest, DetailsOkReplacesTheTextCancelKeepsEverything) {
    TForm1& f = startWithMovies(1);
    f.Button39->click();
    TForm6& d = *Form6;
    d.Button3->click();
    TMMImage* control = d.textControl(0);
    const QSize size = control->size();
    const TMMFont before = d.Design.CoverTexts[0].Font;

    // Cancel after the font dialog was used: nothing changes.
    QFont courier("DejaVu Sans Mono");
    courier.setPixelSize(30);
    prompt.expectModal([](QObject* form) {
        auto* dialog = qobject_cast<TForm9*>(form);
        EXPECT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("CD Cover Details"));
        EXPECT_EQ(dialog->size(), QSize(452, 142));
        EXPECT_EQ(dialog->Name->text(), QStringLiteral("01. Film 1 (2001).mpg"));
        dialog->Name->setText("changed");
        dialog->Button3->click();
        dialog->Button2->click();
        return dialog->result();
    });
    prompt.expectFont(courier, 0x0000FF);
    pelm::testing::doubleClick(control, {3, 3});
    EXPECT_EQ(d.Design.CoverTexts[0].Lines, QStringList{"01. Film 1 (2001).mpg"});
    EXPECT_EQ(d.Design.CoverTexts[0].Font, before);
    EXPECT_EQ(d.Design.CoverTexts[0].Font.qcolor(), QColor(Qt::white));

    // Ok with a longer text and the new font: the control keeps its size.
    const QString longer = QStringLiteral("A title much longer than the control was made for");
    prompt.expectModal([&](QObject* form) {
        auto* dialog = qobject_cast<TForm9*>(form);
        dialog->Name->setText(longer);
        dialog->Button3->click();
        dialog->Button1->click();
        return dialog->result();
    });
    prompt.expectFont(courier, 0x0000FF);
    pelm::testing::press(control, {3, 3}, Qt::RightButton);
    d.Details1->trigger();
    EXPECT_EQ(d.Design.CoverTexts[0].Lines, QStringList{longer});
    EXPECT_EQ(d.Design.CoverTexts[0].Font.qcolor(), QColor(255, 0, 0));
    EXPECT_EQ(d.Design.CoverTexts[0].Font.Height, -30);
    EXPECT_EQ(d.Design.CoverTexts[0].Font.Name(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(control->size(), size);
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(CoverDesignerTest, BackspaceInTheSideLabelRedrawsBothSpines) {
    TForm1& f = start();
    f.Button40->click();
    TForm6& d = *Form6;
    for (const char* key : {"A", "B", "C"}) {
        typeInto(d.SideLabel, Qt::Key_A, QString::fromLatin1(key));
    }
    EXPECT_EQ(d.SideLabel->text(), QStringLiteral("ABC"));
    typeInto(d.SideLabel, Qt::Key_Backspace, QString(QChar('\b')));
    EXPECT_EQ(d.SideLabel->text(), QStringLiteral("AB"));

    CoverDesign expected;
    expected.typeSideLabel(QString(), 'A');
    expected.typeSideLabel(QStringLiteral("A"), 'B');
    EXPECT_EQ(d.Image2->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              expected.LeftSpine);
    EXPECT_EQ(d.Image3->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              expected.RightSpine);
}

TEST_F(CoverDesignerTest, UnreadableBackgroundIsReportedAndDrawingGoesOn) {
    start();
    // A folder where the picture should be cannot be opened as a file.
    ASSERT_TRUE(QDir(App.AppDir).mkdir("cdfront.jpg"));
    const QString message =
        QStringLiteral("Datei %1/cdfront.jpg kann nicht geöffnet werden").arg(App.AppDir);
    prompt.expectMessage(pbOk, message);
    Form1->Button39->click();
    ASSERT_NE(Form6, nullptr);
    EXPECT_TRUE(Form6->isVisible());
    EXPECT_EQ(Form6->Design.Cover.size(), QSize(577, 585));
    prompt.expectMessage(pbOk, message);
    Form6->PreviewMode->click();
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(CoverDesignerTest, PaintButtonsHandThePathAsOneArgument) {
    // A program folder whose name holds a blank, a quote and a dollar sign.
    QTemporaryDir home;
    const QString appDir = home.filePath("my covers 'n $HOME");
    ASSERT_TRUE(QDir().mkpath(appDir));
    ScopedEnv pelmHome{"PELM_HOME", appDir};
    TForm1& f = start();
    ASSERT_EQ(App.AppDir, appDir);
    PaintRecorder paint(home.path());
    const std::pair<QPushButton*, QString> cases[] = {{f.Button4, "/cdfront.jpg"},
                                                      {f.Button21, "/cdback.jpg"}};
    for (const auto& [button, file] : cases) {
        SCOPED_TRACE(file.toStdString());
        button->click();
        EXPECT_EQ(paint.arguments(), "1\n" + appDir + file + "\n");
        EXPECT_TRUE(QFile::exists(appDir + file));
    }
}

namespace {

// The page printed into a PDF, read back: its pdfinfo lines and its pixels at
// 600 dpi (the upper left 4000 x 4000 pixels).
struct PrintedPage {
    QString info;
    QImage pixels;
};

PrintedPage ReadPdf(const QString& pdf, const QString& folder) {
    PrintedPage page;
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished(60000);
    page.info = QString::fromUtf8(info.readAllStandardOutput());
    QProcess render;
    render.start("pdftoppm", {"-r", "600", "-x", "0", "-y", "0", "-W", "4000", "-H", "4000",
                              "-singlefile", pdf, folder + "/page"});
    render.waitForFinished(120000);
    page.pixels = QImage(folder + "/page.ppm");
    return page;
}

bool isWhite(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}

bool isRed(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

} // namespace

TEST_F(CoverDesignerTest, PrintGoesToAPortraitPageInsideTheFrame) {
    TForm1& f = start();
    redBackground(App.AppDir + "/cdfront.jpg");
    redBackground(App.AppDir + "/cdback.jpg");
    QPrinter& printer = f.PrintDialog1->printer();
    EXPECT_EQ(printer.resolution(), 600);
    // "Printer-Setup" sets up the printer a cover is printed on.
    EXPECT_EQ(&printer, &ProgramPrinter());
    struct Case {
        const char* name;
        bool rear;
        const char* width; // empty: as the entry sets it
        int right;
        int bottom;
    };
    const Case cases[] = {
        {"front", false, "", 3110, 3110},
        {"rear", true, "", 3810, 3060},
        {"front 2000 wide", false, "2000", 2000, 3110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(c.name));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        printer.setPageOrientation(QPageLayout::Landscape); // the print makes it portrait
        (c.rear ? f.Button40 : f.Button39)->click();
        TForm6& d = *Form6;
        if (*c.width)
            d.CDWidth->setText(QString::fromLatin1(c.width));
        d.PreviewMode->click();
        ASSERT_TRUE(d.Button2->isEnabled());
        d.Button2->click();
        d.close();

        ASSERT_TRUE(QFile::exists(pdf));
        // The work file is one of the run's: none in the program folder.
        EXPECT_TRUE(QFile::exists(App.TempDir + "pelm.tmp"));
        EXPECT_FALSE(QFile::exists(App.AppDir + "/pelm.tmp"));
        QTemporaryDir pages;
        const PrintedPage page = ReadPdf(pdf, pages.path());
        EXPECT_TRUE(page.info.contains(QRegularExpression("Title: +FrontCover PELM")))
            << page.info.toStdString();
        EXPECT_TRUE(page.info.contains(QRegularExpression("Pages: +1\n")));
        EXPECT_TRUE(page.info.contains(QRegularExpression("Page rot: +0\n")));
        EXPECT_TRUE(page.info.contains(
            QRegularExpression("Page size: +595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)\n")))
            << page.info.toStdString();
        const QImage& px = page.pixels;
        ASSERT_EQ(px.size(), QSize(4000, 4000));
        const int midX = (300 + c.right) / 2, midY = (300 + c.bottom) / 2;
        EXPECT_TRUE(isWhite(px, 296, midY));
        EXPECT_TRUE(isWhite(px, midX, 296));
        EXPECT_TRUE(isWhite(px, c.right + 3, midY));
        EXPECT_TRUE(isWhite(px, midX, c.bottom + 3));
        EXPECT_TRUE(isRed(px, 304, 304));
        EXPECT_TRUE(isRed(px, midX, midY));
        EXPECT_TRUE(isRed(px, c.right - 4, c.bottom - 4));
    }
}

// The page is drawn from the design at the printer's resolution: its texts
// can be read out of the PDF and its picture keeps the file's own pixels.
TEST_F(CoverDesignerTest, PrintKeepsTextsAsTextAndThePictureAtThreeHundredPpiOrMore) {
    TForm1& f = startWithMovies(2);
    QImage big(2400, 2400, QImage::Format_RGB32);
    big.fill(kRed);
    SaveJpeg(big, App.AppDir + "/cdfront.jpg", 90);
    QPrinter& printer = f.PrintDialog1->printer();
    const QString pdf = dir.filePath("sharp.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    f.Button39->click();
    TForm6& d = *Form6;
    d.Button3->click();
    d.PreviewMode->click();
    d.Button2->click();
    d.close();
    ASSERT_TRUE(QFile::exists(pdf));

    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* item : {"01. Film 1 (2001).mpg", "02. Film 2 (2001).mpg"})
        EXPECT_TRUE(words.contains(QString::fromLatin1(item))) << item << "\n"
                                                               << words.toStdString();

    QProcess images;
    images.start("pdfimages", {"-list", pdf});
    ASSERT_TRUE(images.waitForFinished(60000));
    const QStringList rows = QString::fromUtf8(images.readAllStandardOutput())
                                 .split('\n', Qt::SkipEmptyParts)
                                 .mid(2); // two heading lines
    ASSERT_FALSE(rows.isEmpty());
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    int widest = 0;
    for (const QString& row : rows) {
        const QStringList cells = row.simplified().split(' ');
        ASSERT_GE(cells.size(), 14) << row.toStdString();
        if (cells[3].toInt() < widest)
            continue;
        widest = cells[3].toInt();
        SCOPED_TRACE(row.toStdString());
        EXPECT_GE(cells[12].toInt(), 300);
        EXPECT_GE(cells[13].toInt(), 300);
    }
    EXPECT_EQ(widest, 2400);
}

TEST_F(CoverDesignerTest, PrintThatCannotStartSaysSo) {
    TForm1& f = start();
    f.Button39->click();
    TForm6& d = *Form6;
    d.PreviewMode->click();

    // Not a number: the work file is written, then the conversion error; no page.
    QPrinter& printer = f.PrintDialog1->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath("never.pdf");
    printer.setOutputFileName(pdf);
    d.CDHeight->setText("abc");
    prompt.expectMessage(pbOk, QStringLiteral("'abc' is not a valid integer value"));
    d.Button2->click();
    EXPECT_TRUE(QFile::exists(App.TempDir + "pelm.tmp"));
    EXPECT_FALSE(QFile::exists(pdf));

    // A PDF that cannot be written: a message, never a silent success. (An
    // empty file name would mean the system's default printer.)
    d.CDHeight->setText("3110");
    printer.setOutputFileName(dir.filePath("no/such/folder/cover.pdf"));
    prompt.expectMessage(pbOk, QStringLiteral("could not start"));
    d.Button2->click();
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(CoverDesignerTest, AFailedPrintLeavesThePrinterUsable) {
    TForm1& f = start();
    redBackground(App.AppDir + "/cdfront.jpg");
    f.Button39->click();
    TForm6& d = *Form6;
    d.PreviewMode->click();
    // As before any "Printer Setup" on a machine without printers: PDF
    // output with no file to print to.
    QPrinter& printer = f.PrintDialog1->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    prompt.expectMessage(pbOk, QStringLiteral("could not start"));
    d.Button2->click();

    // "Print to File (PDF)" is taken, and the next print makes its page.
    const QString pdf = dir.filePath("after.pdf");
    printer.setOutputFileName(pdf);
    EXPECT_EQ(printer.outputFileName(), pdf);
    EXPECT_EQ(printer.resolution(), 600);
    d.Button2->click();
    d.close();
    EXPECT_TRUE(prompt.allAnswered());
    QTemporaryDir pages;
    const PrintedPage page = ReadPdf(pdf, pages.path());
    EXPECT_TRUE(page.info.contains(QRegularExpression("Pages: +1\n"))) << page.info.toStdString();
    ASSERT_EQ(page.pixels.size(), QSize(4000, 4000));
    EXPECT_TRUE(isRed(page.pixels, 1700, 1700));
}

namespace {

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "Printer Setup" answered by choosing `pdf` to print to; `shown` gets the
// file the dialog started with.
ScriptedStep ChoosePdf(const QString& pdf, QString* shown) {
    return ScriptedStep{PromptKind::Print, QString(), PromptAnswer{pbOk, true, {}, {}, 0},
                        [pdf, shown](QObject* form) {
                            QPrinter& printer = static_cast<TPrintDialog*>(form)->printer();
                            *shown = printer.outputFileName();
                            printer.setOutputFormat(QPrinter::PdfFormat);
                            printer.setOutputFileName(pdf);
                            return int(pbOk);
                        }};
}

} // namespace

// The program has one printer: the rear starts from the front's PDF only if
// nothing else was chosen, and a print never replaces an existing file
// unasked. The cover's work bitmap goes with the run's work folder.
TEST_F(CoverDesignerTest, EachCoverKeepsItsOwnFileAndPrintingOverAFileAsksFirst) {
    TForm1& f = start();
    redBackground(App.AppDir + "/cdfront.jpg");
    redBackground(App.AppDir + "/cdback.jpg");
    const QString front = dir.filePath("front1.pdf");
    const QString rear = dir.filePath("rear1.pdf");
    QString shown;
    const auto open = [&](bool rearSide) -> TForm6& {
        (rearSide ? f.Button40 : f.Button39)->click();
        Form6->PreviewMode->click();
        return *Form6;
    };

    TForm6& d = open(false);
    prompt.expect(ChoosePdf(front, &shown));
    d.Button5->click();
    d.Button2->click();
    const QByteArray frontPage = FileBytes(front);
    ASSERT_FALSE(frontPage.isEmpty());

    // The rear printed at once: it has no file of its own yet, and the
    // front's stays as it was.
    open(true);
    prompt.expectMessage(pbOk, "The file set up to print to is the front cover's. Choose the "
                               "file of the rear cover in \"Printer Setup\".");
    d.Button2->click();
    EXPECT_EQ(FileBytes(front), frontPage);
    // Its "Printer Setup" does not start with the front's file.
    prompt.expect(ChoosePdf(rear, &shown));
    d.Button5->click();
    EXPECT_NE(shown, front);
    d.Button2->click();
    ASSERT_FALSE(FileBytes(rear).isEmpty());
    EXPECT_EQ(FileBytes(front), frontPage);

    // Printing over a file asks: No leaves it, Yes prints.
    QFile::resize(rear, 0);
    prompt.expectMessage(pbNo, "The file " + rear + " exists already. Print the cover over it?");
    d.Button2->click();
    EXPECT_TRUE(FileBytes(rear).isEmpty());
    prompt.expectMessage(pbYes, rear);
    d.Button2->click();
    EXPECT_FALSE(FileBytes(rear).isEmpty());

    // Back on the front, its own file again, asked for as well.
    open(false);
    QFile::resize(front, 0);
    prompt.expectMessage(pbYes, front);
    d.Button2->click();
    EXPECT_FALSE(FileBytes(front).isEmpty());
    EXPECT_TRUE(prompt.allAnswered());

    const QString work = App.TempDir + "pelm.tmp";
    EXPECT_TRUE(QFile::exists(work));
    EXPECT_FALSE(QFile::exists(App.AppDir + "/pelm.tmp"));
    delete Form6;
    form.reset();
    EXPECT_FALSE(QFile::exists(work));
}

namespace {

// The files a folder holds (hidden ones too: a work file would be one).
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A noisy picture: its page does not fit into a few megabytes of PDF.
void NoisyPicture(const QString& file) {
    QImage noise(2400, 2400, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = 0xff000000u | (seed >> 8);
        }
    }
    SaveJpeg(noise, file, 95);
}

// Files larger than `bytes` cannot be written while it lives (as on a full
// disk): a write beyond fails instead of ending the program.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

} // namespace

// A print that fails says so and leaves the file that was there; the next
// print, also after the window was opened again, makes its whole page.
TEST_F(CoverDesignerTest, AFailedPrintIsSaidAndTheNextPrintIsWhole) {
    TForm1& f = start();
    NoisyPicture(App.AppDir + "/cdfront.jpg");
    QPrinter& printer = f.PrintDialog1->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    f.Button39->click();
    Form6->PreviewMode->click();
    const QString readOnly = dir.filePath("read-only.pdf");
    const QString old = dir.filePath("old.pdf");
    for (const QString& file : {readOnly, old}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("the user's own " + file.toUtf8());
    }
    QFile(readOnly).setPermissions(QFileDevice::ReadOwner);
    struct Case {
        const char* name;
        QString file;
        const char* said;
        bool limited; // the file system takes no more than 2 MB
    };
    const Case cases[] = {
        {"a device", "/dev/full",
         "could not start the cover's page (/dev/full: it is not a plain "
         "file)",
         false},
        {"a read-only file", readOnly, "the file is read-only", false},
        {"a full disk", old, "could not finish the cover's page", true},
    };
    int good = 0;
    const auto printWhole = [&] {
        const QString pdf = dir.filePath(QStringLiteral("good %1.pdf").arg(++good));
        printer.setOutputFileName(pdf);
        Form6->Button2->click();
        QTemporaryDir pages;
        const PrintedPage page = ReadPdf(pdf, pages.path());
        EXPECT_TRUE(page.info.contains(QRegularExpression("Pages: +1\n")))
            << pdf.toStdString() << ": " << page.info.toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool isFile = QFileInfo(c.file).isFile();
        const QByteArray before = isFile ? FileBytes(c.file) : QByteArray();
        printer.setOutputFileName(c.file);
        prompt.expectMessage(pbYes, "exists already");
        prompt.expectMessage(pbOk, c.said);
        {
            std::optional<FileSizeLimit> limit;
            if (c.limited)
                limit.emplace(2 << 20);
            Form6->Button2->click();
        }
        EXPECT_TRUE(prompt.allAnswered());
        if (isFile)
            EXPECT_EQ(FileBytes(c.file), before);
        printWhole();
    }
    // No work file of a print stays behind.
    EXPECT_EQ(FilesIn(dir.path()).filter(QRegularExpression("\\.pdf$")).size(), 5)
        << FilesIn(dir.path()).join(", ").toStdString();
    EXPECT_TRUE(FilesIn(dir.path()).filter(QRegularExpression("^\\.")).isEmpty())
        << FilesIn(dir.path()).join(", ").toStdString();

    Form6->close();
    f.Button39->click();
    Form6->PreviewMode->click();
    printWhole();
    EXPECT_TRUE(prompt.allAnswered());
}

// A print to a file that is a link writes the file the link leads to, as
// every writer of the program does.
TEST_F(CoverDesignerTest, APrintThroughALinkKeepsTheLink) {
    TForm1& f = start();
    redBackground(App.AppDir + "/cdfront.jpg");
    const QString real = dir.filePath("covers/real.pdf");
    const QString link = dir.filePath("covers/link.pdf");
    QDir().mkpath(dir.filePath("covers"));
    QFile out(real);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("an older page");
    out.close();
    ASSERT_TRUE(QFile::link("real.pdf", link));
    QPrinter& printer = f.PrintDialog1->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(link);
    f.Button39->click();
    Form6->PreviewMode->click();
    prompt.expectMessage(pbYes, link);
    Form6->Button2->click();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(FilesIn(dir.filePath("covers")), QStringList({"link.pdf", "real.pdf"}));
    QTemporaryDir pages;
    const PrintedPage page = ReadPdf(real, pages.path());
    EXPECT_TRUE(page.info.contains(QRegularExpression("Pages: +1\n"))) << page.info.toStdString();
    EXPECT_TRUE(isRed(page.pixels, 1700, 1700));
}

// The print dialog asks before it takes an existing file to print to; the
// print then does not ask again. The print after it asks, as it always does.
TEST_F(CoverDesignerTest, PrintingOverAFileChosenInThePrintDialogAsksOnce) {
    TForm1& f = start();
    redBackground(App.AppDir + "/cdfront.jpg");
    const QString pdf = dir.filePath("cover.pdf");
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("the user's page");
    out.close();
    f.Button39->click();
    TForm6& d = *Form6;
    d.PreviewMode->click();
    QString shown;
    prompt.expect(ChoosePdf(pdf, &shown));
    d.Button5->click();
    d.Button2->click();
    const QByteArray printed = FileBytes(pdf);
    EXPECT_TRUE(printed.startsWith("%PDF"));
    prompt.expectMessage(pbNo, "The file " + pdf + " exists already. Print the cover over it?");
    d.Button2->click();
    EXPECT_EQ(FileBytes(pdf), printed);
    // The window's own "Printer-Setup" is the same dialog.
    prompt.expect(ChoosePdf(pdf, &shown));
    f.PrinterSetup1->trigger();
    d.Button2->click();
    EXPECT_TRUE(prompt.allAnswered());
}

// "Printer Setup" of a side proposes a file named for that side: the rear
// never starts from the front's name.
TEST_F(CoverDesignerTest, EachSideProposesAFileOfItsOwnName) {
    TForm1& f = start();
    QString docName;
    const auto setUp = [&](bool rear) {
        (rear ? f.Button40 : f.Button39)->click();
        Form6->PreviewMode->click();
        prompt.expect(ScriptedStep{
            PromptKind::Print, QString(), PromptAnswer{pbOk, true, {}, {}, 0}, [&](QObject* form) {
                QPrinter& p = static_cast<TPrintDialog*>(form)->printer();
                docName = p.docName();
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(dir.filePath(rear ? "rear.pdf" : "front.pdf"));
                return int(pbOk);
            }});
        Form6->Button5->click();
        Form6->Button2->click();
        return docName;
    };
    EXPECT_EQ(setUp(false), "FrontCover PELM");
    EXPECT_EQ(setUp(true), "RearCover PELM");
    EXPECT_EQ(setUp(false), "FrontCover PELM");
    EXPECT_TRUE(prompt.allAnswered());
    // The page itself keeps the one title of every cover print.
    QTemporaryDir pages;
    EXPECT_TRUE(ReadPdf(dir.filePath("rear.pdf"), pages.path())
                    .info.contains(QRegularExpression("Title: +FrontCover PELM")));
}

TEST_F(CoverDesignerTest, TheRearCoverPrintsAsItsPreviewShowsIt) {
    TForm1& f = startWithMovies(2);
    redBackground(App.AppDir + "/cdback.jpg");
    f.Button40->click();
    TForm6& d = *Form6;
    d.Button3->click();
    for (const char* key : {"M", "y", " ", "D", "i", "s", "c"}) {
        typeInto(d.SideLabel, Qt::Key_A, QString::fromLatin1(key));
    }
    // A print rectangle four times the cover's size: one cover pixel is one
    // page pixel at 150 dpi.
    d.CDWidth->setText(QString::number(300 + 4 * 625));
    d.CDHeight->setText(QString::number(300 + 4 * 585));
    d.PreviewMode->click();
    const QImage preview =
        d.grab(QRect(8, 8, 625, 585)).toImage().convertToFormat(QImage::Format_RGB32);

    QPrinter& printer = f.PrintDialog1->printer();
    const QString pdf = dir.filePath("rear.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    d.Button2->click();
    d.close();
    QProcess render;
    render.start("pdftoppm", {"-r", "150", "-x", "75", "-y", "75", "-W", "625", "-H", "585",
                              "-singlefile", pdf, dir.filePath("rear")});
    ASSERT_TRUE(render.waitForFinished(120000));
    const QImage printed = QImage(dir.filePath("rear.ppm")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(printed.size(), preview.size());
    // The spine bands are black on the page as in the window.
    for (const QRect band : {QRect(4, 8, 17, 569), QRect(604, 8, 17, 569)}) {
        SCOPED_TRACE(band.x());
        int black = 0;
        for (int y = band.top() + 1; y < band.bottom(); ++y) {
            for (int x = band.left() + 1; x < band.right(); ++x) {
                const QColor c = printed.pixelColor(x, y);
                black += c.red() < 60 && c.green() < 60 && c.blue() < 60;
            }
        }
        // All but the label's pixels.
        EXPECT_GT(black, (band.width() - 2) * (band.height() - 2) * 9 / 10);
    }
    // Elsewhere the page and the window differ only where texts are drawn
    // (smoothed on the page, unsmoothed in the window).
    int differing = 0;
    for (int y = 1; y < preview.height() - 1; ++y) {
        for (int x = 1; x < preview.width() - 1; ++x) {
            const QColor a = preview.pixelColor(x, y), b = printed.pixelColor(x, y);
            differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                             std::abs(a.blue() - b.blue()) >
                         150;
        }
    }
    EXPECT_LT(differing, preview.width() * preview.height() / 100);
}

TEST_F(CoverDesignerTest, BackgroundColourComesFromTheColourList) {
    TForm1& f = start();
    f.Button39->click();
    TForm6& d = *Form6;
    EXPECT_EQ(d.ColorBox1->Selected(), QColor(Qt::black));
    const int blue = d.ColorBox1->findText("Blue");
    ASSERT_GE(blue, 0);
    d.ColorBox1->setCurrentIndex(blue);
    emit d.ColorBox1->activated(blue);
    EXPECT_EQ(d.Design.Background, QColor(0, 0, 255));

    ScriptedStep colour;
    colour.kind = PromptKind::Colour;
    colour.answer.accepted = true;
    colour.answer.value = 0x00336699; // 0x00BBGGRR
    prompt.expect(colour);
    d.ColorBox1->setCurrentIndex(0);
    emit d.ColorBox1->activated(0);
    EXPECT_EQ(d.Design.Background, QColor(0x99, 0x66, 0x33));
    // The cover shows the colour where no picture covers it.
    d.Design.CoverPictureFile.clear();
    d.AktualisiereForm();
    EXPECT_EQ(d.Image1->pixmap().toImage().pixelColor(100, 100), QColor(0x99, 0x66, 0x33));
}
