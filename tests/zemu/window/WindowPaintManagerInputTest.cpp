// Input routing of the paint manager with synthetic messages: hover, capture,
// double clicks, the wheel, keys and modifier codes, deactivation, reflected
// notifications, the tooltip, the drop target and teardown under ticks.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "PaintManager.h"
#include "TooltipWindow.h"
#include "ZemuTestWindow.h"
#include "zemu/ZemuTestControls.h"

using zemutest::HostWindow;
using zemutest::KeyState;
using zemutest::LiveProbe;
using zemutest::Probe;
using zemutest::PumpPending;
using zemutest::PumpUntil;

namespace {

LPARAM Pack(int x, int y) { return MAKELPARAM(x, y); }

class WindowPaintManagerInput : public ::testing::Test
{
protected:
    zemutest::WindowScope scope;
    HostWindow host;
    HWND hwnd = nullptr;
    Probe* a = nullptr;
    Probe* b = nullptr;

    void SetUp() override
    {
        // The real pointer stays away, so that only these messages move it.
        SetCursorPos(1270, 790);
        hwnd = host.Open(CRect(100, 100, 400, 300));
        ASSERT_NE(hwnd, nullptr);
        host.pm.EnableWndDrag(FALSE);
        a = AddRoot(1, CRect(10, 10, 60, 60));
        b = AddRoot(2, CRect(100, 10, 150, 60));
    }
    Probe* AddRoot(UINT id, CRect rect) { return zemutest::AddRootProbe(host.pm, &host, id, rect); }
    void Send(UINT msg, WPARAM wParam, int x, int y) { ::SendMessageW(hwnd, msg, wParam, Pack(x, y)); }
};

} // namespace

TEST_F(WindowPaintManagerInput, HoverControlAloneSeesMovesUntilThePointerLeavesIt)
{
    Send(WM_MOUSEMOVE, 0, 20, 20);
    EXPECT_EQ(host.pm.GetHoverControl(), a);
    const size_t bMoves = b->moves.size();
    EXPECT_EQ(bMoves, 1u);  // the first move went to every root control

    Send(WM_MOUSEMOVE, 0, 30, 30);
    Send(WM_MOUSEMOVE, 0, 40, 40);
    EXPECT_EQ(a->moves.size(), 3u);
    EXPECT_EQ(b->moves.size(), bMoves);

    // Into the other control: every root control sees the crossing move.
    Send(WM_MOUSEMOVE, 0, 110, 20);
    EXPECT_EQ(host.pm.GetHoverControl(), b);
    EXPECT_EQ(a->moves.size(), 4u);
    EXPECT_EQ(a->moves.back(), CPoint(110, 20));
    EXPECT_EQ(b->moves.size(), bMoves + 1);

    // Leaving the window: the hover control hears of it at (-1, -1).
    Send(WM_MOUSELEAVE, 0, 0, 0);
    EXPECT_EQ(host.pm.GetHoverControl(), nullptr);
    EXPECT_EQ(b->moves.back(), CPoint(-1, -1));
}

