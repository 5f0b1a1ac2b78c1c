// A run of the program as far as its work folder goes: makes its run folder
// as the program does at its start, writes the folder's name on a line of its
// own and keeps it until its input ends or it is killed.
#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString dir = pelm::MakeRunTempDir();
    std::fputs(qPrintable(dir + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
