#pragma once

// The list of the program's profile and macro pages: one line per entry with
// the list's icon (its second frame on the selected line) and the entry's
// text, selection by a press, and renaming of the selected entry in place.
//
// Notifications to the parent (the list's id): 1 a press on an entry and 2 the
// release on one (wParam the entry), 5 a right-button release inside the list
// (wParam the entry under the pointer, -1 for none), and those of MListBase.
//
// The icon and the rename background come from the window's image cache, so
// the lists of one window decode a shared image once; a list without a window
// loads and owns its own.

#include <windows.h>

#include "CRect.h"
#include "MListBase.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API DListBox : public MListBase
{
public:
    DListBox(MObject* parent, UINT id, CRect rect, BOOL visible);
    ~DListBox() override;

    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDblClk(UINT flags, CPoint pt) override;
    BOOL OnControlRButtonUp(UINT flags, CPoint pt) override;
    // The entry icon, frames side by side; 0 (no icon) when it does not load.
    BOOL SetImage(const wchar_t* file, int frames) override;
    using MListBase::SetImage;
    // The background of the line being renamed, four frames side by side
    // whatever the count; 0 when it does not load.
    int SetEditImage(const wchar_t* file, int frames);
    // The selected entry's data; 0 without a selection.
    long GetCurData();

protected:
    void DrawLine(Gdiplus::Graphics& g, int index, int top, int width, bool edited, Gdiplus::Font* font,
                  Gdiplus::StringFormat& format) override;
    CRect RenameRect(CRect line) override;
    COLORREF RenameBackground() const override { return 0x080808; }
    bool ForgetsRowsOnDelete() const override { return true; }

private:
    void DrawIcon(Gdiplus::Graphics& g, int index, int top);

    ImageRef m_pEditImage;
    std::unique_ptr<SkinImage> m_ownIcon;
    std::unique_ptr<SkinImage> m_ownEditImage;
    int m_nEditImageWidth;
    int m_nEditImageHeight;
};