TEST_F(WindowPaintManagerInput, PressCapturesTheMouseAndTheReleaseOutsideStillReachesTheControl)
{
    Send(WM_MOUSEMOVE, 0, 20, 20);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    EXPECT_EQ(a->downs.size(), 1u);
    EXPECT_EQ(GetCapture(), hwnd);
    EXPECT_TRUE(host.pm.IsCaptured());
    EXPECT_EQ(host.pm.GetFocusControl(), a);

    // While pressed, moves outside reach nobody else.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 120, 20);
    EXPECT_EQ(b->moves.size(), 1u);

    Send(WM_LBUTTONUP, 0, 250, 150);
    ASSERT_EQ(a->ups.size(), 1u);
    EXPECT_EQ(a->ups[0], CPoint(250, 150));
    EXPECT_EQ(host.pm.GetHoverControl(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(host.pm.IsCaptured());

    // A release inside keeps the hover control.
    Send(WM_MOUSEMOVE, 0, 20, 20);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    Send(WM_LBUTTONUP, 0, 25, 25);
    EXPECT_EQ(host.pm.GetHoverControl(), a);
}

TEST_F(WindowPaintManagerInput, PressOnAnotherControlTakesTheFocusFromTheOld)
{
    Send(WM_MOUSEMOVE, 0, 20, 20);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    Send(WM_LBUTTONUP, 0, 20, 20);
    Send(WM_MOUSEMOVE, 0, 110, 20);
    a->focusCalls.clear();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 110, 20);
    ASSERT_EQ(a->focusCalls.size(), 1u);
    EXPECT_FALSE(a->focusCalls[0]);
    EXPECT_EQ(host.pm.GetFocusControl(), b);
    Send(WM_LBUTTONUP, 0, 110, 20);
}

TEST_F(WindowPaintManagerInput, DoubleClickAndRightButtons)
{
    a->SetDblClkFlag(TRUE);
    Send(WM_MOUSEMOVE, 0, 20, 20);
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, 20, 20);
    EXPECT_EQ(a->dblclks.size(), 1u);
    EXPECT_TRUE(a->downs.empty());

    Send(WM_RBUTTONDOWN, MK_RBUTTON, 20, 20);
    Send(WM_RBUTTONUP, 0, 20, 20);
    EXPECT_EQ(a->rdowns.size(), 1u);
    EXPECT_EQ(a->rups.size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
    // A right click leaves hover tracking working.
    Send(WM_MOUSEMOVE, 0, 110, 20);
    EXPECT_EQ(host.pm.GetHoverControl(), b);
}

TEST_F(WindowPaintManagerInput, WheelNotchesGoToTheControlUnderThePointer)
{
    a->scrollAnswer = TRUE;
    Send(WM_MOUSEMOVE, 0, 20, 20);
    POINT screen = {20, 20};
    ClientToScreen(hwnd, &screen);
    struct Case
    {
        short delta;
        LRESULT result;
        std::vector<int> scrolls;  // direction * 100 + notches, one entry per notch
    } cases[] = {
        {-240, 1, {101, 101}},
        {120, 1, {1}},
        {60, 0, {}},
        {-119, 0, {}},
    };
    for (const Case& c : cases) {
        a->scrolls.clear();
        const LRESULT r =
            host.pm.OnWindowMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)), Pack(screen.x, screen.y));
        EXPECT_EQ(r, c.result) << c.delta;
        EXPECT_EQ(a->scrolls, c.scrolls) << c.delta;
    }
    // Not taken by the hover control: the root controls are asked in order.
    a->scrollAnswer = FALSE;
    a->scrolls.clear();
    EXPECT_EQ(host.pm.OnWindowMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), Pack(screen.x, screen.y)),
              0);
    EXPECT_EQ(a->scrolls.size(), 2u);  // as hover control, then as root control
}

TEST_F(WindowPaintManagerInput, KeysGoToTheHoverControlThenToTheRootsWithTheModifierCode)
{
    Send(WM_MOUSEMOVE, 0, 110, 20);
    struct Case
    {
        std::initializer_list<int> keys;
        UINT code;
    } cases[] = {{{}, 0}, {{VK_SHIFT}, 16}, {{VK_CONTROL}, 17}, {{VK_MENU}, 18}, {{VK_CONTROL, VK_MENU}, 19}};
    for (const Case& c : cases) {
        KeyState state(c.keys);
        b->keyModifiers.clear();
        a->keys.clear();
        b->keyAnswer = TRUE;
        ::SendMessageW(hwnd, WM_KEYDOWN, 'Q', 0);
        ASSERT_EQ(b->keyModifiers.size(), 1u);
        EXPECT_EQ(b->keyModifiers[0], c.code);
        EXPECT_TRUE(a->keys.empty());
    }
    // The hover control declines: the roots in order, the first taker ends it.
    b->keyAnswer = FALSE;
    a->keyAnswer = TRUE;
    b->keys.clear();
    ::SendMessageW(hwnd, WM_KEYDOWN, 'R', 0);
    EXPECT_EQ(a->keys, std::vector<UINT>{'R'});
    EXPECT_EQ(b->keys.size(), 1u);  // only as the hover control
}

