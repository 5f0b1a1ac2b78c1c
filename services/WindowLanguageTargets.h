#pragma once
// The controls of one window as language targets, found by object name. The
// search stays inside the window: a dialog owned by it has its own names.
#include "services/LanguageLoader.h"

#include <QHash>
#include <QPointer>

class QObject;
class QWidget;

namespace pelm {

class WindowLanguageTargets : public LanguageTargets {
public:
    explicit WindowLanguageTargets(QWidget* window);

    bool has(const QString& name) const override;
    QString text(const QString& name, LangProp prop) const override;
    void setText(const QString& name, LangProp prop, const QString& text) override;
    void setCharset(const QString& name, int charset) override;

    QObject* find(const QString& name) const { return objects_.value(name); }

private:
    void collect(QObject* parent);
    QHash<QString, QPointer<QObject>> objects_;
};

} // namespace pelm
