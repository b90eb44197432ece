// The paint manager bound to a window: painting, repaint requests, control
// timers, the status overlay, the caret and control bitmaps.

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <set>
#include <utility>

#include "MControlFont.h"
#include "MPanel.h"
#include "CArea.h"
#include "PaintManager.h"
#include "zemu/OtherThread.h"
#include "zemu/ZemuTestCanvas.h"
#include "ZemuTestWindow.h"
#include "zemu/SkinScratch.h"
#include "zemu/ZemuTestControls.h"

using zemutest::HostWindow;
using zemutest::Probe;
using zemutest::PumpUntil;
using zemutest::SameRgb;
using zemutest::UpdateRectOf;
using zemutest::WindowPixel;

namespace {

// Drives a paint manager bound to real windows and judges it by pixels read back from the window
// or the screen, by the update rectangle Windows holds, and by the render, draw and tick counts of
// probe controls. A typical case opens a host, adds root controls and paints once so that nothing
// is pending, then makes one change and looks at what became invalid before the next paint clears
// it. Timer steps are sent as WM_TIMER messages with a chosen id, so they don't wait for the
// clock. Cases with a second thread or a layered window pump messages until the result appears or
// time runs out.
class WindowPaintManager : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order, so the host goes before the scope it was opened in.
    zemutest::WindowScope scope;
    HostWindow host;

    // The colour is set on the probe after it has joined the manager, so it shows from the next
    // time the probe is rendered. Probes are painted in the order of these calls, later ones on
    // top.
    Probe* AddRoot(UINT id, CRect rect, COLORREF colour = RGB(200, 10, 10))
    {
        Probe* p = zemutest::AddRootProbe(host.pm, &host, id, rect);
        p->colour = colour;
        return p;
    }
    // Makes the whole client area invalid first, because a paint with nothing to update draws
    // nothing. Controls whose cache is still valid are drawn again from it, so this alone does not
    // raise their render count.
    void PaintAll()
    {
        ::InvalidateRect(host.GetSafeHwnd(), nullptr, FALSE);
        host.PaintNow();
    }
    // The host as a layered window at (320, 320) of the screen, with a red
    // probe at (10, 10) and a blue one at (70, 10), shown and painted.
    std::pair<Probe*, Probe*> OpenLayeredWithTwoProbes()
    {
        host.pm.SetLayeredWindow(TRUE);
        // On failure both pointers of the pair are null, which is why callers assert on the first
        // one before they use either.
        if (!host.Create(nullptr, L"layered", WS_POPUP, WS_EX_TOPMOST, CRect(320, 320, 440, 400))) return {};
        host.pm.SetLayeredWindow(TRUE);
        Probe* red = AddRoot(1, CRect(10, 10, 40, 40), RGB(200, 10, 10));
        Probe* blue = AddRoot(2, CRect(70, 10, 100, 40), RGB(10, 10, 200));
        ::ShowWindow(host.GetSafeHwnd(), SW_SHOWNOACTIVATE);
        PaintAll();
        return {red, blue};
    }
};

} // namespace

TEST_F(WindowPaintManager, InitBindsOnlyALiveWindow)
{
    // This manager is separate from the fixture's host. A handle value that names no window must
    // leave it unbound, with both scroll ids still zero.
    PaintManager pm;
    pm.Init(reinterpret_cast<HWND>(0x12340), nullptr);
    EXPECT_EQ(pm.GetPaintWnd(), nullptr);
    EXPECT_EQ(pm.GetScrollVID(), 0u);
    EXPECT_EQ(pm.GetScrollHID(), 0u);

    ASSERT_NE(host.Open(CRect(0, 0, 120, 80)), nullptr);
    EXPECT_EQ(host.pm.GetPaintWnd(), host.GetSafeHwnd());
    EXPECT_EQ(host.pm.GetMDialog(), &host);
    EXPECT_NE(host.pm.GetPaintDC(), nullptr);
    EXPECT_EQ(host.pm.GetScrollVID(), 102u);
    EXPECT_EQ(host.pm.GetScrollHID(), 101u);
    int w = 0, h = 0;
    host.pm.GetClientSize(w, h);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 80);
}

TEST_F(WindowPaintManager, TeardownForgetsTheWindowAndABindingMayFollow)
{
    ASSERT_NE(host.Open(CRect(0, 0, 120, 80)), nullptr);
    const HWND first = host.GetSafeHwnd();
    host.DestroyWindow();
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(host.pm.GetPaintWnd(), nullptr);
    EXPECT_EQ(host.pm.GetPaintDC(), nullptr);
    // With the window forgotten, a message sent through the manager has no target and must answer
    // 0.
    EXPECT_EQ(host.pm.SendMessageW(WM_USER, 0, 0), 0);

    // The same host and manager are bound a second time. The width of 100 rather than 120 shows
    // that the client size is read again for the new window and not kept from the first.
    ASSERT_NE(host.Open(CRect(0, 0, 100, 60)), nullptr);
    EXPECT_EQ(host.pm.GetPaintWnd(), host.GetSafeHwnd());
    int w = 0, h = 0;
    host.pm.GetClientSize(w, h);
    EXPECT_EQ(w, 100);
}

TEST_F(WindowPaintManager, WithoutABackgroundImageTheWindowHasAOnePixelFrame)
{
    ASSERT_NE(host.Open(CRect(50, 50, 250, 150)), nullptr);
    PaintAll();
    const HWND hwnd = host.GetSafeHwnd();
    struct Case
    {
        int x, y;
        DWORD rgb;
    } cases[] = {{0, 0, 0x575757}, {199, 99, 0x575757}, {100, 0, 0x575757}, {1, 1, 0x050505}, {100, 50, 0x050505}};
    for (const Case& c : cases)
        EXPECT_TRUE(SameRgb(WindowPixel(hwnd, c.x, c.y), c.rgb)) << c.x << "," << c.y << " " << std::hex
                                                                 << WindowPixel(hwnd, c.x, c.y);

    // The first argument fills the inside and the second the frame. COLORREF keeps red in its low
    // byte but the pixels compared here read as 0xRRGGBB, so the RGB(255, 0, 0) frame is expected
    // as 0xFF0000.
    host.pm.SetBackColor(RGB(0, 0, 255), RGB(255, 0, 0));
    PaintAll();
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 0, 50), 0xFF0000));
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 50, 50), 0x0000FF));

    // A larger window gets its frame at its new edges.
    ::SetWindowPos(hwnd, nullptr, 0, 0, 300, 160, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PaintAll();
    // Width 300 puts the right frame at x = 299 and height 160 puts the bottom one at y = 159. The
    // point (250, 120) lies wholly outside the old 200 by 100 area, so it also shows that the new
    // part was filled.
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 299, 80), 0xFF0000)) << std::hex << WindowPixel(hwnd, 299, 80);
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 150, 159), 0xFF0000));
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 250, 120), 0x0000FF));
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 199, 80), 0x0000FF));  // the old edge
}

