/*
 * Runs MShadow against real popup windows and checks where its shadow window lies, when it shows
 * and how it hooks the parent. The fixture makes a parent bound to a PaintManager, and the shadow
 * window is then looked up by class name and owner, since the tests find it from outside. A
 * computed shadow is expected at the parent's corner minus the size plus the offset, and larger
 * than the parent by twice the size. Creating a shadow replaces the parent's window procedure, so
 * the last tests but one check what remains when the shadow goes first. The final test skips the
 * shadow window and reads the pixels that MakeShadow writes.
 */
#include <gtest/gtest.h>

#include <ole2.h>

#include <memory>
#include <vector>

#include "MShadow.h"
#include "Manager.h"
#include "PaintManager.h"
#include "ZemuTestWindow.h"
#include "zemu/ZemuTestCanvas.h"

using zemutest::PumpUntil;

namespace {

const wchar_t kParentClass[] = L"ZemuShadowTestParent";

// Counts the WM_APP messages that reach the parent's own procedure, which proves that the chain of
// subclasses above it is intact.
int g_parentApps = 0;
// The procedure that was on the parent when OuterWndProc was installed, which is the shadow's. It
// must be set before OuterWndProc can forward anything useful.
WNDPROC g_underOuter = nullptr;

LRESULT CALLBACK ParentWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_APP)
        ++g_parentApps;
    // BeginPaint validates the update region. Without it Windows would go on generating WM_PAINT.
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Someone else's procedure, put on the parent after the shadow's.
LRESULT CALLBACK OuterWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(g_underOuter, hwnd, msg, wParam, lParam);
}

// Carries the owner to look for into the enumeration and the match back out, as the callback has a
// single LPARAM.
struct FindShadow
{
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindShadowProc(HWND hwnd, LPARAM lParam)
{
    auto* find = reinterpret_cast<FindShadow*>(lParam);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    // The owner is compared as well as the class, so a shadow belonging to another window is not
    // taken for this one.
    if (wcscmp(cls, L"ShadowWnd") == 0 && GetWindow(hwnd, GW_OWNER) == find->owner) {
        find->found = hwnd;
        // FALSE stops the enumeration at the first match; found stays null if there is none.
        return FALSE;
    }
    return TRUE;
}

class WindowMShadowTest : public zemutest::GdiplusTest
{
protected:
    static void SetUpTestSuite()
    {
        GdiplusTest::SetUpTestSuite();
        OleInitialize(nullptr);
        // The instance is set before MShadow::Initialize below, which is given it back through
        // GetInstance.
        Manager::SetInstance(GetModuleHandleW(nullptr));
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = ParentWndProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kParentClass;
        RegisterClassExW(&wc);
        MShadow::Initialize(Manager::GetInstance(), true);
    }
    static void TearDownTestSuite()
    {
        OleUninitialize();
        GdiplusTest::TearDownTestSuite();
    }

    void TearDown() override
    {
        // The test body's local MShadow is already destroyed when this runs. The paint manager
        // goes next, while its window still exists, and the window last. Tests that destroy the
        // parent themselves set m_parent to null.
        m_manager.reset();
        if (m_parent && IsWindow(m_parent))
            DestroyWindow(m_parent);
    }

    // A popup parent bound to a paint manager, as a library window is.
    void MakeParent(int x, int y, int w, int h, bool visible)
    {
        m_parent = CreateWindowExW(0, kParentClass, L"parent", WS_POPUP | (visible ? WS_VISIBLE : 0), x, y, w, h,
                                   nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_parent, nullptr);
        m_manager = std::make_unique<PaintManager>();
        m_manager->Init(m_parent, nullptr);
        ASSERT_EQ(m_manager->GetPaintWnd(), m_parent);
    }

    // A wanted shadow of the size, made for the parent; its window or null.
    HWND CreateShadow(MShadow& shadow, int size)
    {
        // The shadow must be wanted before Create, which otherwise makes no window; the size is
        // set first so that the initial picture already has it.
        shadow.ShowShadow(TRUE);
        shadow.SetSize(size);
        shadow.Create(m_manager.get());
        return ShadowWindow();
    }

