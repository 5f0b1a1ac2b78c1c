/*
 * Checks two painted gauges pixel by pixel and the disc summary line by line. The gauge tests take
 * an image from GaugeFace, let ProgressShow or DrawMemoryGauge paint on it, and compare runs of
 * columns or rows with expected colours. The summary test builds a small project in memory, turns
 * the tree from BuildDiscSummary into indented lines, and then checks that the project's current
 * records are still the same ones.
 */
#include "frame/Gauges.h"
#include "project/DiscSummary.h"
#include "project/ProjectModel.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace pelm;

namespace {

const QColor kFace(0, 0, 255); // a fresh face, told apart from the fill colour
const QColor kGrey(160, 160, 160);
const QColor kGreen(0, 128, 0), kYellow(255, 255, 0), kRed(255, 0, 0), kMaroon(128, 0, 0);

// Counts columns in expectColumns and rows in expectRows. Only pixels inside a listed span are
// compared, so a gap between two spans leaves those columns or rows unchecked.
struct Span {
    int from, to; // inclusive
    QColor color;
};

// Every pixel of the face rows in the spans has its colour; the frame stays black.
void expectColumns(const QImage& g, const std::vector<Span>& spans) {
    // A failing ASSERT leaves this helper only, so the caller's loop still goes on to its next
    // case.
    for (int y = 0; y < g.height(); ++y) {
        ASSERT_EQ(g.pixelColor(0, y), QColor(Qt::black)) << "left frame, row " << y;
        ASSERT_EQ(g.pixelColor(g.width() - 1, y), QColor(Qt::black)) << "right frame, row " << y;
    }
    for (int x = 0; x < g.width(); ++x) {
        ASSERT_EQ(g.pixelColor(x, 0), QColor(Qt::black)) << "top frame, column " << x;
        ASSERT_EQ(g.pixelColor(x, g.height() - 1), QColor(Qt::black))
            << "bottom frame, column " << x;
    }
    for (const Span& s : spans)
        for (int x = s.from; x <= s.to; ++x)
            for (int y = 1; y < g.height() - 1; ++y)
                ASSERT_EQ(g.pixelColor(x, y), s.color) << "column " << x << " row " << y;
}

void expectRows(const QImage& g, const std::vector<Span>& spans) {
    for (const Span& s : spans)
        for (int y = s.from; y <= s.to; ++y)
            for (int x = 1; x < g.width() - 1; ++x)
                ASSERT_EQ(g.pixelColor(x, y), s.color) << "row " << y << " column " << x;
    for (int x = 0; x < g.width(); ++x) {
        ASSERT_EQ(g.pixelColor(x, 0), QColor(Qt::black));
        ASSERT_EQ(g.pixelColor(x, g.height() - 1), QColor(Qt::black));
    }
}

} // namespace

