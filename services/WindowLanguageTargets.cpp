/*
 * Gives language code access to a window's texts by object name. The constructor walks the object
 * tree once and fills objects_; the other methods look names up there, so objects added or renamed
 * later are not found under their new names. text() and setText() then choose the place of the
 * text by the object's class and the property asked for.
 */
#include "services/WindowLanguageTargets.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace pelm {

namespace {

// A box-only check box or radio button keeps its caption in this property
// while the label beside it shows the text; caption labels have it too.
const char* const kCaption = "Caption";

} // namespace

WindowLanguageTargets::WindowLanguageTargets(QWidget* window) {
    // Entered before its children, so the window keeps its name if a child bears the same one.
    objects_.insert(window->objectName(), window);
    collect(window);
}

void WindowLanguageTargets::collect(QObject* parent) {
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Another window (a dialog) has its own names; a menu is a popup
        // window that still belongs here.
        if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget))
            continue;
        const QString name = child->objectName();
        // The first object found with a name wins; insert() alone would let a later duplicate
        // replace it.
        if (!name.isEmpty() && !objects_.contains(name))
            objects_.insert(name, child);
        // Objects without a name are searched too, as they may hold named ones.
        collect(child);
    }
}

bool WindowLanguageTargets::has(const QString& name) const {
    // The QPointer turns null once its object is destroyed, so a name can stop being a target.
    return !name.isEmpty() && objects_.value(name);
}

QString WindowLanguageTargets::text(const QString& name, LangProp prop) const {
    QObject* o = objects_.value(name);
    if (!o)
        return QString();
    auto* w = qobject_cast<QWidget*>(o);
    auto* menu = qobject_cast<QMenu*>(o);
    auto* action = qobject_cast<QAction*>(o);
    switch (prop) {
    case LangProp::Hint:
        return w ? w->toolTip() : action ? action->toolTip() : QString();
    case LangProp::Title:
        return w ? w->windowTitle() : QString();
    case LangProp::MenuCaption:
    case LangProp::Caption:
        break;
    }
    // Menus come first because a QMenu is also a window and would otherwise answer with its window
    // title below.
    if (menu)
        return menu->title();
    if (action)
        return action->text();
    // Must precede the button test: a box-only control has no text of its own to return.
    const QVariant kept = o->property(kCaption);
    if (kept.isValid())
        return kept.toString();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(o))
        return g->title();
    if (w && w->isWindow())
        return w->windowTitle();
    return o->property("text").toString();
}

// Tests the classes in the same order as text(), so that what is written here is read back from
// the same place; change both together.
void WindowLanguageTargets::setText(const QString& name, LangProp prop, const QString& text) {
    QObject* o = objects_.value(name);
    if (!o)
        return;
    auto* w = qobject_cast<QWidget*>(o);
    auto* menu = qobject_cast<QMenu*>(o);
    auto* action = qobject_cast<QAction*>(o);
    switch (prop) {
    case LangProp::Hint:
        if (w)
            w->setToolTip(text);
        else if (action)
            action->setToolTip(text);
        return;
    case LangProp::Title:
        if (w)
            w->setWindowTitle(text);
        return;
    case LangProp::MenuCaption:
    case LangProp::Caption:
        break;
    }
    if (menu)
        menu->setTitle(text);
    else if (action)
        action->setText(text);
    else if (o->property(kCaption).isValid())
        o->setProperty(kCaption, text); // a box-only control stays without text
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(text);
    else if (w && w->isWindow())
        w->setWindowTitle(text);
    else
        o->setProperty("text", text);
}

// Only records the number as a property on the object; no font is changed here.
void WindowLanguageTargets::setCharset(const QString& name, int charset) {
    if (QObject* o = objects_.value(name))
        o->setProperty("Charset", charset);
}

} // namespace pelm
