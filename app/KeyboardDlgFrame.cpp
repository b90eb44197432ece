// The window's frame: background, panels, title texts, the system buttons,
// the home page with the device list, one tab layout per page and the two tab
// sets (keyboards, mice) that switch between them; and the handlers that move
// between pages: the device list, both tab sets and the background drag.
//
// Everything is created with an empty rectangle; UISize places it.

#include "KeyboardDlg.h"

#include "CArea.h"
#include "CDeviceCtrl.h"
#include "CImageButton.h"
#include "CloseWindowTipDlg.h"
#include "LanguageText.h"
#include "MPicture.h"
#include "MTabCtrl.h"
#include "MTabLayout.h"
#include "MText.h"

namespace {

// One tab item: its id (the page id the handlers keep), title text, icon and
// the page layout it shows.
struct TabItem
{
    int id;
    int textId;
    const wchar_t* icon;
    UINT layoutId;
};

constexpr TabItem kKeyboardTabItems[] = {
    {0, 50, L"icon\\tab_home.png", 48},
    {1, 51, L"icon\\tab_customkey.png", 49},
    {2, 52, L"icon\\tab_macro.png", 51},
    {3, 53, L"icon\\tab_light.png", 50},
    {5, 56, L"icon\\tab_config.png", 52},
};

constexpr TabItem kMouseTabItems[] = {
    {0, 50, L"icon\\tab_home.png", 48},
    {6, 51, L"icon\\tab_mousekey.png", 501},
    {7, 52, L"icon\\tab_macro.png", 51},
    {8, 800, L"icon\\tab_mousedpi.png", 502},
    {10, 56, L"icon\\tab_config.png", 504},
};

using PageHeading = KeyboardDlg::PageHeading;

constexpr PageHeading kKeyboardHeadings[] = {
    {1, 51, L"icon\\icon_keyboard.png"},
    {2, 52, L"icon\\icon_macro.png"},
    {3, 53, L"icon\\icon_lightmode.png"},
    {5, 56, L"icon\\icon_config.png"},
};

constexpr PageHeading kMouseHeadings[] = {
    {6, 51, L"icon\\icon_mousekey.png"},
    {7, 52, L"icon\\icon_macro.png"},
    {8, 800, L"icon\\icon_pointer.png"},
    {9, 53, L"icon\\icon_lightmode.png"},
    {10, 56, L"icon\\icon_config.png"},
};

constexpr wchar_t kHomeLogo[] = L"icon\\bg_logo1.png";
constexpr int kKeyboardLightPage = 3;

// The texts of the frame. The minimise button reads "Minimize" from the
// start, as after a change of language (text 2 is "Close").
constexpr int kTextMinimize = 3;
constexpr int kTextWebsite = 5;
constexpr int kTextNoDevice = 61;

// Colours of the frame's texts (ARGB).
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kHomeTitleColour = 0xFFC8C8C8;
constexpr DWORD kDeviceColour = 0xFF10A8FF;
constexpr DWORD kInfoColour = 0xFF969696;
constexpr DWORD kTabTextColour = 0xFFADADAD;

void StyleText(MText* text, DWORD colour, int size, bool bold, UINT alignment)
{
    if (!text)
        return;
    text->SetTextColor(Gdiplus::Color(colour));
    text->SetFontWidth(size);
    if (bold)
        text->SetFontStyle(Gdiplus::FontStyleBold);
    text->SetAlignment(alignment);
}

} // namespace

