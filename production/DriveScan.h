#pragma once
// The drive list that "cdrdao scanbus" gives, and the device a drive line
// names. cdrdao writes a drive either by its bus address ("0,1,0 : VENDOR ,
// MODEL , REV") or, on Linux, by its device ("/dev/sr0 : VENDOR, MODEL, REV").
// Every part of the program that hands a drive to cdrdao takes the device
// from the list text through DeviceOf.
#include <QString>
#include <QStringList>

namespace pelm {

// True for a line that names a drive: its first comma stands at position 2
// (bus address "b,t,u" with a one-digit bus), or it is a device path followed
// by " : ".
bool IsDriveLine(const QString& line);

// The lines of a "scanbus" run for the drive lists. When there are at least
// two lines, the second is not empty and `noCheck` is off, up to ten leading
// lines that are not drive lines are dropped (the banner); the first drive
// line and everything after it stay. Otherwise the lines stay as they are.
QStringList FilterDriveLines(const QStringList& lines, bool noCheck);

// The device a drive list text names: the text before " : " ("0,1,0",
// "/dev/sr0"), or the whole text when it has no " : " (a device typed in by
// hand). Surrounding blanks are dropped.
QString DeviceOf(const QString& driveText);

// The warning when the scan leaves no drive.
QString NoDrivesMessage();

} // namespace pelm
