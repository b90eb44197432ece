#pragma once

// A control with a title, a font and an image (MControlFont) that renders its
// looks once into cells of its cached image (MControl::DrawCells) and shows
// the cell of its state.
//
// The picture kinds also load their image themselves and own it; the image
// is then released when replaced and with the control. An image taken from
// the window's image cache is never released here.

#include <windows.h>

#include <memory>


#include "CRect.h"
#include "MControlFont.h"
#include "MCriticalSection.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API MCellControl : public MControlFont
{
public:
    MCellControl(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled,
                 BOOL response);
    ~MCellControl() override;

    int GetState() const { return m_nState; }
    // The control's cursor (a button's hand, set once with SetCursorEx)
    // shows only while it is enabled; a disabled one leaves the window's
    // arrow.
    BOOL OnControlSetCursor(UINT flags, CPoint pt) override;

protected:
    // An image the control loaded itself becomes its picture (frame width =
    // width / frames), releasing an owned one it had; null leaves it without
    // a picture. TRUE when there is one.
    BOOL TakeOwnedImage(std::unique_ptr<SkinImage> image, int frames);
    // The same straight from the skin folder's file or from a resource of the
    // program's module; no repaint.
    BOOL LoadOwnedImage(const wchar_t* file, int frames);
    BOOL LoadOwnedImage(UINT id, const CString& type, int frames);
    // A large picture of its own starts its decode at once off this thread
    // (a window's background, say, is drawn first and takes long to decode).
    void DecodeLargeImageAhead();
    // An image of the window's image cache becomes the picture, without a
    // repaint; FALSE (nothing changed) for none.
    BOOL TakeCachedImage(ImgResInfo* info, int frames);
    // Loaders of an image that the control owns: the skin folder's file, or
    // a resource of the program's module. Null when it does not load.
    static Gdiplus::Image* LoadSkinFile(const wchar_t* file);
    static Gdiplus::Image* LoadProgramResource(UINT id, const CString& type);

    // A content change that the setters report: repaints (erase) and answers
    // 1 when it changed, else 0.
    int ChangeLook(bool changed);
    // One tick of an animation that steps every `ticks` ticks: false while
    // not running, hidden, or between steps.
    bool TickDue(int& counter, int ticks);

    // Sets the state (the cell shown); when it changed, asks for a repaint
    // without erase and answers TRUE.
    BOOL ChangeState(int state);

    int m_nState;
    // Held while the picture is replaced and while MPicture draws it: the
    // worker sets headings while the window's thread paints them.
    MCriticalSection m_csImage;

private:
    void ReleaseOwnedImage();

    std::unique_ptr<SkinImage> m_ownedImage;
};
