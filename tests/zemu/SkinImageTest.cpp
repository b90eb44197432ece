// Skin images are read at once and decoded when first drawn: the size comes
// from the file's header, a control that is never drawn never decodes, one
// that is drawn decodes once, and a file that does not decode is missing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CImageButton.h"
#include "MPicture.h"
#include "SkinImage.h"
#include "SkinnedControlTest.h"
#include "WaitFor.h"

using zemutest::BoundingBox;
using zemutest::Canvas;
using zemutest::Is;
using zemutest::RgbAt;

namespace {

const DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlack = 0x000000;

class SkinImageTest : public zemutest::SkinnedControlTest
{
public:
    // A copy of a written PNG changed by `change`; answers its skin name.
    std::wstring Changed(const std::wstring& from, const std::wstring& file,
                         const std::function<void(std::vector<BYTE>&)>& change)
    {
        std::vector<BYTE> bytes = zemutest::ReadFileBytes(skin.Path(from));
        EXPECT_GT(bytes.size(), 60u);
        change(bytes);
        HANDLE out = CreateFileW(skin.Path(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        CloseHandle(out);
        return skin.Name(file);
    }
    // The image data of a PNG overwritten, its chunks and closing marker kept.
    std::wstring Undecodable(const std::wstring& from, const std::wstring& file)
    {
        return Changed(from, file, [](std::vector<BYTE>& bytes) {
            for (size_t i = 41; i + 12 < bytes.size(); ++i) bytes[i] = 0xA5;
        });
    }
};

} // namespace

TEST_F(SkinImageTest, AnImageNotDrawnIsNotDecodedAndOneDrawnIsDecodedOnce)
{
    const std::wstring shown = Strip(L"shown.png", 10, 10, {0xFF000000 | kRed, 0xFF000000 | kGreen, 0xFF000000 | kGreen,
                                                            0xFF000000 | kGreen});
    const std::wstring hidden = Strip(L"hidden.png", 10, 10, {0xFF000000 | kGreen, 0xFF000000 | kGreen,
                                                              0xFF000000 | kGreen, 0xFF000000 | kGreen});
    CImageButton drawn(&parent, 1, CRect(0, 0, 10, 10), L"", TRUE, TRUE);
    CImageButton notDrawn(&parent, 2, CRect(0, 0, 10, 10), L"", TRUE, TRUE);
    drawn.SetManager(&pm);
    notDrawn.SetManager(&pm);
    const long before = SkinImage::DecodeCount();
    ASSERT_TRUE(drawn.SetImage(shown.c_str(), 4));
    ASSERT_TRUE(notDrawn.SetImage(hidden.c_str(), 4));
    // Laid out from the header alone.
    EXPECT_EQ(drawn.GetImageSize(), CSize(10, 10));
    ImgResInfo* shownInfo = pm.AddImgResInfo(shown.c_str(), 4);
    ImgResInfo* hiddenInfo = pm.AddImgResInfo(hidden.c_str(), 4);
    ASSERT_TRUE(shownInfo && hiddenInfo);
    EXPECT_FALSE(shownInfo->pImage->IsDecoded());
    EXPECT_EQ(SkinImage::DecodeCount(), before);

    Canvas canvas(10, 10);
    for (int paint = 0; paint < 2; ++paint) {
        Paint(drawn, canvas);
        EXPECT_EQ(RgbAt(canvas, 5, 5), kRed) << paint;
    }
    EXPECT_TRUE(shownInfo->pImage->IsDecoded());
    EXPECT_FALSE(hiddenInfo->pImage->IsDecoded());
    EXPECT_EQ(SkinImage::DecodeCount(), before + 1);
}

TEST_F(SkinImageTest, AControlsOwnPictureIsDecodedWhenFirstDrawn)
{
    const std::wstring image = Solid(L"own.png", 20, 10, 0xFF000000 | kRed);
    MPicture picture(&parent, 1, CRect(0, 0, 40, 10), TRUE, TRUE);
    const long before = SkinImage::DecodeCount();
    ASSERT_TRUE(picture.SetImage(image.c_str(), 1));
    EXPECT_EQ(picture.GetImageSize(), CSize(20, 10));
    EXPECT_EQ(SkinImage::DecodeCount(), before);
    Canvas canvas(40, 10);
    Paint(picture, canvas);
    Paint(picture, canvas);
    EXPECT_EQ(BoundingBox(canvas, CRect(0, 0, 40, 10), Is(kRed)), CRect(0, 0, 20, 10));
    EXPECT_EQ(SkinImage::DecodeCount(), before + 1);
}

// A large picture (a window's background) decodes off the UI thread at once,
// once; a picture that goes while its decode runs waits for it.
TEST_F(SkinImageTest, ALargePictureDecodesAheadOnce)
{
    const std::wstring image = Image(L"large.png", 600, 500, [](int x, int) { return 0xFF000000 | (x < 300 ? kRed : kGreen); });
    {
        MPicture gone(&parent, 1, CRect(0, 0, 600, 500), TRUE, TRUE);
        ASSERT_TRUE(gone.SetImage(image.c_str(), 1));
    }
    const long before = SkinImage::DecodeCount();
    MPicture picture(&parent, 1, CRect(0, 0, 600, 500), TRUE, TRUE);
    ASSERT_TRUE(picture.SetImage(image.c_str(), 1));
    EXPECT_TRUE(WaitFor([&] { return SkinImage::DecodeCount() == before + 1; }));
    Canvas canvas(600, 500);
    Paint(picture, canvas);
    EXPECT_EQ(RgbAt(canvas, 10, 250), kRed);
    EXPECT_EQ(RgbAt(canvas, 590, 250), kGreen);
    EXPECT_EQ(SkinImage::DecodeCount(), before + 1);
}

// A file cut short, or no image at all, is missing as it was when the decode
// ran at once: no cache entry, no picture.
TEST_F(SkinImageTest, ABrokenFileIsAMissingImage)
{
    const std::wstring good = Solid(L"good.png", 16, 16, 0xFF000000 | kRed);
    struct Case
    {
        const wchar_t* file;
        std::function<void(std::vector<BYTE>&)> change;
    } cases[] = {
        {L"cut.png", [](std::vector<BYTE>& b) { b.resize(b.size() / 2); }},
        {L"noend.png", [](std::vector<BYTE>& b) { b.resize(b.size() - 12); }},
        {L"text.png", [](std::vector<BYTE>& b) { b.assign({'n', 'o', ' ', 'i', 'm', 'a', 'g', 'e'}); }},
        {L"empty.png", [](std::vector<BYTE>& b) { b.clear(); }},
        {L"zero.png", [](std::vector<BYTE>& b) { b[16] = b[17] = b[18] = b[19] = 0; }},   // width 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file);
        const std::wstring name = Changed(L"good.png", c.file, c.change);
        EXPECT_EQ(pm.AddImgResInfo(name.c_str(), 1), nullptr);
        MPicture picture(&parent, 1, CRect(0, 0, 16, 16), TRUE, TRUE);
        EXPECT_FALSE(picture.SetImage(name.c_str(), 1));
    }
    EXPECT_NE(pm.AddImgResInfo(good.c_str(), 1), nullptr);
}

// A whole file whose image data does not decode has its size, and draws as a
// missing image does: nothing. It is tried once.
TEST_F(SkinImageTest, AnImageThatDoesNotDecodeDrawsNothingAndIsTriedOnce)
{
    Solid(L"good.png", 10, 10, 0xFF000000 | kRed);
    const std::wstring bad = Undecodable(L"good.png", L"bad.png");
    CImageButton cached(&parent, 1, CRect(0, 0, 10, 10), L"", TRUE, TRUE);
    cached.SetManager(&pm);
    ASSERT_TRUE(cached.SetImage(bad.c_str(), 1));
    MPicture own(&parent, 2, CRect(0, 0, 10, 10), TRUE, TRUE);
    ASSERT_TRUE(own.SetImage(bad.c_str(), 1));

    const long before = SkinImage::DecodeCount();
    Canvas canvas(10, 10);
    for (MControl* control : {static_cast<MControl*>(&cached), static_cast<MControl*>(&own)}) {
        for (int paint = 0; paint < 2; ++paint) {
            Paint(*control, canvas);
            EXPECT_EQ(BoundingBox(canvas, CRect(0, 0, 10, 10), [](DWORD p) { return (p & 0xFFFFFF) != kBlack; }),
                      CRect());
        }
    }
    EXPECT_EQ(SkinImage::DecodeCount(), before + 2);
    ImgResInfo* info = pm.AddImgResInfo(bad.c_str(), 1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->pImage->Get(), nullptr);
    EXPECT_EQ(SkinImage::DecodeCount(), before + 2);
}

TEST_F(SkinImageTest, AGifHasItsHeaderSizeBeforeTheDecode)
{
    std::unique_ptr<SkinImage> gif = SkinImage::FromFile(CString(L"Z:" ZEMU_TEST_GIF));
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->GetWidth(), 8);
    EXPECT_EQ(gif->GetHeight(), 8);
    EXPECT_FALSE(gif->IsDecoded());
    ASSERT_NE(gif->Get(), nullptr);
    EXPECT_EQ(gif->Get()->GetWidth(), 8u);
}