TEST_F(WindowPaintManager, BackgroundImageIsDrawnByTheBackMode)
{
    zemutest::SkinScratch skin;
    // An opaque red square of 20 by 20 in a client area of 100 by 100: the sample at (5, 5) falls
    // on it at its own size, and the one at (90, 90) only when it is stretched.
    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"bk.png"), 20, 20, [](int, int) { return 0xFFFF0000; }));
    ASSERT_NE(host.Open(CRect(0, 0, 100, 100)), nullptr);
    const HWND hwnd = host.GetSafeHwnd();
    // What does not load leaves the colours.
    EXPECT_FALSE(host.pm.LoadBKImage(999u, CString(L"PNG")));
    EXPECT_FALSE(host.pm.LoadBKImage(CString(skin.Name(L"missing.png").c_str())));
    PaintAll();
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 0, 0), 0x575757));

    ASSERT_TRUE(host.pm.LoadBKImage(CString(skin.Name(L"bk.png").c_str())));
    struct Case
    {
        enumBackMode mode;
        DWORD atCorner, farAway;
    } cases[] = {
        {BACKMODE_IMAGE, 0xFF0000, 0x000000},  // once, at its own size
        {BACKMODE_FRAME, 0xFF0000, 0xFF0000},  // stretched over the client area
        {BACKMODE_NONE, 0x000000, 0x000000},
    };
    // The image stays loaded through the loop and only the mode changes. Where no image is drawn
    // the table expects black, not the 0x050505 background colour that showed before an image was
    // loaded.
    for (const Case& c : cases) {
        host.pm.SetBackMode(c.mode, 4);
        PaintAll();
        EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 5, 5), c.atCorner)) << c.mode;
        EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 90, 90), c.farAway)) << c.mode;
    }
}

TEST_F(WindowPaintManager, ControlsPaintIntoTheWindowInListOrder)
{
    ASSERT_NE(host.Open(CRect(0, 0, 200, 100)), nullptr);
    MControl* area = host.pm.CreateArea(&host, L"CArea", 1, CRect(0, 0, 200, 100), nullptr, TRUE, TRUE);
    ASSERT_NE(area, nullptr);
    // With both transparency values at 0 the colour covers fully: green 200 comes back as 0xC8
    // with nothing of the background mixed in.
    static_cast<CArea*>(area)->SetTransparent(0, 0, RGB(0, 200, 0));
    AddRoot(2, CRect(20, 20, 60, 60), RGB(200, 0, 0));
    AddRoot(3, CRect(40, 40, 80, 80), RGB(0, 0, 200));
    PaintAll();
    const HWND hwnd = host.GetSafeHwnd();
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 10, 10), 0x00C800));
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 25, 25), 0xC80000));
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 50, 50), 0x0000C8));  // the later control on top
}

TEST_F(WindowPaintManager, RepaintRequestInvalidatesTheControlAndWhatLiesAboveIt)
{
    ASSERT_NE(host.Open(CRect(0, 0, 300, 200)), nullptr);
    Probe* before = AddRoot(1, CRect(30, 30, 45, 45));
    Probe* changed = AddRoot(2, CRect(0, 0, 50, 50));
    Probe* above = AddRoot(3, CRect(40, 40, 90, 90));
    Probe* apart = AddRoot(4, CRect(200, 0, 250, 50));
    // Overlaps the changed control and comes later in the list, but is invisible. If it were
    // counted, the update rectangle below would reach 150 instead of 90.
    Probe* hidden = AddRoot(5, CRect(10, 10, 150, 150));
    hidden->SetVisible(FALSE);
    PaintAll();
    const HWND hwnd = host.GetSafeHwnd();
    // Starting state for the checks below: nothing pending and each visible probe's cache valid.
    // Without it, an old invalid area could pass for the effect of the request.
    ASSERT_TRUE(UpdateRectOf(hwnd).IsRectEmpty());
    for (Probe* p : {before, changed, above, apart}) ASSERT_TRUE(p->GetUpdate());
    const int rendersBefore = changed->renders;

    // The changed control covers 0 to 50 and the one above it 40 to 90, so they overlap and their
    // union is (0, 0, 90, 90). The request only marks caches stale and invalidates; rendering
    // waits for the paint, where the count rises by exactly one.
    host.pm.OnControlUpdate(changed->GetRect(), TRUE, changed);
    EXPECT_EQ(UpdateRectOf(hwnd), CRect(0, 0, 90, 90));
    EXPECT_FALSE(changed->GetUpdate());
    EXPECT_FALSE(above->GetUpdate());
    EXPECT_TRUE(before->GetUpdate());  // earlier in the list: left alone
    EXPECT_TRUE(apart->GetUpdate());
    host.PaintNow();
    EXPECT_EQ(changed->renders, rendersBefore + 1);

    // Erase FALSE: only its rectangle, the cache stays valid.
    const int apartRenders = apart->renders;
    const int apartDraws = apart->draws;
    host.pm.OnControlUpdate(apart->GetRect(), FALSE, apart);
    EXPECT_EQ(UpdateRectOf(hwnd), apart->GetRect());
    EXPECT_TRUE(apart->GetUpdate());
    host.PaintNow();
    EXPECT_EQ(apart->renders, apartRenders);
    EXPECT_EQ(apart->draws, apartDraws + 1);
}

