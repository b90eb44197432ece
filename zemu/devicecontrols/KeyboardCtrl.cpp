// KeyboardCtrl: the item model, geometry, hit testing, selection, the rubber
// band, the key tip and the notifications. Drawing and the lighting state are
// in KeyboardCtrlDraw.cpp.

#include "KeyboardCtrl.h"

#include <algorithm>
#include <cstdlib>

#include "CKeyboardTips.h"
#include "MLockGuard.h"
#include "MRender.h"
#include "Manager.h"
#include "PaintManager.h"


namespace {

// A band moves on after the pointer has gone this far from its last point.
const int kBandStep = 20;
// A band narrower or lower than this checks nothing.
const int kBandMinimum = 6;

// Both click codes carry the key's index in WPARAM and its key value in LPARAM. The band code
// carries zeros, so its receiver has to read the checked keys itself.
const UINT kNotifyClick = 2;
const UINT kNotifyRightClick = 5;
const UINT kNotifyBandEnd = 24;

} // namespace

// Hover and selection start at -1, meaning no key. The zero picture size holds back CentreImage
// until SetWidthAndHeight has run, so the offset stays at 6, 6 until then.
KeyboardCtrl::KeyboardCtrl(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MPanel(parent, id, rect, visible), m_nCurKeyValue(0), m_bTipsEnabled(false), m_pTips(nullptr),
      m_nHover(-1), m_nSelect(-1), m_pPicture(nullptr), m_nPictureWidth(0), m_nPictureHeight(0), m_nPictureX(6),
      m_nPictureY(6), m_fScale(1.0f), m_nMode(kModeNone), m_pLightData(nullptr), m_nLightLength(0), m_nFrame(0),
      m_nFrameCount(0), m_nMusicBrightness(255), m_nTicks(0), m_nTicksPerFrame(0), m_bTimerDriven(false),
      m_nFrameSelect(0), m_nBandActive(0), m_textBrush(Gdiplus::Color(0xFFF5F5F5)),
      m_shadowBrush(Gdiplus::Color(0xFF505050))
{
    m_format.SetAlignment(Gdiplus::StringAlignmentCenter);
    m_format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
}

KeyboardCtrl::~KeyboardCtrl()
{
    // The multimedia tick must be done with this control before its lock and
    // data go. `delete` detaches it first; a control that is a member or a
    // local would be detached by the base destructor only after they are gone.
    if (m_pManager) m_pManager->DetachControl(this, false);
    // The tip exists only if SetTips got as far as creating it. Its window is destroyed while the
    // object that wraps it is still alive.
    if (m_pTips) {
        if (m_pTips->GetSafeHwnd()) m_pTips->DestroyWindow();
        delete m_pTips;
        m_pTips = nullptr;
    }
    ClearItem();
    delete m_pPicture;
    delete[] m_pLightData;
}

void KeyboardCtrl::InitControl(PaintManager* manager)
{
    MPanel::InitControl(manager);
    // Without a manager no tick is requested. m_bTimerDriven then stays false and the mouse
    // handlers go on repainting for themselves.
    if (manager) manager->AddMTimer(this);
    // Applying the unchanged rectangle again centres a picture whose size was set earlier and asks
    // for the first repaint.
    SetControlRect(m_rect);
}

void KeyboardCtrl::SetControlRect(CRect rect)
{
    {
        MLockGuard lock(m_csItems);
        m_rect = rect;
        if (!rect.IsRectEmpty() && m_nPictureWidth != 0 && m_nPictureHeight != 0) CentreImage();
    }
    // The lock is released before the repaint is requested, here and in the other setters, because
    // drawing takes the same lock.
    Repaint();
}

// The caller holds m_csItems. A control 1000 wide with a picture 900 wide gives an x offset of 50;
// a picture wider than the control gives a negative one, which cuts off both sides equally.
void KeyboardCtrl::CentreImage()
{
    m_fScale = 1.0f;
    m_nPictureY = 0;
    m_nPictureX = (m_rect.Width() - m_nPictureWidth) / 2;
}

void KeyboardCtrl::Repaint() { UpdateControl(TRUE, FALSE); }

// ---- filling and geometry ----

int KeyboardCtrl::AddKeyItem(const wchar_t* name, const wchar_t* desc, DWORD keyValue, CRect rect, CString icon)
{
    auto* item = new KEY_INFO();
    item->key_value = keyValue;
    item->name = name ? name : L"";
    item->desc = desc ? desc : L"";
    item->rect = rect;
    item->check = 0;
    item->color = kNewKeyColor;
    item->icon = nullptr;
    item->icon_width = 0;
    item->icon_height = 0;
    // A key without an icon, or one whose file doesn't load, keeps a null icon and zero sizes, and
    // DrawKeyFields then shows just its name. Loading happens before the lock is taken, so drawing
    // and the tick don't wait for the disk.
    if (!icon.IsEmpty()) {
        item->icon = MRender::LoadImageFromFile(GetSkinPath() + icon);
        if (item->icon) {
            item->icon_width = static_cast<int>(item->icon->GetWidth());
            item->icon_height = static_cast<int>(item->icon->GetHeight());
        }
    }
    MLockGuard lock(m_csItems);
    // The index is the key's position in m_items. ItemAt, the hover, the selection and the bytes
    // of a light frame all count on that.
    item->index = static_cast<int>(m_items.size());
    m_items.push_back(item);
    return item->index;
}

// Frees the keys and the icons they own. Pointers handed out earlier by GetKeyItems are dead after
// this.
void KeyboardCtrl::ClearItem()
{
    MLockGuard lock(m_csItems);
    for (KEY_INFO* item : m_items) {
        delete item->icon;
        delete item;
    }
    m_items.clear();
}

void KeyboardCtrl::SetKeyboardImage(CString file)
{
    Gdiplus::Image* image = MRender::LoadImageFromFile(GetSkinPath() + file);
    // Only the swap is locked, not the loading. A failed load leaves no picture, and the picture
    // modes then draw nothing over the background.
    MLockGuard lock(m_csItems);
    delete m_pPicture;
    m_pPicture = image;
}

void KeyboardCtrl::SetWidthAndHeight(int width, int height)
{
    MLockGuard lock(m_csItems);
    // This is the size the picture is drawn at, whatever the file's own size. If the control has
    // no rectangle yet, SetControlRect does the centring later.
    m_nPictureWidth = width;
    m_nPictureHeight = height;
    if (!m_rect.IsRectEmpty()) CentreImage();
}

// Shifts a key's rectangle by the picture offset only, so the result is relative to the control's
// corner. HitRect adds the control's position as well.
CRect KeyboardCtrl::GetRealRect(CRect rect)
{
    MLockGuard lock(m_csItems);
    rect.OffsetRect(m_nPictureX, m_nPictureY);
    return rect;
}

// The caller holds the lock. The range check turns -1, or an index left over from a longer list,
// into null, so callers test the pointer and not the index.
KEY_INFO* KeyboardCtrl::ItemAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
    return m_items[static_cast<size_t>(index)];
}