    HWND ShadowWindow() const
    {
        FindShadow find = {m_parent, nullptr};
        // The shadow is an owned top-level window and not a child, so it is found among the
        // thread's windows.
        EnumThreadWindows(GetCurrentThreadId(), FindShadowProc, reinterpret_cast<LPARAM>(&find));
        return find.found;
    }

    static RECT WindowRect(HWND hwnd)
    {
        RECT rc = {};
        GetWindowRect(hwnd, &rc);
        return rc;
    }

    static bool IsAt(HWND hwnd, int x, int y, int w, int h)
    {
        RECT rc = WindowRect(hwnd);
        return rc.left == x && rc.top == y && rc.right - rc.left == w && rc.bottom - rc.top == h;
    }

    HWND m_parent = nullptr;
    std::unique_ptr<PaintManager> m_manager;
};

TEST_F(WindowMShadowTest, ShadowWindowSitsAroundItsParentAndFollowsIt)
{
    MakeParent(100, 100, 200, 150, true);
    MShadow shadow;
    HWND sw = CreateShadow(shadow, 8);  // offset (5, 5) by default
    ASSERT_NE(sw, nullptr);
    // A layered window can have per-pixel transparency, and the transparent style lets mouse input
    // through to what lies beneath.
    EXPECT_EQ(GetWindowLongW(sw, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TRANSPARENT),
              WS_EX_LAYERED | WS_EX_TRANSPARENT);
    EXPECT_TRUE(IsWindowVisible(sw));
    // Left and top are 100 - 8 + 5 = 97; the width is 200 + 2 * 8 = 216 and the height 150 + 2 * 8
    // = 166.
    EXPECT_TRUE(PumpUntil([&] { return IsAt(sw, 97, 97, 216, 166); }));

    // Moving follows at once.
    SetWindowPos(m_parent, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(PumpUntil([&] { return IsAt(sw, 297, 197, 216, 166); }));

    // Growing waits for the parent's next paint.
    SetWindowPos(m_parent, nullptr, 0, 0, 250, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The old size is checked without pumping, so no paint can come in between. The shadow keeps
    // 216 x 166 although the parent is now 250 x 200.
    EXPECT_TRUE(IsAt(sw, 297, 197, 216, 166));
    InvalidateRect(m_parent, nullptr, FALSE);
    UpdateWindow(m_parent);
    EXPECT_TRUE(PumpUntil([&] { return IsAt(sw, 297, 197, 266, 216); }));

    // Shrinking redraws at once.
    SetWindowPos(m_parent, nullptr, 0, 0, 150, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // No pumping here either: the smaller shadow must be in place when SetWindowPos returns. 150 +
    // 16 is 166 and 100 + 16 is 116.
    EXPECT_TRUE(IsAt(sw, 297, 197, 166, 116));
    SetWindowPos(m_parent, nullptr, 0, 0, 250, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(m_parent);
    EXPECT_TRUE(PumpUntil([&] { return IsAt(sw, 297, 197, 266, 216); }));

    // A shown shadow is redrawn when a setting changes.
    EXPECT_TRUE(shadow.SetSize(12));
    // With size 12 the corner is 300 - 12 + 5 = 293 and 200 - 12 + 5 = 193, and the extent grows
    // to 250 + 24 by 200 + 24.
    EXPECT_TRUE(IsAt(sw, 293, 193, 274, 224));
    EXPECT_TRUE(shadow.SetPosition(-3, 0));
    // The new offset replaces the old one and is not added to it: 300 - 12 - 3 = 285 and 200 - 12
    // + 0 = 188.
    EXPECT_TRUE(IsAt(sw, 285, 188, 274, 224));

    // The parent's end ends the shadow window.
    DestroyWindow(m_parent);
    // Windows destroys owned windows along with their owner, here while the MShadow object is
    // still alive.
    EXPECT_FALSE(IsWindow(sw));
    m_parent = nullptr;
}

TEST_F(WindowMShadowTest, MinimisedMaximisedOrHiddenParentHidesItsShadow)
{
    MakeParent(120, 110, 200, 150, true);
    MShadow shadow;
    HWND sw = CreateShadow(shadow, 6);
    ASSERT_NE(sw, nullptr);
    ASSERT_TRUE(IsWindowVisible(sw));

    struct
    {
        const char* name;
        int hide;
        int restore;
    } cases[] = {{"minimise", SW_MINIMIZE, SW_RESTORE}, {"maximise", SW_MAXIMIZE, SW_RESTORE},
                 {"hide", SW_HIDE, SW_SHOWNOACTIVATE}};
    // The cases share one window, so each restore must bring the shadow back before the next case
    // hides it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowWindow(m_parent, c.hide);
        EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(sw); }));
        ShowWindow(m_parent, c.restore);
        EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(sw); }));
    }
    // After the three rounds the shadow is back at 120 - 6 + 5 and 110 - 6 + 5, with 12 added to
    // both extents.
    EXPECT_TRUE(PumpUntil([&] { return IsAt(sw, 119, 109, 212, 162); }));
}

