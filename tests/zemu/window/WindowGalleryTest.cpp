// A dialog that holds a sample of every kind of control, drawn with the skin
// that the data build draws, over the program's dark background: each control
// paints inside its place, and nothing that should let the background through
// comes out black. With ZEMU_SHOT_DIR set to a Unix folder, the screenshot is
// kept there as gallery.png.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CCheckButton.h"
#include "CDeviceCtrl.h"
#include "CRecordList.h"
#include "DPIControl.h"
#include "CColorPalette.h"
#include "CImageButton.h"
#include "CRadioButton.h"
#include "CTextButton.h"
#include "HostProgram.h"
#include "KeyboardCtrl.h"
#include "MButton.h"
#include "MComboBox.h"
#include "MEdit.h"
#include "MLevelCtrl.h"
#include "MListBox.h"
#include "MProgress.h"
#include "MSlider.h"
#include "MSpinButton.h"
#include "MTabCtrl.h"
#include "MTabLayout.h"
#include "MText.h"
#include "MouseCtrl.h"
#include "MouseKeyCtrl.h"
#include "MouseLight.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"
#include "zemu/SkinRootFiles.h"
#include "zemu/ZemuTestCanvas.h"

using zemutest::TestDialog;

namespace {

// Builds one dialog full of controls, takes a single screenshot of it and judges the controls by
// pixel values alone. The set-up callback creates the controls and records them in two lists, one
// of samples to measure and one of push buttons to put into a state by hand. The skin files have
// to be copied before the dialog opens, because the callback loads images by name. After a pause
// for painting, the shot is searched twice: over the whole client area for pure black, then inside
// the place of each sample for bright pixels.
const CRect kWindow(20, 10, 1250, 790);

// The skin folder of the data build, as a Windows path.
std::wstring DataSkin()
{
    // Each byte of the narrow path becomes one wide character, so the path has to be plain ASCII.
    // Z: is the drive under which Wine shows the Unix root: /a/skin ends up as Z:\a\skin\.
    std::wstring path = L"Z:" + std::wstring(PELKOR_SKIN_DIR, PELKOR_SKIN_DIR + std::strlen(PELKOR_SKIN_DIR));
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    // The closing backslash lets the caller append a file name directly.
    return path + L"\\";
}

// A control to look at: its place in the client area.
struct Sample
{
    // Shown when a check fails. It tells the kind and not the single control, as the four push
    // buttons share one name.
    const char* name;
    // Not owned here; it is read for its place before the dialog is destroyed.
    MControl* control;
};

} // namespace

