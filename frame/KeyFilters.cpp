#include "frame/KeyFilters.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

namespace pelm {

namespace {

constexpr QChar kBackspace(8);

class TypedKeys : public QObject {
public:
    TypedKeys(QObject* parent, std::function<bool(QChar)> passes, std::function<void()> onTaken)
        : QObject(parent), passes_(std::move(passes)), onTaken_(std::move(onTaken)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // A paste is text typed at once: it passes when each of its
        // characters would.
        if (key->matches(QKeySequence::Paste)) {
            const QString pasted = QGuiApplication::clipboard()->text();
            return !pasted.isEmpty() && !takes(pasted);
        }
        // The other shortcuts (select all, copy, cut, undo, ...) type no
        // character, whatever text the keyboard gives them: they edit as in
        // any field.
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
            if (key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) ||
                key->matches(QKeySequence::Redo)) {
                taken();
            }
            return false;
        }
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Delete:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return false;
        default:
            break;
        }
        QString typed = key->text();
        if (key->key() == Qt::Key_Backspace)
            typed = QString(kBackspace);
        if (typed.isEmpty())
            return false;
        return !takes(typed);
    }

private:
    // Whether every character of `typed` passes; when they do, the control
    // is about to change.
    bool takes(const QString& typed) {
        for (QChar c : typed) {
            if (!passes_ || !passes_(c)) {
                return false;
            }
        }
        taken();
        return true;
    }
    void taken() {
        if (onTaken_) {
            onTaken_();
        }
    }

    std::function<bool(QChar)> passes_;
    std::function<void()> onTaken_;
};

} // namespace

bool IsDigitOrBackspace(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == kBackspace;
}

bool IsVolumeIdKey(QChar c) {
    // Compared with both spellings of the alphabet: lowering the key first
    // would let letters in that only lower to a Latin one (such as U+0130).
    return c == kBackspace || kVolumeIdAlphabet.contains(c) ||
           kVolumeIdAlphabet.toUpper().contains(c);
}

void FilterTypedKeys(QWidget* control, std::function<bool(QChar)> passes,
                     std::function<void()> onTaken) {
    control->installEventFilter(new TypedKeys(control, std::move(passes), std::move(onTaken)));
}

} // namespace pelm
