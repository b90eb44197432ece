/*
 * Keeps library-wide settings in static members, such as the module handle, the font, the select
 * colour and the GDI+ token, and finds folders beside the executable. SetInstance has to come
 * before the first window is created, since MWindow registers its classes with m_hInstance.
 * InitGdiplus must come before GDI+ is used, and the token it stores is what UnInitGdiplus shuts
 * down.
 */
#include "Manager.h"

#include <vector>

HINSTANCE Manager::m_hInstance = nullptr;
CString Manager::m_fontname = L"Open Sans Semibold";
int Manager::m_fontwidth = 18;
Gdiplus::Color Manager::m_select_color(0xFF10A8FF);
Gdiplus::GdiplusStartupInput Manager::m_gdiplusStartupInput;
ULONG_PTR Manager::m_gdiplusToken = 0;

void Manager::SetInstance(HINSTANCE hInstance) { m_hInstance = hInstance; }

HINSTANCE Manager::GetInstance() { return m_hInstance; }

CString Manager::GetTheme() { return CString(L"theme1\\"); }

CString Manager::GetFontName() { return m_fontname; }

int Manager::GetFontWidth() { return m_fontwidth; }

void Manager::SetFont(CString name, int size)
{
    m_fontname = name;
    m_fontwidth = size;
}

void Manager::SetFontName(CString name) { m_fontname = name; }

Gdiplus::Color Manager::GetSelectColor() { return m_select_color; }

void Manager::InitGdiplus()
{
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &m_gdiplusStartupInput, nullptr);
    CoInitialize(nullptr);
    OleInitialize(nullptr);
}

void Manager::UnInitGdiplus()
{
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
    CoUninitialize();
    OleUninitialize();
}

BOOL Manager::PreTranslateMessage(MSG*)
{
    return GetAsyncKeyState(VK_MENU) && GetAsyncKeyState(VK_F4) ? TRUE : FALSE;
}

void Manager::MessageLoop()
{
    MSG msg;
    // Ends on WM_QUIT, which gives 0, and on an error, which gives -1.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (PreTranslateMessage(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

CString GetModuleDirectory()
{
    // GetModuleFileNameW truncates silently, so grow the buffer until the
    // whole path fits (the system's limit is 32767 characters).
    std::vector<wchar_t> path(MAX_PATH);
    DWORD n = 0;
    for (;;) {
        n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return CString();
        // A result equal to the buffer size means the path was cut. A path of 300 characters fills
        // the first buffer of 260, which doubles to 520, and the next call returns 300.
        if (n < path.size() || path.size() >= 32768)
            break;
        path.resize(path.size() * 2);
    }
    CString dir(path.data(), static_cast<int>(n));
    // Drop the file name and keep the backslash before it; the module path
    // is always absolute, so it has one.
    int slash = dir.ReverseFind(L'\\');
    dir = dir.Left(slash + 1);
    if (dir.IsEmpty() || dir[dir.GetLength() - 1] != L'\\')
        dir += L'\\';
    return dir;
}

wchar_t* GetModuleDirectory(wchar_t* buffer)
{
    if (!buffer)
        return nullptr;
    CString dir = GetModuleDirectory();
    // The caller's buffer must hold MAX_PATH characters, and one is needed for the terminator. A
    // longer folder gives an empty string and null.
    if (dir.IsEmpty() || dir.GetLength() >= MAX_PATH) {
        buffer[0] = L'\0';
        return nullptr;
    }
    wcscpy(buffer, dir.GetString());
    return buffer;
}

CString GetSkinPath() { return GetModuleDirectory() + L"skins\\" + Manager::GetTheme(); }

namespace Zemu {
void M_Trace(const wchar_t*, ...) {}
} // namespace Zemu
