#pragma once

// The balloon tip of a window: a borderless layered popup that shows a short
// text (a line feed separates lines) on a skin background next to a screen
// point. It hides itself after 5 seconds (timer 10, unless the type is 4) or
// when it loses the focus (unless the mode is 5). Each paint manager creates
// at most one, on its first request, and owns it.
//
// Placement modes: 1 right of the point, centred on it; 2 left of it; 3 below
// it; 4 above it, centred; 5 right of it from just above.

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "MLayeredWindow.h"
#include "PaintManager.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API MAirBladder : public MLayeredWindow
{
public:
    MAirBladder();
    ~MAirBladder() override;

    // Loads the library font (resource 106 of type "ttf" of the library).
    BOOL OnInitDialog() override;

    // Handlers that differ from the layered popup's.
    int OnCreate(CREATESTRUCTW* create) override;
    int OnSize(UINT type, int cx, int cy) override;   // 1
    // Hides the balloon unless the mode is 5; stops the hide timer. 1.
    int OnKillFocus(MWindow* next) override;
    int OnPaint() override;
    void OnTimer(UINT id) override;

    // Images from the skin folder or from the program's resources; TRUE when
    // the image loaded. Only the background (LoadBKImage) is drawn.
    BOOL LoadArrowLImage(CString file);
    BOOL LoadArrowLImage(UINT id, CString type);
    BOOL LoadArrowRImage(CString file);
    BOOL LoadArrowRImage(UINT id, CString type);
    BOOL LoadArrowTImage(CString file);
    BOOL LoadArrowTImage(UINT id, CString type);

    // Fits the window to the text beside the anchor and paints it; the hide
    // timer starts unless the type is 4. A request equal to the current one
    // changes nothing (and does not restart the timer). The caller shows the
    // window. FALSE only for a null text.
    BOOL SetAirBladderMsg(const wchar_t* text, POINT anchor, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode);

    // The window rectangle of a text of that measured size and line count
    // beside the anchor, by mode; empty for an unknown mode.
    static CRect GetFitRect(AIRBLADDER_MODE mode, POINT anchor, int textWidth, int textHeight, int lines);

    static const UINT kHideTimer = 10;

protected:
    // The text in the library font at 14 pixels.
    void AutoFit();
    Gdiplus::FontFamily* TextFamily();

private:
    CString m_strText;
    int m_nAnchorX;
    int m_nAnchorY;
    AIRBLADDER_TYPE m_nType;
    AIRBLADDER_MODE m_nMode;
    Gdiplus::FontFamily* m_pFontFamily;
    Gdiplus::PrivateFontCollection* m_pFonts;
    Gdiplus::StringFormat m_format;
    Picture m_arrowTop;
    Picture m_arrowLeft;
    Picture m_arrowRight;
    int m_nLineCount;
    // The measured height of the text, kept for painting.
    int m_nTextHeight;
};
