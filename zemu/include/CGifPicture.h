#pragma once

// An animated GIF. Its frames advance on timer ticks, one frame every five
// ticks, whatever delays the file stores; it can also start while the mouse
// is over it. The image comes from the window's image cache and is shared
// with every other user of the same file in that window (selecting a frame
// affects them all), so the frame is selected only while drawing, on the UI
// thread.
//
// Ticks come from the window's multimedia tick (AddMTimer) on the timer
// thread; they change only the tick counter and the current frame, then ask
// for a repaint.

#include <windows.h>

#include <atomic>

#include "CRect.h"
#include "MCellControl.h"
#include "ZemuExport.h"

class ZEMU_API CGifPicture : public MCellControl
{
public:
    CGifPicture(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    BOOL OnControlTimer() override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    // The file through the image cache, its frames counted. Answers 0 in
    // every case: IsAnimate tells whether it is an animation.
    BOOL SetImage(const wchar_t* file, int frames) override;
    using MCellControl::SetImage;

    // For more than one frame: starts or stops at the frame, answers 1; else 0.
    int SetRunState(BOOL run, int frame);
    void SetMouseMoveActive(bool active) { m_bMouseMoveActive = active; }
    BOOL IsAnimate() const { return m_nFrameCount > 1; }
    int GetFrameCount() const { return m_nFrameCount; }
    int GetCurrentFrame() const { return m_nCurFrame; }
    BOOL IsRunning() const { return m_bRunning; }
    // Select a frame on the image itself (shared by the window's users).
    void SelectActiveFrame(int frame);
    void ActiveNextFrame();

    // A frame lasts this many ticks.
    static const int kTicksPerFrame = 5;

private:
    int m_nFrameCount;
    int m_nNextFrame;
    GUID m_dimension;
    std::atomic<int> m_nCurFrame;
    bool m_bMouseMoveActive;
    int m_nTickCount;
};
