// The four Windows pointer settings of the DPI page: pointer speed, enhanced
// pointer precision, wheel scroll lines (or one page per notch) and the
// double-click time. Windows keeps them; the page applies each change at once
// through the system parameter calls, stores nothing and sends nothing to the
// device. The controls show what Windows has when the page is built.

#include "KeyboardDlg.h"

#include "CCheckButton.h"
#include "MSlider.h"
#include "MText.h"

namespace {

// Speeds run from 1 to 20; the slider from 0.
constexpr int kSpeedOffset = 1;
constexpr UINT kMaxWheelLines = 20;
constexpr UINT kDefaultWheelLines = 3;
// The three integers of SPI_GETMOUSE: two thresholds and the acceleration.
constexpr int kMouseParams = 3;
constexpr int kAcceleration = 2;
} // namespace

void KeyboardDlg::ShowNumber(MText* text, int value)
{
    if (!text)
        return;
    CString shown;
    shown.Format(L"%d", value);
    text->SetTitle(shown);
}

void KeyboardDlg::ShowPointerSettings()
{
    int speed = 0;
    SystemParametersInfoW(SPI_GETMOUSESPEED, 0, &speed, 0);
    if (m_pointerSpeedSlider)
        m_pointerSpeedSlider->SetProgress(speed - kSpeedOffset);
    ShowNumber(m_pointerSpeedText, speed);

    int mouse[kMouseParams] = {};
    SystemParametersInfoW(SPI_GETMOUSE, 0, mouse, 0);
    if (m_enhancePrecision)
        m_enhancePrecision->SetCheck(mouse[kAcceleration] == 1 ? 1 : 0);

    UINT lines = 0;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const bool pageScroll = lines > kMaxWheelLines;
    if (m_wheelLinesSlider)
        m_wheelLinesSlider->SetProgress(pageScroll ? 0 : static_cast<int>(lines));
    ShowNumber(m_wheelLinesText, pageScroll ? 0 : static_cast<int>(lines));
    if (m_wheelPageScroll)
        m_wheelPageScroll->SetCheck(pageScroll ? 1 : 0);

    const int time = static_cast<int>(GetDoubleClickTime());
    if (m_doubleClickSlider)
        m_doubleClickSlider->SetProgress(time);
    ShowNumber(m_doubleClickText, time);
}

LRESULT KeyboardDlg::OnPointerSpeedChanged()
{
    if (!m_pointerSpeedSlider)
        return 1;
    const int speed = m_pointerSpeedSlider->GetProgress() + kSpeedOffset;
    SystemParametersInfoW(SPI_SETMOUSESPEED, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(speed)),
                          SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    ShowNumber(m_pointerSpeedText, speed);
    return 1;
}

LRESULT KeyboardDlg::OnEnhancePrecisionClicked()
{
    int mouse[kMouseParams] = {};
    SystemParametersInfoW(SPI_GETMOUSE, 0, mouse, 0);
    mouse[kAcceleration] = m_enhancePrecision && m_enhancePrecision->GetCheck() ? 1 : 0;
    SystemParametersInfoW(SPI_SETMOUSE, 0, mouse, SPIF_UPDATEINIFILE);
    return 1;
}

LRESULT KeyboardDlg::OnWheelLinesChanged()
{
    if (!m_wheelLinesSlider)
        return 1;
    const int lines = m_wheelLinesSlider->GetProgress();
    SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, static_cast<UINT>(lines), nullptr, SPIF_UPDATEINIFILE);
    ShowNumber(m_wheelLinesText, lines);
    return 1;
}

LRESULT KeyboardDlg::OnWheelPageScrollClicked()
{
    const bool page = m_wheelPageScroll && m_wheelPageScroll->GetCheck();
    const UINT lines = page ? WHEEL_PAGESCROLL : kDefaultWheelLines;
    SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, lines, nullptr, SPIF_UPDATEINIFILE);
    const int shown = page ? 0 : static_cast<int>(kDefaultWheelLines);
    if (m_wheelLinesSlider)
        m_wheelLinesSlider->SetProgress(shown);
    ShowNumber(m_wheelLinesText, shown);
    return 1;
}

LRESULT KeyboardDlg::OnDoubleClickTimeChanged()
{
    if (!m_doubleClickSlider)
        return 1;
    const int time = m_doubleClickSlider->GetProgress();
    SetDoubleClickTime(static_cast<UINT>(time));
    ShowNumber(m_doubleClickText, time);
    return 1;
}
