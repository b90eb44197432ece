#pragma once

// A skinned push button whose looks can carry a red badge with the digit 1
// in the top-right corner, announcing that an upgrade is available.
// Notifications as the push buttons': 1 at a press inside, 2 at the click.

#include <windows.h>

#include "CPushButton.h"
#include "CRect.h"
#include "ZemuExport.h"

class ZEMU_API UpgradeButton : public CPushButton
{
public:
    UpgradeButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);

    void DrawControl(HDC& dc, CRect clip) override;

    // Non-zero shows the badge; repaints when it changed.
    void SetUpgradeStatus(int status);
    int GetUpgradeStatus() const { return m_nUpgradeStatus; }

private:
    int m_nUpgradeStatus;
};
