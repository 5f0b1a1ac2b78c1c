#pragma once
// The paint program that opens a saved picture: a program-wide setting,
// "xdg-open" (the desktop's program for the file type) unless set otherwise.
// The program is started with the file as its one argument and not waited for.
#include <QString>

namespace pelm {

QString PaintProgram();
// An empty name restores the default.
void SetPaintProgram(const QString& program);
// Starts the paint program on `file`; false when it cannot be started.
bool OpenInPaintProgram(const QString& file);

} // namespace pelm
