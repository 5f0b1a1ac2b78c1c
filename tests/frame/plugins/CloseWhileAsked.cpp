// A plug-in that plays a user of the running program: while a message box
// whose text holds PELM_CLOSE_AT is open, it closes the main window
// (PELM_CLOSE_BY=window: as the window manager does; =command: with the
// plug-in command that closes the program), then answers the box. Other
// boxes are answered as they come. With PELM_LOAD it first chooses that file
// with Project > Load Project. What happened goes to stderr, a line a step:
// "asked", "answered", and "closed" when the main window has closed for good.
#include "services/PelmPlugin.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <dlfcn.h>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

intptr_t g_program = 0;
bool g_loadStarted = false;

QWidget* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("Form1")) {
            return w;
        }
    }
    return nullptr;
}

QMessageBox* openBox() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// Presses the button a user would: the box's default one, else its first.
void answer(QMessageBox& box) {
    QAbstractButton* button = box.defaultButton();
    if (!button && !box.buttons().isEmpty()) {
        button = box.buttons().first();
    }
    if (button) {
        button->click();
    }
}

void closeMainWindow() {
    if (qgetenv("PELM_CLOSE_BY") == "command") {
        auto fromPlugin = reinterpret_cast<PelmFromPluginProc>(
            dlsym(reinterpret_cast<void*>(g_program), "FromPlugin"));
        if (fromPlugin) {
            fromPlugin("ClosePelm", 0, 0, 0);
        }
        return;
    }
    QWidget* window = mainWindow();
    if (window) {
        window->winId(); // a window not shown yet gets its native window too
        QCloseEvent close;
        QApplication::sendEvent(window->windowHandle(), &close);
    }
}

// Chooses PELM_LOAD with Project > Load Project once the window is up.
void load(QWidget& window) {
    const QString file = QString::fromLocal8Bit(qgetenv("PELM_LOAD"));
    if (file.isEmpty()) {
        return;
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        dialog->selectFile(file);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return;
    }
    if (!g_loadStarted && window.isVisible() && !QApplication::activeModalWidget()) {
        g_loadStarted = true;
        if (auto* item = window.findChild<QAction*>(QStringLiteral("LoadProject1"))) {
            QTimer::singleShot(0, item, &QAction::trigger);
        }
    }
}

} // namespace

EXPORT void Init(intptr_t program, const char* file) {
    (void)file;
    g_program = program;
    // The window's "closed" signal, heard through an action's slot.
    if (QWidget* window = mainWindow()) {
        auto* heard = new QAction(qApp);
        QObject::connect(window, SIGNAL(closed()), heard, SLOT(trigger()));
        QObject::connect(heard, &QAction::triggered, [] { std::fprintf(stderr, "closed\n"); });
    }
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        static int step = 0;
        QMessageBox* box = openBox();
        if (!box) {
            if (QWidget* window = mainWindow()) {
                load(*window);
            }
            return;
        }
        const QString closeAt = QString::fromLocal8Bit(qgetenv("PELM_CLOSE_AT"));
        if (step == 0 && !box->text().contains(closeAt)) {
            answer(*box);
        } else if (step == 0) {
            std::fprintf(stderr, "asked\n");
            step = 1;
            closeMainWindow();
        } else {
            std::fprintf(stderr, "answered\n");
            poll->stop();
            answer(*box);
        }
    });
    poll->start(20);
}

EXPORT const char* GetName(void) {
    return "Close while asked";
}
