#pragma once
// A key filter for number edits: only the digits 0 to 9 (and the characters of
// `extra`) and Backspace come through as typed keys; keys without text (arrows,
// Delete, Home, End) pass. Pasted text is not filtered.
#include <QString>

class QLineEdit;

namespace pelm {

void FilterDigits(QLineEdit* edit, const QString& extra = QString());

} // namespace pelm
