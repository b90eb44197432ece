#pragma once

// Library-wide settings of Zemu: the program's instance handle, the theme
// folder, the default font and the selection colour, plus the paths that
// every skin image and font file is found under.

#include <windows.h>

#include "CString.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

// Static only: nothing constructs a Manager. The statics are written on the
// UI thread at start-up and only read afterwards, so no lock guards them.
class ZEMU_API Manager
{
public:
    Manager() = delete;

    // The program's module (not the library's): window classes, window icons
    // and the program's resource images are taken from it.
    static void SetInstance(HINSTANCE hInstance);
    static HINSTANCE GetInstance();

    // The skin theme's folder below "skins\", with its trailing backslash.
    static CString GetTheme();

    static CString GetFontName();
    static int GetFontWidth();
    // Both affect controls created afterwards and every later paint.
    static void SetFont(CString name, int size);
    static void SetFontName(CString name);

    static Gdiplus::Color GetSelectColor();

    // GDI+, COM and OLE start and stop together. The program does this itself;
    // the library never calls these.
    static void InitGdiplus();
    static void UnInitGdiplus();

    // TRUE while Alt and F4 are both held at the time of the call; the message
    // is not looked at.
    static BOOL PreTranslateMessage(MSG* pMsg);
    // Pumps the thread's messages until WM_QUIT, dropping every message
    // fetched while Alt+F4 is held.
    static void MessageLoop();

    static HINSTANCE m_hInstance;
    static CString m_fontname;
    static int m_fontwidth;
    static Gdiplus::Color m_select_color;
    static Gdiplus::GdiplusStartupInput m_gdiplusStartupInput;
    static ULONG_PTR m_gdiplusToken;
};

// Directory of the program's executable (not of the library), ending in a
// backslash. Paths longer than MAX_PATH are read whole.
ZEMU_API CString GetModuleDirectory();
// The same into a caller buffer of MAX_PATH characters; null for a null
// buffer, and null (with an empty buffer) when the directory does not fit.
ZEMU_API wchar_t* GetModuleDirectory(wchar_t* buffer);
// GetModuleDirectory() + "skins\" + Manager::GetTheme(); callers append the
// image file name.
ZEMU_API CString GetSkinPath();

namespace Zemu {
// Trace hook of the library; it does nothing.
ZEMU_API void M_Trace(const wchar_t* format, ...);
} // namespace Zemu
