#pragma once

// The picture of a keyboard with one clickable item per key. The layout
// reader fills it (ClearItem, SetKeyboardImage, SetWidthAndHeight, then one
// AddKeyItem per key); the pages read the clicked key from its notifications
// and set per-key texts, tips, check states and colours; the lighting pages
// choose how it draws (SetKeyboardCtrlMode) and hand it per-key brightness
// frames (SetLightModeData).
//
// Coordinates: a key's `rect` is in picture coordinates (origin at the
// top-left corner of the keyboard image); the image sits at the image offset
// inside the control, and the control at its rectangle in the window. Mouse
// points are window client coordinates.
//
// Notifications to the parent (OnBaseMessage):
//   2  left button released inside: wParam the selected key's index or -1,
//      lParam its key value or 0;
//   5  right button released inside with no band: the key under the pointer
//      (index or -1) and its key value (or 0);
//   24 right button released while a rubber band is active: 0, 0.
//
// Threads: the item lock guards the item list, every field of the items and
// the picture and lighting state. The page loaders call the by-key setters,
// SetLightModeColor and SetLightModeData on the worker thread, and the
// multimedia tick calls OnControlTimer on its own; every path takes the lock
// and releases it before notifying or asking for a repaint. The records that
// GetKeyItems hands out stay owned by the control: they are valid until
// ClearItem or the control's destruction.

#include <windows.h>

#include <atomic>
#include <vector>

#include "CRect.h"
#include "CString.h"
#include "MCriticalSection.h"
#include "MPanel.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class CKeyboardTips;

// One key item.
struct KEY_INFO
{
    int index;            // position in the list when it was added
    DWORD key_value;      // the key's code: the lookup key of the by-key operations
    CString name;         // label drawn on the key
    CString desc;         // description, title of the key tip
    CString tip1;         // the key tip's two lines, empty until SetTipKey
    CString tip2;
    CRect rect;           // picture coordinates
    int check;            // group-editing check state
    DWORD color;          // 0x00BBGGRR
    Gdiplus::Image* icon; // owned by the control; null without icon
    int icon_width;
    int icon_height;
};

class ZEMU_API KeyboardCtrl : public MPanel
{
public:
    // Drawing modes.
    static const int kModeNone = 100;       // blue key fields with labels, no picture
    static const int kModeCustom = 101;     // picture, outlines of checked, hovered and selected keys
    static const int kModeLight = 102;      // picture, cyan outlines at the brightness of the current frame
    static const int kModeUserLight = 103;  // picture, outlines in each key's colour
    static const int kModeMusic = 104;      // picture, key colours at the music brightness

    // The colour of a new key item.
    static const DWORD kNewKeyColor = 0xE1FF;
    // A key lit by a click in mode 103, and every key when the music
    // brightness changes (0x00BBGGRR).
    static const DWORD kLitKeyColor = 0xFFFF00;

    KeyboardCtrl(MObject* parent, UINT id, CRect rect, BOOL visible);
    ~KeyboardCtrl() override;