TEST_F(WindowMShadowTest, DisablingHidesAndEnablingShowsAgain)
{
    MakeParent(50, 60, 100, 80, true);
    MShadow shadow;
    HWND sw = CreateShadow(shadow, 4);
    ASSERT_NE(sw, nullptr);
    shadow.DisableShadow(TRUE);
    EXPECT_TRUE(shadow.IsDisableShadow());
    EXPECT_FALSE(IsWindowVisible(sw));
    // While disabled the shadow does not follow.
    SetWindowPos(m_parent, nullptr, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_FALSE(IsWindowVisible(sw));
    shadow.DisableShadow(FALSE);
    EXPECT_TRUE(IsWindowVisible(sw));
    // Enabling catches up with the move made meanwhile: 200 - 4 + 5 = 201, and 100 + 8 by 80 + 8.
    EXPECT_TRUE(PumpUntil([&] { return IsAt(sw, 201, 201, 108, 88); }));
}

TEST_F(WindowMShadowTest, NothingIsCreatedUnlessTheShadowIsWanted)
{
    MakeParent(50, 60, 100, 80, true);
    WNDPROC before = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_parent, GWLP_WNDPROC));
    MShadow shadow;
    shadow.SetSize(4);
    shadow.Create(m_manager.get());
    EXPECT_EQ(ShadowWindow(), nullptr);
    // The parent must not be subclassed either when no shadow was asked for.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_parent, GWLP_WNDPROC)), before);
}

TEST_F(WindowMShadowTest, SizeZeroWithoutImageDrawsNothing)
{
    MakeParent(50, 60, 100, 80, true);
    MShadow shadow;
    HWND sw = CreateShadow(shadow, 0);
    ASSERT_NE(sw, nullptr);
    RECT rc = WindowRect(sw);
    EXPECT_EQ(rc.right - rc.left, 0);  // never given a picture
    EXPECT_EQ(rc.bottom - rc.top, 0);
}

TEST_F(WindowMShadowTest, HiddenParentGetsItsShadowWhenShown)
{
    MakeParent(40, 50, 100, 80, false);
    MShadow shadow;
    HWND sw = CreateShadow(shadow, 5);
    ASSERT_NE(sw, nullptr);
    EXPECT_FALSE(IsWindowVisible(sw));
    ShowWindow(m_parent, SW_SHOWNOACTIVATE);
    UpdateWindow(m_parent);  // the picture waits for the first paint
    // Size 5 and the default offset 5 cancel out, so the corner equals the parent's and the
    // extents grow by 10.
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(sw) && IsAt(sw, 40, 50, 110, 90); }));
}

TEST_F(WindowMShadowTest, ImageModeStretchesTheImageByItsCorners)
{
    zemutest::TempDir dir;
    HMODULE images = zemutest::ModuleWithPngResource(dir, 31, 30, 30, 0x80000000);
    ASSERT_NE(images, nullptr);
    MakeParent(100, 100, 120, 90, true);
    MShadow shadow;
    // SetImage is called with the generated module as the library's instance so that id 31 is
    // found there. The test's own module is put back before the shadow window is created.
    Manager::SetInstance(images);
    EXPECT_TRUE(shadow.SetImage(31u));
    Manager::SetInstance(GetModuleHandleW(nullptr));
    EXPECT_TRUE(shadow.SetShadowCorner(RECT{10, 12, 14, 16}));
    shadow.ShowShadow(TRUE);
    shadow.Create(m_manager.get());
    HWND sw = ShadowWindow();
    ASSERT_NE(sw, nullptr);
    // In image mode the corner widths take the place of size and offset: left 100 - 10, top 100 -
    // 12, width 120 + 10 + 14 and height 90 + 12 + 16.
    EXPECT_TRUE(PumpUntil([&] { return IsAt(sw, 90, 88, 144, 118); }));
    DestroyWindow(m_parent);
    m_parent = nullptr;
    FreeLibrary(images);
}

