#pragma once
// Small controls of the main window that Qt does not have in this form: an
// up-down pair of arrows bound to an edit, and a status bar of fixed panels.
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <vector>

class QFormLayout;
class QLineEdit;

namespace pelm {

// Arrows that step a whole number within [Min, Max] and show it in the
// associated edit. Setting a position clamps it to the range.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* associate, int min, int max, QWidget* parent = nullptr);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    // A new range; the position is held inside it (the edit is left as it is).
    void setRange(int min, int max) {
        min_ = min;
        max_ = std::max(min, max);
        position_ = std::clamp(position_, min_, max_);
    }
    // Clamps `value` into the range, stores it and writes it into the edit.
    void setPosition(int value);
    QLineEdit* associate() const { return edit_; }

signals:
    // An arrow was pressed (after the step).
    void Click();

private:
    int current() const; // the edit's number (clamped), else the stored position
    QLineEdit* edit_;
    int min_, max_, position_;
};

// Adds a row to `form`: `caption` (a label named `captionName` when given)
// beside the edit `e` with its arrows named `name` (range and position).
TUpDown* UpDownRow(QFormLayout* form, const QString& caption, QLineEdit* e, const char* name,
                   int min, int max, int position, const char* captionName = nullptr);

// A caption that answers a click, as the dialogs' caption labels do.
class TClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A status bar of panels, each holding a text; a control can be laid over a
// panel. A panel has the width it was given, or more when its text (or the
// text of the control on it) needs more: no panel cuts its text off.
class TStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TStatusBar(const std::vector<int>& widths, QWidget* parent = nullptr);
    int panelCount() const { return int(panels_.size()); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    QRect panelRect(int index) const;
    // Makes `w` a child of the bar filling the panel's rectangle.
    void placeInPanel(int index, QWidget* w);
    // One text over the whole bar instead of the panels (and what lies on them).
    void setSimplePanel(bool on);
    bool simplePanel() const;
    void setSimpleText(const QString& text);
    QString simpleText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitPanel(int index);
    void placeControls();

    std::vector<int> widths_;
    std::vector<QLabel*> panels_;
    std::vector<QWidget*> placed_;
    QLabel* simple_ = nullptr;
};

} // namespace pelm
