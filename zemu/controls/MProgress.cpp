/*
 * Draws a progress bar whose value is moved by SetProgress and SetRun or by a timer that wraps
 * round. The value stays in m_nProgress and FilledWidth turns it into pixels at drawing time, so a
 * new maximum or size needs no recalculation. DrawControl picks one of three looks: the foreground
 * layer over an optional background, else a two-frame image, else a thin line with a fill. The
 * layers come from the manager's image resources, so setting them fails until the control has a
 * manager.
 */
#include "MProgress.h"

#include <algorithm>

#include "MRender.h"
#include "PaintManager.h"

MProgress::MProgress(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MCellControl(parent, id, rect, L"", visible, enabled, TRUE), m_nProgress(0), m_nMaxProgress(100),
      m_nTickCount(0), m_nTicksPerStep(3), m_nCapWidth(12), m_bShowText(FALSE), m_nBarHeight(14),
      m_dwLineColor(0x64050505), m_dwFillColor(0xFFFFE100)
{
    SetTextColor(Gdiplus::Color(0xFF808080));
    m_uAlignment = DT_CENTER;
    m_uVAlignment = DT_VCENTER;
    // The plain image holds two frames side by side: the empty bar, then the fill, which
    // DrawControl takes from x = m_nImageWidth.
    m_nImageCount = 2;
}

// Null info leaves the old layer in place. The image pointer is borrowed from the resource info,
// which must outlive its use here.
bool MProgress::TakeLayer(Layer& layer, ImgResInfo* info)
{
    if (!info) return false;
    layer.image = info->pImage.get();
    layer.width = info->nFrameWidth;
    layer.height = info->nHeight;
    if (m_bVisible) UpdateControl(TRUE, FALSE);
    return true;
}

bool MProgress::SetBackGroundImage(CString file)
{
    return m_pManager && TakeLayer(m_back, m_pManager->AddImgResInfo(file, 1));
}

bool MProgress::SetBackGroundImage(UINT id)
{
    return m_pManager && TakeLayer(m_back, m_pManager->AddImgResInfo(id, L"PNG", 1, TRUE));
}

bool MProgress::SetForeGroundImage(CString file)
{
    return m_pManager && TakeLayer(m_fore, m_pManager->AddImgResInfo(file, 1));
}

bool MProgress::SetForeGroundImage(UINT id)
{
    return m_pManager && TakeLayer(m_fore, m_pManager->AddImgResInfo(id, L"PNG", 1, TRUE));
}

int MProgress::SetProgress(int progress)
{
    if (!m_bEnabled) return m_nProgress;
    // Too large a value is cut to the maximum and a negative one is ignored: with a maximum of
    // 100, 150 becomes 100 and -5 changes nothing.
    progress = std::min(progress, m_nMaxProgress);
    if (progress >= 0 && progress != m_nProgress) {
        m_nProgress = progress;
        if (m_bVisible) UpdateControl(TRUE, FALSE);
    }
    return m_nProgress;
}

void MProgress::SetMaxProgress(int maximum)
{
    // FilledWidth divides by this value, so zero and negative maxima are refused.
    if (maximum > 0) m_nMaxProgress = maximum;
}

BOOL MProgress::SetRun(BOOL run, int start)
{
    if (!m_bEnabled) return m_bRunning;
    const BOOL was = m_bRunning;
    const int before = m_nProgress;
    m_bRunning = run ? TRUE : FALSE;
    // A start outside the range, such as -1, keeps the current value, so a stopped bar can go on
    // from where it was.
    if (start >= 0 && start <= m_nMaxProgress) m_nProgress = start;
    if (m_bVisible && (was != m_bRunning || before != m_nProgress)) UpdateControl(TRUE, FALSE);
    return m_bRunning;
}

BOOL MProgress::OnControlTimer()
{
    if (!TickDue(m_nTickCount, m_nTicksPerStep)) return FALSE;
    const int next = m_nProgress + 1;
    // Reaching the maximum wraps at once: with 100 the timer shows 99 and then 0.
    m_nProgress = next >= m_nMaxProgress ? 0 : next;
    UpdateControl(TRUE, FALSE);
    return TRUE;
}

// Multiplies in 64 bits so that width times progress cannot overflow an int, then rounds down: 250
// pixels at 33 of 100 give 82.
int MProgress::FilledWidth(int width) const
{
    // A progress above a lowered maximum shows full.
    const long long filled = static_cast<long long>(width) * m_nProgress / m_nMaxProgress;
    return static_cast<int>(std::clamp<long long>(filled, 0, width));
}

void MProgress::DrawControl(HDC& dc, CRect)
{
    DrawCells(dc, 1, Cells::SideBySide, 0, [this](HDC cells, int W, int H) {
        Gdiplus::Graphics g(cells);
        const int progress = m_nProgress;
        const int f = FilledWidth(W);
        if (m_fore.image) {
            if (m_back.image)
                MRender::DrawImageFrameMID(&g, m_back.image, CRect(0, 0, W, H), 0, 0, m_back.width, m_back.height,
                                           m_nCapWidth, 0, m_nCapWidth, 0);
            if (progress != 0) {
                // A fill narrower than one cap has no room for the fixed ends, so the left f
                // pixels of the foreground are drawn instead.
                if (f < m_nCapWidth)
                    g.DrawImage(m_fore.image, Gdiplus::Rect(0, 0, f, H), 0, 0, f, m_fore.height, Gdiplus::UnitPixel);
                else
                    MRender::DrawImageFrameMID(&g, m_fore.image, CRect(0, 0, f, H), 0, 0, m_fore.width, m_fore.height,
                                               m_nCapWidth, 0, m_nCapWidth, 0);
            }
        } else if (m_pImage) {
            MRender::DrawImageFrame(&g, m_pImage, CRect(0, 0, W, m_nBarHeight), 0, 0, m_nImageWidth, m_nImageHeight, 2);
            if (progress != 0)
                MRender::DrawImageFrame(&g, m_pImage, CRect(0, 0, f, m_nBarHeight), m_nImageWidth, 0, m_nImageWidth,
                                        m_nImageHeight, 2);
        } else {
            Gdiplus::Pen line{Gdiplus::Color(m_dwLineColor), 1.0f};
            g.DrawLine(&line, 1, H - 2, W, H - 2);
            if (progress != 0) {
                Gdiplus::SolidBrush fill{Gdiplus::Color(m_dwFillColor)};
                g.FillRectangle(&fill, 0, H - 3, f, 3);
            }
        }
        // Leaves the lambda only, not DrawControl.
        if (!m_bShowText) return;
        Gdiplus::FontFamily* family = GetFontFamily(m_strFontName);
        if (!family) return;
        Gdiplus::Font font(family, static_cast<Gdiplus::REAL>(m_nFontWidth), m_nFontStyle, Gdiplus::UnitPixel);
        if (font.GetLastStatus() != Gdiplus::Ok) return;
        CString text;
        // The percent sign appears only when the maximum is 100, where the value is its own
        // percentage.
        text.Format(L"%s%d%s", m_strTitle.GetString(), progress, m_nMaxProgress == 100 ? L"%" : L"");
        g.SetTextRenderingHint(m_nTextHint);
        Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        const Gdiplus::RectF box((static_cast<Gdiplus::REAL>(W) - 60.0f) * 0.5f, 0.0f, 60.0f, 20.0f);
        g.DrawString(text, text.GetLength(), &font, box, &format, m_pTextBrush);
    });
}