TEST(WindowGallery, EveryKindDrawsInItsPlaceOverTheDarkBackgroundWithNoBlack)
{
    zemutest::WindowScope scope;
    HostShell host;
    if (!host.Available()) GTEST_SKIP() << "no Unix host programs outside Wine";
    const std::wstring from = DataSkin();
    // Stops before any control is made, so a missing skin is reported as such and not as a row of
    // failed pixel checks.
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(from + L"main_bkg.png")))
        << "the data build's skin is missing";
    // The skin's files at their own names below the library's skin folder,
    // where the controls that load fixed names find them too.
    zemutest::SkinRootFiles skin(L"zemu_test_key_function_icons");
    // With an error code given, a folder that can't be opened yields an empty walk instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(from), ec)) {
        if (!entry.is_regular_file()) continue;
        // The path relative to the skin folder keeps its subfolder, which is how names such as
        // icon\tab_home.png are found later.
        const std::wstring name = std::filesystem::relative(entry.path(), std::filesystem::path(from)).wstring();
        skin.Copy(name, entry.path().wstring());
    }

    TestDialog dialog;
    std::vector<Sample> samples;
    std::vector<MButton*> buttons;
    // Captures by reference, so both lists are declared outside it and outlive the call. The code
    // after Open indexes the buttons it puts there.
    dialog.onInit = [&](TestDialog& d) {
        PaintManager* pm = d.GetPaintManager();
        pm->AddTempFont(L"Open Sans Semibold", 106);
        d.LoadBKImage(CString(L"main_bkg.png"));
        d.SetBackMode(BACKMODE_FRAME, 20);
        auto add = [&](const char* name, MControl* c) {
            samples.push_back({name, c});
            return c;
        };
        // Push buttons in their four looks.
        const wchar_t* captions[4] = {L"Factory reset", L"Hovered", L"Pressed", L"Disabled"};
        // Buttons are 140 wide, one every 150 pixels: the third, i = 2, runs from 320 to 460.
        for (int i = 0; i < 4; ++i) {
            auto* b = static_cast<MButton*>(
                d.CreateControl(L"MButton", 100 + i, CRect(20 + 150 * i, 20, 160 + 150 * i, 56), captions[i], 1, 1));
            b->SetImage(L"btn_apply.png", 4);
            b->SetFontWidth(14);
            b->SetTextColor(Gdiplus::Color(0xFFFFFFFF));
            buttons.push_back(b);
            add("push button", b);
        }
        // Only the disabled look can be set up here; the hovered and pressed ones are produced by
        // pointer handlers once the window is open.
        buttons[3]->SetEnabled(FALSE);
        // Check boxes and radio buttons, on and off.
        for (int i = 0; i < 2; ++i) {
            auto* check = static_cast<CCheckButton*>(d.CreateControl(
                L"CCheckButton", 110 + i, CRect(20 + 210 * i, 76, 220 + 210 * i, 100), L"Start with Windows", 1, 1));
            check->SetImage(L"btn_checkbox.png", 8);
            // The index doubles as the state: the left box is off, the right one on.
            check->SetCheck(i);
            add("check box", check);
            auto* radio = static_cast<CRadioButton*>(d.CreateControl(
                L"CRadioButton", 120 + i, CRect(20 + 210 * i, 108, 220 + 210 * i, 132), L"Record delays", 1, 1));
            radio->SetImage(L"btn_radiobox.png", 8);
            // Reversed against the check boxes: the left radio button is on, the right one off.
            radio->SetCheck(1 - i);
            add("radio button", radio);
        }
        auto* text = static_cast<CTextButton*>(
            d.CreateControl(L"CTextButton", 130, CRect(460, 76, 620, 100), L"Restore defaults", 1, 1));
        add("text button", text);
        for (int i = 0; i < 3; ++i) {
            const wchar_t* icons[3] = {L"imgbtn_add.png", L"imgbtn_edit.png", L"imgbtn_del.png"};
            auto* icon = static_cast<CImageButton*>(
                d.CreateControl(L"CImageButton", 131 + i, CRect(640 + 40 * i, 72, 670 + 40 * i, 102), L"", 1, 1));
            icon->SetImage(icons[i], 4);
            add("image button", icon);
        }
        // A combo box, an edit field, a spin field.
        auto* combo = static_cast<MComboBox*>(d.CreateControl(L"MComboBox", 140, CRect(20, 150, 220, 180), L"", 1, 1));
        combo->SetImage(L"img_combobox.png", 4);
        combo->SetFontWidth(14);
        combo->SetTextColor(Gdiplus::Color(0xFFFFFFFF));
        for (const wchar_t* rate : {L"125 Hz", L"500 Hz", L"1000 Hz"})
            combo->AddItem(rate, 0, L"", Gdiplus::Color(0xFFFFFFFF));
        combo->SetCurSel(2);
        add("combo box", combo);
        auto* edit = static_cast<MEdit*>(d.CreateControl(L"MEdit", 141, CRect(240, 150, 440, 180), L"Macro 1", 1, 1));
        edit->SetImage(L"img_edit.png", 4);
        edit->SetTextColor(Gdiplus::Color(0xFFFFFFFF));
        // Very dark, yet not zero, so the search for pure black below doesn't count this ground.
        edit->SetEditBKColor(RGB(0x14, 0x14, 0x14));
        add("edit", edit);
        auto* spin = static_cast<MSpinButton*>(
            d.CreateControl(L"MSpinButton", 142, CRect(460, 150, 540, 180), L"", 1, 1));
        spin->SetImage(L"img_edit.png", 4);
        spin->SetTextColor(Gdiplus::Color(0xFFFFFFFF));
        spin->SetRange(0, 255);
        spin->SetCurValue(128);
        add("spin button", spin);
        // A slider and a progress bar.
        auto* slider = static_cast<MSlider*>(d.CreateControl(L"MSlider", 150, CRect(20, 200, 240, 240), L"", 1, 1));
        // The maximum goes in before the position, so that 60 is set against a range of 100.
        slider->SetMaxProgress(100);
        slider->SetImage(L"img_slider_back.png", 1);
        slider->SetThumbImage(L"img_thumb.png");
        slider->SetTextColor(Gdiplus::Color(0xFFFFFFFF));
        slider->SetProgress(60);
        add("slider", slider);
        auto* progress = static_cast<MProgress*>(
            d.CreateControl(L"MProgress", 151, CRect(260, 210, 460, 226), L"", 1, 1));
        progress->SetBackGroundImage(CString(L"img_slider_back.png"));
        progress->SetForeGroundImage(CString(L"img_slider_back.png"));
        progress->SetMaxProgress(100);
        progress->SetProgress(40);
        add("progress", progress);
        // A list, a text, tabs with pages.
        auto* list = new MListBox(&d, 160, CRect(20, 260, 220, 380), TRUE);
        pm->AddControl(1, list);
        for (const wchar_t* name : {L"Profile 1", L"Profile 2", L"Profile 3"}) list->AddString(name, -1);
        list->SetCurSel(1);
        add("list box", list);
        auto* label =
            new MText(&d, 161, CRect(240, 260, 460, 290), L"Pointer speed", TRUE);
        pm->AddControl(1, label);
        label->SetTextColor(Gdiplus::Color(0xFFFFFFFF));
        add("text", label);
        auto* tabs = static_cast<MTabCtrl*>(d.CreateControl(L"MTabCtrl", 170, CRect(480, 200, 900, 380), L"", 1, 1));
        tabs->SetTabCtrlHeight(64);
        const wchar_t* tabIcons[3] = {L"icon\\tab_home.png", L"icon\\tab_light.png", L"icon\\tab_config.png"};
        MTabLayout* pages[3] = {};
        for (int i = 0; i < 3; ++i) {
            // The page begins at 264, the tab control's top of 200 plus the 64 of its tab strip.
            pages[i] = static_cast<MTabLayout*>(tabs->CreatePanel(L"MTabLayout", 171 + i, CRect(480, 264, 900, 380)));
            tabs->InsertItem(i, L"", tabIcons[i], pages[i], 4, 64);
        }
        // Must stay the index of the page that receives the macro steps below; on a page that
        // isn't selected they would not be on show for the screenshot.
        tabs->SetSelectItem(1);
        add("tab control", tabs);
        // The macro steps on the page shown: wide enough for the delays.
        auto* steps = static_cast<CRecordList*>(
            pages[1]->CreateControl(L"CRecordList", 175, CRect(480, 270, 900, 352), L"", 1, 1));
        steps->SetFontWidth(13);
        steps->AddString(L"A", 2, 'A', 50);
        steps->AddString(L"A", 3, 'A', 10);
        steps->SetCurSel(0);
        add("macro steps", steps);
        // The colour picker: palette, spin fields, hex edit and swatches.
        auto* colours = static_cast<CColorPalette*>(
            d.CreateControl(L"CColorPalette", 180, CRect(880, 20, 1210, 240), L"", 1, 1));
        colours->SetImage(L"img_edit.png", 4);
        colours->SetTextColor(Gdiplus::Color(0xFFFFFFFF));
        // The same blue as 0xFF10A8FF on the device bar: 16, 168 and 255 are 0x10, 0xA8 and 0xFF.
        // RGB() stores red in the lowest byte, while a Gdiplus colour stores blue there, so the
        // two forms can't be swapped.
        colours->SetSelectColor(RGB(16, 168, 255));
        add("colour palette", colours);
        // The keyboard picture with a few keys.
        auto* keyboard = static_cast<KeyboardCtrl*>(
            d.CreateControl(L"KeyboardCtrl", 190, CRect(20, 400, 860, 700), L"", 1, 1));
        keyboard->SetKeyboardImage(CString(L"keyboard\\q770_k1.png"));
        keyboard->SetWidthAndHeight(818, 277);
        keyboard->AddKeyItem(L"Esc", L"Escape", 0x1B, CRect(18, 18, 62, 58), CString());
        keyboard->AddKeyItem(L"A", L"A", 'A', CRect(88, 148, 132, 188), CString());
        keyboard->SetKeyboardCtrlMode(KeyboardCtrl::kModeCustom);
        keyboard->SetControlRect(CRect(20, 400, 860, 700));
        add("keyboard picture", keyboard);
        // The device bar, a level bar and the mouse's lighting zones below.
        auto* bar = static_cast<CDeviceCtrl*>(d.CreateControl(L"CDeviceCtrl", 200, CRect(20, 705, 370, 775), L"", 1, 1));
        bar->SetImage(L"img_device_state.png", 4);
        bar->SetTextColor(Gdiplus::Color(0xFF10A8FF));
        bar->SetFontWidth(20);
        bar->SetFontStyle(Gdiplus::FontStyleBold);
        bar->AddDevice(L"Ostrel Q770", 0x258A, 0x1007, 701, false);
        // Names the device by the same pair of numbers it was added with; the two calls have to
        // agree.
        bar->SetDeviceState(0x258A, 0x1007, 1);
        add("device bar", bar);
        auto* level = static_cast<MLevelCtrl*>(d.CreateControl(L"MLevelCtrl", 201, CRect(390, 715, 645, 755), L"", 1, 1));
        level->SetTextColor(Gdiplus::Color(0xFFFFFFFF));
        level->SetLevelValue(6);
        add("level bar", level);
        // The panel-only device controls on a page of their own.
        auto* page = new MPanel(&d, 210, CRect(660, 705, 860, 775), TRUE);
        pm->AddControl(1, page);
        auto* zones = static_cast<MouseLight*>(page->CreateControl(L"MouseLight", 211, CRect(660, 705, 860, 775), L"", 1, 1));
        const DWORD zoneColours[3] = {RGB(255, 60, 60), RGB(60, 255, 60), RGB(16, 168, 255)};
        // The value AddItem returns is what SetLightColor takes to find the zone. The third zone
        // spans 140 to 190, inside the control's width of 200.
        for (int i = 0; i < 3; ++i) zones->SetLightColor(zones->AddItem(i, CRect(10 + 65 * i, 10, 60 + 65 * i, 60)), zoneColours[i]);
        add("lighting zones", zones);
        auto* mousePage = new MPanel(&d, 220, CRect(910, 250, 1220, 775), TRUE);
        pm->AddControl(1, mousePage);
        auto* keys = static_cast<MouseKeyCtrl*>(
            mousePage->CreateControl(L"MouseKeyCtrl", 221, CRect(910, 250, 1210, 312), L"", 1, 1));
        keys->SetFontWidth(13);
        keys->AddItem(L"Left", L"Left click", 208);
        keys->AddItem(L"Side", L"Browser back", 211);
        keys->SetSelectItem(1);
        add("button list", keys);
        for (int i = 0; i < 2; ++i) {
            auto* tile = static_cast<DPIControl*>(mousePage->CreateControl(
                L"DPIControl", 222 + i, CRect(910 + 155 * i, 320, 1055 + 155 * i, 380), L"", 1, 1));
            tile->SetImage(L"img_edit.png", 4);
            tile->SetTitle(i ? L"DPI 2" : L"DPI 1");
            tile->SetDPIValue(800 * (i + 1));
            tile->SetColor(i ? RGB(60, 255, 60) : RGB(255, 60, 60));
            // Only the second tile is checked, so both looks are in the picture.
            if (i == 1) tile->SetCheckState(1);
            add("DPI stage", tile);
        }
        auto* callouts = static_cast<MouseCtrl*>(
            mousePage->CreateControl(L"MouseCtrl", 225, CRect(910, 480, 1210, 600), L"", 1, 1));
        callouts->SetImage(L"img_key_bkg.png", 2);
        callouts->SetFontWidth(12);
        callouts->AddItem(L"Left", 208, 1, CPoint(20, 30), CPoint(60, 30));
        callouts->AddItem(L"DPI", 214, 0, CPoint(220, 80), CPoint(280, 80));
        callouts->SetSelectItem(1);
        add("mouse call-outs", callouts);
    };
    // Nothing below can run without an open dialog, as the button list would still be empty.
    ASSERT_TRUE(dialog.Open(kWindow));
    dialog.ShowWindow(SW_SHOW);
    SetForegroundWindow(dialog.GetSafeHwnd());
    // Just past the window's right and bottom edges at 1250 and 790, so the real pointer hovers
    // over no control.
    SetCursorPos(1275, 795);
    // The second button hovered and the third held down, as the pointer would.
    const CRect hovered = buttons[1]->GetRect();
    // Calling the handlers directly gives two buttons a pointer state at once, which one real
    // pointer could not do.
    buttons[1]->OnControlMouseMove(0, hovered.CenterPoint());
    // No release follows, so the button is still down when the screenshot is taken.
    buttons[2]->OnControlLButtonDown(MK_LBUTTON, buttons[2]->GetRect().CenterPoint());
    ::InvalidateRect(dialog.GetSafeHwnd(), nullptr, FALSE);
    // The condition is never true, so this handles messages for the full 500 ms and gives the
    // paints time to finish.
    host.PumpUntil([] { return false; }, 500);

    // Saved ahead of the checks, so the picture is there to look at when one of them fails.
    if (const char* keep = std::getenv("ZEMU_SHOT_DIR"))
        host.Run("/usr/bin/import -window root " + std::string(keep) + "/gallery.png");
    auto shot = zemutest::Screenshot(host);
    ASSERT_NE(shot, nullptr);
    // The shot covers the screen while control places are client coordinates; this offset is added
    // to each pixel looked up.
    POINT origin = {0, 0};
    ClientToScreen(dialog.GetSafeHwnd(), &origin);
    CRect client;
    GetClientRect(dialog.GetSafeHwnd(), &client);
    // Counts every black pixel, but keeps the place of the first only: the old count is zero just
    // once. Rows are scanned from the top, so that is the topmost one, and the leftmost in its
    // row.
    int black = 0;
    CPoint firstBlack;
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x)
            if (zemutest::ShotPixel(*shot, origin.x + x, origin.y + y) == 0 && black++ == 0) firstBlack = CPoint(x, y);
    EXPECT_EQ(black, 0) << "first at " << firstBlack.x << "," << firstBlack.y;
    // Each control changes the background somewhere in its place.
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        const CRect r = s.control->GetRect();
        int lit = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const DWORD p = zemutest::ShotPixel(*shot, origin.x + x, origin.y + y);
                // The three channels must add up to more than 240, an average above 80. The blue
                // 10A8FF gives 439 and counts; the edit field's ground of 0x14 gives 60 and
                // doesn't, so text or artwork has to supply the light.
                if (zemutest::Channel(p, 16) + zemutest::Channel(p, 8) + zemutest::Channel(p, 0) > 3 * 0x50) ++lit;
            }
        // At least 11 bright pixels, so a few stray ones don't pass for a drawn control.
        EXPECT_GT(lit, 10);
    }
    // Comes last because the loop above still asks the controls for their places.
    dialog.DestroyWindow();
}
