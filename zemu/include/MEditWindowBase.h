#pragma once

// What the library's two native edit windows share (the in-place editor of the
// lists, CEditWindow, and the edit control's CEditWnd): a superclass
// "KXEditWindow" of the system "Edit" class placed over a windowless control,
// its creation and set-up, its font, and the answers to the messages that the
// paint manager reflects to it (0x2000 added): the colours of a coloured box
// and the repaint of an update. Everything else reaches the system edit
// procedure.

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "MWindow.h"
#include "ZemuExport.h"

class MControl;
class MControlFont;

class ZEMU_API MEditWindowBase : public MWindow
{
public:
    // The reflected notifications and colour queries.
    static const UINT kReflectedCommand = WM_COMMAND + 0x2000;
    static const UINT kReflectedEditColour = WM_CTLCOLOREDIT + 0x2000;
    static const UINT kReflectedStaticColour = WM_CTLCOLORSTATIC + 0x2000;
    // The paint manager's caret-blink timer.
    static const UINT kBlinkTimer = 6553;
    // A background colour that leaves the box in the system's colours.
    static const COLORREF kNoColour = 0xFFFFFFFF;

    MEditWindowBase();
    // Deletes the background brush.
    ~MEditWindowBase() override;

    const wchar_t* GetWindowClassName() override;   // "KXEditWindow"
    const wchar_t* GetSuperClassName() override;    // "Edit"

    // The box's text; empty without a window.
    CString GetText();

    // A font of the system's default GUI font with the face (at most 32
    // characters), the height (LOGFONT lfHeight) and the style bits 1 bold,
    // 2 italic and 4 underline. The caller deletes it.
    static HFONT CreateEditFont(const wchar_t* face, int height, int style);
    // Whether the owner's window is layered: a box over it is then a popup
    // in screen coordinates instead of a child.
    static bool OverLayered(MControl* owner);
    // A box's place over the owner from a rectangle in window coordinates.
    static CRect PlaceOver(MControl* owner, CRect rect);
    // A box's style over the owner: the line bits, the owner's horizontal
    // alignment and, when asked, the mask.
    static DWORD StyleOver(MControlFont* owner, DWORD lines, BOOL password);

protected:
    struct Setup
    {
        DWORD style;
        CRect rect;
        HFONT font;
        int limit;
        BOOL password;
        wchar_t passwordChar;
        CString text;
        BOOL enabled;
        BOOL readOnly;
        BOOL digitsOnly;
    };
    // Creates the box under `parent` and sets it up: font, limit, mask, text
    // (not modified), no margins, enabled state, read-only, digits only; then
    // shows it without activation, focuses it and selects all its text.
    BOOL CreateEdit(HWND parent, const Setup& setup);
    // The shared answers: the blink timer, WM_PRINT into a layered window,
    // the update repaint (then the edit procedure) and the colour queries.
    // False for a message that is not one of these.
    bool HandleShared(UINT msg, WPARAM wParam, LPARAM lParam, bool layered, COLORREF back, COLORREF text,
                      LRESULT& result);
    LRESULT CallEditProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The edit notification code of a reflected command.
    static UINT NotifyCode(WPARAM wParam) { return HIWORD(wParam); }
    void DeleteBrush();

    HBRUSH m_hBackBrush;
    int m_nBlink;
};
