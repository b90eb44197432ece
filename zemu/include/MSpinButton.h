#pragma once

// Numeric field with up and down arrow buttons: a panel that draws its value
// as decimal text over a skinned background of four bands (0 normal, 1 hover,
// 2 pressed, 3 disabled), takes digits, Backspace and the arrow keys while it
// has the focus, and steps the value with two image buttons (ids 30 and 31,
// skin images "img_spin_up.png" and "img_spin_down.png"). Stepping wraps
// around the range; typing a digit appends it, or starts over once the value
// would have more digits than the limit length.
//
// Every change of value is reported to the parent with code 28 (wParam and
// lParam 0); the buttons' own notifications are not passed on.

#include <windows.h>

#include "CRect.h"
#include "MPanel.h"
#include "ZemuExport.h"

class CImageButton;

class ZEMU_API MSpinButton : public MPanel
{
public:
    static const UINT kUpButton = 30;
    static const UINT kDownButton = 31;

    MSpinButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL unused);

    void InitControl(PaintManager* manager) override;
    BOOL SetControlFocus(BOOL focus) override;
    void SetControlRect(CRect rect) override;
    void SetControlEnabled(BOOL enabled) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifiers) override;
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC& dc, CRect clip) override;

    // Stores the value and repaints when it differs; no notification.
    void SetCurValue(int value);
    int GetCurValue() const { return m_nValue; }
    // The value is not adjusted to a new range.
    void SetRange(int minimum, int maximum);
    int GetMinValue() const { return m_nMin; }
    int GetMaxValue() const { return m_nMax; }
    void SetLimitLength(int length) { m_nLimitLength = length; }
    // Appends a typed digit; reports the change.
    void CalcValue(int digit);
    int GetState() const { return m_nState; }

private:
    BOOL ChangeState(int state);
    // Steps by one, wrapping around the range; always reports.
    void Step(int delta);
    // Takes the new value (repainting when it differs) and reports it.
    void Report(int value);
    int Wrap(int value) const;

    int m_nState;
    int m_nValue;
    int m_nMin;
    int m_nMax;
    int m_nLimitLength;
    CImageButton* m_pUp;
    CImageButton* m_pDown;
};
