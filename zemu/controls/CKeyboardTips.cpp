/*
 * Shows a fixed-size tip window with a title and two lines of text above an anchor point.
 * SetAirBladderMsg stores texts and anchor, and when something differs AutoFit moves the window
 * and paints at once. OnPaint composes the picture in a memory bitmap and copies it to the window
 * in one step, which avoids flicker.
 */
#include "CKeyboardTips.h"

#include "MRender.h"
#include "Manager.h"

namespace {

const COLORREF kFrame = 0x505050;
const COLORREF kFace = 0x141414;
const UINT kLineFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;

} // namespace

CKeyboardTips::CKeyboardTips()
    : m_nPointX(0), m_nPointY(0), m_hTitleFont(nullptr), m_hLineFont(nullptr)
{
}

CKeyboardTips::~CKeyboardTips()
{
    if (m_hTitleFont) DeleteObject(m_hTitleFont);
    if (m_hLineFont) DeleteObject(m_hLineFont);
}

HFONT CKeyboardTips::MakeFont(int height)
{
    LOGFONTW lf = {};
    ::GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    // Starts from the stock GUI font and replaces face, character set and height. The copy is cut
    // to the size of the face name buffer, terminator included.
    lstrcpynW(lf.lfFaceName, Manager::GetFontName(), LF_FACESIZE);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = height;
    return CreateFontIndirectW(&lf);
}

HFONT CKeyboardTips::GetGDIFont11()
{
    // Made on first use and kept until destruction. A negative height asks for the character
    // height, not the height of the whole cell.
    if (!m_hTitleFont) m_hTitleFont = MakeFont(-14);
    return m_hTitleFont;
}

HFONT CKeyboardTips::GetGDIFont2()
{
    if (!m_hLineFont) m_hLineFont = MakeFont(-18);
    return m_hLineFont;
}

int CKeyboardTips::OnWindowPosChanging(WINDOWPOS* pos)
{
    // Keeps the tip from taking activation when it is moved or shown.
    if (pos) pos->flags |= SWP_NOACTIVATE;
    return 0;
}

int CKeyboardTips::LoadBKImage(CString file) { return MAirBladder::LoadBKImage(file); }

int CKeyboardTips::LoadBKImage(UINT id, CString type)
{
    Gdiplus::Image* image = MRender::LoadImageFromIDResource(id, type, PaintManager::GetLibraryModule());
    // The old picture goes even when loading failed; the pointer is then null and both sizes are
    // 0.
    delete m_back.image;
    m_back.image = image;
    m_back.width = image ? static_cast<int>(image->GetWidth()) : 0;
    m_back.height = image ? static_cast<int>(image->GetHeight()) : 0;
    return image ? 1 : 0;
}

int CKeyboardTips::SetAirBladderMsg(const wchar_t* title, const wchar_t* line1, const wchar_t* line2, POINT anchor)
{
    // Null texts become empty strings, so they can be compared and drawn like others.
    const CString t(title ? title : L""), a(line1 ? line1 : L""), b(line2 ? line2 : L"");
    // CIconButton calls this on each mouse move over it; equal content skips the move and repaint.
    if (t == m_strTitle && a == m_strLine1 && b == m_strLine2 && anchor.x == m_nPointX && anchor.y == m_nPointY)
        return 1;
    m_strTitle = t;
    m_strLine1 = a;
    m_strLine2 = b;
    m_nPointX = anchor.x;
    m_nPointY = anchor.y;
    AutoFit();
    return 1;
}

void CKeyboardTips::AutoFit()
{
    // Without a title or a live window the new values stay stored, but nothing moves.
    if (m_strTitle.IsEmpty() || !IsLive()) return;
    MoveWindow(m_nPointX - kWidth / 2, m_nPointY - kHeight, kWidth, kHeight, TRUE);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    // The invalidation has to come first, because BeginPaint limits drawing to the invalid region.
    OnPaint();
}

int CKeyboardTips::OnPaint()
{
    if (!IsLive() || ::IsIconic(m_hWnd)) return 0;
    PAINTSTRUCT ps;
    HDC target = BeginPaint(m_hWnd, &ps);
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    const int w = client.Width();
    const int h = client.Height();
    if (target && w > 0 && h > 0) {
        HDC mem = ::CreateCompatibleDC(target);
        HBITMAP bitmap = MRender::CreateARGB32Bitmap(target, w, h, nullptr);
        HGDIOBJ old = SelectObject(mem, bitmap);
        MRender::FillSolidRect(mem, 0, 0, w, h, kFrame);
        const RECT face = {1, 1, w - 2, h - 2};
        MRender::FillSolidRect(mem, &face, kFace);
        if (!m_strTitle.IsEmpty()) {
            MRender::DrawTextW(mem, CRect(10, 10, w - 20, 23), m_strTitle, 0xE6E6E6, GetGDIFont11(), kLineFormat);
            MRender::DrawTextW(mem, CRect(10, 39, w - 20, 59), m_strLine1, 0xFFFFFF, GetGDIFont11(), kLineFormat);
            MRender::DrawTextW(mem, CRect(10, 67, w - 20, 87), m_strLine2, 0xFFFFFF, GetGDIFont2(), kLineFormat);
        }
        ::BitBlt(target, 0, 0, w, h, mem, 0, 0, SRCCOPY);
        // A bitmap cannot be deleted while it is selected into a DC, so the old one is put back
        // first.
        SelectObject(mem, old);
        DeleteObject(bitmap);
        DeleteDC(mem);
    }
    // Also reached when the client area is empty, since each BeginPaint needs its EndPaint.
    EndPaint(m_hWnd, &ps);
    return 0;
}
