// What "Add Folder" costs over walking the folder: 100 folders of 100 files
// whose 8.3 names all clash, added with the disc tree shown (offscreen), the
// window repainting between files, against a QDirIterator walk that reads
// the same names and sizes, in turns. Prints the warm medians, the first runs
// and their ratios.
#include "BenchChecks.h"
#include "BenchTiming.h"
#include "project/DiscFiles.h"
#include "project/NewProject.h"
#include "project/ProjectTreeView.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace pelm;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = 5;
    QTemporaryDir dir;
    const QString root = dir.filePath("Holiday pictures");
    for (int d = 0; d < 100; ++d) {
        const QString folder = root + QString("/Day number %1").arg(d, 3, 10, QChar('0'));
        QDir().mkpath(folder);
        for (int f = 0; f < 100; ++f) {
            QFile file(folder + QString("/Holiday photo %1.jpg").arg(f, 3, 10, QChar('0')));
            if (!file.open(QIODevice::WriteOnly)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
                return 1;
            }
            file.write(QByteArray(f + 1, 'x'));
        }
    }

    qint64 walked = 0;
    int walkedFiles = 0;
    const auto walk = [&] {
        walked = 0;
        walkedFiles = 0;
        QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (it.fileInfo().isFile()) {
                walked += it.fileInfo().size() + it.fileName().size();
                ++walkedFiles;
            }
        }
    };

    qint64 added = 0;
    const auto add = [&] {
        ProjectModel m;
        BuildDiscLayout(m, DiscType::Svcd);
        NodeTreeView iso;
        iso.setDiscTree(true);
        iso.setNodeTree(&m.Iso);
        iso.resize(400, 600);
        iso.show();
        {
            DiscFiles files(m);
            files.pump = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
            // The first clash of each folder is answered "Auto Change All".
            files.addFolder(m.CdRootNode, root,
                            [](const QString& old, const QString&, const NameTaken& taken) {
                                return ClashAnswer{ChangeFile(old, taken), true};
                            });
        }
        QApplication::processEvents();
        added = m.ProjectSizeBytes;
        iso.setNodeTree(nullptr);
    };
    const std::vector<bench::Times> t = bench::inTurns(runs, {walk, add});
    bench::Checks checks;
    checks.expect(walkedFiles == 100 * 100,
                  QStringLiteral("the walk found %1 files of 10000").arg(walkedFiles));
    // Every file's bytes are in the project: 1 to 100 bytes in each folder.
    checks.expect(added == 100LL * (100 * 101 / 2),
                  QStringLiteral("Add Folder added %1 bytes").arg(added));
    if (checks.failed()) {
        return checks.refuseRatios();
    }

    std::printf("files: 10000 in 100 folders, bytes walked %lld, added %lld\n",
                static_cast<long long>(walked), static_cast<long long>(added));
    std::printf("%d runs of each in turns; warm: median of the runs after the first\n", runs);
    std::printf("QDirIterator walk:            %8.1f ms warm, %8.1f ms first\n", t[0].warm(),
                t[0].first());
    std::printf("Add Folder, disc tree shown:  %8.1f ms warm, %8.1f ms first\n", t[1].warm(),
                t[1].first());
    std::printf("ratio (Add Folder / walk):    %8.1f warm, %8.1f first\n",
                t[1].warm() / t[0].warm(), t[1].first() / t[0].first());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident size:           %8ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}
