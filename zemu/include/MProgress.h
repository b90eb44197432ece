#pragma once

// A horizontal progress bar: a value from 0 to a maximum, drawn from a
// background and a foreground image stretched in three parts, or from a
// two-frame skin strip (the empty track, the filled part), or without images
// as a thin line over a coloured bar; it can print the value, and it can run
// by itself as an activity indicator that creeps forward one step every
// three ticks and starts again at 0 at the maximum.
//
// Ticks come from the window's multimedia tick (AddMTimer) on the timer
// thread; they change only the progress and ask for a repaint. The bar sends
// no notifications. Its images belong to the window's image cache.

#include <windows.h>

#include <atomic>

#include "CRect.h"
#include "MCellControl.h"
#include "ZemuExport.h"

class ZEMU_API MProgress : public MCellControl
{
public:
    MProgress(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(HDC& dc, CRect clip) override;
    BOOL OnControlTimer() override;

    // The three-part images, through the image cache; false (the previous
    // look kept) without a paint manager or when the image does not load.
    bool SetBackGroundImage(CString file);
    bool SetBackGroundImage(UINT id);
    bool SetForeGroundImage(CString file);
    bool SetForeGroundImage(UINT id);

    // Above the maximum gives the maximum, negative values are ignored; a
    // disabled bar keeps its value. Answers the progress.
    int SetProgress(int progress);
    int GetProgress() const { return m_nProgress; }
    // A maximum of 0 or less is refused (the bar divides by it). Neither
    // repaints nor re-limits the progress.
    void SetMaxProgress(int maximum);
    int GetMaxProgress() const { return m_nMaxProgress; }
    void EnableShowText(BOOL show) { m_bShowText = show; }
    // Runs or stops; a start value from 0 to the maximum becomes the progress.
    // A disabled bar keeps its state. Answers the running flag.
    BOOL SetRun(BOOL run, int start);
    BOOL IsRunning() const { return m_bRunning; }

private:
    struct Layer
    {
        ImageRef image;
        int width = 0;
        int height = 0;
    };
    bool TakeLayer(Layer& layer, ImgResInfo* info);
    // The filled width for the control's width.
    int FilledWidth(int width) const;

    std::atomic<int> m_nProgress;
    int m_nMaxProgress;
    int m_nTickCount;
    int m_nTicksPerStep;
    int m_nCapWidth;
    BOOL m_bShowText;
    int m_nBarHeight;
    DWORD m_dwLineColor;
    DWORD m_dwFillColor;
    Layer m_back;
    Layer m_fore;
};
