#pragma once
// Factories for the controls of the forms. Every control carries its name as
// objectName so that language files, plug-ins and tests find it.
#include "platform/HandlerGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>

namespace pelm::controls {

template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

inline QPushButton* button(const char* name, const QString& caption) {
    return named(new QPushButton(caption), name);
}

inline QCheckBox* check(const char* name, const QString& caption, bool on = false) {
    auto* c = named(new QCheckBox(caption), name);
    c->setChecked(on);
    return c;
}

inline QRadioButton* radio(const char* name, const QString& caption, bool on = false) {
    auto* r = named(new QRadioButton(caption), name);
    r->setChecked(on);
    return r;
}

// An editable combo box with `items` in its list and `text` in its edit.
inline QComboBox* combo(const char* name, const QStringList& items = {}, const QString& text = {}) {
    auto* c = named(new QComboBox, name);
    c->setEditable(true);
    c->addItems(items);
    c->setEditText(text);
    return c;
}

// Runs `handler` of `form` behind the handler guard on every click of `b`.
template <class Form> void onClick(QPushButton* b, Form* form, void (Form::*handler)()) {
    ConnectGuarded(b, &QPushButton::clicked, form, [form, handler] { (form->*handler)(); });
}

} // namespace pelm::controls
