#pragma once
// Whether the Escape key is held down right now. Long runs on the one UI
// thread poll this between steps; an application-wide event filter follows
// the key's presses and releases. It needs Qt Gui only, so logic that polls
// it stays free of widgets.
#include <QObject>

namespace pelm {

class EscapeKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the filter on the application (once; later calls do nothing).
void InstallEscapeKeyFilter();
bool EscapeKeyDown();

} // namespace pelm
