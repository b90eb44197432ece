#pragma once

// Hue/lightness colour picker: a field (hue across, lightness down) beside a
// saturation bar, each with its own thumb. The colour is kept as integers,
// hue 0..360, saturation 0..200 and lightness 0..200 (HSL of hue / 360,
// saturation / 200, lightness / 200); colours are RGB with red in the low
// byte.
//
// The field and the bar are rendered once into a 400 x 360 bitmap (the field
// at rows 0-199, columns 0-359; the bar at columns 370 onward) and stretched
// onto the control when it is drawn: a change of hue or lightness re-renders
// only the bar, a new rectangle the field too.
//
// Notifications to the parent (code 27): a press that changed the colour,
// and the colour a drag in the field ends on (wParam the colour); a drag in
// the bar on every move (wParam 0: read GetSelectColor).

#include <windows.h>

#include <vector>

#include "CRect.h"
#include "MControlFont.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API MPalette : public MControlFont
{
public:
    MPalette(MObject* parent, UINT id, CRect rect, BOOL visible);
    ~MPalette() override;

    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlScroll(int notches, UINT direction, CPoint pt) override;

    // The colour of the current hue, saturation and lightness.
    DWORD GetSelectColor();
    // Takes the colour's HSL and moves the field thumb to it; no notification.
    void SetSelectColor(DWORD colour);
    // The saturation bar's thumb, a skin file of four frames side by side;
    // without it no bar thumb is drawn. Always 0.
    int SetThumbImage(const wchar_t* file);
    // Height of the field and the bar; the rectangles follow at the next
    // SetControlRect.
    void SetPalletHeight(int height);
    int GetPalletHeight() const { return m_nPalletHeight; }

    int GetHue() const { return m_nHue; }
    int GetSaturation() const { return m_nSaturation; }
    int GetLightness() const { return m_nLightness; }
    CPoint GetThumbPos() const { return m_ptThumb; }
    CRect GetFieldRect() const { return m_rcField; }
    CRect GetBarRect() const { return m_rcBar; }

private:
    void Layout();
    void PlaceThumb(bool keepInside);
    void RenderField();
    void RenderBar();
    // Writes one pixel of the prepared bitmap; black is stored as 0x000001.
    void PutPixel(int column, int row, DWORD colour);
    void FlushPixels();
    void HueLightnessAt(CPoint pt);
    void SaturationAt(CPoint pt);
    // Reports the colour when it differs from the last one reported.
    void ReportIfChanged();

    HDC m_hPalDC;
    HBITMAP m_hPalBitmap;
    HGDIOBJ m_hPalOld;
    BITMAP m_bmInfo;
    std::vector<BYTE> m_pixels;
    Gdiplus::Image* m_pThumbImage;
    int m_nThumbWidth;
    int m_nThumbHeight;
    DWORD m_dwLastColor;
    int m_nHue;
    int m_nSaturation;
    int m_nLightness;
    int m_nPalletHeight;
    int m_nBarWidth;
    CPoint m_ptThumb;
    CRect m_rcField;
    CRect m_rcBar;
    CRect m_rcBarThumb;
    BOOL m_bBarDrag;
    BOOL m_bFieldDrag;
};
