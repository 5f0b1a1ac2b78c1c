#include "frame/DigitKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace pelm {

namespace {

class DigitKeys : public QObject {
public:
    DigitKeys(QObject* parent, QString extra) : QObject(parent), extra_(std::move(extra)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace || key->text().isEmpty()) {
            return false;
        }
        for (QChar c : key->text()) {
            if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !extra_.contains(c)) {
                return true;
            }
        }
        return false;
    }

private:
    QString extra_;
};

} // namespace

void FilterDigits(QLineEdit* edit, const QString& extra) {
    edit->installEventFilter(new DigitKeys(edit, extra));
}

} // namespace pelm