// The caller holds the lock. If two keys share a value, the one added first is found.
KEY_INFO* KeyboardCtrl::FindKey(DWORD key) const
{
    for (KEY_INFO* item : m_items)
        if (item->key_value == key) return item;
    return nullptr;
}

// Gives the rectangle in the coordinates mouse points arrive in. A key at (78, 76) with picture
// offset (50, 0) in a control at (10, 20) lands at (138, 96).
CRect KeyboardCtrl::HitRect(const KEY_INFO& item) const
{
    CRect r = item.rect;
    r.OffsetRect(m_nPictureX + m_rect.left, m_nPictureY + m_rect.top);
    return r;
}

// PtInRect leaves out the right and bottom edges, so touching keys never both match. Where keys
// overlap, the lower index wins.
int KeyboardCtrl::ItemUnder(CPoint pt) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (HitRect(*m_items[i]).PtInRect(pt)) return static_cast<int>(i);
    return -1;
}

// ---- modes, selection, tips ----

void KeyboardCtrl::SetKeyboardCtrlMode(int mode)
{
    {
        MLockGuard lock(m_csItems);
        m_nMode = mode;
    }
    Repaint();
}

int KeyboardCtrl::GetKeyboardCtrlMode()
{
    MLockGuard lock(m_csItems);
    return m_nMode;
}

