/*
 * Checks MImageList from the outside: what an entry records when its image loads, what it records
 * when the file is absent, how indexes and IDs find entries, and which pixels DrawItemIcon puts on
 * a canvas. The fixture writes two PNG files, and the tests pass their paths to AddImage and read
 * the results back through the getters. The measuring and drawing tests need those files. The
 * ordering and lookup tests use bare names, because an entry is made whether or not its file
 * loads.
 */
#include <gtest/gtest.h>

#include "MImageList.h"
#include "ZemuTestCanvas.h"

using zemutest::Canvas;
using zemutest::SameRgb;

namespace {

// Opaque ARGB red, green, blue and yellow, indexed by frame number, so the colour of a drawn pixel
// tells which frame it came from.
constexpr DWORD kFrameColour[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};

// gtest builds a new fixture and runs SetUp for each test, so the files are written afresh each
// time. A failed ASSERT in SetUp skips the test body.
class MImageListTest : public zemutest::GdiplusTest
{
protected:
    void SetUp() override
    {
        // A 64 x 16 strip of four frames, each one colour.
        m_strip = m_dir.path() + L"strip.png";
        // x runs from 0 to 63, so x / 16 stays within 0 to 3; column 40, for example, gives 2,
        // which is blue.
        ASSERT_TRUE(zemutest::WritePng(m_strip, 64, 16, [](int x, int) { return kFrameColour[x / 16]; }));
        m_other = m_dir.path() + L"other.png";
        ASSERT_TRUE(zemutest::WritePng(m_other, 10, 30, [](int, int) { return 0xFF808080; }));
    }

    zemutest::TempDir m_dir;
    std::wstring m_strip;
    std::wstring m_other;
};

TEST_F(MImageListTest, AddImageMeasuresTheStripFrames)
{
    MImageList list;
    // AddImage answers the index of the new entry. The frame width is the image width divided by
    // the frame count: 64 / 4 = 16.
    EXPECT_EQ(list.AddImage(m_strip.c_str(), 41, 4), 0);
    EXPECT_EQ(list.AddImage(m_other.c_str(), 42, 1), 1);
    EXPECT_EQ(list.GetImageCount(), 2);

    _M_IAMGELIST* strip = list.GetItemImageData(0);
    ASSERT_NE(strip, nullptr);
    EXPECT_NE(strip->pImage, nullptr);
    EXPECT_EQ(strip->nFrameWidth, 16);
    EXPECT_EQ(strip->nHeight, 16);
    EXPECT_EQ(strip->nFrameCount, 4);
    EXPECT_EQ(strip->nID, 41);
    EXPECT_EQ(strip->strPath, CString(m_strip.c_str()));

    _M_IAMGELIST* other = list.GetItemImageData(1);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->nFrameWidth, 10);
    EXPECT_EQ(other->nHeight, 30);

    EXPECT_EQ(list.GetItemImageData(2), nullptr);
    EXPECT_EQ(list.GetItemImageData(-1), nullptr);
}

TEST_F(MImageListTest, DrawItemIconScalesTheChosenFrame)
{
    MImageList list;
    ASSERT_EQ(list.AddImage(m_strip.c_str(), 1, 4), 0);
    // Frame 9 is past the end of the four-frame strip and is expected to draw the last frame, 3.
    // The form without a frame number draws frame 0.
    struct
    {
        int frame;  // -1: the three-argument form
        DWORD expected;
    } cases[] = {{-1, kFrameColour[0]}, {0, kFrameColour[0]}, {2, kFrameColour[2]}, {3, kFrameColour[3]},
                 {9, kFrameColour[3]}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        Canvas canvas(40, 40, 0xFF000000);
        {
            // The inner block destroys the Graphics before the pixels are read, so no GDI+ drawing
            // is still pending.
            Gdiplus::Graphics g(canvas.dc());
            if (c.frame < 0)
                list.DrawItemIcon(&g, CRect(4, 4, 36, 36), 0);
            else
                list.DrawItemIcon(&g, CRect(4, 4, 36, 36), 0, c.frame);
        }
        // Scaled to 32 x 32; only that frame's colour shows.
        EXPECT_PRED3(SameRgb, canvas.Pixel(6, 6), c.expected, 8);
        // The samples near two corners and at the centre would show a neighbouring frame if the
        // source rectangle were too wide. The tolerance of 8 leaves room for interpolation.
        EXPECT_PRED3(SameRgb, canvas.Pixel(20, 20), c.expected, 8);
        EXPECT_PRED3(SameRgb, canvas.Pixel(33, 33), c.expected, 8);
        // These two points lie outside 4..36, so they must keep the exact background.
        EXPECT_PRED3(SameRgb, canvas.Pixel(2, 2), 0xFF000000, 0);
        EXPECT_PRED3(SameRgb, canvas.Pixel(38, 38), 0xFF000000, 0);
    }
}

