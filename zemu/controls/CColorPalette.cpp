/*
 * Combines a palette field, eight presets, a large swatch, three channel spins and a hex edit into
 * one colour picker. InitControl creates the parts and SetControlRect places them. A change in one
 * part reaches OnMessage, which copies the colour to the others through ShowColor and then reports
 * it to the owner as code 27 through SetSelItemColor. Colours are held as 0x00BBGGRR throughout,
 * and only the hex text reads red first.
 */
#include "CColorPalette.h"

#include <cwctype>

#include "ChildPlacement.h"
#include "ColorPickerParts.h"
#include "MPalette.h"
#include "MSpinButton.h"

using namespace ColorPickerParts;

namespace {

const DWORD kPresetColors[8] = {0x001B55, 0x23A2F9, 0x31FEFE, 0x29FF4C, 0xFEFF50, 0xFC1517, 0x7F007C, 0xFC00F7};
const wchar_t* const kLabels[4] = {L"R", L"G", L"B", L"#"};
const wchar_t kPresetGroup[] = L"clr_palette_group";
const wchar_t kSwatchGroup[] = L"clr_sel_group";
const DWORD kSwatchColor = 0x00E1FF;
const DWORD kLabelColor = 0xFE050505;
const DWORD kEditBackground = 0xDADADA;
const int kHexDigits = 6;

// Index 0 is red, 1 green and 2 blue, matching the order of the spins.
BYTE Channel(DWORD colour, int index) { return static_cast<BYTE>((colour >> (8 * index)) & 0xFF); }

} // namespace

