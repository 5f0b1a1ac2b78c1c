#include "production/JobHandOff.h"

#include "platform/StrUtils.h"

#include <QAction>
#include <QVariant>

namespace pelm {

namespace {
QString withoutHotkeys(QString caption) {
    return caption.remove(u'&');
}
} // namespace

int JobControlPluginIndex(const QList<QAction*>& items) {
    const QString wanted = withoutHotkeys(QString::fromLatin1(kJobControlCaption));
    for (const QAction* item : items) {
        if (withoutHotkeys(item->text()).compare(wanted, Qt::CaseInsensitive) != 0) {
            continue;
        }
        const int tag = item->data().toInt();
        return tag > 0 ? tag - 1 : -1;
    }
    return -1;
}

QString MplexJobText(const QString& program, const QString& arguments) {
    const QChar tab(9);
    return QStringLiteral("[mplex]") + tab + program + tab + arguments + tab;
}

QString DplexJobText(const QString& program, const QString& arguments) {
    // The plug-in splits the text after the tag like a command line: the
    // program quoted and a blank before the arguments keep them apart.
    return QStringLiteral("[dplex]") + QuoteArgument(program) + u' ' + arguments.trimmed();
}

JobControlHost*& ProgramJobHost() {
    static JobControlHost* host = nullptr;
    return host;
}

} // namespace pelm
