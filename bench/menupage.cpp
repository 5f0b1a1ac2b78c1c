// One redraw of a PAL menu page (JPEG background, 12 chapter items with JPEG
// backgrounds, 10 text items) against decoding the same 13 JPEGs in the same
// run. The main figure is the cold redraw, the one a user meets on opening a
// page: it decodes every picture with a new cache, and should stay near the
// cost of one decoding of them (at most 1.5 times). The warm redraws share one
// cache and decode nothing. The three are taken in turns; each shows the
// median of its runs after the first beside its first run in the process.
#include "BenchChecks.h"
#include "BenchTiming.h"
#include "menugen/MenuItemModel.h"
#include "menugen/PageRenderer.h"
#include "platform/PictureFiles.h"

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

    // In turns: the decoding of the 13 JPEGs; the redraw with a fresh cache,
    // which decodes every picture, as on opening a page (the figure); the
    // redraw with one shared cache, which decodes them in its first run only.
    const int rounds = 15;
    bench::Checks checks;
    PictureCache shared;
    // A redraw did its work when every picture was drawn and its cache
    // decoded each picture once. (The failure's text is made only on a
    // failure: the check is timed with the redraw.)
    const auto drawn = [&](const RenderedPage& page, const PictureCache& cache, const char* which) {
        if (page.failed.isEmpty() && cache.decodes() == files.size()) {
            return;
        }
        checks.expect(false, QStringLiteral("the %1 redraw: %2 decodings of %3 pictures: %4")
                                 .arg(QLatin1String(which))
                                 .arg(cache.decodes())
                                 .arg(files.size())
                                 .arg(page.failed.join(", ")));
    };
    const std::vector<bench::Times> t =
        bench::inTurns(rounds, {[&] {
                                    for (const QString& f : files) {
                                        if (LoadToBitmap(f).isNull()) {
                                            checks.expect(false, "decoding " + f);
                                        }
                                    }
                                },
                                [&] {
                                    PictureCache fresh;
                                    drawn(RenderPage(state, view, fresh), fresh, "cold");
                                },
                                [&] { drawn(RenderPage(state, view, shared), shared, "warm"); }});
    if (checks.failed()) {
        return checks.refuseRatios();
    }
    const bench::Times& decode = t[0];
    const bench::Times& cold = t[1];
    const bench::Times& warm = t[2];
    std::printf("%d rounds in turns; median: of the runs after the first; first: the first run "
                "in this process\n",
                rounds);
    std::printf("decoding the 13 JPEGs:                     %6.2f ms median, %6.2f ms first\n",
                decode.warm(), decode.first());
    std::printf("one page redraw, cold cache (decodes all): %6.2f ms median, %6.2f ms first\n",
                cold.warm(), cold.first());
    std::printf("ratio cold redraw / decode: %.2f median, %.2f first (goal: at most 1.5)\n",
                cold.warm() / decode.warm(), cold.first() / decode.first());
    std::printf("warm redraw, shared cache (decodes none):  %6.2f ms median, ratio to decode "
                "%.2f; its first run decodes all: %6.2f ms, ratio %.2f\n",
                warm.warm(), warm.warm() / decode.warm(), warm.first(),
                warm.first() / decode.first());
    return 0;
}