void KeyboardDlg::InitUI(CRect client)
{
    SetLayeredWindow(TRUE);
    // The window moves by its background through OnLButtonDown alone.
    EnableWndDrag(FALSE);

    auto picture = [this](UINT id, const wchar_t* image, BOOL visible) {
        auto* control = static_cast<MPicture*>(CreateArea(L"MPicture", id, CRect(), nullptr, visible, TRUE));
        if (image)
            SetPictureFile(control, image);
        return control;
    };
    auto area = [this](UINT id, int alpha, DWORD colour) {
        auto* control = static_cast<CArea*>(CreateArea(L"CArea", id, CRect(), nullptr, TRUE, TRUE));
        if (control)
            control->SetTransparent(alpha, alpha, colour);
        return control;
    };
    auto text = [this](MObject* parent, UINT id) {
        MControl* control = parent == this
                                ? CreateArea(L"MText", id, CRect(), nullptr, TRUE, TRUE)
                                : static_cast<MTabLayout*>(parent)->CreateArea(L"MText", id, CRect(), nullptr, TRUE, TRUE);
        return static_cast<MText*>(control);
    };
    auto button = [this](UINT id, const wchar_t* image, int tooltipId) {
        auto* control = static_cast<CImageButton*>(CreateControl(L"CImageButton", id, CRect(), nullptr, TRUE, TRUE));
        if (control) {
            control->SetImage(image, 4);
            control->SetTooltip(GetLanguageText(tooltipId, kDialogSection));
        }
        return control;
    };
    auto layout = [this](UINT id, BOOL visible) {
        return static_cast<MTabLayout*>(CreateControl(L"MTabLayout", id, CRect(), nullptr, visible, TRUE));
    };

    m_background = picture(30, L"main_bkg.png", TRUE);
    m_frameLeft = area(31, 50, 0xC8C8C8);
    m_frameRight = area(33, 50, 0xC8C8C8);
    m_frameTop = area(32, 50, 0xC8C8C8);
    m_frameBottom = area(34, 50, 0xC8C8C8);
    m_pagePanel1 = area(35, m_panelAlpha, static_cast<DWORD>(m_panelColor));
    m_pagePanel2 = area(36, m_panelAlpha, static_cast<DWORD>(m_panelColor));
    m_logo = picture(37, L"logo\\logo.png", TRUE);
    m_titleText = text(this, 38);
    StyleText(m_titleText, kWhite, 25, true, 1);
    m_pageTitle = text(this, 39);
    StyleText(m_pageTitle, kWhite, 22, false, 0);
    // The home item's handler (the tab sets' first selection below) gives
    // these two their home page's images before anything is drawn: loading
    // the logos first would only cost the start-up time.
    m_pageIcon = picture(40, nullptr, TRUE);
    m_backgroundLogo = picture(41, nullptr, TRUE);
    m_closeButton = button(42, L"main_sysbtn_close.png", CloseWindowTipDlg::CloseButtonTextId());
    m_minimizeButton = button(43, L"main_sysbtn_min.png", kTextMinimize);
    m_websiteButton = button(45, L"main_sysbtn_website.png", kTextWebsite);
    m_mousePagePicture = picture(505, nullptr, FALSE);

    m_homeLayout = layout(48, TRUE);
    m_keyLayout = layout(49, FALSE);
    m_keyLightLayout = layout(50, FALSE);
    m_macroLayout = layout(51, FALSE);
    m_keyboardConfigLayout = layout(52, FALSE);
    m_mouseKeyLayout = layout(501, FALSE);
    m_dpiLayout = layout(502, FALSE);
    m_mouseLightLayout = layout(503, FALSE);
    m_mouseConfigLayout = layout(504, FALSE);

    auto tabSet = [this](UINT id, const TabItem* begin, const TabItem* end) {
        auto* tabs = static_cast<MTabCtrl*>(CreateControl(L"MTabCtrl", id, CRect(), nullptr, FALSE, TRUE));
        if (!tabs)
            return tabs;
        tabs->SetTextColor(Gdiplus::Color(kTabTextColour));
        tabs->SetTabCtrlWidth(60);
        tabs->SetTabCtrlHeight(60);
        tabs->SetLeftRightPading(0, 60);
        tabs->SetTopBottomPading(0, 300);
        tabs->SetTabType(TAB_VERTICAL);
        for (const TabItem* item = begin; item != end; ++item)
            tabs->InsertItem(item->id, GetLanguageText(item->textId, kDialogSection), item->icon,
                             GetControl(item->layoutId), 4, 0);
        tabs->SetItemWidth(60, 60, 1);
        tabs->SetItemHeight(60, 60, 1);
        // The set is created hidden, so selecting its home item shows the
        // home page without hiding it again.
        tabs->SetSelectItem(0);
        return tabs;
    };
    m_keyboardTabs = tabSet(47, std::begin(kKeyboardTabItems), std::end(kKeyboardTabItems));
    m_mouseTabs = tabSet(500, std::begin(kMouseTabItems), std::end(kMouseTabItems));

    if (m_homeLayout) {
        m_homeTitle = text(m_homeLayout, 53);
        if (m_homeTitle)
            m_homeTitle->SetTitle(GetLanguageText(kTextNoDevice, kDialogSection));
        StyleText(m_homeTitle, kHomeTitleColour, 20, true, 1);
        m_deviceList = static_cast<CDeviceCtrl*>(
            m_homeLayout->CreateControl(L"CDeviceCtrl", 54, CRect(), nullptr, TRUE, TRUE));
        if (m_deviceList) {
            m_deviceList->SetTextColor(Gdiplus::Color(kDeviceColour));
            m_deviceList->SetImage(L"img_device_state.png", 4);
            m_deviceList->SetFontWidth(20);
            m_deviceList->SetFontStyle(Gdiplus::FontStyleBold);
        }
        m_homeInfo1 = text(m_homeLayout, 56);
        StyleText(m_homeInfo1, kInfoColour, 18, true, 0);
        m_homeInfo2 = text(m_homeLayout, 55);
        StyleText(m_homeInfo2, kInfoColour, 18, false, 1);
    }

    // The page builders, in their order.
    BuildMacroPage();
    BuildKeyboardConfigPage();
    BuildMouseKeyPage();
    BuildDpiPage();
    BuildMouseConfigPage();
    BuildMouseLightPage();

    UISize(client);
}

