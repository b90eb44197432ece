/*
 * Checks CRect on worked rectangles and, for intersection and union, against the Win32 functions
 * on the same input. The cases share one rule: the right and bottom edges lie outside, so a
 * rectangle without positive width and height is empty. The geometry test carries one rectangle
 * through successive changes, so each expectation builds on the steps before it.
 */
#include "CRect.h"

#include <gtest/gtest.h>

namespace {

TEST(CRectIntersect, OverlapTouchAndDisjoint)
{
    struct Case {
        CRect a, b;
        bool overlaps;
        CRect expected;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {0, 0, 0, 0}},   // sharing an edge is no overlap
        {{0, 0, 10, 10}, {20, 20, 30, 30}, false, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, true, {2, 2, 4, 4}},
        {{0, 0, 10, 10}, {3, 3, 3, 8}, false, {0, 0, 0, 0}},      // an empty one overlaps nothing
    };
    for (const auto& c : cases) {
        // The start value matches no expected result, so the disjoint rows prove that
        // IntersectRect zeroes its target instead of leaving it alone.
        CRect r(99, 99, 100, 100);
        EXPECT_EQ(c.overlaps, r.IntersectRect(c.a, c.b));
        EXPECT_TRUE(r == c.expected);
        EXPECT_TRUE((c.a & c.b) == c.expected);
        // Win32 agrees.
        RECT w;
        EXPECT_EQ(c.overlaps, ::IntersectRect(&w, &c.a, &c.b) != FALSE);
        EXPECT_TRUE(CRect(w) == c.expected);
    }
}

TEST(CRectUnion, EmptyRectanglesTakeNoPart)
{
    // The third row has no width but lies far out: a plain bounding box would give 5, 5, 40, 60.
    // In the last row both are empty, and the result is all zeros, not 3, 3, 3, 3.
    struct Case {
        CRect a, b, expected;
    } cases[] = {
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 30, 30}},
        {{0, 0, 0, 0}, {5, 5, 8, 8}, {5, 5, 8, 8}},
        {{40, 40, 40, 60}, {5, 5, 8, 8}, {5, 5, 8, 8}},
        {{0, 0, 0, 0}, {3, 3, 3, 3}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE((c.a | c.b) == c.expected);
        RECT w;
        ::UnionRect(&w, &c.a, &c.b);
        EXPECT_TRUE(CRect(w) == c.expected);
    }
}

TEST(CRectGeometry, OffsetInflateMoveAndEmptiness)
{
    CRect r(10, 20, 30, 60);
    EXPECT_EQ(20, r.Width());
    EXPECT_EQ(40, r.Height());
    EXPECT_TRUE(r.CenterPoint() == CPoint(20, 40));
    r.OffsetRect(-10, 5);
    EXPECT_TRUE(r == CRect(0, 25, 20, 65));
    r.InflateRect(2, 3);
    EXPECT_TRUE(r == CRect(-2, 22, 22, 68));
    // The four amounts go inward from left, top, right and bottom: -2+1, 22+2, 22-3, 68-4.
    r.DeflateRect(1, 2, 3, 4);
    EXPECT_TRUE(r == CRect(-1, 24, 19, 64));
    // Moving keeps the size of 20 by 40, so right and bottom follow to 120 and 240.
    r.MoveToXY(100, 200);
    EXPECT_TRUE(r == CRect(100, 200, 120, 240));
    r += CPoint(1, 1);
    EXPECT_TRUE(r.TopLeft() == CPoint(101, 201));

    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_TRUE(CRect(5, 5, 4, 9).IsRectEmpty());
    EXPECT_FALSE(CRect(5, 5, 6, 6).IsRectEmpty());
    EXPECT_TRUE(CRect().IsRectNull());

    CRect d(10, 10, 12, 12);
    d.DeflateRect(2, 2);   // past its centre: inverted, hence empty
    EXPECT_TRUE(d == CRect(12, 12, 10, 10));
    EXPECT_TRUE(d.IsRectEmpty());
    d.NormalizeRect();
    EXPECT_TRUE(d == CRect(10, 10, 12, 12));
}

TEST(CRectHitTest, RightAndBottomEdgesLieOutside)
{
    CRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.PtInRect(CPoint(0, 0)));
    EXPECT_TRUE(r.PtInRect(CPoint(9, 9)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 5)));
    EXPECT_FALSE(r.PtInRect(CPoint(5, 10)));
    EXPECT_FALSE(r.PtInRect(CPoint(-1, 5)));
    // MAKELPARAM stores -3 as the word 0xFFFD. The constructor has to extend its sign, or x would
    // read as 65533, as for a pointer left of the origin.
    CPoint packed(static_cast<LPARAM>(MAKELPARAM(static_cast<WORD>(-3), 7)));
    EXPECT_EQ(-3, packed.x);
    EXPECT_EQ(7, packed.y);
}

}  // namespace
