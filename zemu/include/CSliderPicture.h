#pragma once

// A transition picture that slides into view from the left, the top or the
// right, one step per timer tick, and hides itself at the first paint after
// the slide has ended (so it shows only while it slides). The picture is
// rendered once; each step moves the edge of the copy and fills the part not
// yet uncovered with a light grey.
//
// Ticks come from the window's multimedia tick (AddMTimer) on the timer
// thread; they change only the slide position and the running flag, then
// invalidate the control's rectangle.

#include <windows.h>

#include <atomic>

#include "CRect.h"
#include "MCellControl.h"
#include "PictureShowMode.h"
#include "ZemuExport.h"

enum SLIDER_MODE
{
    SLIDE_FROM_LEFT = 1,
    SLIDE_FROM_TOP = 2,
    SLIDE_FROM_RIGHT = 3,
};

class ZEMU_API CSliderPicture : public MCellControl
{
public:
    CSliderPicture(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void InitControl(PaintManager* manager) override;
    void DrawControl(HDC& dc, CRect clip) override;
    BOOL OnControlTimer() override;
    // The picture, from the skin folder or the program's resources; no repaint.
    BOOL SetImage(const wchar_t* file, int frames) override;
    BOOL SetImage(UINT id, CString type, int frames) override;

    int SetShowMode(enumShowMode mode, int corner);
    int SetShowModeMID(int left, int top, int right, int bottom);
    // Starts (from nothing shown) or stops a slide; a disabled control keeps
    // its state. Answers the running flag.
    BOOL SetRun(BOOL run, SLIDER_MODE mode);
    BOOL IsRunning() const { return m_bRunning; }
    // How much of the picture is uncovered, in pixels along the slide.
    int GetSlidePosition() const { return m_nSlidePos; }

private:
    // Pixels per step: a hundredth of the length, at least one.
    int Step() const;
    int Length() const;

    PictureShowMode m_look;
    SLIDER_MODE m_nSlideMode;
    int m_nTickCount;
    int m_nTicksPerStep;
    std::atomic<int> m_nSlidePos;
};
