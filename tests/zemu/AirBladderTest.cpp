// The balloon tip's placement beside its anchor.

#include <gtest/gtest.h>

#include "MAirBladder.h"

TEST(AirBladder, TheWindowIsPlacedBesideTheAnchorByMode)
{
    const POINT anchor = {100, 200};
    struct Case
    {
        int mode, lines;
        CRect rect;
    } cases[] = {
        {1, 1, CRect(100, 182, 220, 218)},   // right of the point, centred on it
        {2, 1, CRect(-20, 173, 100, 209)},   // left of it
        {3, 1, CRect(75, 200, 195, 246)},    // below it
        {3, 2, CRect(75, 200, 195, 262)},
        {4, 1, CRect(45, 164, 155, 200)},    // above it, centred
        {4, 3, CRect(45, 132, 155, 200)},
        {5, 3, CRect(100, 190, 220, 203)},   // right of it from just above
        {0, 1, CRect(0, 0, 0, 0)},
        {6, 1, CRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.lines << " lines");
        EXPECT_EQ(MAirBladder::GetFitRect(c.mode, anchor, 80, 16, c.lines), c.rect);
    }
    // Odd sizes truncate toward zero.
    EXPECT_EQ(MAirBladder::GetFitRect(4, anchor, 81, 16, 1), CRect(45, 164, 156, 200));
    EXPECT_EQ(MAirBladder::GetFitRect(1, anchor, 80, 15, 1), CRect(100, 183, 220, 218));
}
