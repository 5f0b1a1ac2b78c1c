// The main window and every dialog on a 1280 x 720 work area (the test runs on
// an offscreen screen of that size): each fits, each page's controls can be
// reached, and no caption is drawn over another or cut off. The layouts must
// hold with any common font: the program runs once with each font set
// (tests/CMakeLists.txt), and names the set in its output and in each failure.
// With PELM_SCREENSHOTS naming a folder, every page shown is also saved there
// as a PNG picture.
#include "LayoutCheck.h"
#include "menugen/MenuGenWindows.h"

#include "cover/CDCOVERDet.h"
#include "cover/CDCover.h"
#include "frame/MainControls.h"
#include "frame/Splash.h"
#include "menugen/AddFilterDialog.h"
#include "menugen/ChapterItemDialog.h"
#include "menugen/FilterListDialog.h"
#include "menugen/FilterTryDialog.h"
#include "menugen/MovieChoiceDialog.h"
#include "menugen/TextItemDialog.h"
#include "platform/FontColourDialog.h"
#include "project/ChapterEditDialog.h"
#include "project/DuplicateNameDialog.h"
#include "project/PreviewWin.h"
#include "project/SlideShowDialog.h"
#include "services/OnlineServicesPage.h"
#include "services/PluginForm.h"
#include "services/PostDEZO.h"
#include "services/UpdateSelect.h"

#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <functional>
#include <iostream>
#include <memory>

using namespace pelm;
using namespace pelm::testing;

namespace {

const QRect kWorkArea(0, 0, 1280, 720);

// The face `font` comes out as, without the foundry Qt may add ("[UKWN]").
QString drawnAs(const QFont& font) {
    return QFontInfo(font).family().remove(QRegularExpression(QStringLiteral(" \\[.*\\]$")));
}

// "font set urw (Arial draws as Nimbus Sans, ...)": the set this run draws
// with, and the faces the windows' fonts come out as.
std::string fontSetNote() {
    return QStringLiteral("font set %1 (%2; Arial draws as %3, MS Sans Serif as %4, the window "
                          "font %5 as %6)")
        .arg(qEnvironmentVariable("PELM_FONT_SET", QStringLiteral("of the machine")),
             qEnvironmentVariable("FONTCONFIG_FILE", QStringLiteral("no FONTCONFIG_FILE")),
             drawnAs(QFont(QStringLiteral("Arial"))),
             drawnAs(QFont(QStringLiteral("MS Sans Serif"))), QApplication::font().family(),
             drawnAs(QApplication::font()))
        .toStdString();
}

class WindowLayout : public MenuGenWindows {
protected:
    WindowLayout() { withMenuTypeDialog = true; }

    static void SetUpTestSuite() { std::cout << "Layouts drawn with " << fontSetNote() << "\n"; }

    // Shows `window` and checks it and each of its pages; the findings are
    // returned, one line each.
    QStringList check(QWidget* window, const QString& name) {
        window->show();
        QApplication::processEvents();
        QStringList findings = windowFitFindings(window, kWorkArea);
        QStringList seen; // what every page shows (the status bar) is told once
        const QString folder = qEnvironmentVariable("PELM_SCREENSHOTS");
        int page = 0;
        forEachPage(window, [&](const QString& where) {
            for (const QString& f : reachabilityFindings(window) + overlapFindings(window) +
                                        clippingFindings(window) + sidewaysScrollFindings(window)) {
                if (!seen.contains(f)) {
                    seen << f;
                    findings << where + ": " + f;
                }
            }
            if (!folder.isEmpty()) {
                QDir().mkpath(folder);
                const QString file = QStringLiteral("%1/%2-%3.png")
                                         .arg(folder, name)
                                         .arg(page++, 2, 10, QLatin1Char('0'));
                window->grab().save(file);
            }
        });
        window->hide();
        return findings;
    }
};

TEST_F(WindowLayout, TheScreenIsTheSmallWorkArea) {
    // The other checks mean something only on the screen they are made for.
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), kWorkArea)
        << "run with QT_QPA_PLATFORM=offscreen:configfile=<tests/fixtures/screen-1280x720.json>";
}

