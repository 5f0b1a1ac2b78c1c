/*
 * Tests a name character by character and, for a name that fails, words the message that quotes
 * it.
 */
#include "project/PlainId.h"

namespace pelm {

bool IsPlainId(const QString& id) {
    // Dots pass the loop below, so these two folder names need their own test.
    if (id == QLatin1String(".") || id == QLatin1String("..")) {
        return false;
    }
    for (const QChar c : id) {
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_' && c != u'.') {
            return false;
        }
    }
    return true;
}

QString ReferenceRefusal(const QString& reference) {
    if (IsPlainId(reference)) {
        return QString();
    }
    return QStringLiteral("The reference \"%1\" is no plain name: the menu files of the button "
                          "are named after it. Use letters, digits, \"-\", \"_\" and \".\" only.")
        .arg(reference);
}

} // namespace pelm
