/*
 * Hands the general key filter one predicate, which keeps its own copy of `extra`.
 */
#include "frame/DigitKeys.h"

#include "frame/KeyFilters.h"

#include <QLineEdit>

namespace pelm {

void FilterDigits(QLineEdit* edit, const QString& extra) {
    FilterTypedKeys(edit, [extra](QChar c) { return IsDigitOrBackspace(c) || extra.contains(c); });
}

} // namespace pelm