TEST_F(WindowLayout, DrawsWithTheFontSetItIsGiven) {
    // A set whose package is missing would leave the check to whatever face
    // stands in, and its findings would not be about the set named.
    const QString sans = qEnvironmentVariable("PELM_FONT_SANS");
    ASSERT_FALSE(sans.isEmpty()) << "run through ctest, which gives each run its font set";
    for (const QFont& font : {QFont(QStringLiteral("Arial")),
                              QFont(QStringLiteral("MS Sans Serif")), QApplication::font()}) {
        EXPECT_EQ(drawnAs(font), sans)
            << fontSetNote() << ": is " << qEnvironmentVariable("PELM_FONT_PACKAGE").toStdString()
            << " installed (scripts/install-deps)?";
    }
}

TEST_F(WindowLayout, TheMainWindowFitsAndShowsEveryPageWhole) {
    TForm1& f = *form;
    // the support links shown, as an online service's settings show them
    for (QLabel* link :
         std::initializer_list<QLabel*>{f.OnlineServicesPage->Label5, f.OnlineServicesPage->Label6,
                                        f.OnlineServicesPage->Label7}) {
        link->setText(QStringLiteral("https://pelm.example.org/support"));
        link->show();
    }
    const QStringList findings = check(&f, QStringLiteral("main"));
    EXPECT_TRUE(findings.isEmpty()) << fontSetNote() << ":\n"
                                    << findings.join(QLatin1Char('\n')).toStdString();
    // the window opened inside the work area, and each page was reached
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(kWorkArea.contains(f.frameGeometry()));
    f.hide();
}

TEST_F(WindowLayout, EveryDialogFitsAndShowsItsControlsWhole) {
    ProjectModel model;
    TreeNode* movie = selectMovie(2);
    const std::vector<std::pair<QString, std::function<QWidget*()>>> dialogs = {
        {"menugen-editor", [] { return static_cast<QWidget*>(Form2); }},
        {"menugen-movie", [] { return static_cast<QWidget*>(Form5); }},
        {"menugen-menutype", [] { return static_cast<QWidget*>(Form13); }},
        {"menugen-offset", [] { return static_cast<QWidget*>(Form15); }},
        {"menugen-chapter", [this] { return static_cast<QWidget*>(new TForm3(*editor)); }},
        {"menugen-text", [this] { return static_cast<QWidget*>(new TForm4(*editor)); }},
        {"menugen-movies", [movie] { return static_cast<QWidget*>(new TForm10({movie})); }},
        {"menugen-matrix",
         [this] { return static_cast<QWidget*>(new TForm11(dir.path(), Qt::white)); }},
        {"menugen-12", [] { return static_cast<QWidget*>(new TForm12); }},
        {"menugen-14", [this] { return static_cast<QWidget*>(new TForm14(dir.path())); }},
        {"cover", [] { return static_cast<QWidget*>(new TForm6); }},
        {"cover-details", [] { return static_cast<QWidget*>(new TForm9(nullptr)); }},
        {"chapters-8", [] { return static_cast<QWidget*>(new TForm8); }},
        {"duplicates-19", [] { return static_cast<QWidget*>(new TForm19); }},
        {"position-60", [] { return static_cast<QWidget*>(new TForm60([] { return 25.0; })); }},
        {"preview",
         [&model] { return static_cast<QWidget*>(new TPreviewWin(model, PreviewSettings{})); }},
        {"post-dezo", [this] { return static_cast<QWidget*>(new TForm7(*form)); }},
        {"update-select", [] { return static_cast<QWidget*>(new TForm61); }},
        {"plugin", [] { return static_cast<QWidget*>(new TForm70); }},
        {"font", [] { return static_cast<QWidget*>(new FontColourDialog(QFont(), Qt::black)); }},
        {"splash",
         [] {
             auto* s = new TSplashScreen;
             s->fillTexts(ReadVersionRecord());
             return static_cast<QWidget*>(s);
         }},
    };
    const QList<QWidget*> kept = {Form2, Form5, Form13, Form15};
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name.toStdString());
        QWidget* window = make();
        const QStringList findings = check(window, name);
        EXPECT_TRUE(findings.isEmpty()) << fontSetNote() << ":\n"
                                        << findings.join(QLatin1Char('\n')).toStdString();
        if (!kept.contains(window)) {
            delete window;
        }
    }
}

} // namespace
