#pragma once
// The bare window of the start-up benchmark, shown by the benchmark itself and
// by a tiny program that links Qt only: it ends the process once it has
// painted.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace pelm::bench {

// Ends the process once the watched window has painted: the paint and its
// flush finish first, nothing is torn down.
class EndAfterPaint : public QObject {
public:
    explicit EndAfterPaint(QWidget* window) : window_(window) {}
    bool eventFilter(QObject* target, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(target);
        if (event->type() == QEvent::Paint && widget != nullptr && widget->window() == window_) {
            QTimer::singleShot(0, [] {
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    QWidget* window_;
};

// Shows an empty 800 x 600 window and runs `app` until it has painted.
inline int ShowBareWindow(QApplication& app) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(800, 600);
    EndAfterPaint end(&window);
    app.installEventFilter(&end);
    window.show();
    return app.exec();
}

} // namespace pelm::bench