TEST_F(MImageListTest, DrawItemIconIgnoresBadArguments)
{
    MImageList list;
    ASSERT_EQ(list.AddImage(m_strip.c_str(), 1, 4), 0);
    ASSERT_EQ(list.AddImage((m_dir.path() + L"missing.png").c_str(), 2, 1), 1);
    Canvas canvas(20, 20, 0xFF000000);
    {
        Gdiplus::Graphics g(canvas.dc());
        list.DrawItemIcon(nullptr, CRect(0, 0, 20, 20), 0);
        list.DrawItemIcon(&g, CRect(0, 0, 20, 20), 5);
        list.DrawItemIcon(&g, CRect(0, 0, 20, 20), -1);
        list.DrawItemIcon(&g, CRect(0, 0, 20, 20), 1);  // the entry whose file did not load
    }
    // The target rectangle covers the whole canvas and no frame is black, so a draw that went
    // through would change this pixel.
    EXPECT_EQ(canvas.Pixel(10, 10), 0xFF000000u);
}

TEST_F(MImageListTest, MissingFileStillGivesAnEntry)
{
    MImageList list;
    std::wstring missing = m_dir.path() + L"missing.png";
    EXPECT_EQ(list.AddImage(missing.c_str(), 7, 3), 0);
    _M_IAMGELIST* entry = list.GetItemImageData(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->pImage, nullptr);
    EXPECT_EQ(entry->nFrameWidth, 0);
    EXPECT_EQ(entry->nHeight, 0);
    // The requested frame count is kept although nothing was loaded to divide by it.
    EXPECT_EQ(entry->nFrameCount, 3);
    EXPECT_EQ(list.GetImagePath(0), CString(missing.c_str()));
}

TEST_F(MImageListTest, InsertImageChecksTheIndex)
{
    MImageList list;
    ASSERT_EQ(list.AddImage(L"a.png", 1, 1), 0);
    ASSERT_EQ(list.AddImage(L"b.png", 2, 1), 1);

    // With two entries, index 2 is refused: a position equal to the count does not append, only -1
    // does. A null path is refused even with -1.
    struct
    {
        int index;
        const wchar_t* path;
        int answer;
    } refused[] = {{2, L"c.png", -1}, {-2, L"c.png", -1}, {0, nullptr, -1}, {-1, nullptr, -1}};
    for (const auto& c : refused)
        EXPECT_EQ(list.InsertImage(c.index, c.path, 9, 1), c.answer) << c.index;
    EXPECT_EQ(list.GetImageCount(), 2);

    // Inserting pushes later entries up by one: a b becomes c a b, then c d a b, and -1 puts e at
    // the end, index 4.
    EXPECT_EQ(list.InsertImage(0, L"c.png", 3, 1), 0);
    EXPECT_EQ(list.InsertImage(1, L"d.png", 4, 1), 1);
    EXPECT_EQ(list.InsertImage(-1, L"e.png", 5, 1), 4);
    const wchar_t* order[] = {L"c.png", L"d.png", L"a.png", L"b.png", L"e.png"};
    ASSERT_EQ(list.GetImageCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.GetImagePath(i), CString(order[i])) << i;
}

TEST_F(MImageListTest, LookupsByIdFindTheLowestIndex)
{
    MImageList list;
    list.AddImage(L"first.png", 5, 1);
    list.AddImage(L"second.png", 6, 1);
    list.AddImage(L"third.png", 5, 1);
    // ID 5 is held by indexes 0 and 2; duplicates are accepted and the lower index wins.
    _M_IAMGELIST* entry = list.GetImageDataByID(5);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->strPath, CString(L"first.png"));
    EXPECT_EQ(list.GetImagePathByID(6), CString(L"second.png"));
    EXPECT_EQ(list.GetImageDataByID(99), nullptr);
    EXPECT_TRUE(list.GetImagePathByID(99).IsEmpty());
    EXPECT_TRUE(list.GetImagePath(3).IsEmpty());
}

TEST_F(MImageListTest, FrameCountBelowOneIsTakenAsOne)
{
    MImageList list;
    ASSERT_EQ(list.AddImage(m_strip.c_str(), 1, 0), 0);
    _M_IAMGELIST* entry = list.GetItemImageData(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->nFrameCount, 1);
    EXPECT_EQ(entry->nFrameWidth, 64);
}

TEST_F(MImageListTest, DrawSizeAndDeletingAll)
{
    MImageList list;
    EXPECT_EQ(list.GetIconSize(), CSize(0, 0));
    EXPECT_EQ(list.SetDrawImgSize(24, 18), 1);
    EXPECT_EQ(list.GetIconSize(), CSize(24, 18));

    EXPECT_EQ(list.DelAllImages(), 1);  // empty list
    list.AddImage(m_strip.c_str(), 1, 4);
    list.AddImage(m_other.c_str(), 2, 1);
    EXPECT_EQ(list.DelAllImages(), 1);
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_EQ(list.GetItemImageData(0), nullptr);
    // Indexes start again from 0 once the list has been emptied.
    EXPECT_EQ(list.AddImage(m_other.c_str(), 3, 1), 0);
}

} // namespace
