// Places the frame and the pages for the window's client size. Every run
// sets every rectangle again, so the layout follows the window's size.

#include "KeyboardDlg.h"

#include "CArea.h"
#include "CDeviceCtrl.h"
#include "CImageButton.h"
#include "MPicture.h"
#include "MTabCtrl.h"
#include "MTabLayout.h"
#include "MText.h"

namespace {

void Place(MControl* control, const CRect& rect)
{
    if (control)
        control->SetRect(rect);
}

} // namespace

void KeyboardDlg::UISize(CRect client)
{
    // A size change before InitUI has built the frame.
    if (!GetControl(42))
        return;
    const int w = client.right;
    const int h = client.bottom;

    Place(m_background, client);
    Place(m_frameLeft, CRect(0, 0, 1, h));
    Place(m_frameRight, CRect(w - 1, 0, w, h));
    Place(m_frameTop, CRect(0, 0, w, 1));
    Place(m_frameBottom, CRect(0, h - 1, w, h));
    Place(m_pagePanel1, CRect(1, 1, 330, 50));
    Place(m_pagePanel2, CRect(350, 1, w - 1, 50));
    Place(m_titleText, CRect(w / 2 - 150, 10, w / 2 + 150, 40));
    Place(m_pageTitle, CRect(60, 10, 240, 40));
    Place(m_pageIcon, CRect(360, 1, 560, 51));
    Place(m_backgroundLogo, CRect(510, 100, 690, 220));
    // The system buttons: 30 pixels wide, one every 50 from the right edge.
    Place(m_closeButton, CRect(w - 60, 10, w - 30, 40));
    Place(m_minimizeButton, CRect(w - 110, 10, w - 80, 40));
    Place(m_websiteButton, CRect(w - 160, 10, w - 130, 40));
    const int x = (w - 350) / 2;
    Place(m_homeTitle, CRect(x, 280, x + 350, 318));
    Place(m_deviceList, CRect(x, 318, x + 350, 538));
    Place(m_homeInfo1, CRect(10, h - 40, 170, h - 5));
    Place(m_homeInfo2, CRect(w / 2 - 350, h - 40, w / 2 + 350, h - 5));

    const CRect tabStrip(1, 60, 61, h - 10);
    Place(m_keyboardTabs, tabStrip);
    Place(m_mouseTabs, tabStrip);

    const CRect pageArea(60, 60, w - 1, h - 1);
    for (MControl* page : {static_cast<MControl*>(m_homeLayout), static_cast<MControl*>(m_keyLayout),
                           static_cast<MControl*>(m_keyLightLayout), static_cast<MControl*>(m_macroLayout),
                           static_cast<MControl*>(m_keyboardConfigLayout), static_cast<MControl*>(m_mouseKeyLayout),
                           static_cast<MControl*>(m_dpiLayout), static_cast<MControl*>(m_mouseLightLayout),
                           static_cast<MControl*>(m_mouseConfigLayout)})
        Place(page, pageArea);
    Place(m_mousePagePicture, CRect(650, 60, 851, 440));

    // The pages, in their order.
    SizeMacroPage(client);
    SizeKeyboardConfigPage(client);
    SizeMouseKeyPage(client);
    SizeDpiPage(client);
    SizeMouseConfigPage(client);
    SizeMouseLightPage(client);
}
