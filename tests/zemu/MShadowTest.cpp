#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MShadow.h"
#include "Manager.h"
#include "ZemuTestCanvas.h"

namespace {

class MShadowTest : public zemutest::GdiplusTest
{
};

// The computed picture of a parent without a window region (its rectangle),
// read top-down, in a buffer with guard words on both sides.
class Picture
{
public:
    static constexpr UINT32 kGuard = 0xDEADBEEF;
    static constexpr size_t kGuardWords = 64;

    Picture(MShadow& shadow, int parentWidth, int parentHeight, int size)
        : m_width(parentWidth + 2 * size), m_height(parentHeight + 2 * size),
          m_buffer(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) + 2 * kGuardWords, kGuard)
    {
        std::fill(m_buffer.begin() + kGuardWords, m_buffer.end() - kGuardWords, 0u);
        RECT parent = {100, 200, 100 + parentWidth, 200 + parentHeight};
        shadow.MakeShadow(m_buffer.data() + kGuardWords, nullptr, &parent);
    }
    UINT32 At(int x, int row) const
    {
        return m_buffer[kGuardWords + static_cast<size_t>(m_height - 1 - row) * static_cast<size_t>(m_width) +
                        static_cast<size_t>(x)];
    }
    int Alpha(int x, int row) const { return static_cast<int>(At(x, row) >> 24); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    std::vector<UINT32> bits() const
    {
        return std::vector<UINT32>(m_buffer.begin() + kGuardWords, m_buffer.end() - kGuardWords);
    }
    // Nothing was written before or after the picture.
    bool GuardsIntact() const
    {
        auto guard = [](UINT32 v) { return v == kGuard; };
        return std::all_of(m_buffer.begin(), m_buffer.begin() + kGuardWords, guard) &&
               std::all_of(m_buffer.end() - kGuardWords, m_buffer.end(), guard);
    }

private:
    int m_width;
    int m_height;
    std::vector<UINT32> m_buffer;
};

TEST_F(MShadowTest, PreMultiplyScalesTheColourBytes)
{
    const DWORD cases[][3] = {
        {0xFF8040, 128, 0x804020},
        {0xFFFFFF, 255, 0xFFFFFF},
        {0xFFFFFFFF, 255, 0x00FFFFFF},  // the top byte is dropped
        {0x123456, 0, 0},
        {0x010203, 254, 0x000102},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MShadow::PreMultiply(c[0], static_cast<BYTE>(c[1])), c[2]) << std::hex << c[0] << " " << c[1];
}

TEST_F(MShadowTest, SettersKeepTheirLimits)
{
    MShadow shadow;
    struct
    {
        const char* name;
        BOOL answer;
        BOOL expected;
    } cases[] = {
        {"size -35", shadow.SetSize(-35), TRUE},
        {"size 35", shadow.SetSize(35), TRUE},
        {"size 36", shadow.SetSize(36), FALSE},
        {"size -36", shadow.SetSize(-36), FALSE},
        {"sharpness 35", shadow.SetSharpness(35), TRUE},
        {"sharpness 36", shadow.SetSharpness(36), FALSE},
        {"darkness 255", shadow.SetDarkness(255), TRUE},
        {"darkness 256", shadow.SetDarkness(256), FALSE},
        {"position -35 35", shadow.SetPosition(-35, 35), TRUE},
        {"position 36 0", shadow.SetPosition(36, 0), FALSE},
        {"position 0 -36", shadow.SetPosition(0, -36), FALSE},
        {"colour", shadow.SetColor(0xFFFFFFFF), TRUE},
        {"corners", shadow.SetShadowCorner(RECT{0, 1, 2, 3}), TRUE},
        {"negative corner", shadow.SetShadowCorner(RECT{0, 0, -1, 0}), FALSE},
        {"null image", shadow.SetImage(static_cast<const wchar_t*>(nullptr)), FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.name;
}

TEST_F(MShadowTest, RefusedValuesChangeNothing)
{
    MShadow a, b;
    a.SetSize(6);
    b.SetSize(6);
    EXPECT_FALSE(b.SetSize(40));
    EXPECT_FALSE(b.SetDarkness(300));
    EXPECT_FALSE(b.SetSharpness(50));
    EXPECT_FALSE(b.SetPosition(0, 99));
    Picture pa(a, 30, 20, 6), pb(b, 30, 20, 6);
    EXPECT_EQ(pa.bits(), pb.bits());
}

TEST_F(MShadowTest, ComputedShadowKeepsTheParentTransparent)
{
    // Parent 40 x 30, size 6, sharpness 3, darkness 150, offset (2, 3),
    // green: the picture is 52 x 42 and the parent lies at (4, 3) in it.
    MShadow shadow;
    shadow.SetSize(6);
    shadow.SetSharpness(3);
    shadow.SetPosition(2, 3);
    shadow.SetColor(0x00FF00);
    Picture p(shadow, 40, 30, 6);
    ASSERT_EQ(p.width(), 52);

    for (int row = 3; row < 33; ++row)
        for (int x = 4; x < 44; ++x)
            ASSERT_EQ(p.At(x, row), 0u) << x << "," << row;

    const UINT32 solid = (150u << 24) | MShadow::PreMultiply(0x00FF00, 150);
    EXPECT_EQ(solid, 0x96009600u);
    EXPECT_EQ(p.At(45, 20), solid);  // right of the parent
    EXPECT_EQ(p.At(20, 34), solid);  // below it
    EXPECT_EQ(p.At(47, 20), solid);  // within the solid radius 6 - 3 of the edge

    // The blur falls off as 1 - (r - 3) / 4 of the darkness beyond it.
    EXPECT_EQ(p.Alpha(49, 20), 112);
    EXPECT_EQ(p.Alpha(51, 20), 37);
    EXPECT_EQ(p.Alpha(20, 2), 112);
    EXPECT_EQ(p.Alpha(20, 0), 37);
    EXPECT_EQ(p.At(0, 0), 0u);  // the corner lies beyond the blur
    // Every pixel carries the premultiplied colour of its alpha.
    for (UINT32 px : p.bits()) {
        BYTE a = static_cast<BYTE>(px >> 24);
        ASSERT_EQ(px & 0xFFFFFF, MShadow::PreMultiply(0x00FF00, a));
    }
}

TEST_F(MShadowTest, DefaultsGiveDarkness150WithOffsetFive)
{
    // Only the size is set: sharpness 5, darkness 150, offset (5, 5).
    MShadow shadow;
    shadow.SetSize(10);
    Picture p(shadow, 50, 40, 10);
    // The parent lies at (5, 5) in the 70 x 60 picture.
    EXPECT_EQ(p.At(30, 25), 0u);
    EXPECT_EQ(p.At(5, 5), 0u);
    EXPECT_EQ(p.Alpha(57, 30), 150);  // right of the parent, in the solid band
    EXPECT_EQ(p.Alpha(30, 47), 150);  // below it
    EXPECT_EQ(p.At(0, 0), 0u);
}

TEST_F(MShadowTest, NegativeAndExtremeSizesStayInsideThePicture)
{
    struct
    {
        int size, sharpness, x, y;
    } cases[] = {{-10, 0, 0, 0}, {-35, 35, 35, -35}, {35, 35, -35, 35}, {35, 0, 0, 0}, {1, 35, 5, 5}, {-35, 0, -35, 35}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.sharpness << " " << c.x << " " << c.y);
        MShadow shadow;
        shadow.SetSize(c.size);
        shadow.SetSharpness(static_cast<UINT>(c.sharpness));
        shadow.SetPosition(c.x, c.y);
        Picture p(shadow, 80, 90, c.size);
        EXPECT_TRUE(p.GuardsIntact());
        // A shadow larger than the parent shows around it.
        if (c.size > 0) {
            EXPECT_GT(p.Alpha(0, p.height() / 2) + p.Alpha(p.width() - 1, p.height() / 2), 0);
        }
    }
}

TEST_F(MShadowTest, CopyShadowCarriesTheSettings)
{
    MShadow source, copy;
    source.SetSize(8);
    source.SetSharpness(4);
    source.SetDarkness(90);
    source.SetColor(0x102030);
    source.SetPosition(-3, 7);
    source.ShowShadow(TRUE);
    EXPECT_TRUE(source.CopyShadow(&copy));
    EXPECT_TRUE(copy.IsShowShadow());
    Picture a(source, 60, 30, 8), b(copy, 60, 30, 8);
    EXPECT_EQ(a.bits(), b.bits());
    EXPECT_FALSE(source.CopyShadow(nullptr));
}

TEST_F(MShadowTest, ShowAndDisableFlags)
{
    MShadow shadow;
    EXPECT_FALSE(shadow.IsShowShadow());
    EXPECT_FALSE(shadow.IsDisableShadow());
    shadow.ShowShadow(TRUE);
    shadow.DisableShadow(TRUE);  // no shadow window yet: only the flag
    EXPECT_TRUE(shadow.IsShowShadow());
    EXPECT_TRUE(shadow.IsDisableShadow());
}

TEST_F(MShadowTest, ImageFromAResourceAnswersWhetherItLoaded)
{
    zemutest::TempDir dir;
    HMODULE module = zemutest::ModuleWithPngResource(dir, 21, 12, 12, 0x80000000);
    ASSERT_NE(module, nullptr);
    HINSTANCE previous = Manager::GetInstance();
    Manager::SetInstance(module);
    {
        MShadow shadow;
        EXPECT_TRUE(shadow.SetImage(21u));
        EXPECT_FALSE(shadow.SetImage(22u));
        EXPECT_TRUE(shadow.SetImage(L"no-such-skin.png"));  // a skin file name is kept even when missing
    }
    Manager::SetInstance(previous);
    FreeLibrary(module);
}

} // namespace
