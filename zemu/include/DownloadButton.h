#pragma once

// A skinned push button whose look turns into a progress bar with the
// percentage while a download runs (a percentage above 0); hover and press
// then show nothing. Notifications as the push buttons': 1 at a press
// inside, 2 at the click, whatever the percentage.

#include <windows.h>

#include "CPushButton.h"
#include "CRect.h"
#include "ZemuExport.h"

class ZEMU_API DownloadButton : public CPushButton
{
public:
    DownloadButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);

    void DrawControl(HDC& dc, CRect clip) override;

    // 0 or less: no download. Not limited: above 100 fills the bar and shows
    // the value as given. Repaints when it changed.
    void SetDownloadProcess(int percent);
    int GetDownloadProcess() const { return m_nPercent; }

private:
    int m_nPercent;
};