TEST_F(WindowPaintManager, APartialRepaintRebuildsAStaleCacheOverTheWholeBackground)
{
    // A green window, a blue control, and a half-transparent red area over
    // part of both.
    ASSERT_NE(host.Open(CRect(0, 0, 200, 160)), nullptr);
    const HWND hwnd = host.GetSafeHwnd();
    host.pm.SetBackColor(RGB(0, 200, 0), RGB(0, 200, 0));
    Probe* blue = AddRoot(1, CRect(90, 90, 140, 140), RGB(0, 0, 200));
    auto* area = static_cast<CArea*>(host.pm.CreateControl(&host, L"CArea", 2, CRect(20, 20, 120, 120), nullptr, TRUE, TRUE));
    area->SetTransparent(50, 50, RGB(200, 0, 0));
    PaintAll();
    // The area spans 20 to 120, so (50, 50) is red blended over the green window and (100, 100) is
    // red blended over the blue control, which starts at 90.
    const DWORD overGreen = WindowPixel(hwnd, 50, 50);
    const DWORD overBlue = WindowPixel(hwnd, 100, 100);
    // If the two blends were nearly alike, the comparisons at the end could not tell a cache that
    // lost the blue control from a good one.
    ASSERT_FALSE(SameRgb(overGreen, overBlue, 20));

    // The area's cache goes stale while only a small part far from the
    // control is repainted; then other parts show what the cache holds.
    (void)blue;
    // Marks the cache stale without invalidating anything, so that the next paint's region is
    // chosen by the test alone.
    area->SetUpdate(FALSE, 0);
    RECT part = {30, 30, 40, 40};
    ::InvalidateRect(hwnd, &part, FALSE);
    host.PaintNow();
    // The paint of a 10 by 10 part has rebuilt the cache of the whole area and marked it valid.
    // The paints that follow copy from it, so a backdrop taken only from the small part would show
    // up as wrong colours at the two sample points.
    EXPECT_TRUE(area->GetUpdate());
    for (const RECT later : {RECT{45, 45, 60, 60}, RECT{95, 95, 110, 110}}) {
        ::InvalidateRect(hwnd, &later, FALSE);
        host.PaintNow();
    }
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 50, 50), overGreen, 3)) << std::hex << WindowPixel(hwnd, 50, 50);
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 100, 100), overBlue, 3)) << std::hex << WindowPixel(hwnd, 100, 100);
}

TEST_F(WindowPaintManager, APaintDrawsOnlyWhatTheUpdateRegionTouches)
{
    ASSERT_NE(host.Open(CRect(0, 0, 300, 100)), nullptr);
    const HWND hwnd = host.GetSafeHwnd();
    Probe* left = AddRoot(1, CRect(10, 10, 40, 40));
    Probe* middle = AddRoot(2, CRect(120, 10, 180, 40));
    Probe* right = AddRoot(3, CRect(260, 10, 290, 40));
    PaintAll();
    // Counts are taken after the full paint and compared with afterwards, so the initial draws do
    // not matter.
    const int draws[3] = {left->draws, middle->draws, right->draws};
    // Two requests far apart: their bounding box would cover the middle one.
    host.pm.OnControlUpdate(left->GetRect(), FALSE, left);
    host.pm.OnControlUpdate(right->GetRect(), FALSE, right);
    host.PaintNow();
    // The bounding box of the two requests is (10, 10, 290, 40) and contains the middle probe at
    // 120 to 180. Its unchanged count shows that drawing is decided by the update region itself,
    // and its pixel must still hold the colour from the first paint.
    EXPECT_EQ(left->draws, draws[0] + 1);
    EXPECT_EQ(middle->draws, draws[1]);
    EXPECT_EQ(right->draws, draws[2] + 1);
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 150, 20), 0xC80A0A));
}

TEST_F(WindowPaintManager, AChangeOfAnAreaRefreshesLaterAreasAndControlsAbove)
{
    ASSERT_NE(host.Open(CRect(0, 0, 300, 200)), nullptr);
    MControl* first = host.pm.CreateArea(&host, L"CArea", 1, CRect(0, 0, 100, 100), nullptr, TRUE, TRUE);
    MControl* second = host.pm.CreateArea(&host, L"CArea", 2, CRect(50, 50, 150, 150), nullptr, TRUE, TRUE);
    Probe* control = AddRoot(3, CRect(90, 90, 120, 120));
    PaintAll();
    // The second area overlaps the first from 50 to 100 and reaches 150, so the union is (0, 0,
    // 150, 150). The control at 90 to 120 lies inside that union and above both areas, so its
    // cache must be rebuilt too.
    host.pm.OnControlUpdate(first->GetRect(), TRUE, first);
    EXPECT_FALSE(second->GetUpdate());
    EXPECT_FALSE(control->GetUpdate());
    EXPECT_EQ(UpdateRectOf(host.GetSafeHwnd()), CRect(0, 0, 150, 150));
}

TEST_F(WindowPaintManager, PaintAnswersForMinimisedAndUpToDateWindows)
{
    ASSERT_NE(host.Open(CRect(0, 0, 100, 100)), nullptr);
    PaintAll();
    ::ValidateRect(host.GetSafeHwnd(), nullptr);
    // The return value tells the two cases apart: 0 when there is nothing to update, 1 when the
    // window is minimised and the paint is skipped.
    EXPECT_EQ(host.pm.OnWindowMessage(WM_PAINT, 0, 0), 0);  // nothing to update
    ::ShowWindow(host.GetSafeHwnd(), SW_MINIMIZE);
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(host.GetSafeHwnd()) != FALSE; }));
    ::InvalidateRect(host.GetSafeHwnd(), nullptr, FALSE);
    EXPECT_EQ(host.pm.OnWindowMessage(WM_PAINT, 0, 0), 1);
}

