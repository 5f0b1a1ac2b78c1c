#include "app/ProgramBody.h"
#include "app/MainWindowMenugen.h"
#include "cover/CDCover.h"
#include "frame/MMFade.h"
#include "frame/PelmMain.h"
#include "frame/SettingsPage.h"
#include "frame/Splash.h"
#include "menugen/CropOffsetDialog.h"
#include "menugen/MenuDialogs.h"
#include "menugen/MenuTypeDialog.h"
#include "menugen/MovieWindow.h"
#include "menugen/PageEditor.h"
#include "project/SlideShowDialog.h"
#include "services/LanguageOfWindows.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

namespace pelm {

namespace {

// A form of another part of the program that is created at start and kept.
QWidget* createKeptForm(const char* name, const char* caption) {
    auto* w = new QWidget(nullptr, Qt::Window);
    w->setObjectName(QString::fromLatin1(name));
    w->setWindowTitle(QString::fromLatin1(caption));
    return w;
}

} // namespace

StartedForms StartProgram(const QStringList& args) {
    StartedForms forms;
    const VersionRecord v = ReadVersionRecord();
    SplashScreen = new TSplashScreen;
    SplashScreen->fillTexts(v);
    TMMFade* fade = SplashScreen->MMFade1;
    fade->hide();
    SplashScreen->show();
    SplashScreen->repaint();

    // The fader's place on the painted splash, without the fader.
    const QImage background = SplashScreen->grab(fade->geometry())
                                  .toImage()
                                  .scaled(121, 121)
                                  .convertToFormat(QImage::Format_RGB888);
    const QImage logo = fade->PicTo();
    const QImage designFrom = fade->PicFrom();
    fade->setPicFrom(background);
    fade->setPicTo(logo);
    fade->show();
    SplashScreen->raise();

    fade->FadeForward();
    SplashScreen->repaint();
    forms.main = new TForm1;
    Form1 = forms.main;
    // The window may be hidden in the tray: the program ends through the main
    // window's close (with its save question and settings), never because
    // some other window, such as a message box, was the last one to close.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(forms.main, &TForm1::closed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    ApplyApplicationTitle();
    forms.main->setArguments(args);
    forms.main->FormCreate();
    auto keep = [&](const char* name, const char* caption) {
        forms.others.push_back(createKeptForm(name, caption));
        SplashScreen->repaint();
    };
    Form15 = new TForm15;
    forms.others.push_back(Form15);
    SplashScreen->repaint();
    Form6 = new TForm6(nullptr, forms.main->coverHost());
    forms.others.push_back(Form6);
    SplashScreen->repaint();
    keep("Form19", "Duplicate file names");
    // The generator's windows reach the main window only through this host.
    const std::shared_ptr<GeneratorHost> generatorHost = MainWindowGeneratorHost(*forms.main);
    Form2 = new TForm2(generatorHost);
    InstallMenuDialogs(*Form2);
    forms.others.push_back(Form2);
    SplashScreen->repaint();

    fade->setPicFrom(logo);
    fade->setPicTo(designFrom);
    fade->FadeForward();

    Form5 = new TForm5;
    Form5->Player = Form2->MediaPlayer1;
    forms.others.push_back(Form5);
    SplashScreen->repaint();
    Form8 = new TForm8;
    forms.others.push_back(Form8);
    SplashScreen->repaint();
    Form13 = new TForm13(generatorHost);
    forms.others.push_back(Form13);
    Form2->SetFrameCount = [](const QString& count) { Form13->FrameCount->setText(count); };
    InstallDialogLanguages(*Form2, *Form13, forms.main->SettingsPage->Language);
    SplashScreen->repaint();

    if (!forms.main->NoAnimationinSplashScreen1->isChecked()) {
        SplashSleep(500);
        fade->FadeBack();
        SplashSleep(500);
        fade->setPicFrom(logo);
        fade->setPicTo(background);
        SplashSleep(500);
        fade->FadeForward();
        SplashSleep(500);
    }
    SplashScreen->hide();
    delete SplashScreen;
    SplashScreen = nullptr;
    return forms;
}

} // namespace pelm
