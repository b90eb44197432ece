#pragma once

// Static text: the title drawn with the control's GDI font and text colour,
// on a solid background colour or on whatever lies beneath, on one line with
// a word ellipsis or wrapped at words. The look is rendered into the cached
// image and shown by copying it until the next content change.
//
// A mark text with its own colour and value, the vertical-centre and shadow
// flags and a scroll strip for a child with id 1 are stored for callers; the
// drawing does not use them.

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "MControlFont.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API MText : public MControlFont
{
public:
    MText(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible);
    ~MText() override;

    // A child's notification goes to OnMessage; answers 0.
    LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC& dc, CRect clip) override;
    // Repaints on a position report (code 8) of the child with id 1.
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    // With the scroll-strip flag set, docks the child with id 1 to the right
    // edge, as wide as the strip.
    void SetControlRect(CRect rect) override;
    // The wheel is taken; nothing scrolls.
    BOOL OnControlScroll(int notches, UINT direction, CPoint pt) override;

    // Stored; no repaint.
    void EnableMultiLine(int multiLine) { m_bMultiLine = multiLine; }
    void EnableShadow(int shadow) { m_bShadow = shadow; }
    void EnableVCenter(int vCenter) { m_bVCenter = vCenter; }
    // A new flag takes the colour (ARGB) with it; the same flag again keeps
    // the colour it has. Repaints when visible.
    void EnableTextBack(int back, DWORD argb);

    // Null texts are refused and change nothing.
    void SetMarkText(const wchar_t* text);
    void SetMarkText(const wchar_t* text, DWORD argb, int value);
    void SetMarkText(const wchar_t* title, const wchar_t* text, DWORD argb, int value);
    void SetTitleMarkText(const wchar_t* title, const wchar_t* text, int unused);
    CString GetMarkText() const { return m_strMark; }
    int GetVirtualHeight() const { return 0; }

private:
    void Repaint();

    int m_bScrollStrip;
    int m_nStripWidth;
    int m_bVCenter;
    int m_bTextBack;
    DWORD m_dwBackColor;
    DWORD m_dwSecondColor;
    DWORD m_dwMarkColor;
    CString m_strMark;
    int m_nMarkValue;
    int m_nVirtualHeight;
    int m_nReserved;
    int m_bMultiLine;
    int m_bShadow;
};
