// A skinned dialog driven by the real X pointer and keyboard (xdotool) and
// checked in screenshots (import): image buttons change their drawn state as
// the pointer hovers, presses and releases, a click reaches OnMessage once,
// a disabled button takes nothing, Tab moves the focus in order, a dragged
// scroll-bar thumb reports its positions, and the click that closes the
// dialog decides what the modal loop returns.

#include <gtest/gtest.h>

#include <string>

#include "CImageButton.h"
#include "CScrollVertical.h"
#include "HostProgram.h"
#include "zemu/ZemuTestCanvas.h"
#include "MPanel.h"
#include "TestDialog.h"
#include "ZemuTestWindow.h"
#include "zemu/SkinScratch.h"

using zemutest::TestDialog;

namespace {

const UINT kGo = WM_APP + 9;

// The skin strip's frames: normal, hover, pressed, disabled.
const DWORD kLooks[4] = {0xC80000, 0x00C800, 0x0000C8, 0xC8C800};
const int kCell = 40;

const char* LookName(DWORD colour)
{
    static const char* const names[4] = {"normal", "hover", "pressed", "disabled"};
    for (int i = 0; i < 4; ++i)
        if (colour == kLooks[i]) return names[i];
    return "other";
}

class WindowDialogPointer : public testing::Test
{
protected:
    zemutest::WindowScope scope;
    zemutest::SkinScratch skin;
    HostShell host;

    // Takes screenshots until the screen pixel has the colour.
    ::testing::AssertionResult ShowsColour(POINT screen, DWORD colour, DWORD timeoutMs = 8000)
    {
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        DWORD seen = 0xFFFFFFFF;
        do {
            auto shot = zemutest::Screenshot(host);
            if (shot) {
                seen = zemutest::ShotPixel(*shot, screen.x, screen.y);
                if (seen == colour) return ::testing::AssertionSuccess();
            }
        } while (GetTickCount64() < deadline);
        char text[96];
        snprintf(text, sizeof text, "pixel %06lX (%s), wanted %06lX (%s)", seen, LookName(seen), colour,
                 LookName(colour));
        return ::testing::AssertionFailure() << text;
    }

