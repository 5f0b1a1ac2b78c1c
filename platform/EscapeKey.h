#pragma once
// Escape as the stop key of long runs on the one UI thread. An
// application-wide event filter counts the key's presses; a run notes the
// count when it starts and stops once it grows. Whether the key is down is
// never asked: a press whose release went to a popup, a dialog or another
// program would leave a "down" state behind and stop every later run. It
// needs Qt Gui only, so logic that polls it stays free of widgets.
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

// Made when a run starts: tells whether Escape was pressed since. A key held
// from before (its auto-repeat included) does not count.
class EscapeWatch {
public:
    EscapeWatch();
    bool pressed() const;

private:
    quint64 start_;
};

} // namespace pelm