TEST_F(WindowPaintManagerInput, DeactivationReleasesAPressedControl)
{
    Send(WM_MOUSEMOVE, 0, 20, 20);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    host.pm.OnWindowMessage(WM_NCACTIVATE, FALSE, 0);
    ASSERT_EQ(a->ups.size(), 1u);
    EXPECT_EQ(a->ups[0], CPoint(-1, -1));
    EXPECT_EQ(host.pm.GetHoverControl(), nullptr);
    ReleaseCapture();

    // Not pressed: a move to (-1, -1) instead.
    Send(WM_MOUSEMOVE, 0, 110, 20);
    host.pm.OnWindowMessage(WM_NCACTIVATE, FALSE, 0);
    EXPECT_EQ(b->moves.back(), CPoint(-1, -1));
}

// A release that never came (the window was disabled while the button was
// down) ends with the next move without the button: hover, capture and
// clicks work again.
TEST_F(WindowPaintManagerInput, AMoveWithoutTheButtonEndsAPressWhoseReleaseWasLost)
{
    Send(WM_MOUSEMOVE, 0, 20, 20);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    ASSERT_EQ(a->downs.size(), 1u);

    Send(WM_MOUSEMOVE, 0, 110, 20);
    ASSERT_EQ(a->ups.size(), 1u);
    EXPECT_EQ(a->ups[0], CPoint(-1, -1));
    EXPECT_FALSE(host.pm.IsCaptured());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(host.pm.GetHoverControl(), b);

    Send(WM_LBUTTONDOWN, MK_LBUTTON, 110, 20);
    Send(WM_LBUTTONUP, 0, 110, 20);
    EXPECT_EQ(b->downs.size(), 1u);
    EXPECT_EQ(b->ups.size(), 1u);

    // A drag with the button held still keeps the press.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 110, 20);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 20, 20);
    EXPECT_EQ(b->ups.size(), 1u);
    EXPECT_EQ(host.pm.GetHoverControl(), b);
    Send(WM_LBUTTONUP, 0, 20, 20);
    EXPECT_EQ(b->ups.size(), 2u);
}

TEST_F(WindowPaintManagerInput, ARootControlThatTakesAMessageStopsItsHandling)
{
    a->consumeMessage = WM_LBUTTONDOWN;
    Send(WM_MOUSEMOVE, 0, 20, 20);
    EXPECT_EQ(host.pm.OnWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, Pack(20, 20)), 0);
    EXPECT_TRUE(a->downs.empty());
    EXPECT_EQ(GetCapture(), nullptr);
    // b is after a in the list and never saw it.
    EXPECT_EQ(std::count(b->windowMessages.begin(), b->windowMessages.end(), static_cast<UINT>(WM_LBUTTONDOWN)), 0);
    EXPECT_EQ(host.pm.OnWindowMessage(WM_SIZE, 0, 0), 1);
}

namespace {

class Reflector : public MWindow
{
public:
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg >= 0x2000) reflected.push_back(msg);
        if (msg == WM_COMMAND + 0x2000) return 0x77;
        return MWindow::OnWindowMessage(msg, wParam, lParam);
    }
    std::vector<UINT> reflected;
};

} // namespace

TEST_F(WindowPaintManagerInput, NotificationsAreReflectedOnlyToChildWindows)
{
    Reflector child;
    ASSERT_NE(child.Create(hwnd, L"child", WS_CHILD | WS_VISIBLE, 0, CRect(200, 100, 250, 150)), nullptr);
    Reflector stranger;
    ASSERT_NE(stranger.Create(nullptr, L"stranger", WS_POPUP, 0, CRect(0, 0, 20, 20)), nullptr);
    const LPARAM childHandle = reinterpret_cast<LPARAM>(child.GetSafeHwnd());
    const LPARAM strangerHandle = reinterpret_cast<LPARAM>(stranger.GetSafeHwnd());

    EXPECT_EQ(host.pm.OnWindowMessage(WM_COMMAND, 5, childHandle), 0x77);
    host.pm.OnWindowMessage(WM_CTLCOLOREDIT, 0, childHandle);
    EXPECT_EQ(child.reflected, (std::vector<UINT>{WM_COMMAND + 0x2000, WM_CTLCOLOREDIT + 0x2000}));
    EXPECT_EQ(host.pm.OnWindowMessage(WM_COMMAND, 5, strangerHandle), 0);
    EXPECT_EQ(host.pm.OnWindowMessage(WM_COMMAND, 5, 0), 0);
    EXPECT_TRUE(stranger.reflected.empty());
    child.DestroyWindow();
    stranger.DestroyWindow();
}

