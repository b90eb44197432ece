/*
 * Offers a column of fixed colour buttons, of which one can be selected. InitControl creates them
 * in one group, and a press arrives in OnMessage, which looks for the checked button and reports
 * its index and colour to the owner.
 */
#include "CColorSelect.h"

#include "ChildPlacement.h"
#include "ColorPickerParts.h"

using namespace ColorPickerParts;

namespace {

// Red is in the low byte, so the first entry is red and the third blue.
const DWORD kColors[CColorSelect::kButtons] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
const wchar_t kGroup[] = L"clr_palette_group";
// White on a light page needs its border.
const int kBorderedButton = 6;

// Buttons are 20 pixels square and 25 apart: in a panel with top 10, button 2 runs from 65 to 85.
CRect ButtonPlace(const CRect& panel, int k) { return CRect(panel.left, panel.top + 5 + 25 * k, panel.left + 20, panel.top + 25 + 25 * k); }

} // namespace

CColorSelect::CColorSelect(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MPanel(parent, id, rect, visible), m_pButtons{}
{
}

void CColorSelect::InitControl(PaintManager* manager)
{
    MPanel::InitControl(manager);
    // The first button marks the set as made, so a second call adds nothing.
    if (m_pButtons[0]) return;
    for (int k = 0; k < kButtons; ++k) {
        m_pButtons[k] = CreateControl(L"CColorButton", kFirstButton + k, ButtonPlace(m_rect, k), L"", TRUE, TRUE);
        SetSwatchColor(m_pButtons[k], kColors[k]);
        SetSwatchGroup(m_pButtons[k], kGroup);
    }
    ShowSwatchBorder(m_pButtons[kBorderedButton], true);
}

void CColorSelect::SetControlRect(CRect rect)
{
    m_rect = rect;
    for (int k = 0; k < kButtons; ++k) PlaceChild(m_pButtons[k], ButtonPlace(rect, k));
    UpdateControl(TRUE, FALSE);
}

void CColorSelect::SetColorIndex(int index)
{
    // An index in range checks that button and -1 clears them all; other values are ignored.
    if (index >= 0 && index < kButtons) {
        CheckSwatch(m_pButtons[index], 1);
    } else if (index == -1) {
        for (MControl* button : m_pButtons) MarkSwatch(button, 0);
    }
}

LRESULT CColorSelect::OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam)
{
    if (code == 1 && id >= kFirstButton && id <= kFirstButton + 7) {
        for (int k = 0; k < kButtons; ++k) {
            if (!SwatchCheck(m_pButtons[k])) continue;
            const DWORD colour = SwatchColor(m_pButtons[k]);
            // Code 27 carries the index in wParam and the colour in lParam. The base class still
            // receives the original message afterwards.
            if (colour != 0) SendMessageW(27, static_cast<WPARAM>(k), static_cast<LPARAM>(colour));
            break;
        }
    }
    return MPanel::OnMessage(id, code, wParam, lParam);
}

BOOL CColorSelect::OnControlMouseMove(UINT, CPoint) { return m_bEnabled ? TRUE : FALSE; }
BOOL CColorSelect::OnControlLButtonDown(UINT, CPoint) { return m_bEnabled ? TRUE : FALSE; }
BOOL CColorSelect::OnControlLButtonUp(UINT, CPoint) { return m_bEnabled ? TRUE : FALSE; }
BOOL CColorSelect::OnControlScroll(int, UINT, CPoint) { return TRUE; }
