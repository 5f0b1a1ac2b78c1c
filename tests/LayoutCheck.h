#pragma once
// Checks of how a window is laid out, as a user sees it: the window fits the
// screen's work area, every control can be reached (inside the window, or
// inside a scroll area that scrolls to it), no two visible captions or
// buttons of one parent are drawn over each other, and no caption is wider
// than its control. Each finding names the window, the control and the
// figures, so a failure says what to fix.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>

namespace pelm::testing {

// "Form1/TabSheet1/Label9 'PELM'": where a control sits and what it says.
inline QString describe(const QWidget* w) {
    QStringList path;
    for (const QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        const QString name = p->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) {
            path.prepend(name);
        } else if (p == w) {
            path.prepend(QString::fromLatin1(p->metaObject()->className()));
        }
    }
    QString text;
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        text = l->text();
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        text = b->text();
    } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        text = g->title();
    } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        text = c->currentText();
    }
    return path.join(QLatin1Char('/')) +
           (text.isEmpty() ? QString() : QStringLiteral(" '%1'").arg(text.left(60)));
}

// The window and its smallest size fit the work area; a shown window lies in it.
inline QStringList windowFitFindings(QWidget* window, const QRect& workArea) {
    QStringList out;
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    if (least.width() > workArea.width() || least.height() > workArea.height()) {
        out << QStringLiteral("%1 cannot be smaller than %2 x %3 (work area %4 x %5)")
                   .arg(describe(window))
                   .arg(least.width())
                   .arg(least.height())
                   .arg(workArea.width())
                   .arg(workArea.height());
    }
    if (window->isVisible() && !workArea.contains(window->frameGeometry())) {
        const QRect g = window->frameGeometry();
        out << QStringLiteral("%1 lies at %2,%3 %4 x %5, outside the work area")
                   .arg(describe(window))
                   .arg(g.x())
                   .arg(g.y())
                   .arg(g.width())
                   .arg(g.height());
    }
    return out;
}

// Whether `w` is a control the user works with or reads.
inline bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           (qobject_cast<const QLabel*>(w) && !static_cast<const QLabel*>(w)->text().isEmpty());
}

// A visible control is reachable when each parent up to the window holds it
// whole; the contents of a scroll area count as held by the area, which
// scrolls to them.
inline QStringList reachabilityFindings(QWidget* window) {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window || !isControl(w)) {
            continue;
        }
        QWidget* cur = w;
        QRect r = w->rect();
        while (!cur->isWindow()) {
            QWidget* parent = cur->parentWidget();
            auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
            if (area && area->viewport() == parent) {
                // Scrolled contents: the area scrolls to whatever lies in them.
                if (!cur->rect().contains(r)) {
                    break;
                }
                cur = area;
                r = area->rect();
                continue;
            }
            r.translate(cur->pos());
            if (!parent->rect().contains(r)) {
                break;
            }
            cur = parent;
        }
        if (!cur->isWindow() || !cur->rect().contains(r)) {
            out << QStringLiteral("%1 cannot be reached: %2 x %3 at %4,%5 lies outside %6")
                       .arg(describe(w))
                       .arg(r.width())
                       .arg(r.height())
                       .arg(r.x())
                       .arg(r.y())
                       .arg(describe(cur->isWindow() ? cur : cur->parentWidget()));
        }
    }
    return out;
}

// A page made scrollable for small screens must still fit the work area's
// width: scrolled sideways, its right-hand controls are cut at the edge.
inline QStringList sidewaysScrollFindings(QWidget* window) {
    QStringList out;
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        if (!area->isVisible() || area->window() != window || !area->widget() ||
            !area->widget()->objectName().endsWith(QStringLiteral("Contents"))) {
            continue;
        }
        const int needed = area->widget()->minimumSizeHint().width();
        if (needed > area->viewport()->width()) {
            out << QStringLiteral("%1 scrolls sideways: its contents need %2 pixels, %3 are shown")
                       .arg(describe(area))
                       .arg(needed)
                       .arg(area->viewport()->width());
        }
    }
    return out;
}

inline QString plainText(const QLabel* l) {
    if (l->textFormat() == Qt::PlainText ||
        (l->textFormat() == Qt::AutoText && !Qt::mightBeRichText(l->text()))) {
        return l->text();
    }
    QTextDocument doc;
    doc.setHtml(l->text());
    return doc.toPlainText();
}

inline QString captionOf(const QAbstractButton* b) {
    QString t = b->text();
    t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return t;
}

// Where a label draws its text (in its parent's coordinates); empty for a
// label without text.
inline QRect labelTextRect(const QLabel* l) {
    const QString text = plainText(l);
    if (text.isEmpty()) {
        return {};
    }
    const QRect inside =
        l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect drawn = l->fontMetrics().boundingRect(inside, flags, text);
    return drawn.intersected(inside).translated(l->pos());
}