// The index is stored unchecked and nothing is repainted. One outside the list simply selects no
// key.
void KeyboardCtrl::SetSelectItem(int index)
{
    MLockGuard lock(m_csItems);
    m_nSelect = index;
}

int KeyboardCtrl::GetSelectItem()
{
    MLockGuard lock(m_csItems);
    return m_nSelect;
}

int KeyboardCtrl::GetHoverItem()
{
    MLockGuard lock(m_csItems);
    return m_nHover;
}

void KeyboardCtrl::EnableFrameSelect(int enable) { m_nFrameSelect = enable; }

void KeyboardCtrl::EnableKBTips(bool enable) { m_bTipsEnabled = enable; }

// The value is set when a mouse button is released. A left click on no key keeps the previous
// value; a right click on no key makes it 0.
int KeyboardCtrl::GetCurrentKeyValue() { return m_nCurKeyValue; }

// Copies the texts and the rectangle while the caller holds the lock, so that SetTips can work on
// the window without it.
KeyboardCtrl::TipText KeyboardCtrl::TipOf(const KEY_INFO& item) const
{
    // A key without tip lines names itself.
    const bool ownLines = !item.tip1.IsEmpty() || !item.tip2.IsEmpty();
    // A key described as "Esc" with no lines of its own yields the title "Esc" and the lines
    // "Keyboard" and "Esc".
    return TipText{item.desc, ownLines ? item.tip1 : CString(L"Keyboard"), ownLines ? item.tip2 : item.desc,
                   HitRect(item)};
}

void KeyboardCtrl::SetTips(const TipText& tip, bool show)
{
    if (!m_bTipsEnabled) return;
    HWND window = m_pManager ? m_pManager->GetPaintWnd() : nullptr;
    // The window is made on the first call with tips enabled, even when that call only hides it.
    if (!m_pTips) {
        m_pTips = new CKeyboardTips();
        m_pTips->Create(window, L"KeyboardTip Window", 0x96000080, 0, CRect());
        m_pTips->LoadBKImage(CString(L"img_tip_bk.png"));
    }
    if (!show) {
        m_pTips->ShowWindow(SW_HIDE);
        return;
    }
    // Centred above the key.
    POINT anchor{tip.hit.left + (tip.hit.right - tip.hit.left) / 2, tip.hit.top};
    // The anchor is in client coordinates of the paint window, while the tip is placed on the
    // screen. A key from x 138 to 174 is anchored at 156 before this conversion.
    if (window) ::ClientToScreen(window, &anchor);
    m_pTips->SetAirBladderMsg(tip.title, tip.line1, tip.line2, anchor);
    m_pTips->ShowWindow(SW_SHOW);
}

// ---- item state ----

template <class Change>
void KeyboardCtrl::ForEachItem(Change change, bool repaint)
{
    {
        // The change runs with the lock held, so it should touch nothing but the key it is given.
        MLockGuard lock(m_csItems);
        for (KEY_INFO* item : m_items) change(*item);
    }
    if (repaint) Repaint();
}

// The vector is a copy but the keys are not: callers share them with the control, and reading or
// writing them through these pointers is outside the lock.
std::vector<KEY_INFO*> KeyboardCtrl::GetKeyItems()
{
    MLockGuard lock(m_csItems);
    return m_items;
}

int KeyboardCtrl::GetCheckItemCount()
{
    int count = 0;
    ForEachItem([&](KEY_INFO& item) { count += item.check != 0 ? 1 : 0; }, false);
    return count;
}

// Like the other setters for a single key, this ignores an unknown key and doesn't repaint, so a
// run of changes costs no redraws.
void KeyboardCtrl::SetKeyCheck(DWORD key, int check)
{
    MLockGuard lock(m_csItems);
    if (KEY_INFO* item = FindKey(key)) item->check = check;
}

void KeyboardCtrl::SetKeyColor(DWORD key, DWORD color)
{
    MLockGuard lock(m_csItems);
    if (KEY_INFO* item = FindKey(key)) item->color = color;
}

DWORD KeyboardCtrl::GetKeyColor(DWORD key)
{
    MLockGuard lock(m_csItems);
    const KEY_INFO* item = FindKey(key);
    // 0 is also the colour of an unlit key, so the result doesn't show whether the key exists.
    return item ? item->color : 0;
}