TEST_F(WindowPaintManager, LayeredWindowKeepsGdiBlackTransparentAndGdiplusFillsVisible)
{
    // A green window behind, the layered one over it.
    HostWindow back;
    ASSERT_NE(back.Open(CRect(300, 300, 500, 420)), nullptr);
    back.pm.SetBackColor(RGB(0, 255, 0), RGB(0, 255, 0));
    ::InvalidateRect(back.GetSafeHwnd(), nullptr, FALSE);
    back.PaintNow();

    host.pm.SetLayeredWindow(TRUE);
    ASSERT_NE(host.Create(nullptr, L"layered", WS_POPUP, WS_EX_TOPMOST, CRect(320, 320, 420, 400)), nullptr);
    host.pm.SetLayeredWindow(TRUE);
    // GDI fills write zero to the alpha byte, so a black GDI pixel is four zero bytes, the same as
    // one never drawn, and what lies behind shows through. GDI+ writes alpha along with the
    // colour, so the black area stays visible.
    Probe* black = AddRoot(1, CRect(10, 10, 40, 40), RGB(0, 0, 0));
    MControl* area = host.pm.CreateArea(&host, L"CArea", 2, CRect(50, 10, 90, 40), nullptr, TRUE, TRUE);
    static_cast<CArea*>(area)->SetTransparent(0, 0, RGB(0, 0, 0));
    (void)black;
    ::ShowWindow(host.GetSafeHwnd(), SW_SHOWNOACTIVATE);
    PaintAll();
    // Create was given only WS_EX_TOPMOST, so the layered style must have come from the manager's
    // setting.
    EXPECT_TRUE(host.GetExStyle() & WS_EX_LAYERED);
    // The black GDI fill lets the green through; the GDI+ one is drawn.
    EXPECT_TRUE(PumpUntil([&] { return SameRgb(zemutest::ScreenPixel(320 + 20, 320 + 20), 0x00FF00, 8); }, 2000))
        << std::hex << zemutest::ScreenPixel(340, 340);
    EXPECT_TRUE(SameRgb(zemutest::ScreenPixel(320 + 70, 320 + 20), 0x000000, 8))
        << std::hex << zemutest::ScreenPixel(390, 340);
}

// Timers are started with an interval of 100000 ms, so none fires by itself while the test runs.
// Each tick is sent by hand with a window timer id, and the probe whose count rises is the owner
// of that id.
TEST_F(WindowPaintManager, ControlTimerIdsSkipFixedAndUsedIds)
{
    ASSERT_NE(host.Open(CRect(0, 0, 100, 100)), nullptr);
    Probe* a = AddRoot(1, CRect());
    Probe* b = AddRoot(2, CRect());
    const HWND hwnd = host.GetSafeHwnd();
    auto tick = [&](UINT id) { ::SendMessageW(hwnd, WM_TIMER, id, 0); };

    EXPECT_TRUE(host.pm.SetTimer(a, 1, 100000));
    EXPECT_FALSE(host.pm.SetTimer(a, 1, 100000));  // running already
    tick(17);                                     // the first id
    EXPECT_EQ(a->ticks, 1);
    EXPECT_TRUE(host.pm.KillTimer(a, 1));
    EXPECT_FALSE(host.pm.KillTimer(a, 1));
    EXPECT_FALSE(host.pm.KillTimer(a, 2));  // never started
    tick(17);
    EXPECT_EQ(a->ticks, 1);
    // A key that was stopped gets its old window timer id back, so 17 reaches the probe again and
    // 18 is still the next fresh id.
    EXPECT_TRUE(host.pm.SetTimer(a, 1, 100000));  // restarted with its id
    tick(17);
    EXPECT_EQ(a->ticks, 2);
    // Without a key the call stops all timers of that control, which frees id 17 for the end of
    // this test.
    host.pm.KillTimer(a);

    // 220 timers take 18..239 without 66, 88 and 99, then 0 and 1.
    for (UINT key = 0; key < 219; ++key) ASSERT_TRUE(host.pm.SetTimer(a, 100 + key, 100000)) << key;
    // These ids belong to the manager itself: 99 steps the progress, 66 ends the hold of a message
    // and 88 fades it. A control given one of them would take ticks meant for the overlay.
    for (UINT fixed : {66u, 88u, 99u}) {
        const LONG before = a->ticks;
        tick(fixed);
        EXPECT_EQ(a->ticks, before) << fixed;
    }
    EXPECT_TRUE(host.pm.SetTimer(b, 1, 100000));
    tick(0);
    EXPECT_EQ(b->ticks, 1);
    EXPECT_TRUE(host.pm.SetTimer(b, 2, 100000));
    tick(1);
    EXPECT_EQ(b->ticks, 2);
    // 2..17 are left (17 was freed above); with them every id is in use and
    // the next timer is refused.
    for (UINT key = 3; key < 3 + 16; ++key) ASSERT_TRUE(host.pm.SetTimer(b, key, 100000)) << key;
    EXPECT_FALSE(host.pm.SetTimer(b, 51, 100000));
    // Freed ids are taken again, never one in use.
    host.pm.KillTimer(a);
    EXPECT_TRUE(host.pm.SetTimer(b, 51, 100000));
    tick(18);
    EXPECT_EQ(b->ticks, 3);
    host.pm.ClearTimers();
    tick(18);
    EXPECT_EQ(b->ticks, 3);
}

