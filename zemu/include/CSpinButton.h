#pragma once

// Numeric field on the windowless rich edit: the value is the editable text
// (typing a number outside the range shows the range's end), with up and
// down image buttons (ids 30 and 31) that step it with wrap-around. A step
// is reported to the parent with code 28; typing is not. The buttons' own
// notifications are not passed on.

#include <windows.h>

#include "CRect.h"
#include "MRichEdit.h"
#include "ZemuExport.h"

class CImageButton;

class ZEMU_API CSpinButton : public MRichEdit
{
public:
    static const UINT kUpButton = 30;
    static const UINT kDownButton = 31;

    CSpinButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL unused);

    void InitControl(PaintManager* manager) override;
    void SetControlEnabled(BOOL enabled) override;
    void SetControlRect(CRect rect) override;
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC& dc, CRect clip) override;
    void OnTxNotify(DWORD code, void* data) override;

    // Shows the value as the text when it differs; no notification.
    void SetCurValue(int value);
    int GetCurValue() const { return m_nValue; }
    int GetMinValue() const { return m_nMin; }
    int GetMaxValue() const { return m_nMax; }
    void SetRange(int minimum, int maximum);

private:
    int m_nValue;
    int m_nMin;
    int m_nMax;
    CImageButton* m_pUp;
    CImageButton* m_pDown;
};