void KeyboardDlg::SetPictureFile(MPicture* picture, const wchar_t* file)
{
    if (!picture)
        return;
    // The page headings and logos change on every page switch and refresh;
    // a picture that shows the file already keeps it.
    CritSectionGuard guard(&m_pictureLock);
    CString& shown = m_pictureFiles[picture];
    if (shown == file)
        return;
    shown = file;
    picture->SetImage(file, 1);
}

CString KeyboardDlg::GetPictureFile(MPicture* picture) const
{
    CritSectionGuard guard(&m_pictureLock);
    const auto shown = m_pictureFiles.find(picture);
    return shown == m_pictureFiles.end() ? CString() : shown->second;
}

LRESULT KeyboardDlg::OnDeviceListSelect()
{
    const int type = ChosenDeviceType();
    if (type == 0)
        return 0;
    ShowPagePanels(TRUE);
    MTabCtrl* tabs = TabsOfType(type);
    if (tabs) {
        tabs->SetVisible(TRUE);
        tabs->SetSelectItem(1);
    }
    if (type != m_deviceType)
        QueueJob(kJobSelectDevice);
    return 1;
}

void KeyboardDlg::SetPageHeading(int titleId, const wchar_t* icon)
{
    if (m_pageTitle)
        m_pageTitle->SetTitle(titleId ? GetLanguageText(titleId, kDialogSection) : CString());
    SetPictureFile(m_pageIcon, icon);
}

int KeyboardDlg::ShowTabPage(MTabCtrl* tabs, int index, std::span<const PageHeading> headings)
{
    const int id = tabs ? tabs->GetItemID(index) : 0;
    if (id == 0) {
        // Home: the tab set goes, and the home page shows with its logo.
        if (tabs)
            tabs->SetVisible(FALSE);
        ShowPagePanels(FALSE);
        SetPageHeading(0, L"");
        SetPictureFile(m_backgroundLogo, kHomeLogo);
    } else {
        for (const PageHeading& heading : headings) {
            if (heading.pageId != id)
                continue;
            SetPageHeading(heading.textId, heading.icon);
            SetPictureFile(m_backgroundLogo, L"");
        }
    }
    m_pageId = id;
    return id;
}

LRESULT KeyboardDlg::OnKeyboardTab(int index)
{
    // Leaving the lighting page ends its per-key editing.
    if (m_pageId == kKeyboardLightPage && m_keyColorEdit)
        EndKeyColorEdit();
    if (ShowTabPage(m_keyboardTabs, index, kKeyboardHeadings) == kKeyboardLightPage)
        OnLightModeSelected(2);
    return 1;
}

LRESULT KeyboardDlg::OnMouseTab(int index)
{
    const int id = ShowTabPage(m_mouseTabs, index, kMouseHeadings);
    // The mouse's picture stands beside its pages but the macro page, which
    // needs the room (every item of the set is home or a page).
    if (m_mousePagePicture)
        m_mousePagePicture->SetVisible(id != 0 && id != 7);
    return 1;
}
int KeyboardDlg::OnLButtonDown(UINT flags, CPoint pt)
{
    // The press belongs to the control under the pointer when one takes it;
    // the paint manager gives it that control after this handler.
    MControl* hover = m_pm.GetHoverControl();
    if (hover && hover->IsVisible() && hover->GetRresponse() && hover->GetRect().PtInRect(pt) &&
        hover->OnCheckMouseResponse(flags, pt))
        return 0;
    ReleaseCapture();
    PostMessageW(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pt.x, pt.y));
    return 0;
}