TEST_F(WindowPaintManager, ProgressClimbsByTimerAndFadesAfterTheEnd)
{
    ASSERT_NE(host.Open(CRect(0, 0, 400, 720)), nullptr);
    const HWND hwnd = host.GetSafeHwnd();
    auto tick = [&](UINT id) { ::SendMessageW(hwnd, WM_TIMER, id, 0); };

    // An empty rectangle lets the manager place the bar: across the full width, from 60 above the
    // bottom edge to 2 above it, so 660 to 718 in a height of 720. The shown value starts at 0 and
    // not at the target.
    host.pm.SetProgress(40, CString(L"Loading"), CRect());
    EXPECT_EQ(host.pm.GetStatusRect(), CRect(0, 660, 400, 718));
    EXPECT_EQ(host.pm.GetProgressShown(), 0);
    for (int i = 1; i <= 20; ++i) {
        tick(99);
        EXPECT_EQ(host.pm.GetProgressShown(), 2 * i);
    }
    // Raises the target to 96 while 40 is still shown; the next call is a decrease from that
    // target. The rise from 40 to 43 then shows at once, so small steps don't wait for the timer
    // as the climb from 0 did.
    host.pm.SetProgress(96, CString(L"Loading"), CRect());
    host.pm.SetProgress(40, CString(L"Back"), CRect());  // a decrease shows at once
    EXPECT_EQ(host.pm.GetProgressShown(), 40);
    host.pm.SetProgress(43, CString(L"Near"), CRect());
    EXPECT_EQ(host.pm.GetProgressShown(), 43);

    // From 96 to 100 at once, then the fade.
    host.pm.SetProgress(96, CString(L"x"), CRect());
    // At two points a tick the 53 points from 43 to 96 take 27 ticks. The limit of 30 leaves some
    // room and ends the loop if the value stops moving.
    for (int i = 0; i < 30 && host.pm.GetProgressShown() < 96; ++i) tick(99);
    host.pm.SetProgress(100, CString(L"Done"), CRect());
    EXPECT_EQ(host.pm.GetProgressShown(), 100);
    EXPECT_EQ(host.pm.GetStatusOpacity(), 255);
    // One fade tick takes 10 off the opacity, from 255 to 245.
    tick(88);
    EXPECT_EQ(host.pm.GetStatusOpacity(), 245);
}

TEST_F(WindowPaintManager, StatusMessageIsDrawnAndFadesAway)
{
    ASSERT_NE(host.Open(CRect(0, 0, 300, 200)), nullptr);
    const HWND hwnd = host.GetSafeHwnd();
    host.pm.SetMessage(CString(L"Saved"), CRect(50, 50, 250, 110), MSG_INFO);
    EXPECT_EQ(host.pm.GetStatusOpacity(), 255);
    // No area is invalidated here, so the overlay appears only if setting the message asked for
    // the repaint itself.
    host.PaintNow();
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 50, 80), 0xE6E6E6, 3)) << std::hex << WindowPixel(hwnd, 50, 80);
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 240, 100), 0xFEFEFE, 3)) << std::hex << WindowPixel(hwnd, 240, 100);
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 20, 20), 0x050505, 3));

    ::SendMessageW(hwnd, WM_TIMER, 66, 0);  // the hold ends
    // The end of the hold does not dim the message: 23 fade ticks of 10 take 255 down to 25. The
    // next tick goes straight to 0 rather than to 15, so no faint remainder is left on the window.
    for (int i = 0; i < 23; ++i) ::SendMessageW(hwnd, WM_TIMER, 88, 0);
    EXPECT_EQ(host.pm.GetStatusOpacity(), 25);
    ::SendMessageW(hwnd, WM_TIMER, 88, 0);
    EXPECT_EQ(host.pm.GetStatusOpacity(), 0);
    host.PaintNow();
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 100, 80), 0x050505, 3)) << std::hex << WindowPixel(hwnd, 100, 80);
}

namespace {

// A caret owner that draws nothing of its own, so a red pixel can only come from the caret. Focus
// sets the control's flag directly, apart from the window's keyboard focus.
class Edit : public MControlFont
{
public:
    Edit(MObject* parent) : MControlFont(parent, 9, CRect(10, 10, 100, 40), L"", TRUE, TRUE, TRUE) {}
    void DrawControl(HDC&, CRect) override {}
    void Focus(BOOL f) { m_bFocused = f; }
};

} // namespace

TEST_F(WindowPaintManager, CaretBlinksInTheFocusedOwnersTextColour)
{
    ASSERT_NE(host.Open(CRect(0, 0, 200, 100)), nullptr);
    const HWND hwnd = host.GetSafeHwnd();
    auto* edit = new Edit(&host);
    host.pm.AddControl(1, edit);
    edit->SetTextColor(Gdiplus::Color(0xFFFF0000));
    edit->Focus(TRUE);
    SetForegroundWindow(hwnd);
    ::SetFocus(hwnd);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == hwnd; }));

    EXPECT_TRUE(host.pm.CreateCaret(nullptr, 2, 14));
    // The position counts from the window's client corner, not from the control at (10, 10). A
    // caret of 2 by 14 at (30, 20) covers x 30 and 31, so (31, 25) is on it and (33, 25) is beside
    // it.
    EXPECT_TRUE(host.pm.SetCaretPosOf(nullptr, edit, 30, 20));
    EXPECT_TRUE(host.pm.ShowCaret(TRUE));
    PaintAll();
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 31, 25), 0xFF0000, 3)) << std::hex << WindowPixel(hwnd, 31, 25);
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 33, 25), 0x050505, 3));

    ::SendMessageW(hwnd, WM_TIMER, 6553, 0);  // blink off
    // Painted without invalidating first: the blink tick must have requested the repaint. Each
    // such tick switches the caret between drawn and not drawn.
    host.PaintNow();
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 31, 25), 0x050505, 3));
    ::SendMessageW(hwnd, WM_TIMER, 6553, 0);
    host.PaintNow();
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 31, 25), 0xFF0000, 3));

    // Hidden and shown again.
    host.pm.ShowCaret(FALSE);
    PaintAll();
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 31, 25), 0x050505, 3));
    host.pm.ShowCaret(TRUE);
    PaintAll();
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 31, 25), 0xFF0000, 3));

    // The owner loses its focus: no caret.
    edit->Focus(FALSE);
    PaintAll();
    PaintAll();
    EXPECT_TRUE(SameRgb(WindowPixel(hwnd, 31, 25), 0x050505, 3));

    // Removing the owner forgets it.
    host.pm.RemoveControl(edit);
    EXPECT_EQ(host.pm.GetCurrentCaretObject(), nullptr);
    // Paints once more after the owner is gone, because a caret still tied to the removed control
    // would be used here.
    PaintAll();
}

namespace {

// Paints a 5 by 5 blue mark over the probe's own fill, placed from m_rect so that it stays at the
// control's upper left corner wherever the control lies.
class Cornered : public Probe
{
public:
    using Probe::Probe;
    void DrawControl(HDC& dc, CRect clip) override
    {
        Probe::DrawControl(dc, clip);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        RECT corner = {m_rect.left, m_rect.top, m_rect.left + 5, m_rect.top + 5};
        FillRect(dc, &corner, blue);
        DeleteObject(blue);
    }
};

} // namespace

