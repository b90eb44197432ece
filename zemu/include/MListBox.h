#pragma once

// The twin of DListBox with an icon per entry from an image list and renaming
// by a double click. Notifications to the parent (the list's id): 1 a press
// inside the list (wParam the entry under the pointer, -1 for none), 3 a
// double click on an entry (wParam the entry), 5 a right-button release on an
// entry (wParam the entry), and those of MListBase. The line being renamed
// shows frame 1 of the control's image.

#include <windows.h>

#include "CRect.h"
#include "MListBase.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API MListBox : public MListBase
{
public:
    MListBox(MObject* parent, UINT id, CRect rect, BOOL visible);

    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDblClk(UINT flags, CPoint pt) override;
    BOOL OnControlRButtonUp(UINT flags, CPoint pt) override;

protected:
    void DrawLine(Gdiplus::Graphics& g, int index, int top, int width, bool edited, Gdiplus::Font* font,
                  Gdiplus::StringFormat& format) override;
    CRect RenameRect(CRect line) override;
    COLORREF RenameBackground() const override { return 0xF8F8F7; }
    bool ForgetsRowsOnDelete() const override { return false; }

private:
    void DrawEntryIcon(Gdiplus::Graphics& g, int index, int top);
};