void KeyboardCtrl::SetKeyDesc(DWORD key, CString text)
{
    MLockGuard lock(m_csItems);
    if (KEY_INFO* item = FindKey(key)) {
        item->name = text;
        item->desc = text;
    }
}

void KeyboardCtrl::SetTipKey(DWORD key, CString line1, CString line2)
{
    MLockGuard lock(m_csItems);
    if (KEY_INFO* item = FindKey(key)) {
        item->tip1 = line1;
        item->tip2 = line2;
    }
}

void KeyboardCtrl::ResetTipKey()
{
    ForEachItem(
        [](KEY_INFO& item) {
            item.tip1.Empty();
            item.tip2.Empty();
        },
        false);
}

void KeyboardCtrl::ResetAllItemCheck() { ResetAllItemCheck(0); }

void KeyboardCtrl::ResetAllItemCheck(int check)
{
    {
        MLockGuard lock(m_csItems);
        for (KEY_INFO* item : m_items) item->check = check;
        // The selection goes too; otherwise the selected key would keep its outline in mode 101
        // with its check removed.
        m_nSelect = -1;
    }
    Repaint();
}

void KeyboardCtrl::SetAllSelectColor(DWORD color)
{
    {
        MLockGuard lock(m_csItems);
        for (KEY_INFO* item : m_items)
            if (item->check != 0) item->color = color;
        // The selected key is coloured even if it isn't checked, so a plain click is enough to
        // pick a key for colouring.
        if (KEY_INFO* selected = ItemAt(m_nSelect)) selected->color = color;
    }
    Repaint();
}

void KeyboardCtrl::ResetAllItemsColor(DWORD color)
{
    ForEachItem([&](KEY_INFO& item) { item.color = color; }, true);
}

void KeyboardCtrl::SetLightModeColor(int white, DWORD color)
{
    // Any nonzero white overrides the colour passed in.
    const DWORD c = white != 0 ? 0xFFFFFF : color;
    ForEachItem([&](KEY_INFO& item) { item.color = c; }, true);
}

// ---- the rubber band ----

void KeyboardCtrl::ClearBand()
{
    m_nBandActive = 0;
    m_ptAnchor = CPoint();
    m_ptBand = CPoint();
}

void KeyboardCtrl::CalFrameSelect()
{
    // The pointer may be dragged in any direction, so the corner is the smaller of each
    // coordinate. An anchor at (100, 80) and a point at (40, 120) give left 40, top 80, width 60
    // and height 40.
    CRect band(std::min(m_ptAnchor.x, m_ptBand.x), std::min(m_ptAnchor.y, m_ptBand.y), 0, 0);
    band.right = band.left + std::abs(m_ptAnchor.x - m_ptBand.x);
    band.bottom = band.top + std::abs(m_ptAnchor.y - m_ptBand.y);
    const bool empty = band.Width() < kBandMinimum || band.Height() < kBandMinimum;
    MLockGuard lock(m_csItems);
    for (KEY_INFO* item : m_items) {
        CRect common;
        // Each key's check is set anew, so keys the band has left lose theirs, and a band below
        // the minimum size clears them all. Touching part of a key is enough.
        item->check = !empty && common.IntersectRect(HitRect(*item), band) ? 1 : 0;
    }
}

// ---- input ----

BOOL KeyboardCtrl::OnControlMouseMove(UINT flags, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    const bool inside = m_rect.PtInRect(pt);
    // While a button is held in band mode, hover and tip are left alone.
    if (m_nFrameSelect && (flags & (MK_LBUTTON | MK_RBUTTON))) {
        // Moving 20 pixels on an axis does nothing, 21 moves the band. This saves a full check and
        // redraw for each small movement.
        if (inside && (std::abs(pt.x - m_ptBand.x) > kBandStep || std::abs(pt.y - m_ptBand.y) > kBandStep)) {
            m_ptBand = pt;
            m_nBandActive = 1;
            CalFrameSelect();
            Repaint();
        }
        return TRUE;
    }

    int before;
    int after;
    TipText tip;
    bool stillOnKey = false;
    {
        MLockGuard lock(m_csItems);
        before = m_nHover;
        const KEY_INFO* hovered = inside ? ItemAt(m_nHover) : nullptr;
        if (hovered && HitRect(*hovered).PtInRect(pt)) {
            // The second move inside the same key shows its tip.
            tip = TipOf(*hovered);
            stillOnKey = true;
        } else {
            m_nHover = inside ? ItemUnder(pt) : -1;
        }
        after = m_nHover;
    }
    if (stillOnKey) {
        SetTips(tip, true);
        return TRUE;
    }
    // The first move onto a key ends up here and only hides the old tip; the next move within that
    // key shows the new one.
    SetTips(tip, false);
    // Once a tick has reached the control, changes of hover no longer request a repaint from here.
    if (after == before || m_bTimerDriven) return FALSE;
    Repaint();
    return TRUE;
}