TEST_F(WindowPaintManager, DropBitmapIsThePartOfTheControlAtItsCorner)
{
    ASSERT_NE(host.Open(CRect(0, 0, 300, 200)), nullptr);
    EXPECT_EQ(host.pm.GetDropBitmap(nullptr, CRect(0, 0, 10, 10), 0), nullptr);
    // The control lives on the stack and never joins the manager's list, so the bitmap has to come
    // from drawing this control alone.
    Cornered control(&host, 1, CRect(100, 50, 160, 90));
    control.colour = RGB(255, 0, 0);
    // The rectangle is relative to the control, whose corner is at (100, 50) in the window. In the
    // result (2, 2) must fall in the blue mark and (7, 7) outside it; window coordinates would
    // miss the control altogether.
    HBITMAP bitmap = host.pm.GetDropBitmap(&control, CRect(0, 0, 10, 10), 0);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info = {};
    GetObjectW(bitmap, sizeof(info), &info);
    EXPECT_EQ(info.bmWidth, 10);
    EXPECT_EQ(info.bmHeight, 10);
    EXPECT_EQ(info.bmBitsPixel, 32);
    zemutest::Canvas canvas(10, 10);
    HDC src = CreateCompatibleDC(canvas.dc());
    // The old object is put back before the DC and the bitmap are deleted, since GDI does not
    // delete a bitmap that is still selected. The caller owns the returned bitmap.
    HGDIOBJ old = SelectObject(src, bitmap);
    BitBlt(canvas.dc(), 0, 0, 10, 10, src, 0, 0, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(bitmap);
    EXPECT_TRUE(SameRgb(canvas.Pixel(2, 2), 0x0000FF)) << std::hex << canvas.Pixel(2, 2);
    EXPECT_TRUE(SameRgb(canvas.Pixel(7, 7), 0xFF0000)) << std::hex << canvas.Pixel(7, 7);
}

namespace {

// Records the threads that mark its cache stale.
class ThreadRecorder : public Probe
{
public:
    using Probe::Probe;
    // Only calls that mark the cache stale are recorded; those that mark it valid after rendering
    // pass straight through. The lock covers just the record and is released before the base class
    // runs, because marks may arrive from another thread while the test reads them.
    void SetUpdate(BOOL update, DWORD colour) override
    {
        if (!update) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_threads.insert(GetCurrentThreadId());
            ++m_marks;
        }
        Probe::SetUpdate(update, colour);
    }
    int Marks()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_marks;
    }
    std::set<DWORD> Threads()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_threads;
    }

private:
    std::mutex m_lock;
    std::set<DWORD> m_threads;
    int m_marks = 0;
};

} // namespace

TEST_F(WindowPaintManager, APanelWalksTheRepaintRequestsOfATickingChildOnTheUIThread)
{
    ASSERT_NE(host.Open(CRect(0, 0, 200, 150)), nullptr);
    auto* panel = static_cast<MPanel*>(host.pm.AddControl(1, new MPanel(&host, 1, CRect(0, 0, 200, 150), TRUE)));
    auto* ticking = new zemutest::LiveProbe(panel, 2, CRect(10, 10, 60, 60));
    ticking->repaintOnTick = TRUE;
    ticking->SetRunTimer(TRUE);
    // Drawn above the ticking child: marked by the panel's walk.
    auto* above = new ThreadRecorder(panel, 3, CRect(40, 40, 90, 90));
    for (MControl* child : {static_cast<MControl*>(ticking), static_cast<MControl*>(above)}) {
        // The children are put straight into the panel's list, so they are given their manager by
        // hand beforehand; their requests go through it.
        child->SetManager(&host.pm);
        panel->GetControls().push_back(child);
    }
    ticking->AddMTimer();
    host.pm.SetMTimer(5);
    EXPECT_TRUE(PumpUntil([&] { return above->Marks() >= 3 && ticking->draws >= 3; }));
    // Stops the ticks before the thread set is compared. Whichever thread a tick runs on, the set
    // must hold this thread's id and no other.
    host.pm.KillMTimer();
    EXPECT_EQ(above->Threads(), std::set<DWORD>{GetCurrentThreadId()});
}

namespace {

// Runs `work` on another thread while this one pumps its messages, as the
// program's worker runs beside its window; true when it ended in time.
bool RunsBesideThePump(const std::function<void()>& work)
{
    HANDLE thread = zemutest::StartOnAnotherThread(work);
    if (!thread) return false;
    // Polls the thread with a zero timeout between messages. A blocking wait would deadlock as
    // soon as the work sends a message to a window of this thread, which has to be pumping to
    // answer it.
    const bool done = PumpUntil([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; });
    // The work usually refers to the caller's local variables, so the thread must not go on
    // running after this function returns.
    if (!done) TerminateThread(thread, 1);
    CloseHandle(thread);
    return done;
}

// A host that tells whether a message of another thread was answered while
// it painted.
class PaintWatchingHost : public HostWindow
{
public:
    static constexpr UINT kAsk = WM_APP + 21;
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // Reached while a paint is still on the stack only if that paint lets this thread take
        // sent messages. The flag then still reads true, and the question is recorded as answered
        // during the paint.
        if (msg == kAsk) {
            answeredWhilePainting = painting;
            return 1;
        }
        if (msg != WM_PAINT) return HostWindow::OnWindowMessage(msg, wParam, lParam);
        painting = true;
        // Signalled after the flag is set, so a sender woken by the event cannot be answered
        // before the paint counts as running. A null handle means nobody is waiting.
        if (paintStarts) SetEvent(paintStarts);
        const LRESULT result = HostWindow::OnWindowMessage(msg, wParam, lParam);
        painting = false;
        return result;
    }
    HANDLE paintStarts = nullptr;
    bool painting = false;
    bool answeredWhilePainting = false;
};

} // namespace