TEST(DiscFillGauge, BandsForTheSizeOnAFreshFace) {
    struct Case {
        int mb;
        std::vector<Span> spans;
    };
    // The expected columns fit three megabytes each: 762 ends at column 254 and 900 at column 300.
    // The end column itself keeps the face, and grey begins one column after it. Columns 254 and
    // 272 also stay unpainted as borders between the bands when the bar runs past them, whereas
    // maroon follows red at 305 without a gap.
    const std::vector<Case> cases = {
        {0, {{1, 338, kGrey}}},
        {762, {{1, 253, kGreen}, {254, 254, kFace}, {255, 338, kGrey}}},
        {815,
         {{1, 253, kGreen},
          {254, 254, kFace},
          {255, 271, kYellow},
          {272, 272, kFace},
          {273, 338, kGrey}}},
        {900,
         {{1, 253, kGreen},
          {254, 254, kFace},
          {255, 271, kYellow},
          {272, 272, kFace},
          {273, 299, kRed},
          {300, 300, kFace},
          {301, 338, kGrey}}},
        {918,
         {{1, 253, kGreen},
          {255, 271, kYellow},
          {273, 304, kRed},
          {305, 305, kMaroon},
          {306, 306, kFace},
          {307, 338, kGrey}}},
        {2000,
         {{1, 253, kGreen},
          {254, 254, kFace},
          {255, 271, kYellow},
          {272, 272, kFace},
          {273, 304, kRed},
          {305, 338, kMaroon}}},
        // just at the bar's end and below zero: the frame is never painted
        {1020, {{273, 304, kRed}, {305, 338, kMaroon}}},
        {-7, {{1, 338, kGrey}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mb);
        // Each case needs a fresh face, because ProgressShow leaves some columns unpainted and
        // they would show the colours of the case before.
        QImage g = GaugeFace(QSize(340, 14), kFace);
        ProgressShow(g, c.mb, kGrey);
        expectColumns(g, c.spans);
    }
}

TEST(DiscFillGauge, AShrinkingProjectRepaintsButLeavesTheSizeColumn) {
    QImage g = GaugeFace(QSize(340, 14), kFace);
    ProgressShow(g, 2000, kGrey);
    ProgressShow(g, 900, kGrey); // X = 300 was red and stays so; beyond it grey
    expectColumns(g, {{273, 299, kRed}, {300, 300, kRed}, {301, 338, kGrey}});
    // At 0 the size column falls on the frame's column 0, so grey covers all of 1 to 338, the old
    // band borders included.
    ProgressShow(g, 0, kGrey);
    expectColumns(g, {{1, 338, kGrey}});
}

TEST(MemoryGauge, UsedMemoryRisesFromTheBottom) {
    const QColor info(255, 255, 225);
    const QColor money(192, 220, 192);
    struct Case {
        qint64 total, free;
        std::vector<Span> rows;
    };
    const qint64 GiB = qint64(1) << 30;
    // The free share lies on top: a quarter free takes rows 1 to 20 and a tenth takes rows 1 to 8.
    // One row below it keeps the face, and the used share fills the rest down to row 79. Above a
    // tenth free the colours are money over green, otherwise info over red.
    const std::vector<Case> cases = {
        {8 * GiB, 2 * GiB, {{1, 20, money}, {21, 21, kFace}, {22, 79, kGreen}}},
        // exactly a tenth free is not more than a tenth
        {1000000000, 100000000, {{1, 8, info}, {9, 9, kFace}, {10, 79, kRed}}},
        // nothing reported, or less memory than the bar has rows: no division by zero
        {0, 0, {{1, 79, info}}},
        {40, 0, {{1, 40, info}, {41, 41, kFace}, {42, 79, kRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        QImage g = GaugeFace(QSize(25, 81), kFace);
        DrawMemoryGauge(g, c.total, c.free, info);
        expectRows(g, c.rows);
    }
}

namespace {

aDetail* addMovie(ProjectModel& m, const QString& file,
                  const std::vector<std::pair<int, QString>>& chapters) {
    TreeNode* node = m.Tree.add(m.RootNode, file, imgMovie);
    auto record = std::make_unique<aDetail>();
    record->Kind = kindMovie;
    record->FileName = file;
    for (const auto& [seconds, text] : chapters) {
        auto c = std::make_unique<aDetail>();
        c->Seconds = seconds;
        c->TimeText = text;
        c->FileName = file;
        record->Chapters.push_back(std::move(c));
    }
    node->setOwnedData(std::move(record));
    // The record has been moved into the node, so the pointer handed back comes from the node,
    // which owns it from here on.
    return node->data();
}

// Lists a parent before its children and adds two spaces for each level, so that comparing plain
// lines checks both order and nesting.
QStringList flatten(const SummaryNode& n, const QString& indent = QString()) {
    QStringList out{indent + n.text};
    for (const SummaryNode& c : n.children)
        out << flatten(c, indent + "  ");
    return out;
}

} // namespace

TEST(DiscSummary, ListsTheDiscWithoutTouchingTheProject) {
    ProjectModel m;
    m.resetProject();
    // The chapters are out of time order on purpose: the summary keeps the stored order. Its
    // minutes come without a leading zero, so 65 seconds read 1:5.
    addMovie(m, "/v/a.mpg", {{0, "0.000"}, {75, "75.000"}, {65, "65.040"}});
    TreeNode* menu = m.Tree.add(m.RootNode, "menu", imgMenu);
    auto menuRecord = std::make_unique<aDetail>();
    menuRecord->FileName = "/v/menu.mpg";
    menu->setOwnedData(std::move(menuRecord));
    m.MainMenuNode = menu;
    aDetail* second = addMovie(m, "/v/b.mpg", {{0, "0.000"}});
    // Points both current records at known places before the summary is built, so that a walk that
    // moved them would be noticed at the end.
    m.CurDetail = second->Chapters[0].get();
    m.ItemDetail = m.RootNode->data();

    struct Case {
        DiscType disc;
        QString intro, extro;
        QStringList lines;
    };
    const QStringList movies = {"  /v/a.mpg",
                                "    Chapter 0 after 0.000 seconds (0:0 min)",
                                "    Chapter 1 after 75.000 seconds (1:15 min)",
                                "    Chapter 2 after 65.040 seconds (1:5 min)",
                                "  /v/b.mpg",
                                "    Chapter 0 after 0.000 seconds (0:0 min)"};
    const std::vector<Case> cases = {
        {DiscType::Vcd20, "", "",
         QStringList{"VCD", "  FILESYSTEM", "    CDI\\cdi_imag.rtf", "    CDI\\cdi_text.fnt",
                     "    CDI\\cdi_vcd.app", "  /v/menu.mpg (Menu)"} +
             movies},
        {DiscType::Svcd, "/v/in.mpg", "/v/out.mpg",
         QStringList{"SVCD", "  /v/in.mpg (Intro)", "  /v/menu.mpg (Menu)"} + movies +
             QStringList{"  /v/out.mpg (Extro)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.disc));
        EXPECT_EQ(flatten(BuildDiscSummary(m, {c.disc, c.intro, c.extro})), c.lines);
    }
    // the records being made or visited are left as they were
    EXPECT_EQ(m.CurDetail, second->Chapters[0].get());
    EXPECT_EQ(m.ItemDetail, m.RootNode->data());
}