    // Also registers the control for the window's multimedia tick.
    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    // Stores the rectangle and centres the picture in it (when both have a
    // size); repaints.
    void SetControlRect(CRect rect) override;
    // The light animation: advances the frame of mode 102 every "ticks per
    // frame" ticks. From its first tick on, hover and left presses make no
    // repaint request of their own.
    BOOL OnControlTimer() override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlRButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlRButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifiers) override;

    // ---- filling and geometry (no repaint) ----
    // Appends a key (a null text is an empty one); the icon, when named, is
    // loaded from the skin folder. Answers the new item's index.
    int AddKeyItem(const wchar_t* name, const wchar_t* desc, DWORD keyValue, CRect rect, CString icon);
    void ClearItem();
    // The picture from the skin folder; one that does not load leaves none,
    // and without a picture modes 101 to 104 draw nothing.
    void SetKeyboardImage(CString file);
    // The picture's drawn size; with a rectangle, centres it horizontally at
    // the top of the control.
    void SetWidthAndHeight(int width, int height);
    // Picture to control coordinates.
    CRect GetRealRect(CRect rect);

    // ---- modes, selection, tips ----
    void SetKeyboardCtrlMode(int mode);   // repaints
    int GetKeyboardCtrlMode();
    // Stored as given; an index that names no item counts as none.
    void SetSelectItem(int index);
    int GetSelectItem();
    int GetHoverItem();
    // The rubber band: with a button held, dragging checks the keys it covers.
    void EnableFrameSelect(int enable);
    void EnableKBTips(bool enable);
    // The key value of the key last reported by a click.
    int GetCurrentKeyValue();

    // ---- item state; by-key operations change the first item with the key ----
    std::vector<KEY_INFO*> GetKeyItems();
    int GetCheckItemCount();
    void SetKeyCheck(DWORD key, int check);
    void SetKeyColor(DWORD key, DWORD color);
    // 0 when no item has the key.
    DWORD GetKeyColor(DWORD key);
    // Both the label and the description.
    void SetKeyDesc(DWORD key, CString text);
    void SetTipKey(DWORD key, CString line1, CString line2);
    void ResetTipKey();
    // These repaint; the two check resets also clear the selection.
    void ResetAllItemCheck();
    void ResetAllItemCheck(int check);
    // The checked items and the selected one.
    void SetAllSelectColor(DWORD color);
    void ResetAllItemsColor(DWORD color);
    // Every key white (0xFFFFFF) when `white` is non-zero, else `color`.
    void SetLightModeColor(int white, DWORD color);

    // ---- lighting ----
    // A copy of frames of one brightness byte per item, in item order: the
    // byte of item i in frame f is at f * item count + i. Only whole frames
    // count; without a whole frame mode 102 draws every key at full
    // brightness. Repaints.
    void SetLightModeData(BYTE* data, int length);
    // Speed 0 to 3: a frame lasts 12, 9, 6 or 3 ticks; any other speed 1.
    void SetLightSpeed(int speed);
    // A new value also sets every key to 0xFFFF00 and repaints; the same
    // value again changes nothing.
    void SetMusicBrightness(int brightness);
    int GetLightFrame();
    int GetLightFrameCount();

private:
    // The item at an index, null when the index names none. Item lock held.
    KEY_INFO* ItemAt(int index) const;
    // The first item with the key value. Item lock held.
    KEY_INFO* FindKey(DWORD key) const;
    // A key's rectangle in window client coordinates. Item lock held.
    CRect HitRect(const KEY_INFO& item) const;
    // The first item whose hit rectangle holds the point, or -1. Item lock held.
    int ItemUnder(CPoint pt) const;
    // Every item through `change` under the lock, then a repaint when asked.
    template <class Change>
    void ForEachItem(Change change, bool repaint);
    void Repaint();
    void ClearBand();
    // Checks exactly the keys that the band covers.
    void CalFrameSelect();
    // What the key tip shows over a key; the hit rectangle is in window
    // coordinates. Item lock held.
    struct TipText
    {
        CString title, line1, line2;
        CRect hit;
    };
    TipText TipOf(const KEY_INFO& item) const;
    // Shows the tip above the key, or hides it; outside the item lock, since
    // it paints the tip window.
    void SetTips(const TipText& tip, bool show);
    void CentreImage();

    // Drawing, item lock held.
    void DrawKeyFields(Gdiplus::Graphics& g);
    void DrawOutlines(Gdiplus::Graphics& g, int mode);
    void DrawBand(HDC dc);

    std::vector<KEY_INFO*> m_items;
    MCriticalSection m_csItems;
    int m_nCurKeyValue;
    bool m_bTipsEnabled;
    CKeyboardTips* m_pTips;
    int m_nHover;
    int m_nSelect;
    // The keyboard picture, its drawn size and its place in the control.
    Gdiplus::Image* m_pPicture;
    int m_nPictureWidth;
    int m_nPictureHeight;
    int m_nPictureX;
    int m_nPictureY;
    // Label font size / 10.
    float m_fScale;
    int m_nMode;
    // Lighting.
    BYTE* m_pLightData;
    int m_nLightLength;
    int m_nFrame;
    int m_nFrameCount;
    int m_nMusicBrightness;
    int m_nTicks;
    int m_nTicksPerFrame;
    // Set by the first multimedia tick (on the timer thread).
    std::atomic<bool> m_bTimerDriven;
    // The rubber band.
    int m_nFrameSelect;
    int m_nBandActive;
    CPoint m_ptAnchor;
    CPoint m_ptBand;
    // Drawing resources.
    Gdiplus::StringFormat m_format;
    Gdiplus::SolidBrush m_textBrush;
    Gdiplus::SolidBrush m_shadowBrush;
};