TEST_F(WindowMShadowTest, ShadowDeletedBeforeItsParentGivesTheParentBack)
{
    MakeParent(50, 60, 100, 80, true);
    WNDPROC before = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_parent, GWLP_WNDPROC));
    HWND sw = nullptr;
    {
        MShadow shadow;
        sw = CreateShadow(shadow, 4);
        ASSERT_NE(sw, nullptr);
        // This makes the later comparison meaningful: the procedure really was replaced while the
        // shadow lived.
        EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_parent, GWLP_WNDPROC)), before);
    }
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_parent, GWLP_WNDPROC)), before);
    EXPECT_FALSE(IsWindow(sw));
    // The parent goes on working without its shadow.
    SetWindowPos(m_parent, nullptr, 10, 10, 60, 60, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(m_parent, SW_HIDE);
    EXPECT_TRUE(DestroyWindow(m_parent));
    m_parent = nullptr;
}

TEST_F(WindowMShadowTest, ShadowDeletedUnderAnotherSubclassKeepsTheParentsMessagesFlowing)
{
    MakeParent(50, 60, 100, 80, true);
    g_parentApps = 0;
    {
        MShadow shadow;
        CreateShadow(shadow, 4);
        // Installed over the shadow's procedure, so when the shadow is deleted it is no longer the
        // topmost and cannot simply put the old one back.
        g_underOuter = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OuterWndProc)));
    }
    SendMessageW(m_parent, WM_APP, 0, 0);
    // OuterWndProc still calls the procedure it saved from the deleted shadow, and the message has
    // to arrive at ParentWndProc exactly once.
    EXPECT_EQ(g_parentApps, 1);
    SetWindowPos(m_parent, nullptr, 10, 10, 60, 60, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(DestroyWindow(m_parent));
    m_parent = nullptr;
}

TEST_F(WindowMShadowTest, ComputedShadowFollowsTheWindowRegion)
{
    // A 60 x 60 parent with a round region, size 6, no blur, no offset: the
    // picture is 72 x 72 with the parent at (6, 6).
    MakeParent(10, 10, 60, 60, false);
    // The system owns the region after this call, so the test does not delete it.
    SetWindowRgn(m_parent, CreateEllipticRgn(0, 0, 60, 60), FALSE);
    MShadow shadow;
    shadow.SetSize(6);
    shadow.SetSharpness(0);
    shadow.SetPosition(0, 0);
    std::vector<UINT32> bits(72 * 72, 0);
    RECT rc = WindowRect(m_parent);
    shadow.MakeShadow(bits.data(), m_parent, &rc);
    // The buffer is bottom-up, so row 0 counted from the top lies at index 71 * 72. Alpha is the
    // highest byte of a pixel.
    auto alpha = [&](int x, int row) { return static_cast<int>(bits[static_cast<size_t>(71 - row) * 72 + x] >> 24); };
    EXPECT_EQ(alpha(36, 36), 0);    // under the parent
    EXPECT_EQ(alpha(36, 2), 150);   // above the round top, within the size
    EXPECT_EQ(alpha(3, 3), 0);      // by the rectangle's corner, far from the round shape
    EXPECT_EQ(alpha(8, 8), 0);      // inside the rectangle but outside the region: no shape there
    EXPECT_EQ(alpha(2, 36), 150);   // left of the round side

    // The same parent without its region casts a rectangular shadow.
    SetWindowRgn(m_parent, nullptr, FALSE);
    // The picture of the round shape is wiped so that its pixels cannot satisfy the checks below.
    std::fill(bits.begin(), bits.end(), 0u);
    shadow.MakeShadow(bits.data(), m_parent, &rc);
    // The point lies 3 pixels outside the corner at (6, 6) both ways, about 4.2 away and so within
    // the size of 6.
    EXPECT_EQ(alpha(3, 3), 150);
    EXPECT_EQ(alpha(8, 8), 0);
}

} // namespace
