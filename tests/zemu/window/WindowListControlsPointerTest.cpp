// The combo box, the edit field, the list box with its rename and its context
// menu, the in-place delay editor and the tab strip driven by the real X
// pointer and keyboard (xdotool) and checked in screenshots (import). With
// ZEMU_SHOT_DIR set to a Unix folder, the screenshots are also kept there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CArea.h"
#include "CComboBoxWnd.h"
#include "CEditWindow.h"
#include "CEditWnd.h"
#include "CScrollVertical.h"
#include "DListBox.h"
#include "HostProgram.h"
#include "zemu/ZemuTestCanvas.h"
#include "MButton.h"
#include "MComboBox.h"
#include "MEdit.h"
#include "MRender.h"
#include "MTabCtrl.h"
#include "MTabLayout.h"
#include "MenuWnd.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"
#include "zemu/SkinScratch.h"

using zemutest::TestDialog;

namespace {

// The same number goes to MenuWnd::Create and to the onMessage filter below. If the two differed,
// a picked command would never reach the commands list.
const UINT kMenuMessage = 1825;
// Written as 0xRRGGBB, while a COLORREF keeps red in its lowest byte. The page fill therefore
// takes the bytes apart before calling RGB: 0x2E7A3C becomes RGB(0x2E, 0x7A, 0x3C).
const DWORD kPageColours[3] = {0x7A2E2E, 0x2E7A3C, 0x2E4A7A};

// The delay cell of a step list: a titled control that opens a digits-only
// editor of at most five characters over itself.
class DelayCell : public MControlFont
{
public:
    DelayCell(MObject* parent, UINT id, CRect rect) : MControlFont(parent, id, rect, L"120", TRUE, TRUE, TRUE) {}
    // The editor got this cell as its parent and the address of the editor member, so it is
    // detached and destroyed in the destructor body, while both still exist. The pointer stays
    // null if ShowEdit never ran.
    ~DelayCell() override
    {
        if (editor) {
            editor->Detach();
            editor->DestroyWindow();
        }
    }
    // Paints over m_rect and ignores the rectangle passed in. The fill has to come first, since it
    // would cover the title.
    void DrawControl(HDC& dc, CRect) override
    {
        MRender::FillSolidRect(dc, &m_rect, RGB(0x30, 0x30, 0x30));
        MRender::DrawTextW(dc, m_rect, m_strTitle, RGB(230, 230, 230), GetGDIFont(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // Losing the focus hides the editor but does not destroy it, so the next ShowEdit reuses the
    // same window. Gaining the focus changes nothing, and the result is TRUE either way.
    BOOL SetControlFocus(BOOL focus) override
    {
        if (!focus && editor) editor->ShowWindow(SW_HIDE);
        return TRUE;
    }
    // The first call creates the editor and sets its limits; later calls reuse it. The text is
    // emptied on each call, so editing starts blank and not with the cell's title, and what is
    // typed becomes the whole text.
    void ShowEdit()
    {
        if (!editor) {
            editor = new CEditWindow;
            editor->SetDigitsOnly(1);
            editor->SetTextLimit(5);
            editor->Init(this, m_rect);
            editor->SetOwnerSlot(&editor);
        }
        editor->SetWindowTextW(L"");
        editor->ShowWindow(SW_SHOW);
        editor->SetFocus();
    }
    CEditWindow* editor = nullptr;
};

// Each step sends real input through the host, pumps this thread's messages until the expected
// state shows, and then checks it. The dialog belongs to the test's own thread, so without pumping
// it would neither receive the input nor repaint.
class ListControlsPointer : public testing::Test
{
protected:
    // Members are destroyed in reverse order, so the dialog goes first among these four, while the
    // host, the skin files and the window scope still exist.
    zemutest::WindowScope scope;
    zemutest::SkinScratch skin;
    HostShell host;
    TestDialog dialog;
    // Screenshots the host takes on its own while a menu is up.
    zemutest::TempDir hostShots;

    bool Xdo(const std::string& arguments) { return host.Xdotool(arguments); }
    // Turns dialog client coordinates into the "x y" screen arguments of xdotool mousemove. The
    // position is looked up at each call, so the dialog's window must be open.
    std::string At(int clientX, int clientY)
    {
        POINT p = {clientX, clientY};
        ClientToScreen(dialog.GetSafeHwnd(), &p);
        return std::to_string(p.x) + " " + std::to_string(p.y);
    }
    POINT Screen(int clientX, int clientY)
    {
        POINT p = {clientX, clientY};
        ClientToScreen(dialog.GetSafeHwnd(), &p);
        return p;
    }
    // With the variable set, the kept file and the returned bitmap are two separate captures, so
    // callers pump first to let the picture settle.
    std::unique_ptr<Gdiplus::Bitmap> Shot(const char* name)
    {
        if (const char* keep = std::getenv("ZEMU_SHOT_DIR"))
            host.Run(std::string("/usr/bin/import -window root ") + keep + "/" + name + ".png");
        return zemutest::Screenshot(host);
    }
    // The condition is never true, so this handles messages for the whole time given. A plain
    // Sleep would leave pending paints and timers undone.
    void Pump(DWORD ms) { host.PumpUntil([] { return false; }, ms); }

    // Skin images made on the spot: a combo face, an edit frame and tab icons.
    void WriteSkins()
    {
        // Four 60-pixel states side by side: x / 60 picks the edge tone and x % 60 is the column
        // within the state, so x = 130 is column 10 of state 2. The arrow reaches 6 pixels to each
        // side in row 12 and 1 in row 17, so it points down.
        ASSERT_TRUE(zemutest::WritePng(skin.Path(L"combo.png"), 4 * 60, 30, [](int x, int y) {
            const int fx = x % 60;
            const bool edge = fx < 1 || fx >= 59 || y < 1 || y >= 29;
            const bool arrow = fx >= 38 && fx < 52 && y >= 12 && y < 18 && std::abs(fx - 45) <= (18 - y);
            const DWORD tone[4] = {0xFF3A3A3A, 0xFF4A4A4A, 0xFF10A8FF, 0xFF2A2A2A};
            if (arrow) return 0xFFDADADAu;
            return edge ? static_cast<unsigned>(tone[x / 60]) : 0xFF1C1C1Cu;
        }));
        // The same layout with 40-pixel states and no arrow: x = 85 is column 5 of state 2.
        ASSERT_TRUE(zemutest::WritePng(skin.Path(L"edit.png"), 4 * 40, 30, [](int x, int y) {
            const int fx = x % 40;
            const bool edge = fx < 1 || fx >= 39 || y < 1 || y >= 29;
            const DWORD tone[4] = {0xFF505050, 0xFF707070, 0xFF10A8FF, 0xFF303030};
            return edge ? static_cast<unsigned>(tone[x / 40]) : 0xFF141414u;
        }));
        // A ring around (12, 12) in each 24-pixel state. Pixels with a squared distance of 62 to
        // 100 are drawn, a radius of about 8 to 10; the rest stay fully transparent.
        ASSERT_TRUE(zemutest::WritePng(skin.Path(L"tab.png"), 4 * 24, 24, [](int x, int y) {
            const int fx = x % 24;
            const bool ring = std::abs((fx - 12) * (fx - 12) + (y - 12) * (y - 12) - 81) < 20;
            const DWORD tone[4] = {0xFF969696, 0xFFFFFFFF, 0xFF10A8FF, 0xFF6D6D6D};
            return ring ? static_cast<unsigned>(tone[x / 24]) : 0x00000000u;
        }));
    }
};

} // namespace

TEST_F(ListControlsPointer, ComboEditListMenuDelayAndTabsUnderTheRealPointer)
{
    if (!host.Available()) GTEST_SKIP() << "no Unix host programs outside Wine";
    WriteSkins();
    MComboBox* combo = nullptr;
    MEdit* edit = nullptr;
    DListBox* list = nullptr;
    DelayCell* delay = nullptr;
    MTabCtrl* tabs = nullptr;
    // Fills the control pointers declared above, which the rest of the test uses, so it must be
    // set before Open.
    dialog.onInit = [&](TestDialog& d) {
        combo = static_cast<MComboBox*>(d.CreateControl(L"MComboBox", 31, CRect(40, 40, 240, 70), L"", 1, 1));
        combo->SetImage(skin.Name(L"combo.png").c_str(), 4);
        combo->SetFontWidth(16);
        for (const wchar_t* rate : {L"125 Hz", L"250 Hz", L"500 Hz", L"1000 Hz", L"2000 Hz", L"4000 Hz", L"8000 Hz"})
            combo->AddItem(rate, 0, L"", Gdiplus::Color(0xFF000000));
        edit = static_cast<MEdit*>(d.CreateControl(L"MEdit", 41, CRect(300, 40, 600, 70), L"Macro name", 1, 1));
        edit->SetImage(skin.Name(L"edit.png").c_str(), 4);
        edit->SetTextColor(Gdiplus::Color(0xFFFFFFFF));
        edit->SetEditBKColor(RGB(0x14, 0x14, 0x14));
        list = new DListBox(&d, 88, CRect(40, 120, 240, 270), TRUE);
        d.GetPaintManager()->AddControl(1, list);
        list->EnableShowEdit(1);
        // Nine 30-pixel lines need 270 pixels in a list 150 high, which gives the wheel step
        // further down something to scroll. Indexes count from 0, so "Profile 2" is index 1.
        for (int i = 1; i <= 9; ++i) list->AddString((L"Profile " + std::to_wstring(i)).c_str(), i, -1);
        d.CreateControl(L"MButton", 90, CRect(40, 290, 140, 320), L"Rename", 1, 1);
        delay = new DelayCell(&d, 95, CRect(300, 120, 420, 150));
        d.GetPaintManager()->AddControl(1, delay);
        tabs = static_cast<MTabCtrl*>(d.CreateControl(L"MTabCtrl", 47, CRect(300, 200, 720, 500), L"", 1, 1));
        tabs->SetTabCtrlHeight(44);
        tabs->EnableAnimateChangeTab(1);
        for (int i = 0; i < 3; ++i) {
            // The page starts at 244, which is the control's top of 200 plus the 44-pixel strip.
            // The fill covers the whole page, so its colour tells which page is showing.
            const CRect page(300, 244, 720, 500);
            auto* layout = static_cast<MTabLayout*>(tabs->CreatePanel(L"MTabLayout", 60 + i, page));
            auto* fill = static_cast<CArea*>(layout->CreateControl(L"CArea", 70 + i, page, L"", 1, 1));
            const DWORD c = kPageColours[i];
            fill->SetTransparent(0, 0, RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
            tabs->InsertItem(i, (L"Page " + std::to_wstring(i + 1)).c_str(), skin.Name(L"tab.png").c_str(), layout, 4, 100);
        }
        tabs->SetSelectItem(0);
    };
    ASSERT_TRUE(dialog.Open(CRect(100, 100, 860, 640)));
    dialog.ShowWindow(SW_SHOW);
    UpdateWindow(dialog.GetSafeHwnd());
    dialog.notes.clear();

    // ---- combo box: open with a click, pick with the pointer ----
    ASSERT_TRUE(Xdo("mousemove " + At(140, 55) + " click 1"));
    // The drop-down pointer is tested before its window handle is asked for, as it may still be
    // null while the click is on its way.
    ASSERT_TRUE(host.PumpUntil([&] { return combo->GetDropDown() && IsWindowVisible(combo->GetDropDown()->GetSafeHwnd()); }));
    Pump(300);
    Shot("combo_open");
    // The third entry of the drop-down (y 6 + 60 to 6 + 90 in it, which starts 2 below the combo).
    ASSERT_TRUE(Xdo("mousemove " + At(120, 72 + 6 + 75) + " click 1"));
    ASSERT_TRUE(host.PumpUntil([&] { return !dialog.With(2).empty(); }));
    EXPECT_EQ(dialog.With(2)[0].id, 31u);
    EXPECT_EQ(dialog.With(2)[0].wParam, 2u);
    EXPECT_EQ(combo->GetTitle(), CString(L"500 Hz"));
    ASSERT_TRUE(host.PumpUntil([&] { return !IsWindow(combo->GetDropDown()->GetSafeHwnd()); }));
    Pump(200);
    auto picked = Shot("combo_picked");
    // Opened again, it closes when the pointer clicks elsewhere, picking nothing.
    dialog.notes.clear();
    ASSERT_TRUE(Xdo("mousemove " + At(140, 55) + " click 1"));
    ASSERT_TRUE(host.PumpUntil([&] { return combo->GetDropDown() && IsWindowVisible(combo->GetDropDown()->GetSafeHwnd()); }));
    // The handle is kept while the drop-down is open, so the wait for its end does not depend on
    // what the combo returns afterwards.
    const HWND drop = combo->GetDropDown()->GetSafeHwnd();
    // (700, 120) lies on none of the controls: right of the edit field and the delay cell, and
    // above the tabs. The edit field is left by a click on the same spot later.
    ASSERT_TRUE(Xdo("mousemove " + At(700, 120) + " click 1"));
    EXPECT_TRUE(host.PumpUntil([&] { return !IsWindow(drop); }));
    EXPECT_TRUE(dialog.With(2).empty());
    EXPECT_EQ(combo->GetCurSel(), 2);

    // ---- edit field: Chinese pasted, English typed, Enter, Escape ----
    dialog.notes.clear();
    ASSERT_TRUE(Xdo("mousemove " + At(450, 55) + " click 1"));
    ASSERT_TRUE(host.PumpUntil([&] { return edit->IsEditFocused(); }));
    const std::wstring chinese = L"\x5B8F\x5B9A\x4E49";   // three Han characters
    ASSERT_TRUE(OpenClipboard(dialog.GetSafeHwnd()));
    EmptyClipboard();
    // SetClipboardData needs movable memory, and the text needs its closing null: 3 characters
    // plus 1, at 2 bytes each, make 8 bytes. Once the call succeeds the system owns the block, so
    // it is not freed here.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (chinese.size() + 1) * sizeof(wchar_t));
    memcpy(GlobalLock(mem), chinese.c_str(), (chinese.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(mem);
    SetClipboardData(CF_UNICODETEXT, mem);
    // The clipboard must be closed before the paste, because the edit window has to open it
    // itself.
    CloseClipboard();
    ASSERT_TRUE(Xdo("key ctrl+v"));
    ASSERT_TRUE(Xdo("type --delay 20 ' Fire'"));
    const CString typed = (chinese + L" Fire").c_str();
    EXPECT_TRUE(host.PumpUntil([&] { return edit->GetEditText() == typed; }));
    EXPECT_EQ(edit->GetTitleEx(), typed);
    EXPECT_FALSE(dialog.With(26).empty());
    ASSERT_TRUE(Xdo("key Return"));
    EXPECT_TRUE(host.PumpUntil([&] { return !dialog.With(29).empty(); }));
    // Unlike the list's rename box, the edit field keeps the focus after Enter; it takes the click
    // elsewhere below to end the editing.
    EXPECT_TRUE(edit->IsEditFocused());
    Pump(200);
    Shot("edit_typed");
    // Escape is the edit window's own: the text stays and the field stays open.
    ASSERT_TRUE(Xdo("key Escape"));
    Pump(200);
    EXPECT_EQ(edit->GetEditText(), typed);
    EXPECT_TRUE(edit->IsEditFocused());
    ASSERT_TRUE(Xdo("mousemove " + At(700, 120) + " click 1"));
    EXPECT_TRUE(host.PumpUntil([&] { return !edit->IsEditFocused(); }));
    EXPECT_EQ(edit->GetTitleEx(), typed);
    Pump(200);
    Shot("edit_done");

    // ---- the delay editor: digits only, five at most ----
    delay->ShowEdit();
    ASSERT_NE(delay->editor, nullptr);
    // Keys go to whichever window has the focus, so typing has to wait until the editor has it.
    ASSERT_TRUE(host.PumpUntil([&] { return GetFocus() == delay->editor->GetSafeHwnd(); }));
    // The letter is refused and the limit stops the rest: 1, 2, 3, 4 and 5 are kept, 6 and 7 no
    // longer fit.
    ASSERT_TRUE(Xdo("type --delay 20 '12a34567'"));
    EXPECT_TRUE(host.PumpUntil([&] { return delay->GetTitle() == CString(L"12345"); }));
    Pump(200);
    Shot("delay_digits");
    ASSERT_TRUE(Xdo("key Return"));
    EXPECT_TRUE(host.PumpUntil([&] { return !IsWindowVisible(delay->editor->GetSafeHwnd()); }));

    // ---- list box: select, rename in place, scroll with the wheel ----
    dialog.notes.clear();
    // Connects the Rename button to the list, so the rename starts from a real click. It must be
    // in place before that click.
    dialog.onNote = [&](const TestDialog::Note& n) {
        if (n.id == 90 && n.code == 2) list->ShowEdit();
    };
    // The list starts at y 120, so the second line spans 150 to 180 and 165 is its middle.
    ASSERT_TRUE(Xdo("mousemove " + At(140, 165) + " click 1"));   // the second line
    ASSERT_TRUE(host.PumpUntil([&] { return list->GetCurSel() == 1; }));
    ASSERT_TRUE(Xdo("mousemove " + At(90, 305) + " click 1"));    // Rename
    ASSERT_TRUE(host.PumpUntil([&] { return list->GetEditWindow() && GetFocus() == list->GetEditWindow()->GetSafeHwnd(); }));
    // The rename box opens with the caret behind the old text, so the typed part is appended to
    // "Profile 2".
    ASSERT_TRUE(Xdo("type --delay 20 ' FPS'"));
    ASSERT_TRUE(host.PumpUntil([&] { return list->GetTitle() == CString(L"Profile 2 FPS"); }));
    Pump(200);
    Shot("list_renaming");
    ASSERT_TRUE(Xdo("key Return"));
    ASSERT_TRUE(host.PumpUntil([&] { return !dialog.With(29).empty(); }));
    EXPECT_EQ(dialog.With(29)[0].id, 88u);
    EXPECT_EQ(dialog.With(29)[0].lParam, 1);
    EXPECT_EQ(list->GetItemText(1), CString(L"Profile 2 FPS"));
    auto* bar = static_cast<CScrollVertical*>(list->GetScrollVertical());
    ASSERT_TRUE(bar->IsVisible());
    // Button 5 is one wheel notch down in X. The expected position of 100 is short of the 120
    // pixels by which the lines exceed the list, so the end of the list does not cut the step.
    ASSERT_TRUE(Xdo("mousemove " + At(140, 200) + " click 5"));
    EXPECT_TRUE(host.PumpUntil([&] { return bar->GetScrollCurrentPos() == 100; }));
    Pump(200);
    Shot("list_scrolled");

    // ---- the list's context menu: a command, then a dismissal ----
    TestDialog other;
    // Stands to the right of the dialog, which ends at 860, and gives the dismissing click a
    // window to land on. It is shown without activation so that the dialog stays active.
    ASSERT_TRUE(other.Open(CRect(950, 100, 1150, 300)));
    other.ShowWindow(SW_SHOWNOACTIVATE);
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    dialog.onMessage = [&](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT&) {
        if (msg != kMenuMessage) return false;
        commands.push_back({wParam, lParam});
        return true;
    };
    // Read by the handler below when the right click arrives, so it has to be set before each such
    // click.
    std::string menuAction;
    int menus = 0;
    dialog.onNote = [&](const TestDialog::Note& n) {
        if (n.id != 88 || n.code != 5) return;
        // As the program does on a right click: a menu at the cursor, run
        // modally, then deleted. The host acts on it once it shows.
        POINT cursor;
        GetCursorPos(&cursor);
        // Started before ShowModal, which does not return until the menu has ended. The script
        // waits up to 10 seconds for a visible menu window; the semicolon after the search runs
        // the action even if none was found.
        const int act = host.Start("timeout 10 /usr/bin/xdotool search --sync --onlyvisible --name 'Menu Window' "
                                   ">/dev/null; " + menuAction);
        auto* menu = new MenuWnd(&dialog);
        menu->Create(dialog.GetSafeHwnd(), CPoint(cursor), kMenuMessage, CString(L""), 30, 200, BACKMODE_FRAME);
        menu->AddMenu(L"Copy profile", 606, CString(L""), 0, -1);
        menu->AddMenu(L"Rename profile", 607, CString(L""), 0, -1);
        menu->AddMenu(L"Delete profile", 608, CString(L""), 0, -1);
        // The result is 0 for the picked command and for the dismissal alike. What was picked
        // arrives through kMenuMessage.
        EXPECT_EQ(menu->ShowModal(SW_SHOWNORMAL), 0u);
        delete menu;
        // Waits for the host script to end before the menu is counted, so menus == 1 means that
        // the menu is deleted and its script is done, and the next one cannot overlap it.
        host.PumpUntil([&] { return host.Finished(act); });
        ++menus;
    };
    const POINT menuAt = Screen(140, 230);
    // The second entry of a menu at the cursor: 6 + 35 + 17 pixels down.
    const std::string menuShot = UnixPath(hostShots.path()) + "menu_open.png";
    // The host takes this screenshot because the test's own thread is inside ShowModal while the
    // menu is up. It comes before the click, which closes the menu.
    menuAction = "/usr/bin/import -window root " + menuShot + "; /usr/bin/xdotool mousemove " +
                 std::to_string(menuAt.x + 60) + " " + std::to_string(menuAt.y + 58) + " click 1";
    ASSERT_TRUE(Xdo("mousemove " + At(140, 230) + " click 3"));
    // The limit is longer than the script's 10-second search, so a menu that never shows does not
    // end this wait first.
    ASSERT_TRUE(host.PumpUntil([&] { return menus == 1; }, 15000));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first, 0u);
    // 607 is the id given to AddMenu for the second entry.
    EXPECT_EQ(commands[0].second, 607);
    if (const char* keep = std::getenv("ZEMU_SHOT_DIR")) host.Run("cp " + menuShot + " " + keep + "/");
    // Dismissed by a click on another window: nothing is posted.
    const POINT away = {1050, 200};
    menuAction = "/usr/bin/xdotool mousemove " + std::to_string(away.x) + " " + std::to_string(away.y) + " click 1";
    ASSERT_TRUE(Xdo("mousemove " + At(140, 230) + " click 3"));
    ASSERT_TRUE(host.PumpUntil([&] { return menus == 2; }, 15000));
    // Still the one command from the first menu; the dismissal added none.
    EXPECT_EQ(commands.size(), 1u);
    dialog.onNote = nullptr;
    other.DestroyWindow();

    // ---- tab strip: a click slides to the second page ----
    dialog.notes.clear();
    // 222 is the middle of the tab strip, which spans 200 to 244.
    ASSERT_TRUE(Xdo("mousemove " + At(450, 222) + " click 1"));
    ASSERT_TRUE(host.PumpUntil([&] { return tabs->GetSelectItem() == 1; }));
    // The selection can change before the slide has ended, and pixels read during the slide could
    // still belong to the first page.
    ASSERT_TRUE(host.PumpUntil([&] { return !tabs->IsSliding(); }));
    ASSERT_EQ(dialog.With(2).size(), 1u);
    EXPECT_EQ(dialog.With(2)[0].id, 47u);
    EXPECT_EQ(dialog.With(2)[0].wParam, 1u);
    UpdateWindow(dialog.GetSafeHwnd());
    Pump(300);
    auto shot = Shot("tabs_second_page");
    ASSERT_NE(shot, nullptr);
    // Samples near the left edge, the middle and the right edge of the page, which spans 300 to
    // 720. A page stopped short of its place would miss at one side.
    for (int x : {310, 510, 710}) {
        const POINT p = Screen(x, 400);
        EXPECT_TRUE(zemutest::SameRgb(zemutest::ShotPixel(*shot, p.x, p.y), kPageColours[1], 3)) << x;
    }
    (void)picked;
    // The onMessage handler still refers to the local commands list, so the window is destroyed
    // before that list goes out of scope.
    dialog.DestroyWindow();
    host.Xdotool("mousemove 5 5");
}