BOOL KeyboardCtrl::OnControlLButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    if (m_nBandActive) {
        m_nBandActive = 0;
        Repaint();
    }
    bool changed = false;
    if (m_rect.PtInRect(pt)) {
        m_ptAnchor = pt;
        m_ptBand = pt;
        MLockGuard lock(m_csItems);
        changed = m_nSelect != m_nHover;
        // The key comes from the hover found by the last mouse move, not from this point.
        m_nSelect = m_nHover;
    } else {
        ClearBand();
    }
    if (changed && !m_bTimerDriven) Repaint();
    return TRUE;
}

BOOL KeyboardCtrl::OnControlLButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    if (m_nBandActive) {
        ClearBand();
        Repaint();
    }
    if (!m_rect.PtInRect(pt)) return TRUE;
    int index = -1;
    DWORD key = 0;
    bool toggled = false;
    {
        MLockGuard lock(m_csItems);
        // The key is the one selected when the button went down, even if the pointer has moved to
        // another key since.
        if (KEY_INFO* selected = ItemAt(m_nSelect)) {
            if (m_nMode == kModeUserLight) {
                // Any nonzero colour counts as lit, so a key with a colour of its own goes to 0
                // first and comes back as kLitKeyColor.
                selected->color = selected->color == 0 ? kLitKeyColor : 0;
                toggled = true;
            }
            index = m_nSelect;
            key = selected->key_value;
        }
    }
    if (toggled) Repaint();
    if (index >= 0) m_nCurKeyValue = static_cast<int>(key);
    // Sent for a click on no key too, with index -1 and key 0. The lock is already released, so
    // the receiver can call back into this control.
    SendMessageW(kNotifyClick, static_cast<WPARAM>(index), static_cast<LPARAM>(key));
    return TRUE;
}

BOOL KeyboardCtrl::OnControlRButtonDown(UINT, CPoint pt)
{
    if (!m_bEnabled || !m_nFrameSelect) return FALSE;
    if (m_rect.PtInRect(pt))
        m_ptAnchor = pt;
    else
        ClearBand();
    return TRUE;
}

BOOL KeyboardCtrl::OnControlRButtonUp(UINT, CPoint pt)
{
    if (!m_bEnabled) return FALSE;
    if (m_nBandActive) {
        ClearBand();
        // The band is gone by now but the checks it made remain for the receiver to read.
        // Releasing the left button ends a band without this message.
        SendMessageW(kNotifyBandEnd, 0, 0);
        Repaint();
        return TRUE;
    }
    if (!m_rect.PtInRect(pt)) return TRUE;
    int index = -1;
    DWORD key = 0;
    bool changed;
    {
        MLockGuard lock(m_csItems);
        changed = m_nSelect != m_nHover;
        // A right click selects on release, where a left click selects on press.
        m_nSelect = m_nHover;
        if (const KEY_INFO* selected = ItemAt(m_nSelect)) {
            index = m_nSelect;
            key = selected->key_value;
        }
    }
    m_nCurKeyValue = static_cast<int>(key);
    SendMessageW(kNotifyRightClick, static_cast<WPARAM>(index), static_cast<LPARAM>(key));
    if (changed) Repaint();
    return TRUE;
}

BOOL KeyboardCtrl::OnControlKeyDown(UINT key, UINT repeat, UINT modifiers)
{
    if (!m_bEnabled) return FALSE;
    return MControl::OnControlKeyDown(key, repeat, modifiers);
}