// Captions and buttons of one parent drawn over each other.
inline QStringList overlapFindings(QWidget* window) {
    QStringList out;
    QList<QWidget*> parents = window->findChildren<QWidget*>();
    parents.prepend(window);
    for (QWidget* parent : parents) {
        if (!parent->isVisible() || parent->window() != window) {
            continue;
        }
        QList<std::pair<QWidget*, QRect>> items;
        for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!w->isVisible()) {
                continue;
            }
            if (const auto* l = qobject_cast<QLabel*>(w)) {
                const QRect r = labelTextRect(l);
                if (!r.isEmpty()) {
                    items.append({w, r});
                }
            } else if (qobject_cast<QAbstractButton*>(w)) {
                items.append({w, w->geometry()});
            }
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            for (qsizetype j = i + 1; j < items.size(); ++j) {
                if (items[i].second.intersects(items[j].second)) {
                    out << QStringLiteral("%1 is drawn over %2")
                               .arg(describe(items[i].first), describe(items[j].first));
                }
            }
        }
    }
    return out;
}

// The width a control gives its caption, and the width the caption needs;
// {0, 0} for what has no caption to clip.
inline std::pair<int, int> captionWidths(QWidget* w) {
    QStyle* style = w->style();
    const QFontMetrics fm = w->fontMetrics();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->wordWrap() || plainText(l).isEmpty()) {
            return {0, 0};
        }
        int need = 0;
        for (const QString& line : plainText(l).split(QLatin1Char('\n'))) {
            need = std::max(need, fm.horizontalAdvance(line));
        }
        // a framed label without an indent of its own indents by half an "x"
        const int indent = l->indent() >= 0      ? l->indent()
                           : l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2
                                                 : 0;
        return {l->contentsRect().width() - 2 * l->margin() - indent, need};
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const QString text = captionOf(b);
        if (text.isEmpty()) {
            return {0, 0};
        }
        int has = b->width();
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
            const bool check = qobject_cast<QCheckBox*>(b);
            has -= style->pixelMetric(check ? QStyle::PM_IndicatorWidth
                                            : QStyle::PM_ExclusiveIndicatorWidth,
                                      nullptr, b) +
                   style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                            : QStyle::PM_RadioButtonLabelSpacing,
                                      nullptr, b);
        } else if (auto* push = qobject_cast<QPushButton*>(b)) {
            // the style draws the caption inside the button's frame
            QStyleOptionButton option;
            option.initFrom(push);
            option.text = push->text();
            if (push->isDefault()) {
                option.features |= QStyleOptionButton::DefaultButton;
            }
            has = style->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
            if (!push->icon().isNull()) {
                has -= push->iconSize().width() + 4;
            }
        }
        if (has <= 0) {
            return {0, 0}; // a box as narrow as its mark: a label beside it carries the caption
        }
        return {has, fm.horizontalAdvance(text)};
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title().isEmpty()) {
            return {0, 0};
        }
        QStyleOptionGroupBox option;
        option.initFrom(g);
        option.text = g->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (g->isCheckable()) {
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        }
        const QRect label =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
        const int has = g->width() - std::max(label.left(), 0);
        return {has, fm.horizontalAdvance(g->title())};
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->currentText().isEmpty()) {
            return {0, 0};
        }
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.editable = c->isEditable();
        option.frame = c->hasFrame();
        const QRect field =
            style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
        // an edit field keeps a small margin on either side of its text
        const int margins = c->isEditable() ? 4 : 0;
        return {field.width() - margins, fm.horizontalAdvance(c->currentText())};
    }
    return {0, 0};
}

// Visible captions wider than the room their control gives them.
inline QStringList clippingFindings(QWidget* window) {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window) {
            continue;
        }
        const auto [has, need] = captionWidths(w);
        if (need > has) {
            out << QStringLiteral("%1 needs %2 pixels, has %3").arg(describe(w)).arg(need).arg(has);
        }
        // a wrapped caption is cut off below
        const auto* l = qobject_cast<QLabel*>(w);
        if (l && l->wordWrap() && !plainText(l).isEmpty()) {
            const QRect inside = l->contentsRect();
            const int tall =
                l->fontMetrics()
                    .boundingRect(inside, int(l->alignment()) | Qt::TextWordWrap, plainText(l))
                    .height();
            if (tall > inside.height()) {
                out << QStringLiteral("%1 needs %2 pixels of height, has %3")
                           .arg(describe(w))
                           .arg(tall)
                           .arg(inside.height());
            }
        }
    }
    return out;
}

// Every page of every tab control in `window` in turn; `check` runs on each
// page shown (the first page of each control included).
template <typename Check> void forEachPage(QWidget* window, Check check) {
    check(QStringLiteral("%1").arg(describe(window)));
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        // a tab control on another control's page: that page first
        for (QWidget* w = tabs; w && w != window; w = w->parentWidget()) {
            auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
            if (stack && qobject_cast<QTabWidget*>(stack->parentWidget())) {
                static_cast<QTabWidget*>(stack->parentWidget())->setCurrentWidget(w);
            }
        }
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i) || i == current) {
                continue;
            }
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            check(describe(tabs->widget(i)));
        }
        tabs->setCurrentIndex(current);
        QApplication::processEvents();
    }
}

} // namespace pelm::testing
