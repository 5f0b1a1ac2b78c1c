#pragma once
// A stand-in paint program for the time of a test: a script in `dir` that
// writes the number of its arguments and each argument, one a line, into a
// file. It is the program's
// paint program while the recorder lives.
#include "Waits.h"
#include "platform/PaintProgram.h"

#include <QFile>
#include <QString>

namespace pelm::testing {

class PaintRecorder {
public:
    explicit PaintRecorder(const QString& dir)
        : log_(dir + "/paint-arguments.txt"), previous_(PaintProgram()) {
        const QString script = dir + "/paint.sh";
        QFile f(script);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(
                QString("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1.part'\nmv '%1.part' '%1'\n")
                    .arg(log_)
                    .toUtf8());
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        SetPaintProgram(script);
    }
    ~PaintRecorder() { SetPaintProgram(previous_); }
    PaintRecorder(const PaintRecorder&) = delete;
    PaintRecorder& operator=(const PaintRecorder&) = delete;

    // "<count>\n<argument>\n..." of the last start, once the program has written
    // it; empty when the program was not started. Each call forgets the start it
    // returns.
    QString arguments() {
        const QString text = QString::fromUtf8(WaitForWholeLines(log_));
        QFile::remove(log_);
        return text;
    }

private:
    QString log_;
    QString previous_;
};

} // namespace pelm::testing