CColorPalette::CColorPalette(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MPanel(parent, id, rect, visible), m_pPalette(nullptr), m_pSwatch(nullptr), m_pPresets{}, m_pSpins{},
      m_pEdit(nullptr), m_pLabels{}
{
}

CString CColorPalette::HexText(DWORD colour)
{
    CString text;
    // The low byte is printed first: 0x00E1FF becomes "FFE100".
    text.Format(L"%02X%02X%02X", Channel(colour, 0), Channel(colour, 1), Channel(colour, 2));
    return text;
}

bool CColorPalette::ParseHexText(const CString& text, DWORD& colour)
{
    // Text of another length or with a non-hex character fails and leaves the caller's colour
    // untouched.
    if (text.GetLength() != kHexDigits) return false;
    DWORD value = 0;
    for (int i = 0; i < kHexDigits; ++i) {
        const wchar_t c = text[i];
        if (!std::iswxdigit(c)) return false;
        // Digits map to 0 to 9 and letters of either case to 10 to 15, so "FFE100" builds
        // 0xFFE100, which the swap below turns into 0x00E1FF.
        value = value * 16 + static_cast<DWORD>(c <= L'9' ? c - L'0' : (std::towupper(c) - L'A' + 10));
    }
    // "RRGGBB" reads red first; the colour keeps red in the low byte.
    colour = ((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16);
    return true;
}

void CColorPalette::InitControl(PaintManager* manager)
{
    MPanel::InitControl(manager);
    // The palette pointer marks the parts as made, so a repeated call does not create a second
    // set.
    if (m_pPalette) return;
    const CRect r = m_rect;
    for (int k = 0; k < 8; ++k) {
        m_pPresets[k] = CreateControl(L"CColorButton", kFirstPreset + k, CRect(r.left + 25 * k, r.top + 5,
                                                                                 r.left + 25 * k + 20, r.top + 25),
                                      L"", TRUE, TRUE);
        SetSwatchColor(m_pPresets[k], kPresetColors[k]);
        SetSwatchGroup(m_pPresets[k], kPresetGroup);
    }
    m_pPalette = static_cast<MPalette*>(
        CreateControl(L"MPalette", kPalette, CRect(r.left, r.top + 27, r.left + 233, r.bottom - 4), L"", TRUE, TRUE));
    if (m_pPalette) {
        m_pPalette->SetPalletHeight(m_pPalette->GetRect().Height() - 2);
        m_pPalette->SetThumbImage(L"img_palette_thumb.png");
    }
    m_pSwatch = CreateControl(L"CColorButton", kSwatch, CRect(r.left + 235, r.top + 27, r.left + 285, r.top + 102),
                              L"", TRUE, TRUE);
    SetSwatchColor(m_pSwatch, kSwatchColor);
    // The swatch has a group of its own, so selecting a preset does not clear its check, nor the
    // other way round.
    SetSwatchGroup(m_pSwatch, kSwatchGroup);
    // The check matters beyond its look: SetSelectColor and SetSelItemColor recolour the swatch
    // only while it is checked.
    if (m_bEnabled) CheckSwatch(m_pSwatch, 1);
    for (int k = 0; k < 4; ++k) {
        const CRect place(r.left + 235, r.top + 52 + 28 * k, r.left + 255, r.top + 76 + 28 * k);
        m_pLabels[k] = CreateArea(L"MText", kFirstLabel + k, place, kLabels[k], TRUE, TRUE);
        if (auto* label = dynamic_cast<MControlFont*>(m_pLabels[k])) {
            label->SetTextColor(Gdiplus::Color(kLabelColor));
            label->SetAlignment(2);
        }
    }
    for (int k = 0; k < 3; ++k) {
        const CRect place(r.left + 260, r.top + 52 + 28 * k, r.left + 320, r.top + 76 + 28 * k);
        m_pSpins[k] = static_cast<MSpinButton*>(CreateControl(L"MSpinButton", kRedSpin + k, place, L"", TRUE, TRUE));
        if (m_pSpins[k]) {
            m_pSpins[k]->SetCurValue(255);
            m_pSpins[k]->SetRange(0, 255);
        }
    }
    m_pEdit = CreateControl(L"MEdit", kHexEdit, CRect(r.left + 260, r.top + 136, r.left + 320, r.top + 160), L"",
                            TRUE, TRUE);
    if (auto* edit = dynamic_cast<MControlFont*>(m_pEdit)) {
        edit->SetFontWidth(12);
        SetUpHexEdit(m_pEdit, kEditBackground, kHexDigits);
        // Runs after the palette exists, so that the text starts with the palette's own colour.
        edit->SetTitle(HexText(GetSelectColor()));
    }
    // The parts take the layout that keeps them apart, with a palette field
    // as tall as its rectangle.
    SetControlRect(m_rect);
}

// Places the parts at fixed offsets from the top left corner; only the palette field follows the
// height. The places given in InitControl are temporary, since it ends by calling this.
void CColorPalette::SetControlRect(CRect rect)
{
    m_rect = rect;
    const int L = rect.left;
    const int T = rect.top;
    for (int k = 0; k < 8; ++k) PlaceChild(m_pPresets[k], CRect(L + 25 * k, T + 5, L + 25 * k + 20, T + 25));
    PlaceChild(m_pPalette, CRect(L, T + 27, L + 233, rect.bottom - 4));
    PlaceChild(m_pSwatch, CRect(L + 235, T + 5, L + 320, T + 57));
    // Rows are 28 pixels apart. The fourth label, k = 3, runs from T + 146 to T + 170, level with
    // the hex edit below; the first three line up with the spins.
    for (int k = 0; k < 4; ++k) PlaceChild(m_pLabels[k], CRect(L + 235, T + 62 + 28 * k, L + 255, T + 86 + 28 * k));
    for (int k = 0; k < 3; ++k) PlaceChild(m_pSpins[k], CRect(L + 260, T + 62 + 28 * k, L + 320, T + 86 + 28 * k));
    PlaceChild(m_pEdit, CRect(L + 260, T + 146, L + 320, T + 170));
    UpdateControl(TRUE, FALSE);
}

// The palette field is the one source of the current colour; before it exists the answer is 0.
DWORD CColorPalette::GetSelectColor() { return m_pPalette ? m_pPalette->GetSelectColor() : 0; }

void CColorPalette::SetSelectColor(DWORD colour)
{
    // All three displays are set here, but SetSelItemColor is not called, so this function does
    // not itself report code 27 to the owner.
    ShowColor(colour, kToPalette | kToSpins | kToHex);
    if (SwatchCheck(m_pSwatch) && SwatchColor(m_pSwatch) != colour) SetSwatchColor(m_pSwatch, colour);
}

int CColorPalette::SetThumbImage(const wchar_t* file) { return m_pPalette ? m_pPalette->SetThumbImage(file) : 0; }

BOOL CColorPalette::SetImage(const wchar_t* file, int count)
{
    for (MSpinButton* spin : m_pSpins)
        if (spin) spin->SetImage(file, count);
    if (auto* edit = dynamic_cast<MControlFont*>(m_pEdit)) edit->SetImage(file, count);
    return TRUE;
}

void CColorPalette::SetTextColor(Gdiplus::Color colour)
{
    // Presets and swatch are left out, as they show colours rather than text. The labels keep
    // kLabelColor until this is called.
    MPanel::SetTextColor(colour);
    for (MControl* label : m_pLabels)
        if (auto* font = dynamic_cast<MControlFont*>(label)) font->SetTextColor(colour);
    for (MSpinButton* spin : m_pSpins)
        if (spin) spin->SetTextColor(colour);
    if (auto* edit = dynamic_cast<MControlFont*>(m_pEdit)) edit->SetTextColor(colour);
}

void CColorPalette::UpdateControlEx(int erase)
{
    // Repaints the panel and then its children. The loops walk a snapshot and ask the live list
    // again before each call, so a child removed in the meantime is skipped.
    UpdateControl(erase, FALSE);
    for (MControl* child : Snapshot(m_controls, m_csControl))
        if (Contains(m_controls, m_csControl, child)) child->UpdateControl(erase, FALSE);
    for (MControl* child : Snapshot(m_areas, m_csArea))
        if (Contains(m_areas, m_csArea, child)) child->UpdateControl(erase, FALSE);
}

DWORD CColorPalette::SpinColor() const
{
    DWORD colour = 0;
    // Spin k fills byte k: 255, 225 and 0 give 0x00E1FF. The mask keeps a value from spilling into
    // the next channel, and a missing spin counts as 0.
    for (int k = 0; k < 3; ++k)
        if (m_pSpins[k]) colour |= (static_cast<DWORD>(m_pSpins[k]->GetCurValue()) & 0xFF) << (8 * k);
    return colour;
}

// Callers leave out the part the change came from, so that it is not rewritten while the user
// works with it.
void CColorPalette::ShowColor(DWORD colour, int parts)
{
    if ((parts & kToSpins))
        for (int k = 0; k < 3; ++k)
            if (m_pSpins[k]) m_pSpins[k]->SetCurValue(Channel(colour, k));
    if ((parts & kToPalette) && m_pPalette) m_pPalette->SetSelectColor(colour);
    if ((parts & kToHex))
        if (auto* edit = dynamic_cast<MControlFont*>(m_pEdit)) edit->SetTitle(HexText(colour));
}

void CColorPalette::SetSelItemColor(DWORD colour)
{
    // The swatch is updated before the message goes out, so an owner that reads the picker in its
    // handler finds it already matching.
    if (SwatchCheck(m_pSwatch) && SwatchColor(m_pSwatch) != colour) SetSwatchColor(m_pSwatch, colour);
    SendMessageW(27, 0, static_cast<LPARAM>(colour));
}

LRESULT CColorPalette::OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam)
{
    // A palette change is fully handled here and returns 1; the other handled parts go on to the
    // base class as well.
    if (id == kPalette && code == 27) {
        const DWORD colour = GetSelectColor();
        ShowColor(colour, kToSpins | kToHex);
        SetSelItemColor(colour);
        return 1;
    }
    if (id >= kRedSpin && id <= kBlueSpin && code == 28) {
        const DWORD colour = SpinColor();
        ShowColor(colour, kToPalette | kToHex);
        SetSelItemColor(colour);
    } else if (id == kSwatch && code == 1) {
        const DWORD colour = SwatchColor(m_pSwatch);
        ShowColor(colour, kToSpins | kToPalette | kToHex);
        SetSelItemColor(colour);
    } else if (id >= kFirstPreset && id <= kLastPreset && code == 1) {
        // The sender's id only says that some preset was pressed; the colour comes from the first
        // preset found checked.
        for (MControl* preset : m_pPresets) {
            if (!SwatchCheck(preset)) continue;
            const DWORD colour = SwatchColor(preset);
            // Zero is not taken as a choice, so a black preset would do nothing. None of the
            // colours in kPresetColors is zero.
            if (colour != 0) {
                ShowColor(colour, kToSpins | kToPalette | kToHex);
                SetSelItemColor(colour);
            }
            break;
        }
    } else if (id == kHexEdit && code == 26) {
        // Only a whole colour is taken; a text on its way to one changes nothing.
        DWORD colour = 0;
        // Unfinished text returns 0 at once and does not reach the base class.
        if (!ParseHexText(HexEditText(m_pEdit), colour)) return 0;
        ShowColor(colour, kToSpins | kToPalette);
        SetSelItemColor(colour);
    }
    return MPanel::OnMessage(id, code, wParam, lParam);
}

BOOL CColorPalette::OnControlMouseMove(UINT, CPoint) { return m_bEnabled ? TRUE : FALSE; }
BOOL CColorPalette::OnControlLButtonDown(UINT, CPoint) { return m_bEnabled ? TRUE : FALSE; }
BOOL CColorPalette::OnControlLButtonUp(UINT, CPoint) { return m_bEnabled ? TRUE : FALSE; }
// Unlike the mouse handlers above, this answers TRUE for a disabled panel too.
BOOL CColorPalette::OnControlScroll(int, UINT, CPoint) { return TRUE; }
