#pragma once

// Composite colour picker: eight preset swatches (ids 631-638, group
// "clr_palette_group"), a hue/lightness palette (MPalette, 620), the current
// colour's swatch (622), R/G/B spin fields (MSpinButton, 654-656), a
// hexadecimal edit (657, "RRGGBB") and their labels (650-653), all kept in
// step: whichever part the user changes, the others follow and the parent
// hears code 27 with lParam the colour (RGB, red in the low byte). The
// children's other notifications are passed on unchanged.
//
// The children exist from InitControl on; the forwarding setters do nothing
// before it.

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "MPanel.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class MPalette;
class MSpinButton;

class ZEMU_API CColorPalette : public MPanel
{
public:
    static const UINT kPalette = 620;
    static const UINT kSwatch = 622;
    static const UINT kFirstPreset = 631;
    static const UINT kLastPreset = 638;
    static const UINT kFirstLabel = 650;
    static const UINT kRedSpin = 654;
    static const UINT kGreenSpin = 655;
    static const UINT kBlueSpin = 656;
    static const UINT kHexEdit = 657;

    CColorPalette(MObject* parent, UINT id, CRect rect, BOOL visible);

    void InitControl(PaintManager* manager) override;
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlScroll(int notches, UINT direction, CPoint pt) override;
    // The spin fields' and the edit's skin.
    BOOL SetImage(const wchar_t* file, int count) override;
    using MControlFont::SetImage;
    // The labels', spin fields' and edit's text colour (ARGB).
    void SetTextColor(Gdiplus::Color colour) override;

    DWORD GetSelectColor();
    // Shows the colour in every part (the palette, the spin fields, the hex
    // text and the current colour's swatch); no notification.
    void SetSelectColor(DWORD colour);
    int SetThumbImage(const wchar_t* file);
    // Repaints the panel, then every child with that erase flag.
    void UpdateControlEx(int erase);

    MPalette* GetPalette() const { return m_pPalette; }
    MSpinButton* GetSpin(int channel) const { return channel >= 0 && channel < 3 ? m_pSpins[channel] : nullptr; }
    MControl* GetHexEdit() const { return m_pEdit; }
    MControl* GetSwatch() const { return m_pSwatch; }

    // "RRGGBB" of a colour, upper case.
    static CString HexText(DWORD colour);
    // The colour of exactly six hexadecimal digits; false for any other text.
    static bool ParseHexText(const CString& text, DWORD& colour);

private:
    // The parts that follow a colour; the one the user changed is left out.
    enum Parts
    {
        kToPalette = 1,
        kToSpins = 2,
        kToHex = 4,
    };
    void ShowColor(DWORD colour, int parts);
    // The current colour's swatch takes the colour when it is checked, and
    // the parent is told.
    void SetSelItemColor(DWORD colour);
    DWORD SpinColor() const;

    MPalette* m_pPalette;
    MControl* m_pSwatch;
    MControl* m_pPresets[8];
    MSpinButton* m_pSpins[3];
    MControl* m_pEdit;
    MControl* m_pLabels[4];
};
