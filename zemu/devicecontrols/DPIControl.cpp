/*
 * Draws a tile with a caption, a number, a check box and a colour button, of which one per group
 * is meant to be selected. A press on the body or a message from the check box selects the tile,
 * after ResetGroupCheck has deselected the siblings with the same group name. Both looks are
 * rendered side by side, and m_nCheckState decides which one is shown. While the editor is visible
 * its content counts as the value, so GetDPIValue reads it from there.
 */
#include "DPIControl.h"

#include <vector>

#include "ButtonLook.h"
#include "CCheckButton.h"
#include "CColorButton.h"
#include "CDPIEditWnd.h"
#include "MEditWindowBase.h"
#include "MRender.h"
#include "OwnedEditor.h"

namespace {

const UINT kCheckBoxId = 30;
const UINT kColorButtonId = 31;
const int kFrameCorner = 4;
const COLORREF kCaptionColour = RGB(255, 255, 255);
const COLORREF kSelectedValue = RGB(16, 168, 255);
const UINT kTextFormat = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS;

} // namespace

// Tiles start with the same group name, so under one parent they exclude each other unless they
// are given different names.
DPIControl::DPIControl(MObject* parent, UINT id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible), m_pCheckBox(nullptr), m_pColorButton(nullptr), m_nCheckState(0),
      m_nValue(500), m_dwColor(255), m_strGroupName(L"DPIControl"), m_pEditor(nullptr), m_hDefaultFont(nullptr)
{
    m_nFontWidth = 13;
}

DPIControl::~DPIControl()
{
    // The editor goes first, while the tile that owns it is still whole.
    DiscardEditor(m_pEditor);
    if (m_hDefaultFont) DeleteObject(m_hDefaultFont);
}

const wchar_t* DPIControl::GetClassNameW() { return L"DPIControl"; }

void DPIControl::InitControl(PaintManager* manager)
{
    MPanel::InitControl(manager);
    // The null tests let InitControl run again without creating the children twice.
    if (!m_pCheckBox) {
        m_pCheckBox = dynamic_cast<CCheckButton*>(CreateControl(L"CCheckButton", kCheckBoxId, CRect(), L"", TRUE, TRUE));
        if (m_pCheckBox) {
            m_pCheckBox->SetImage(L"btn_checkbox.png", 8);
            m_pCheckBox->SetCheck(1);
            m_pCheckBox->SetVisible(FALSE);
        }
    }
    if (!m_pColorButton) {
        m_pColorButton =
            dynamic_cast<CColorButton*>(CreateControl(L"CColorButton", kColorButtonId, CRect(), L"", TRUE, TRUE));
        if (m_pColorButton) m_pColorButton->SetCheck(1);
    }
    // The children were created with empty rectangles; this call gives them their places, so it
    // has to come last.
    SetControlRect(m_rect);
}

void DPIControl::SetControlRect(CRect rect)
{
    // For a tile of 120 by 70 at the origin, the check box takes x 0 to 24 and y 30 to 70, and the
    // colour button x 100 to 120 and y 35 to 65.
    m_rect = rect;
    const struct
    {
        MControl* child;
        CRect place;
    } children[] = {
        {m_pCheckBox, CRect(rect.left, rect.top + 30, rect.left + 24, rect.bottom)},
        {m_pColorButton, CRect(rect.right - 20, rect.top + 35, rect.right, rect.bottom - 5)},
    };
    for (const auto& c : children) {
        if (!c.child) continue;
        CRect both;
        // The repaint covers the old and the new place together, so a moved child leaves no trace
        // behind.
        both.UnionRect(c.child->GetRect(), c.place);
        c.child->SetControlRect(c.place);
        if (c.child->IsVisible()) OnControlUpdate(both, TRUE, c.child);
    }
    // The value and an editor over it follow the tile.
    const CRect text = CalcTextRect(1);
    if (m_pEditor && m_pEditor->GetSafeHwnd()) m_pEditor->MoveWindow(&text, TRUE);
}

CRect DPIControl::CalcTextRect(int force)
{
    // The rectangle is cached for DrawControl, which passes 0. SetControlRect passes 1, so the
    // cache follows each move made through it.
    if (force || m_rcText.IsRectEmpty())
        m_rcText = CRect(m_rect.left + 5, m_rect.top + 37, m_rect.right - 30, m_rect.bottom - 7);
    return m_rcText;
}

CRect DPIControl::GetTextRect() { return CalcTextRect(1); }

CRect DPIControl::BodyRect() const
{
    // The part of the tile that reacts to a press. It ends at right - 22, two pixels before the
    // colour button begins.
    return CRect(m_rect.left + 2, m_rect.top + 35, m_rect.right - 22, m_rect.bottom - 5);
}

bool DPIControl::EditorShown() const
{
    return m_pEditor && m_pEditor->GetSafeHwnd() && ::IsWindowVisible(m_pEditor->GetSafeHwnd());
}

void DPIControl::SetDPIValue(int value)
{
    if (value == m_nValue) return;
    m_nValue = value;
    // An open editor must show the new number too, or the next GetDPIValue would read the old one
    // back from it.
    if (EditorShown()) m_pEditor->SetWindowTextW(GetTitleEx());
    if (m_bVisible) UpdateControl(TRUE, FALSE);
}

int DPIControl::GetDPIValue()
{
    // Reading also stores the typed value, so m_nValue keeps it after the editor is hidden.
    if (EditorShown()) m_nValue = m_pEditor->GetValue();
    return m_nValue;
}

CString DPIControl::GetTitleEx() const
{
    CString text;
    text.Format(L"%d", m_nValue);
    return text;
}

