#pragma once
// Test movies made with the ffmpeg command line and cached in the build's test
// cache. Every frame shows its own number in binary as ten vertical bars
// (white = 1, bit 0 on the left), big enough to survive MPEG compression.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace pelm::testing {

enum class NumberedMovie { Vcd, Svcd, Avi };

inline QString mediaCacheDir() {
    const QString dir = QStringLiteral(PELM_TEST_CACHE "/media");
    QDir().mkpath(dir);
    return dir;
}

// Runs ffmpeg to make `target` unless it exists; returns the path, or an empty
// text when ffmpeg failed (its output goes to `log`).
inline QString makeMovie(const QString& name, const QStringList& args, QString* log = nullptr) {
    const QString target = mediaCacheDir() + '/' + name;
    if (QFileInfo(target).size() > 0)
        return target;
    // Tests run in parallel: each makes its own partial file and renames it.
    const QString partial = QStringLiteral("%1.part%2.%3")
                                .arg(target)
                                .arg(QCoreApplication::applicationPid())
                                .arg(QFileInfo(name).suffix());
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("ffmpeg"),
            QStringList{"-v", "error", "-y"} + args + QStringList{partial});
    p.waitForFinished(120000);
    if (log)
        *log = QString::fromLocal8Bit(p.readAll());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QFile::remove(partial);
        return QString();
    }
    // Another test may have finished the same movie first.
    if (!QFile::rename(partial, target))
        QFile::remove(partial);
    return QFileInfo(target).size() > 0 ? target : QString();
}

// A PAL movie of `seconds` seconds (25 frames a second) with numbered frames,
// B-frames and open GOPs, so that display order differs from decode order.
inline QString numberedMovie(NumberedMovie kind, int seconds = 10) {
    const QString size =
        kind == NumberedMovie::Svcd ? QStringLiteral("480x576") : QStringLiteral("352x288");
    const QString video =
        QStringLiteral("color=c=black:s=40x30:r=25:d=%1,"
                       "geq=lum='255*mod(floor(N/pow(2,floor(X*10/W))),2)':cb=128:cr=128,"
                       "scale=%2:flags=neighbor")
            .arg(seconds)
            .arg(size);
    QStringList args{"-f", "lavfi", "-i", video};
    QString name;
    switch (kind) {
    case NumberedMovie::Vcd:
        args += QStringList{"-f",      "lavfi",
                            "-i",      "sine=frequency=440:sample_rate=44100",
                            "-t",      QString::number(seconds),
                            "-target", "pal-vcd",
                            "-bf",     "2",
                            "-g",      "12"};
        name = QStringLiteral("numbered-vcd-%1.mpg");
        break;
    case NumberedMovie::Svcd:
        args += QStringList{"-f",      "lavfi",
                            "-i",      "sine=frequency=440:sample_rate=44100",
                            "-t",      QString::number(seconds),
                            "-target", "pal-svcd",
                            "-bf",     "2"};
        name = QStringLiteral("numbered-svcd-%1.mpg");
        break;
    case NumberedMovie::Avi:
        args += QStringList{
            "-t", QString::number(seconds), "-c:v", "mpeg4", "-bf", "2", "-g", "12", "-q:v", "3"};
        name = QStringLiteral("numbered-%1.avi");
        break;
    }
    return makeMovie(name.arg(seconds), args);
}

// The number a picture of a numbered movie shows (any display size), or -1
// when a bar is neither clearly black nor clearly white.
inline int frameNumberOf(const QImage& image) {
    if (image.isNull())
        return -1;
    int n = 0;
    for (int bit = 0; bit < 10; ++bit) {
        const int x = int((bit + 0.5) * image.width() / 10);
        const int grey = qGray(image.pixel(x, image.height() / 2));
        if (grey > 170)
            n |= 1 << bit;
        else if (grey > 85)
            return -1;
    }
    return n;
}

} // namespace pelm::testing