TEST_F(WindowPaintManager, ALayeredWindowRepaintsAndShowsOnlyWhatChanged)
{
    const auto [changed, apart] = OpenLayeredWithTwoProbes();
    ASSERT_NE(changed, nullptr);
    // Waits for the first picture to reach the screen. The window lies at (320, 320), so the blue
    // probe's point (85, 25) is read at (405, 345), and RGB(10, 10, 200) is expected as 0x0A0AC8.
    ASSERT_TRUE(PumpUntil([&] { return SameRgb(zemutest::ScreenPixel(320 + 85, 320 + 25), 0x0A0AC8, 8); }, 2000));
    const int apartDraws = apart->draws;

    // Changing the field invalidates nothing; the request that follows must mark the cache stale
    // and limit the update to this probe's rectangle.
    changed->colour = RGB(10, 200, 10);
    host.pm.OnControlUpdate(changed->GetRect(), TRUE, changed);
    EXPECT_EQ(UpdateRectOf(host.GetSafeHwnd()), changed->GetRect());
    host.PaintNow();
    EXPECT_EQ(apart->draws, apartDraws);
    // The system's picture keeps what was not shown again.
    EXPECT_TRUE(PumpUntil([&] { return SameRgb(zemutest::ScreenPixel(320 + 25, 320 + 25), 0x0AC80A, 8); }, 2000))
        << std::hex << zemutest::ScreenPixel(345, 345);
    EXPECT_TRUE(SameRgb(zemutest::ScreenPixel(320 + 85, 320 + 25), 0x0A0AC8, 8))
        << std::hex << zemutest::ScreenPixel(405, 345);
}

TEST_F(WindowPaintManager, DisablingOrDeactivatingAnUnchangedWindowRepaintsNothing)
{
    for (const bool layered : {false, true}) {
        SCOPED_TRACE(layered ? "layered" : "plain");
        HostWindow window;
        window.pm.SetLayeredWindow(layered);
        ASSERT_NE(window.Open(CRect(0, 0, 200, 120)), nullptr);
        const HWND hwnd = window.GetSafeHwnd();
        Probe* probe = zemutest::AddRootProbe(window.pm, &window, 1, CRect(20, 20, 80, 80));
        ::InvalidateRect(hwnd, nullptr, FALSE);
        window.PaintNow();
        const int draws = probe->draws;

        // As the worker does around a job, from its own thread.
        ASSERT_TRUE(RunsBesideThePump([&] {
            ::EnableWindow(hwnd, FALSE);
            ::EnableWindow(hwnd, TRUE);
        }));
        SendMessageW(hwnd, WM_NCACTIVATE, FALSE, 0);
        SendMessageW(hwnd, WM_NCACTIVATE, TRUE, 0);
        EXPECT_TRUE(UpdateRectOf(hwnd).IsRectEmpty()) << UpdateRectOf(hwnd).Width();
        // Lets messages still in the queue arrive before the count is compared, so that a repaint
        // requested late would be noticed as well.
        zemutest::PumpPending();
        EXPECT_EQ(probe->draws, draws);
    }
}

TEST_F(WindowPaintManager, APaintsPauseAnswersAnotherThreadsMessage)
{
    PaintWatchingHost watched;
    ASSERT_NE(watched.Open(CRect(0, 0, 40, 40)), nullptr);
    // An automatic-reset event, created before the sender starts, since both the host's paint
    // handler and the sender use the handle.
    watched.paintStarts = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const HWND hwnd = watched.GetSafeHwnd();
    // The sender asks as soon as a paint starts; the paint's work on this
    // small window ends well within its 15 ms, and the rest is its pause.
    ASSERT_TRUE(RunsBesideThePump([&] {
        ::InvalidateRect(hwnd, nullptr, FALSE);
        // Windows delivers a message sent from another thread only when the receiving thread takes
        // its sent messages, so the call waits until the paint does so or has ended. The timeout
        // keeps the sender from waiting for ever if no paint starts.
        if (WaitForSingleObject(watched.paintStarts, 5000) == WAIT_OBJECT_0)
            SendMessageW(hwnd, PaintWatchingHost::kAsk, 0, 0);
    }));
    CloseHandle(watched.paintStarts);
    // Cleared after closing, so that a later paint of this window does not signal a closed handle.
    watched.paintStarts = nullptr;
    EXPECT_TRUE(watched.answeredWhilePainting);
}

TEST_F(WindowPaintManager, AChildOfAPanelThatFitsRepaintsItsOwnRectangleOnly)
{
    ASSERT_NE(host.Open(CRect(0, 0, 300, 200)), nullptr);
    auto* panel = static_cast<MPanel*>(host.pm.AddControl(1, new MPanel(&host, 1, CRect(0, 0, 300, 200), TRUE)));
    // A child added, the panel laid out again and painted.
    auto add = [&](UINT id, CRect rect) {
        auto* probe = new Probe(panel, id, rect);
        probe->SetManager(&host.pm);
        panel->GetControls().push_back(probe);
        // Setting the same rectangle again makes the panel lay out its content with the new child.
        // The full paint after it leaves nothing pending, so the next update rectangle shows one
        // request alone.
        panel->SetRect(CRect(0, 0, 300, 200));
        PaintAll();
        return probe;
    };
    Probe* child = add(2, CRect(10, 10, 60, 60));
    child->UpdateControl(TRUE, FALSE);
    EXPECT_EQ(UpdateRectOf(host.GetSafeHwnd()), child->GetRect());

    // Content that scrolls moves with the bars: the whole panel again.
    add(3, CRect(10, 150, 60, 400));
    child->UpdateControl(TRUE, FALSE);
    EXPECT_EQ(UpdateRectOf(host.GetSafeHwnd()), CRect(0, 0, 300, 200));
}