void DPIControl::SetColor(DWORD colour)
{
    m_dwColor = colour;
    // The comparison avoids setting a colour that the button already has.
    if (m_pColorButton && m_pColorButton->GetColor() != colour) m_pColorButton->SetColor(colour);
}

int DPIControl::SetCheckState(int state)
{
    // This early return is what ends the group walk: a sibling that is already at 0 does not start
    // a walk of its own.
    if (state == m_nCheckState) return 1;
    ResetGroupCheck();
    // Written only after the walk. A sibling being deselected walks the group in turn and must
    // still find this tile at 0; had it been set to 1 already, the two would keep deselecting each
    // other.
    m_nCheckState = state;
    if (m_bVisible) UpdateControl(FALSE, FALSE);
    return 1;
}

int DPIControl::ResetGroupCheck()
{
    if (!m_pParent) return 0;
    // A copy of the sibling list: deselecting a sibling runs its own group
    // walk over the same list.
    const std::vector<MControl*> siblings = ButtonLook::Siblings(*this);
    for (MControl* sibling : siblings) {
        if (!sibling || sibling == this || !sibling->IsClass(GetClassNameW())) continue;
        auto* tile = dynamic_cast<DPIControl*>(sibling);
        if (tile && tile->m_strGroupName == m_strGroupName) tile->SetCheckState(0);
    }
    return 1;
}

// Unlike SetCheckState, this walks the group even when the tile is already selected. The state is
// again written after the walk.
void DPIControl::Select()
{
    ResetGroupCheck();
    m_nCheckState = 1;
    if (m_bVisible) UpdateControl(FALSE, FALSE);
}

int DPIControl::SetCheck(int check) { return m_pCheckBox ? m_pCheckBox->SetCheck(check) : 0; }

int DPIControl::GetCheck() { return m_pCheckBox ? m_pCheckBox->GetCheck() : 0; }

HFONT DPIControl::GetDefaultFont()
{
    // Created at the first use and kept until the destructor frees it, so a font name, size or
    // style set later does not reach an existing font.
    if (!m_hDefaultFont) m_hDefaultFont = MEditWindowBase::CreateEditFont(m_strFontName, -m_nFontWidth, m_nFontStyle);
    return m_hDefaultFont;
}

BOOL DPIControl::SetControlFocus(BOOL)
{
    if (!m_bEnabled) return FALSE;
    if (m_bVisible) UpdateControl(TRUE, FALSE);
    return TRUE;
}

LRESULT DPIControl::OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam)
{
    // Tells the parent which part of the tile was used: 1 for the check box, 2 for the colour
    // button. The mouse handlers send 3 for the body.
    LPARAM from = 0;
    if (id == kCheckBoxId) {
        if (m_nCheckState != 1) Select();
        from = 1;
    } else if (id == kColorButtonId) {
        from = 2;
    }
    // The parent gets the tile's own id, not the child's, so it can tell several tiles apart.
    if (from && m_pParent) m_pParent->OnBaseMessage(m_nID, code, 0, from);
    return MPanel::OnMessage(id, code, wParam, lParam);
}

BOOL DPIControl::OnControlMouseMove(UINT, CPoint) { return FALSE; }

BOOL DPIControl::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled || !BodyRect().PtInRect(pt)) return FALSE;
    ResetGroupCheck();
    m_nCheckState = 1;
    // The state is already set here, so a receiver that asks for it sees the tile as selected.
    SendMessageW(1, 0, 3);
    if (m_bVisible) UpdateControl(FALSE, FALSE);
    return FALSE;
}

BOOL DPIControl::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled || !m_rect.PtInRect(pt)) return FALSE;
    if (BodyRect().PtInRect(pt)) SendMessageW(2, 0, 3);
    return FALSE;
}

void DPIControl::DrawControl(HDC& dc, CRect)
{
    // Both looks side by side: normal in cell 0, selected in cell 1.
    const bool drawn = RenderCells(dc, 2, Cells::SideBySide, [this](HDC cells, int width, int) {
        // The cells have their origin at the tile's corner, hence the shift by m_rect. Cell k
        // starts at k * width: in a tile 120 wide, the selected look begins at x = 120.
        CRect body = BodyRect();
        body.OffsetRect(-m_rect.left, -m_rect.top);
        if (m_pImage) {
            Gdiplus::Graphics g(cells);
            for (int k = 0; k < 2; ++k) {
                CRect frame = body;
                frame.OffsetRect(k * width, 0);
                MRender::DrawImageFrame(&g, m_pImage, frame, k * m_nImageWidth, 0, m_nImageWidth, m_nImageHeight,
                                        kFrameCorner);
            }
        }
        // Without a title the number is left out as well; only the frame is drawn.
        if (m_strTitle.IsEmpty()) return;
        HFONT font = GetDefaultFont();
        ::SetBkMode(cells, TRANSPARENT);
        CRect value = CalcTextRect(0);
        value.OffsetRect(-m_rect.left, -m_rect.top);
        const CString number = GetTitleEx();
        for (int k = 0; k < 2; ++k) {
            MRender::DrawTextW(cells, CRect(k * width, 15, (k + 1) * width, 35), m_strTitle, kCaptionColour, font,
                               kTextFormat);
            CRect shown = value;
            shown.OffsetRect(k * width, 0);
            MRender::DrawTextW(cells, shown, number, k ? kSelectedValue : kCaptionColour, font, kTextFormat);
        }
    });
    // Only state 1 shows the selected cell; any other value shows the normal one.
    if (drawn) ShowCell(dc, m_nCheckState == 1 ? 1 : 0, Cells::SideBySide);
}
