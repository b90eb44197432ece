/*
 * Checks MRender::SaveBitmapToFile by drawing a 3 by 2 bitmap of known colours, saving it and
 * reading the raw bytes back against the BMP layout. A second test covers the two failures, an
 * unreachable path and a null bitmap.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MRender.h"
#include "zemu/ZemuTestCanvas.h"

namespace {

// BMP files are written at the display's depth, so these tests need it.
TEST(WindowMRender, SaveBitmapToFileWritesAHeaderAndThePixels)
{
    zemutest::TempDir dir;
    HDC screen = GetDC(nullptr);
    const int depth = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    ASSERT_GT(depth, 8) << "the checks below read 24-bit pixels";
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF colours[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                    {RGB(10, 20, 30), RGB(255, 255, 255), RGB(0, 0, 0)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            SetPixel(dc, x, y, colours[y][x]);
    // The bitmap is taken out of the DC first: GDI cannot delete a selected bitmap, and GetDIBits
    // requires it unselected.
    SelectObject(dc, old);
    DeleteDC(dc);

    std::wstring path = dir.path() + L"shot.bmp";
    ASSERT_TRUE(MRender::SaveBitmapToFile(bitmap, path.c_str()));
    DeleteObject(bitmap);

    std::vector<BYTE> file = zemutest::ReadFileBytes(path);
    // BMP rows are padded to four bytes: 24 * 3 is 72 bits, which rounds up to 96, so 12 bytes,
    // nine of colour and three of padding.
    const DWORD rowBytes = ((24 * 3 + 31) / 32) * 4;
    const DWORD imageSize = 2 * rowBytes;
    // 54 is the 14-byte file header plus the 40-byte info header; with two rows of 12 the file has
    // 78 bytes.
    ASSERT_EQ(file.size(), 54 + imageSize);
    BITMAPFILEHEADER fh;
    BITMAPINFOHEADER ih;
    memcpy(&fh, file.data(), sizeof(fh));
    memcpy(&ih, file.data() + sizeof(fh), sizeof(ih));
    // The file header is packed: its fields are read into aligned copies.
    const WORD type = fh.bfType;
    const DWORD size = fh.bfSize;
    const DWORD offset = fh.bfOffBits;
    EXPECT_EQ(type, 0x4D42);
    EXPECT_EQ(size, imageSize + 54);
    EXPECT_EQ(offset, 54u);
    EXPECT_EQ(ih.biSize, 40u);
    EXPECT_EQ(ih.biWidth, 3);
    EXPECT_EQ(ih.biHeight, 2);
    EXPECT_EQ(ih.biPlanes, 1);
    EXPECT_EQ(ih.biBitCount, 24);
    EXPECT_EQ(ih.biCompression, static_cast<DWORD>(BI_RGB));

    // Rows bottom-up, pixels blue-green-red.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The top row, y = 0, therefore starts at 54 + 12 = 66 and the bottom row at 54.
            const BYTE* px = file.data() + 54 + (1 - y) * rowBytes + x * 3;
            COLORREF c = colours[y][x];
            EXPECT_EQ(px[0], GetBValue(c)) << x << "," << y;
            EXPECT_EQ(px[1], GetGValue(c)) << x << "," << y;
            EXPECT_EQ(px[2], GetRValue(c)) << x << "," << y;
        }
    }
}

TEST(WindowMRender, SaveBitmapToFileFailsWithoutAFileOrABitmap)
{
    zemutest::TempDir dir;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    EXPECT_FALSE(MRender::SaveBitmapToFile(bitmap, (dir.path() + L"no\\such\\folder\\x.bmp").c_str()));
    EXPECT_FALSE(MRender::SaveBitmapToFile(nullptr, (dir.path() + L"x.bmp").c_str()));
    // The failed save must not leave an empty file behind.
    EXPECT_EQ(GetFileAttributesW((dir.path() + L"x.bmp").c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteObject(bitmap);
}

} // namespace
