#include "platform/EscapeKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace pelm {

namespace {
bool escapeDown = false;
}

bool EscapeKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat sends release/press pairs while the key stays down.
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
            escapeDown = event->type() == QEvent::KeyPress;
        }
        break;
    }
    case QEvent::ApplicationStateChange:
        // A release while another program has the focus never reaches us.
        if (QCoreApplication::instance() &&
            static_cast<QApplicationStateChangeEvent*>(event)->applicationState() !=
                Qt::ApplicationActive) {
            escapeDown = false;
        }
        break;
    default:
        break;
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

bool EscapeKeyDown() {
    return escapeDown;
}

} // namespace pelm