TEST_F(WindowPaintManager, WhatChangedWhileMinimisedIsPaintedByTheFirstPaintAfterwards)
{
    const auto [changed, other] = OpenLayeredWithTwoProbes();
    ASSERT_NE(changed, nullptr);
    const HWND hwnd = host.GetSafeHwnd();
    ::ShowWindow(hwnd, SW_MINIMIZE);
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(hwnd) != FALSE; }));
    changed->colour = RGB(10, 200, 10);
    host.pm.OnControlUpdate(changed->GetRect(), TRUE, changed);
    // The paint is skipped but the change must be remembered by the manager, because validating
    // the window below throws away whatever Windows still holds as invalid.
    EXPECT_EQ(host.pm.OnWindowMessage(WM_PAINT, 0, 0), 1);  // skipped while minimised
    // A layered window is not repainted by the system when it comes back.
    ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    ::ValidateRect(hwnd, nullptr);
    ASSERT_FALSE(IsIconic(hwnd));
    const int draws = changed->draws;

    // Any later request paints the skipped change too.
    host.pm.OnControlUpdate(other->GetRect(), FALSE, other);
    host.PaintNow();
    EXPECT_EQ(changed->draws, draws + 1);
    EXPECT_TRUE(PumpUntil([&] { return SameRgb(zemutest::ScreenPixel(320 + 25, 320 + 25), 0x0AC80A, 8); }, 2000))
        << std::hex << zemutest::ScreenPixel(345, 345);
}

TEST_F(WindowPaintManager, WhatChangedWhileHiddenOrMinimisedShowsAsTheWindowComesBack)
{
    // Closed to the tray or minimised while a device went: shown again, the
    // window must not keep its old picture until something else repaints.
    const struct
    {
        const char* name;
        int away;
        int back;
    } cases[] = {{"hidden", SW_HIDE, SW_SHOWNOACTIVATE}, {"minimised", SW_MINIMIZE, SW_SHOWNOACTIVATE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostWindow window;
        window.pm.SetLayeredWindow(TRUE);
        ASSERT_TRUE(window.Create(nullptr, L"layered", WS_POPUP, WS_EX_TOPMOST, CRect(320, 320, 440, 400)));
        window.pm.SetLayeredWindow(TRUE);
        Probe* changed = zemutest::AddRootProbe(window.pm, &window, 1, CRect(10, 10, 40, 40));
        changed->colour = RGB(200, 10, 10);
        const HWND hwnd = window.GetSafeHwnd();
        ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        ::InvalidateRect(hwnd, nullptr, FALSE);
        window.PaintNow();
        // The old red picture has to be on the screen first, or the later green could not show
        // that a kept picture was replaced.
        ASSERT_TRUE(PumpUntil([&] { return SameRgb(zemutest::ScreenPixel(345, 345), 0xC80A0A, 8); }, 2000));

        ::ShowWindow(hwnd, c.away);
        // A condition that is never true turns the wait into plain pumping for 100 ms, so the
        // window has handled its change of state before and after the request.
        PumpUntil([] { return false; }, 100);
        changed->colour = RGB(10, 200, 10);
        window.pm.OnControlUpdate(changed->GetRect(), TRUE, changed);
        PumpUntil([] { return false; }, 100);
        ::ShowWindow(hwnd, c.back);
        // Nothing requests a repaint after the window is shown again, so the green must come from
        // the manager's own handling of its return.
        EXPECT_TRUE(PumpUntil([&] { return SameRgb(zemutest::ScreenPixel(345, 345), 0x0AC80A, 8); }, 2000))
            << std::hex << zemutest::ScreenPixel(345, 345);
        window.DestroyWindow();
    }
}

namespace {

// The window's background drawn into a picture, as the back buffer does.
class BackgroundPainter : public PaintManager
{
public:
    using PaintManager::RenderBackground;
};

} // namespace

TEST(WindowPaintBackground, TheFramedColourMatchesGdiplusByteForByte)
{
    zemutest::WindowScope scope;
    struct Case
    {
        int w, h;
        COLORREF back, border;
        DWORD under;  // what the picture holds before the fill
    } cases[] = {
        {1200, 720, RGB(5, 5, 5), RGB(87, 87, 87), 0},
        {1200, 720, RGB(0, 0, 255), RGB(255, 0, 0), 0},
        {7, 5, RGB(130, 64, 200), RGB(1, 254, 33), 0},
        {3, 3, RGB(200, 200, 200), RGB(10, 20, 30), 0},
        {2, 2, RGB(200, 200, 200), RGB(10, 20, 30), 0},           // no inside
        {40, 30, RGB(130, 64, 200), RGB(1, 254, 33), 0x80402010},  // a blend over something
    };
    for (const Case& c : cases) {
        zemutest::Canvas expected(c.w, c.h, c.under);
        {
            Gdiplus::Graphics g(expected.dc());
            Gdiplus::SolidBrush border(Gdiplus::Color(0xFE, GetRValue(c.border), GetGValue(c.border), GetBValue(c.border)));
            g.FillRectangle(&border, 0, 0, c.w, c.h);
            Gdiplus::SolidBrush back(Gdiplus::Color(0xFE, GetRValue(c.back), GetGValue(c.back), GetBValue(c.back)));
            // Alpha 0xFE leaves 1/255 of what lies beneath, so inner pixels keep a trace of the
            // border colour and both keep one of the earlier content. A border channel of 254 adds
            // about 1 to the inside, which a plain fill with the back colour would miss. For 2 by
            // 2 the inside is 0 by 0 and only the border remains.
            g.FillRectangle(&back, 1, 1, c.w - 2, c.h - 2);
        }
        BackgroundPainter pm;
        pm.SetBackColor(c.back, c.border);
        // Starts from the same content as the expected picture, since the blend depends on it.
        zemutest::Canvas drawn(c.w, c.h, c.under);
        pm.RenderBackground(drawn.dc(), c.w, c.h);
        int differing = 0;
        CPoint first(-1, -1);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                if (drawn.Pixel(x, y) != expected.Pixel(x, y) && differing++ == 0) first = CPoint(x, y);
        EXPECT_EQ(differing, 0) << c.w << "x" << c.h << ", first at " << first.x << "," << first.y << std::hex << ": "
                                << (differing ? drawn.Pixel(first.x, first.y) : 0) << " for "
                                << (differing ? expected.Pixel(first.x, first.y) : 0);
        EXPECT_NE(drawn.Pixel(0, 0), c.under);
    }
}