    bool Xdo(const std::string& arguments) { return host.Xdotool(arguments); }
    static std::string At(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
};

} // namespace

TEST_F(WindowDialogPointer, ButtonsScrollBarAndTabUnderTheRealPointer)
{
    if (!host.Available()) GTEST_SKIP() << "no Unix host programs outside Wine";
    const std::wstring strip = L"strip.png";
    ASSERT_TRUE(zemutest::WritePng(skin.Path(strip), 4 * kCell, kCell,
                                   [](int x, int) { return 0xFF000000 | kLooks[x / kCell]; }));

    const CRect window(200, 150, 680, 470);
    TestDialog dialog;
    std::vector<CImageButton*> buttons;
    MPanel* panel = nullptr;
    dialog.onInit = [&](TestDialog& d) {
        for (UINT i = 0; i < 3; ++i) {
            auto* b = static_cast<CImageButton*>(d.CreateControl(
                L"CImageButton", 101 + i, CRect(20 + 60 * i, 20, 20 + 60 * i + kCell, 20 + kCell), L"", TRUE, i != 2));
            b->SetImage(skin.Name(strip).c_str(), 4);
            b->SetTabStop(TRUE);
            buttons.push_back(b);
        }
        panel = new MPanel(&d, 200, CRect(240, 20, 440, 220), TRUE);
        d.GetPaintManager()->AddControl(1, panel);
        panel->CreateControl(L"MButton", 201, CRect(250, 30, 350, 60), L"top", TRUE, TRUE);
        panel->CreateControl(L"MButton", 202, CRect(250, 580, 350, 620), L"bottom", TRUE, TRUE);
        panel->SetRect(CRect(240, 20, 440, 220));
    };
    ASSERT_TRUE(dialog.Open(window));
    ASSERT_EQ(buttons.size(), 3u);
    // The scenario runs inside the modal loop, pumping on its own; the close
    // messages are held back for the modal loop, which takes its result from
    // the WM_CLOSE that passes through it.
    std::vector<MSG> held;
    host.preTranslate = [&](MSG* msg) {
        if (msg->hwnd == dialog.GetSafeHwnd() && (msg->message == MDialog::kCloseMessage || msg->message == WM_CLOSE)) {
            held.push_back(*msg);
            return true;
        }
        return dialog.PreTranslateMessage(msg) != FALSE;
    };
    auto screen = [&](int x, int y) { return POINT{window.left + x, window.top + y}; };
    const POINT first = screen(40, 40);
    const POINT second = screen(100, 40);
    const POINT disabled = screen(160, 40);

    // The second button closes the dialog with "no".
    dialog.onNote = [&](const TestDialog::Note& n) {
        if (n.id == 102 && n.code == 2) dialog.DoNo();
    };
    bool ran = false;
    dialog.onMessage = [&](UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg != kGo) return false;
        ran = true;
        EXPECT_TRUE(Xdo("mousemove 5 5"));
        UpdateWindow(dialog.GetSafeHwnd());
        EXPECT_TRUE(ShowsColour(first, kLooks[0]));
        EXPECT_TRUE(ShowsColour(disabled, kLooks[0]));   // a button made disabled starts normal

        // Hover, press, release: each state is drawn; one press, one click.
        EXPECT_TRUE(Xdo("mousemove " + At(first)));
        EXPECT_TRUE(ShowsColour(first, kLooks[1]));
        EXPECT_TRUE(Xdo("mousedown 1"));
        EXPECT_TRUE(ShowsColour(first, kLooks[2]));
        EXPECT_TRUE(host.PumpUntil([&] { return !dialog.With(1).empty(); }));
        EXPECT_TRUE(dialog.With(2).empty());
        EXPECT_TRUE(Xdo("mouseup 1"));
        EXPECT_TRUE(ShowsColour(first, kLooks[1]));
        EXPECT_TRUE(host.PumpUntil([&] { return !dialog.With(2).empty(); }));
        EXPECT_EQ(dialog.notes.size(), 2u);
        for (size_t i = 0; i < dialog.notes.size() && i < 2; ++i) {
            EXPECT_EQ(dialog.notes[i].id, 101u);
            EXPECT_EQ(dialog.notes[i].code, i + 1);
        }
        // Leaving returns the normal look.
        EXPECT_TRUE(Xdo("mousemove " + At(screen(20, 150))));
        EXPECT_TRUE(ShowsColour(first, kLooks[0]));

        // The disabled button: no look change, no notification.
        dialog.notes.clear();
        EXPECT_TRUE(Xdo("mousemove " + At(disabled) + " click 1"));
        EXPECT_TRUE(ShowsColour(disabled, kLooks[0]));
        host.PumpUntil([] { return false; }, 300);
        EXPECT_TRUE(dialog.notes.empty());

        // Tab from the disabled (focused by the click) wraps to the first tab
        // stop and passes the disabled one over.
        std::vector<UINT> focus;
        for (int i = 0; i < 3; ++i) {
            MControl* before = dialog.GetPaintManager()->GetFocusControl();
            EXPECT_TRUE(Xdo("key Tab"));
            EXPECT_TRUE(host.PumpUntil([&] { return dialog.GetPaintManager()->GetFocusControl() != before; }));
            MControl* now = dialog.GetPaintManager()->GetFocusControl();
            focus.push_back(now ? now->GetControlID() : 0);
        }
        EXPECT_EQ(focus, (std::vector<UINT>{101, 102, 101}));

        // Drag the panel's scroll-bar thumb down 60 pixels.
        auto* bar = static_cast<CScrollVertical*>(panel->GetScrollVertical());
        EXPECT_TRUE(bar->IsVisible());
        const POINT thumb = screen(437, bar->thumbRect.top + 20);
        EXPECT_TRUE(Xdo("mousemove " + At(thumb) + " mousedown 1"));
        for (int step = 1; step <= 3; ++step) EXPECT_TRUE(Xdo("mousemove " + At(POINT{thumb.x, thumb.y + 20 * step})));
        EXPECT_TRUE(Xdo("mouseup 1"));
        EXPECT_TRUE(host.PumpUntil([&] { return bar->GetScrollCurrentPos() == 360; }));
        const auto moves = dialog.With(8);
        EXPECT_FALSE(moves.empty());
        UINT last = 0;
        for (const auto& m : moves) {
            EXPECT_EQ(m.id, 1u);
            EXPECT_GT(m.wParam, last);
            last = m.wParam;
        }
        EXPECT_EQ(last, 360u);

        // The click on the second button ends the modal loop with "no"; should
        // it not, the dialog is cancelled so that the loop ends all the same.
        EXPECT_TRUE(Xdo("mousemove " + At(second) + " click 1"));
        if (!host.PumpUntil([&] { return !held.empty(); })) dialog.DoCancel();
        for (const MSG& m : held) PostMessageW(m.hwnd, m.message, m.wParam, m.lParam);
        return true;
    };
    dialog.PostMessageW(kGo, 0, 0);
    EXPECT_EQ(dialog.ShowModal(SW_SHOW), 7u);
    EXPECT_TRUE(ran);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    host.Xdotool("mousemove 5 5");
}
