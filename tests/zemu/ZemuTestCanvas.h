#pragma once

// Helpers of the library's drawing tests: GDI+ for a suite, a 32-bit memory
// canvas with pixel access, temporary folders and PNG skin images made on the
// spot.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CRect.h"
#include "ZemuGdiplus.h"

namespace zemutest {

class GdiplusScope
{
public:
    GdiplusScope()
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
    }
    ~GdiplusScope() { Gdiplus::GdiplusShutdown(m_token); }
    GdiplusScope(const GdiplusScope&) = delete;
    GdiplusScope& operator=(const GdiplusScope&) = delete;

private:
    ULONG_PTR m_token = 0;
};

// A fixture whose suite runs with GDI+ started; a suite with more to set up
// calls these first and last.
class GdiplusTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Scope() = new GdiplusScope; }
    static void TearDownTestSuite()
    {
        delete Scope();
        Scope() = nullptr;
    }

private:
    static GdiplusScope*& Scope()
    {
        static GdiplusScope* scope = nullptr;
        return scope;
    }
};

// A top-down 32-bit DIB in a memory DC; Pixel(x, y) is 0xAARRGGBB.
class Canvas
{
public:
    Canvas(int width, int height, DWORD fill = 0) : m_width(width), m_height(height)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = width;
        bmi.bmiHeader.biHeight = -height;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        Fill(fill);
    }
    ~Canvas()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    DWORD& Pixel(int x, int y)
    {
        GdiFlush();
        return m_bits[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
    }
    void Fill(DWORD argb)
    {
        GdiFlush();
        std::fill(m_bits, m_bits + static_cast<size_t>(m_width) * static_cast<size_t>(m_height), argb);
    }

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};

inline int Channel(DWORD argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// The colour channels (not alpha) each within `tolerance`.
inline bool SameRgb(DWORD a, DWORD b, int tolerance = 2)
{
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance)
            return false;
    return true;
}

// The bounding box of the pixels (0xAARRGGBB) of the area for which `keep`
// holds; empty when there are none.
inline CRect BoundingBox(Canvas& canvas, const CRect& area, const std::function<bool(DWORD)>& keep)
{
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (keep(canvas.Pixel(x, y))) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (box.left == INT_MAX) return CRect();
    return box;
}

// A folder of its own under the temp folder, removed with its contents.
class TempDir
{
public:
    TempDir()
    {
        wchar_t base[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, base);
        static int counter = 0;
        for (;;) {
            m_path = std::wstring(base) + L"zemu_test_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                     std::to_wstring(++counter) + L"\\";
            if (CreateDirectoryW(m_path.c_str(), nullptr))
                break;
        }
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(m_path), ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Ends with a backslash.
    const std::wstring& path() const { return m_path; }

private:
    std::wstring m_path;
};

inline bool PngEncoder(CLSID* clsid)
{
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0)
        return false;
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    for (UINT i = 0; i < count; ++i) {
        if (std::wstring(codecs[i].MimeType) == L"image/png") {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

// A PNG of width x height whose pixel (x, y) is colourAt(x, y) (ARGB).
inline bool WritePng(const std::wstring& path, int width, int height, const std::function<DWORD(int, int)>& colourAt)
{
    CLSID png;
    if (!PngEncoder(&png))
        return false;
    Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, Gdiplus::Color(colourAt(x, y)));
    return bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

// The bytes of a file, empty when it can't be read.
inline std::vector<BYTE> ReadFileBytes(const std::wstring& path)
{
    std::vector<BYTE> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    DWORD size = GetFileSize(file, nullptr);
    bytes.resize(size);
    DWORD read = 0;
    if (!ReadFile(file, bytes.data(), size, &read, nullptr) || read != size)
        bytes.clear();
    CloseHandle(file);
    return bytes;
}

// A copy of this test program that carries a "PNG" resource `id` (a width x
// height image of one colour), loaded as a data file; null on failure. The
// caller frees it before the folder goes.
inline HMODULE ModuleWithPngResource(const TempDir& dir, UINT id, int width, int height, DWORD argb)
{
    std::wstring png = dir.path() + L"resource.png";
    if (!WritePng(png, width, height, [argb](int, int) { return argb; }))
        return nullptr;
    std::vector<BYTE> bytes = ReadFileBytes(png);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring module = dir.path() + L"resources" + std::to_wstring(id) + L".dll";
    if (bytes.empty() || !CopyFileW(self, module.c_str(), FALSE))
        return nullptr;
    HANDLE update = BeginUpdateResourceW(module.c_str(), FALSE);
    if (!update)
        return nullptr;
    BOOL ok = UpdateResourceW(update, L"PNG", MAKEINTRESOURCEW(id), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                              bytes.data(), static_cast<DWORD>(bytes.size()));
    if (!EndUpdateResourceW(update, !ok) || !ok)
        return nullptr;
    return LoadLibraryExW(module.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

} // namespace zemutest
