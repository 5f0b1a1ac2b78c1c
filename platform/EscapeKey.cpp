#include "platform/EscapeKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace pelm {

namespace {
// One press may pass the filter more than once (the window, then the focus
// widget and its parents): a watch asks only whether the count moved.
quint64 escapePresses = 0;
} // namespace

bool EscapeKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
            ++escapePresses;
        }
    }
    return QObject::eventFilter(watched, event);
}

void InstallEscapeKeyFilter() {
    static QPointer<EscapeKeyFilter> filter;
    if (!filter && QCoreApplication::instance()) {
        filter = new EscapeKeyFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

EscapeWatch::EscapeWatch() : start_(escapePresses) {}

bool EscapeWatch::pressed() const {
    return escapePresses != start_;
}

} // namespace pelm
