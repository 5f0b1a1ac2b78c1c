// One redraw of a PAL menu page (JPEG background, 12 chapter items with JPEG
// backgrounds, 10 text items) against decoding the same 13 JPEGs in the same
// run. The main figure is the cold redraw, the one a user meets on opening a
// page: it decodes every picture with a new cache, and should stay near the
// cost of one decoding of them. The warm redraws share one cache and decode
// nothing; they and the first redraw of the process are shown apart. The
// three are taken in turns.
#include "BenchTiming.h"
#include "menugen/MenuItemModel.h"
#include "menugen/PageRenderer.h"
#include "platform/PictureFiles.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pelm;

namespace {

// A picture with detail everywhere, so that its JPEG is not trivially small.
QString MakeJpeg(const QString& file, const QSize& size, int seed) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor::fromHsv(seed * 25 % 360, 200, 230));
    g.setColorAt(1, QColor::fromHsv((seed * 25 + 180) % 360, 160, 90));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    for (int y = 0; y < size.height(); y += 9) {
        p.drawText(4, y, QStringLiteral("Menu page picture %1 line %2").arg(seed).arg(y));
    }
    p.end();
    SaveJpeg(image, file, 90);
    return file;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    QStringList files;
    MenuGenState state;
    state.BackgroundFile = MakeJpeg(dir.path() + "/back.jpg", QSize(704, 576), 0);
    files << state.BackgroundFile;
    QList<ChapterSource> sources;
    for (int i = 0; i < 12; ++i) {
        sources << ChapterSource{QStringLiteral("ref-%1").arg(i), 0, QString()};
    }
    ResetChapterItems(state, ChapterListMode::Chapters, ChapterReset::Opening, sources,
                      TMMFont(QStringLiteral("MS Sans Serif"), -11, 0xFFFFFF));
    for (int i = 0; i < 12; ++i) {
        pChapter& c = state.ChapterItems[size_t(i)];
        c.Visible = true;
        c.XPos = 40 + (i % 4) * 165;
        c.YPos = 80 + (i / 4) * 150;
        c.PicWidth = 140;
        c.PicHeight = 100;
        c.Background =
            MakeJpeg(dir.path() + QStringLiteral("/item%1.jpg").arg(i), QSize(160, 120), i + 1);
        files << c.Background;
    }
    for (int i = 0; i < 10; ++i) {
        AddTextItem(state, {QStringLiteral("Text item %1").arg(i), QStringLiteral("second line")},
                    TMMFont(QStringLiteral("Arial"), -16, 0xFFFFFF), 30 + (i % 5) * 130,
                    500 + (i / 5) * 30, 120, 28, 1);
        state.TextItems[size_t(i)].CenterTO = i % 2 == 0;
    }
    PageView view;
    view.heading = QStringLiteral("Benchmark Menu");
    view.chapterLines = 12;

    const int runs = 15;
    std::vector<double> decode, redraw, cold;
    PictureCache cache;
    // The first redraw of all decodes every picture and meets this process's
    // memory and Qt's caches empty, as on opening the first page.
    const double first = bench::timeMs([&] { RenderPage(state, view, cache); });
    for (int run = 0; run < runs; ++run) {
        {
            PictureCache fresh;
            QElapsedTimer t;
            t.start();
            const RenderedPage page = RenderPage(state, view, fresh);
            cold.push_back(t.nsecsElapsed() / 1e6);
            if (!page.failed.isEmpty() || fresh.decodes() != files.size()) {
                std::fprintf(stderr, "the cold redraw decoded %d of %lld pictures\n",
                             fresh.decodes(), static_cast<long long>(files.size()));
                return 1;
            }
        }
        QElapsedTimer t;
        t.start();
        for (const QString& f : files) {
            const QImage image = LoadToBitmap(f);
            if (image.isNull()) {
                return 1;
            }
        }
        decode.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        const RenderedPage page = RenderPage(state, view, cache);
        redraw.push_back(t.nsecsElapsed() / 1e6);
        if (!page.failed.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(page.failed.join('\n')));
            return 1;
        }
    }
    const double d = bench::median(decode);
    const double r = bench::median(redraw);
    const double c = bench::median(cold);
    // The redraw a user meets on opening a page decodes its pictures: that is
    // the figure. The warm redraws share one cache and decode nothing.
    std::printf("decoding the 13 JPEGs:                     %.2f ms\n", d);
    std::printf("one page redraw, cold cache (decodes all): %.2f ms\n", c);
    std::printf("ratio cold redraw / decode: %.2f (goal: at most 1.5)\n", c / d);
    std::printf("warm redraw, shared cache (decodes none):  %.2f ms, ratio to decode %.2f\n", r,
                r / d);
    std::printf("first redraw of the process: %.2f ms, ratio to decode %.2f\n", first, first / d);
    std::printf("decodings in the cache: %d\n", cache.decodes());
    return 0;
}
