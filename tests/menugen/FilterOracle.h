#pragma once
// A plain pixel-by-pixel statement of the picture effects' loops, with no
// shortcuts, to check the row-based effects against. Reads outside the picture
// take the nearest edge pixel; writes outside are dropped.
#include <QImage>
#include <vector>

namespace pelm::testing::oracle {

struct Picture {
    int w = 0;
    int h = 0;
    std::vector<int> bytes; // blue, green, red per pixel, rows top down

    static Picture from(const QImage& image);
    QImage toImage() const;
    int get(int x, int y, int c) const;
    void set(int x, int y, int c, long long v);
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

void Buttonize(Picture& p, int depth, int weight);
// The oval rings drawn with QPainter, as the effect draws them; the rest is
// plain loops.
void ButtonizeOval(Picture& p, int depth, int weight, const QString& style);
void Seamless(Picture& p, int depth);
void Convolve(Picture& p, int kernel, int edge);
void Solorize(const Picture& s, Picture& d, int threshold);
void Posterize(const Picture& s, Picture& d, int amount);
void HeightMap(Picture& p, int amount);
void ExtractColor(Picture& p, int r, int g, int b, bool keepMatches);
void RippleTooth(Picture& p, int amount);
void RippleTriangle(Picture& p, int amount);
void Triangles(Picture& p, int amount);
void Emboss(Picture& p);
void MandelBrot(Picture& p, int factor);
void GaussianBlur(Picture& p, int factor);

} // namespace pelm::testing::oracle