TEST(WindowCommonControls, TheTestProgramRunsWithCommonControls6)
{
    // The manifest redirects the common controls to the side-by-side
    // version 6, which takes the full tooltip record.
    ACTCTX_SECTION_KEYED_DATA data = {};
    data.cbSize = sizeof(data);
    EXPECT_TRUE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll",
                                         &data));
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(GetModuleHandleW(L"comctl32.dll"), path, MAX_PATH);
    EXPECT_NE(std::wstring(path).find(L"6595b64144ccf1df_6.0."), std::wstring::npos) << std::string(path, path + wcslen(path));
}

TEST_F(WindowPaintManagerInput, TooltipWindowIsMadeOnTheFirstText)
{
    host.pm.SetTooltip(L"", CRect());
    host.pm.SetTooltip(nullptr, CRect());
    EXPECT_EQ(zemutest::FindTooltipOf(hwnd), nullptr);

    // Entering a control with a tooltip shows it and records the owner.
    a->SetTooltip(L"About A");
    Send(WM_MOUSEMOVE, 0, 20, 20);
    HWND tip = zemutest::FindTooltipOf(hwnd);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(host.pm.GetTooltipCtrlID(), 1);
    // The one tool, registered over the client area with the full record.
    EXPECT_EQ(::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    wchar_t text[64] = {};
    TTTOOLINFOW ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = hwnd;
    ti.uId = 1313;
    ti.lpszText = text;
    ASSERT_TRUE(::SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti)));
    EXPECT_EQ(ti.uFlags & TTF_PARSELINKS, static_cast<UINT>(TTF_PARSELINKS));
    EXPECT_EQ(CRect(ti.rect), CRect(0, 0, 300, 200));
    ::SendMessageW(tip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(text, L"About A");

    // Leaving the control hides it and clears the owner.
    Send(WM_MOUSEMOVE, 0, 110, 20);
    EXPECT_EQ(host.pm.GetTooltipCtrlID(), 0);
    text[0] = 0;
    ::SendMessageW(tip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(text, L"");
    EXPECT_EQ(zemutest::FindTooltipOf(hwnd), tip);  // one window, kept
}

TEST_F(WindowPaintManagerInput, DropTargetIsRegisteredWhileTheWindowIsBound)
{
    struct Dummy : CIDropTarget
    {
        bool OnDrop(FORMATETC*, STGMEDIUM&, DWORD*) override { return true; }
    } other;
    EXPECT_EQ(RegisterDragDrop(hwnd, &other), DRAGDROP_E_ALREADYREGISTERED);
    host.pm.OnDestroyMessage(hwnd);  // the window's teardown of the paint manager
    EXPECT_EQ(RegisterDragDrop(hwnd, &other), S_OK);
    RevokeDragDrop(hwnd);
}

namespace {

// A source of one dropped picture: a bitmap handle, or a packed DIB made anew
// for each request. What it hands out belongs to the receiver.
class PictureData : public IDataObject
{
public:
    PictureData(CLIPFORMAT format, HBITMAP bitmap) : m_format(format), m_bitmap(bitmap) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        *medium = STGMEDIUM{};
        if (m_format == CF_BITMAP) {
            medium->tymed = TYMED_GDI;
            medium->hBitmap = m_bitmap;
            return S_OK;
        }
        // A 2 x 2 32-bit picture.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + 16);
        auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
        *header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 16, 0, 0, 0, 0};
        std::fill_n(reinterpret_cast<DWORD*>(header + 1), 4, 0x00FF0000u);
        GlobalUnlock(block);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        const DWORD tymed = m_format == CF_BITMAP ? TYMED_GDI : TYMED_HGLOBAL;
        return format && format->cfFormat == m_format && (format->tymed & tymed) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    CLIPFORMAT m_format;
    HBITMAP m_bitmap;
};

// A host window that answers STM_SETIMAGE as a picture control does when it
// keeps the pictures, or as the library's windows do when it keeps none.
class PictureHost : public HostWindow
{
public:
    explicit PictureHost(bool keeps) : m_keeps(keeps) {}
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == STM_SETIMAGE) {
            handed.push_back(reinterpret_cast<HBITMAP>(lParam));
            if (!m_keeps) return 0;
            return reinterpret_cast<LRESULT>(std::exchange(shown, reinterpret_cast<HBITMAP>(lParam)));
        }
        if (msg == STM_GETIMAGE) return reinterpret_cast<LRESULT>(m_keeps ? shown : nullptr);
        return HostWindow::OnWindowMessage(msg, wParam, lParam);
    }
    std::vector<HBITMAP> handed;
    HBITMAP shown = nullptr;

