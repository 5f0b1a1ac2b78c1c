#pragma once
// Filters of typed characters for edits and choice boxes: a typed character
// that the filter refuses is dropped before the control sees it. Keys that
// type nothing (arrows, Delete, Home, End, function keys) and the editing
// shortcuts (Ctrl+A, Ctrl+C, Ctrl+Z, ...) always pass; a paste passes when
// every character of the pasted text would.
#include <QString>
#include <functional>

class QWidget;

namespace pelm {

// The characters a volume label may hold (shown in upper case).
inline const QString kVolumeIdAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789_");

// "0" to "9" and Backspace.
bool IsDigitOrBackspace(QChar c);
// Backspace and the volume-label alphabet; its letters in either case, as the
// label shows them in upper case anyway.
bool IsVolumeIdKey(QChar c);

// Installs a filter on `control`: each typed character goes through `passes`
// (null: none passes); `onTaken` runs for every typed character that passes,
// before the control sees it. A dropped key changes nothing.
void FilterTypedKeys(QWidget* control, std::function<bool(QChar)> passes,
                     std::function<void()> onTaken = {});

} // namespace pelm
