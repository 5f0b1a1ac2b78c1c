// The readers of files the user names (project, matrix, language file, INI
// file for settings and chapter lists, pelm-tmpgenc's batch file, pictures)
// read only a regular file of a sensible size: a pipe, a device, a folder or a
// huge file is refused at once with a message that names the file, never
// waited on or read into memory. (Registered with a short timeout: a reader
// that waits on the pipe fails the test instead of holding the run.)
#include "menugen/MatrixFile.h"
#include "platform/FileRead.h"
#include "platform/HandlerGuard.h"
#include "platform/IniFile.h"
#include "platform/PictureFiles.h"
#include "project/ProjectFileModel.h"
#include "services/LanguageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pelm;

namespace {

// Larger than every reader's limit, yet taking no room on the disk.
constexpr qint64 kHugeSparseFile = qint64(1) << 30;

struct SpecialFile {
    const char* name;
    const char* reason;
    std::function<bool(const QString& path)> make;
};

const SpecialFile kSpecialFiles[] = {
    {"pipe", "it is a pipe, not a file",
     [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; }},
    {"link to /dev/zero", "it is a device, not a file",
     [](const QString& path) { return QFile::link("/dev/zero", path); }},
    {"folder", "it is a folder, not a file",
     [](const QString& path) { return QDir().mkdir(path); }},
    {"huge sparse file", "it is larger than ",
     [](const QString& path) {
         QFile f(path);
         return f.open(QIODevice::WriteOnly) && f.resize(kHugeSparseFile);
     }},
};

// One reader: reads `path` and raises, or returns the bytes it read.
struct Reader {
    const char* name;
    // The message for `path` and the reader's reason, up to the reason.
    QString messageStart;
    std::function<void(const QString& path)> read;
};

std::vector<Reader> Readers() {
    return {
        {"project", "The project file %1 could not be read: ",
         [](const QString& path) { (void)ReadProjectBytes(path); }},
        {"matrix", "The matrix %1 cannot be read: ",
         [](const QString& path) { (void)ReadMatrixFile(path, 3, {}, false); }},
        {"language file", "The language file \"%1\" cannot be read: ",
         [](const QString& path) { (void)LanguageFile::open(path, kAnsiCharset); }},
        {"INI file", "Cannot read %1: ", [](const QString& path) { (void)IniFile(path); }},
    };
}

struct ToolRun {
    int exitCode = -1;
    QString output;
};

ToolRun Tmpgenc(const QString& batch) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(PELM_TMPGENC), {"/batch", batch});
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAll())};
}

} // namespace

TEST(ReadLimits, EveryReaderRefusesAPipeADeviceAFolderAndAHugeFileNamingIt) {
    for (const SpecialFile& special : kSpecialFiles) {
        SCOPED_TRACE(special.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("special.file");
        ASSERT_TRUE(special.make(path));
        for (const Reader& reader : Readers()) {
            SCOPED_TRACE(reader.name);
            try {
                reader.read(path);
                ADD_FAILURE() << "read without a word";
            } catch (const EInOutError& e) {
                EXPECT_TRUE(e.message().startsWith(reader.messageStart.arg(path) +
                                                   QLatin1String(special.reason)))
                    << e.message().toStdString();
            }
        }
        // The batch file of the encoder program: a message and exit code 2,
        // with no job started.
        const ToolRun run = Tmpgenc(path);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.output.startsWith(QStringLiteral("The batch file %1 cannot be read: %2")
                                              .arg(path, QLatin1String(special.reason))))
            << run.output.toStdString();
    }
}

// A picture is read by its decoder as a stream: what is no file is refused
// before the decoder opens it.
TEST(ReadLimits, APictureThatIsAPipeADeviceOrAFolderIsRefused) {
    for (const SpecialFile& special : kSpecialFiles) {
        if (QLatin1String(special.name) == QLatin1String("huge sparse file")) {
            continue;
        }
        SCOPED_TRACE(special.name);
        for (const char* name : {"cover.jpg", "back.BMP"}) {
            SCOPED_TRACE(name);
            QTemporaryDir dir;
            const QString path = dir.filePath(QLatin1String(name));
            ASSERT_TRUE(special.make(path));
            try {
                (void)LoadToBitmap(path);
                ADD_FAILURE() << "read without a word";
            } catch (const EInOutError& e) {
                EXPECT_EQ(e.message(),
                          QStringLiteral("Cannot read %1: %2").arg(path, special.reason));
            }
        }
    }
}

TEST(ReadLimits, ALinkToARegularFileIsReadAndTheLimitIsTheReadersOwn) {
    QTemporaryDir dir;
    const QString file = dir.filePath("matrix.mx1");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Matrix]\nCDName=Linked\n[Matrix1]\nXPos=40\n");
    }
    const QString link = dir.filePath("link.mx1");
    ASSERT_TRUE(QFile::link(file, link));
    const MatrixLayout layout = ReadMatrixFile(link, 1, {}, false);
    EXPECT_EQ(layout.CDName, "Linked");
    ASSERT_EQ(layout.items.size(), 1u);
    EXPECT_EQ(layout.items[0].XPos, 40);
    EXPECT_EQ(IniFile(link).readString("Matrix", "CDName", {}), "Linked");

    // A file one byte over a limit is refused; one at the limit is read.
    EXPECT_EQ(ReadRegularFile(link, QFileInfo(file).size()).size(), QFileInfo(file).size());
    try {
        (void)ReadRegularFile(link, QFileInfo(file).size() - 1);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.reason(), QStringLiteral("it is larger than %1 bytes, more than any file of "
                                             "its kind holds")
                                  .arg(QFileInfo(file).size() - 1));
    }
}