private:
    bool m_keeps;
};

bool IsBitmap(HBITMAP bitmap) { return GetObjectType(bitmap) == OBJ_BITMAP; }

} // namespace

TEST(WindowPaintManagerDrop, ADroppedPictureBelongsToTheWindowOnlyWhenItKeepsIt)
{
    zemutest::WindowScope scope;
    for (const bool keeps : {false, true}) {
        for (const CLIPFORMAT format : {static_cast<CLIPFORMAT>(CF_BITMAP), static_cast<CLIPFORMAT>(CF_DIB)}) {
            SCOPED_TRACE(std::string(keeps ? "kept" : "not kept") + (format == CF_BITMAP ? ", bitmap" : ", DIB"));
            PictureHost host(keeps);
            ASSERT_NE(host.Open(CRect(100, 100, 300, 200)), nullptr);
            Probe* pressed = zemutest::AddRootProbe(host.pm, &host, 1, CRect(10, 10, 60, 60));
            ::SendMessageW(host.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
            ::SendMessageW(host.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
            POINT inside = {30, 30};
            ClientToScreen(host.GetSafeHwnd(), &inside);
            SetCursorPos(inside.x, inside.y);

            HDC screen = GetDC(nullptr);
            HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
            ReleaseDC(nullptr, screen);
            PictureData data(format, bitmap);
            // Twice: a window that keeps pictures gives the first one back.
            for (int drop = 0; drop < 2; ++drop) {
                DWORD effect = DROPEFFECT_COPY;
                POINTL at = {inside.x, inside.y};
                ASSERT_EQ(host.pm.DragEnter(&data, 0, at, &effect), S_OK);
                ASSERT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
                ASSERT_EQ(host.pm.Drop(&data, 0, at, &effect), S_OK);
                EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
                if (keeps) {
                    EXPECT_TRUE(IsBitmap(host.shown)) << "drop " << drop;
                }
            }
            // Each drop first ended the pending press, in client coordinates.
            ASSERT_FALSE(pressed->ups.empty());
            EXPECT_EQ(pressed->ups[0], CPoint(30, 30));
            ASSERT_EQ(host.handed.size(), 2u);
            if (format == CF_BITMAP) {
                EXPECT_EQ(host.handed[0], bitmap);
            }
            EXPECT_EQ(IsBitmap(host.handed[1]), keeps);
            EXPECT_FALSE(IsBitmap(host.handed[0]) && host.handed[0] != host.handed[1]);
            if (keeps) {
                EXPECT_EQ(host.shown, host.handed[1]);
                DeleteObject(host.shown);
            }
            host.DestroyWindow();
        }
    }
}

TEST(WindowPaintManagerTeardown, DestroyingTheWindowStopsTheTickBeforeDeletingControls)
{
    zemutest::WindowScope scope;
    LiveProbe::LateTicks() = 0;
    for (int round = 0; round < 20; ++round) {
        HostWindow host;
        ASSERT_NE(host.Open(CRect(0, 0, 120, 80)), nullptr);
        std::vector<LiveProbe*> probes;
        for (UINT i = 0; i < 4; ++i)
            probes.push_back(zemutest::AddTickingProbe(host.pm, &host, 10 + i, CRect(0, 0, 10, 10), TRUE));
        host.pm.SetMTimer(1);
        ASSERT_TRUE(PumpUntil([&] { return probes.back()->ticks > 2; })) << "round " << round;
        // Repaints requested from the tick are painted on this thread.
        ASSERT_TRUE(PumpUntil([&] { return probes.front()->draws > 0; })) << "round " << round;
        host.DestroyWindow();
        EXPECT_TRUE(host.pm.GetControls().empty());
    }
    EXPECT_EQ(LiveProbe::LateTicks(), 0);
}

TEST_F(WindowPaintManagerInput, AMoveReachesEveryRootOnceWhileAHandlerRemovesOthers)
{
    Probe* c = AddRoot(3, CRect(200, 10, 250, 60));
    Probe* d = AddRoot(4, CRect(260, 10, 290, 60));
    bool aGone = false, dGone = false;
    a->deleted = &aGone;
    d->deleted = &dGone;
    // The second root removes the first (already moved) and the last (not
    // yet), and adds roots until the list has moved in memory.
    b->onMove = [&] {
        host.pm.RemoveControl(a);
        host.pm.RemoveControl(d);
        for (UINT i = 0; i < 40; ++i) AddRoot(100 + i, CRect());
    };
    Send(WM_MOUSEMOVE, 0, 5, 250);
    EXPECT_TRUE(aGone);
    EXPECT_TRUE(dGone);
    EXPECT_EQ(b->moves.size(), 1u);
    EXPECT_EQ(c->moves.size(), 1u);
    // A root removed by a handler is never the hover control.
    c->onMove = [&] { host.pm.RemoveControl(c); };
    Send(WM_MOUSEMOVE, 0, 210, 20);
    EXPECT_EQ(host.pm.GetHoverControl(), nullptr);
}

TEST_F(WindowPaintManagerInput, RemovingThePressedControlForgetsHoverFocusAndCapture)
{
    bool gone = false;
    a->deleted = &gone;
    Send(WM_MOUSEMOVE, 0, 20, 20);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    ASSERT_EQ(GetCapture(), hwnd);
    host.pm.RemoveControl(a);
    EXPECT_TRUE(gone);
    EXPECT_EQ(host.pm.GetHoverControl(), nullptr);
    EXPECT_EQ(host.pm.GetFocusControl(), nullptr);
    EXPECT_FALSE(host.pm.IsCaptured());
    EXPECT_EQ(GetCapture(), nullptr);
    // Routing goes on with the others.
    Send(WM_LBUTTONUP, 0, 20, 20);
    Send(WM_MOUSEMOVE, 0, 110, 20);
    EXPECT_EQ(host.pm.GetHoverControl(), b);
}

TEST_F(WindowPaintManagerInput, BalloonIsMadeOnTheFirstMessageAndHiddenOnlyByItsOwner)
{
    EXPECT_FALSE(host.pm.ShowAirBladder(TRUE, 5));  // no balloon yet
    POINT anchor = {200, 200};
    EXPECT_TRUE(host.pm.SetAirBladderMsg(L"Hello", anchor, 1, 3));
    MWindow* balloon = host.pm.GetAirBladder();
    ASSERT_NE(balloon, nullptr);
    ASSERT_NE(balloon->GetSafeHwnd(), nullptr);
    EXPECT_EQ(GetWindow(balloon->GetSafeHwnd(), GW_OWNER), hwnd);
    EXPECT_TRUE(host.pm.SetAirBladderMsg(L"Again", anchor, 1, 3));
    EXPECT_EQ(host.pm.GetAirBladder(), balloon);  // one balloon per window

    host.pm.ShowAirBladder(TRUE, 5);
    EXPECT_TRUE(IsWindowVisible(balloon->GetSafeHwnd()));
    EXPECT_FALSE(host.pm.ShowAirBladder(FALSE, 7));
    EXPECT_TRUE(IsWindowVisible(balloon->GetSafeHwnd()));
    host.pm.ShowAirBladder(FALSE, 5);
    EXPECT_FALSE(IsWindowVisible(balloon->GetSafeHwnd()));
}
