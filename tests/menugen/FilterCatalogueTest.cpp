/*
 * Holds the filter catalogue to a table of what each name offers the user, then checks that
 * applying a filter by name gives the same picture as calling its effect function directly.
 * Filters work in place, so each run gets its own copy of the test picture. The last test feeds
 * values outside the table's limits and expects them to be clamped before the effect sees them.
 */
#include "menugen/FilterCatalogue.h"
#include "menugen/ImageFilters.h"

#include <gtest/gtest.h>

namespace pelm::testing {
namespace {

TEST(FilterCatalogue, EveryNameHasItsControlsLabelsStartsAndLimits) {
    // A null label means that the parameter is not shown, and its numbers are then not compared.
    // There is no column for the second parameter's minimum, because it is 0 wherever that
    // parameter exists.
    struct Row {
        const char* name;
        bool colour, style;
        const char* first;
        int start1, min1, max1;
        const char* second;
        int start2, max2;
    };
    const Row rows[] = {
        {"Oval Mask", true, false, nullptr, 0, 0, 0, nullptr, 0, 0},
        {"Buttonize", false, false, "Depth", 30, 0, 32000, "Height", 100, 32000},
        {"Buttonize Oval", false, true, "Depth", 30, 0, 32000, "Height", 100, 32000},
        {"Seamless", false, false, "Depth", 30, 0, 200, nullptr, 0, 0},
        {"Convolve", false, false, "Filter Nr", 0, 0, 8, "Edge Nr", 0, 2},
        {"Solorize", false, false, "Amount", 10, 0, 255, nullptr, 0, 0},
        {"Posterize", false, false, "Amount", 10, 1, 255, nullptr, 0, 0},
        {"Extract Color", true, false, nullptr, 0, 0, 0, nullptr, 0, 0},
        {"Exclude Color", true, false, nullptr, 0, 0, 0, nullptr, 0, 0},
        {"Height Map", false, false, "Amount", 10, 0, 255, nullptr, 0, 0},
        {"Texturize Tile", false, false, "Amount", 100, 0, 3200, nullptr, 0, 0},
        {"Texturize Overlap", false, false, "Amount", 50, 0, 3200, nullptr, 0, 0},
        {"Ripple Random", false, false, "Amount", 50, 0, 3200, nullptr, 0, 0},
        {"Ripple Tooth", false, false, "Amount", 50, 0, 3200, nullptr, 0, 0},
        {"Ripple Triangle", false, false, "Amount", 50, 1, 3200, nullptr, 0, 0},
        {"Triangles", false, false, "Amount", 50, 0, 3200, nullptr, 0, 0},
        {"Emboss", false, false, nullptr, 0, 0, 0, nullptr, 0, 0},
        {"MandelBrot", false, false, "Factor", 0, 0, 32000, nullptr, 0, 0},
        {"Gaussian Blur", false, false, "Factor", -1, -1, 31000, nullptr, 0, 0},
    };
    // Together with the contains check in the loop, this makes the table complete: its 19 names
    // are all different, so a filter added to the catalogue fails here until it has a row.
    ASSERT_EQ(FilterNames().size(), 19);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(FilterNames().contains(r.name));
        const auto setup = SetupOfFilter(r.name);
        // Must stop the test when nothing came back, because the lines below read through the
        // optional.
        ASSERT_TRUE(setup.has_value());
        EXPECT_EQ(setup->colourBox, r.colour);
        EXPECT_EQ(setup->styleList, r.style);
        EXPECT_EQ(setup->first.shown, r.first != nullptr);
        EXPECT_EQ(setup->second.shown, r.second != nullptr);
        if (r.first) {
            EXPECT_EQ(setup->first.label, r.first);
            EXPECT_EQ(setup->first.start, r.start1);
            EXPECT_EQ(setup->first.minimum, r.min1);
            EXPECT_EQ(setup->first.maximum, r.max1);
        }
        if (r.second) {
            EXPECT_EQ(setup->second.label, r.second);
            EXPECT_EQ(setup->second.start, r.start2);
            EXPECT_EQ(setup->second.minimum, 0);
            EXPECT_EQ(setup->second.maximum, r.max2);
        }
        EXPECT_FALSE(FilterDescription(r.name).isEmpty());
    }
    EXPECT_FALSE(SetupOfFilter("Blur").has_value());
    EXPECT_EQ(FilterDescription("Solorize"),
              (QStringList{"Adds a sun-effect to the picture", "0 = white | 255 = black"}));
    // A description may be no more than the filter's own name, as a list of one line.
    EXPECT_EQ(FilterDescription("Triangles"), QStringList{"Triangles"});
}

TEST(FilterCatalogue, EachNameAppliesItsOwnEffectOnly) {
    const QImage test = MakeFilterTestPicture();
    ASSERT_EQ(test.size(), QSize(249, 201));
    FilterValues v;
    v.first = 5;
    v.second = 0;

    QImage viaName = test.copy();
    ASSERT_TRUE(ApplyNamedFilter("Triangles", viaName, v));
    QImage direct = test.copy();
    Triangles(direct, 5);
    EXPECT_EQ(viaName, direct);

    // "Ripple Triangle" and "Triangles" are close in name, so running both with the same amount
    // shows that each name reaches its own function.
    QImage ripple = test.copy();
    ASSERT_TRUE(ApplyNamedFilter("Ripple Triangle", ripple, v));
    QImage rippleDirect = test.copy();
    RippleTriangle(rippleDirect, 5);
    EXPECT_EQ(ripple, rippleDirect);

    // An unknown name has to report false and leave every pixel alone, so a caller can go on using
    // the picture.
    QImage unknown = test.copy();
    EXPECT_FALSE(ApplyNamedFilter("Sharpen", unknown, v));
    EXPECT_EQ(unknown, test);
}

TEST(FilterCatalogue, TypedValuesAreHeldToTheArrowsRange) {
    const QImage test = MakeFilterTestPicture();
    FilterValues huge;
    huge.first = 999999;
    QImage blurred = test.copy();
    ApplyNamedFilter("Gaussian Blur", blurred, huge); // stops once a pass changes nothing
    EXPECT_NE(blurred, test);

    FilterValues zero;
    zero.first = 0;
    QImage posterized = test.copy();
    ApplyNamedFilter("Posterize", posterized, zero); // amount 0 is taken as 1
    // Amount 1 leaves the colours as they are. The source is still converted first, because QImage
    // compares formats too and the filter leaves its result in kFilterFormat.
    EXPECT_EQ(posterized, test.convertToFormat(kFilterFormat));

    FilterValues big;
    // Both values lie above their limits, 40000 over 8 and 5 over 2, so the result must match a
    // direct call with 8 and 2.
    big.first = 40000;
    big.second = 5;
    QImage convolved = test.copy();
    ApplyNamedFilter("Convolve", convolved, big); // kernel held to 8, edge to 2
    QImage direct = test.copy();
    ConvolveFilter(8, 2, direct);
    EXPECT_EQ(convolved, direct);
}

} // namespace
} // namespace pelm::testing
