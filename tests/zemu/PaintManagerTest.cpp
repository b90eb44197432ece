// The paint manager without a window: control lists and factory, Tab order,
// modifier codes, shadow limits, the multimedia tick, fonts and the image
// cache.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CArea.h"
#include "MControlFont.h"
#include "Manager.h"
#include "PaintManager.h"
#include "SkinScratch.h"
#include "WaitFor.h"
#include "ZemuTestCanvas.h"
#include "ZemuTestControls.h"

using zemutest::AddRootProbe;
using zemutest::KeyState;
using zemutest::LiveProbe;
using zemutest::Probe;
using zemutest::RecordingParent;

namespace {

// Only the message and the key are filled in; the rest stays zero. Shift and Ctrl are not part of
// the message, so each test sets them with a KeyState of its own.
MSG TabKey()
{
    MSG tab = {};
    tab.message = WM_KEYDOWN;
    tab.wParam = VK_TAB;
    return tab;
}

} // namespace

// The form of CreateControl decides who owns the result: without a list number the control joins
// the root controls, while list 2 leaves it to the caller.
TEST(PaintManager, FactoryMakesKnownClassesOnly)
{
    RecordingParent parent;
    PaintManager pm;
    // The last argument asks for a disabled control, which is what gives the check of IsEnabled
    // below its meaning.
    MControl* area = pm.CreateArea(&parent, L"CArea", 5, CRect(0, 0, 10, 10), nullptr, TRUE, FALSE);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->IsEnabled());  // CArea is always made enabled
    EXPECT_EQ(area->GetManager(), &pm);
    EXPECT_EQ(area->GetParantObject(), &parent);
    // An area can be found by its id although GetControls, which lists only root controls, stays
    // empty.
    EXPECT_EQ(pm.GetControl(5), area);
    EXPECT_TRUE(pm.GetControls().empty());

    // Names must match exactly: a different case or one trailing space is enough for a null
    // result, and a null name gives the same.
    for (const wchar_t* name : {L"", L"carea", L"CArea ", L"NoSuchControl"})
        EXPECT_EQ(pm.CreateControl(&parent, name, 6, CRect(), nullptr, TRUE, TRUE), nullptr) << name;
    EXPECT_EQ(pm.CreateControl(&parent, nullptr, 6, CRect(), nullptr, TRUE, TRUE), nullptr);

    MControl* control = pm.CreateControl(&parent, L"CArea", 7, CRect(), nullptr, TRUE, TRUE);
    ASSERT_EQ(pm.GetControls().size(), 1u);
    EXPECT_EQ(pm.GetControls()[0], control);

    // Any other list: attached, in neither list, owned by the caller.
    MControl* loose = pm.CreateControl(2, &parent, L"CArea", 8, CRect(), nullptr, TRUE, TRUE);
    // After this check the pointer is the only way to reach the control, since GetControl(8) does
    // not find it; hence the delete at the end.
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetManager(), &pm);
    EXPECT_EQ(pm.GetControl(8), nullptr);
    delete loose;
}

// List 0 holds the areas and list 1 the root controls. The manager owns what either list holds, so
// the probes are made with new and never deleted here.
TEST(PaintManager, AddedControlsAreAttachedOwnedAndListedByCopy)
{
    RecordingParent parent;
    // The flags are declared outside the inner block because they are written while the manager is
    // being destroyed and read after it has gone.
    bool areaGone = false, controlGone = false;
    {
        PaintManager pm;
        auto* area = new Probe(&parent, 1, CRect());
        area->deleted = &areaGone;
        auto* control = new Probe(&parent, 2, CRect());
        control->deleted = &controlGone;
        EXPECT_EQ(pm.AddControl(0, area), area);
        EXPECT_EQ(pm.AddControl(1, control), control);
        EXPECT_EQ(area->GetManager(), &pm);
        EXPECT_EQ(control->GetManager(), &pm);
        EXPECT_EQ(pm.GetControl(1), area);

        std::vector<MControl*> roots = pm.GetControls();
        ASSERT_EQ(roots, std::vector<MControl*>{control});
        roots.clear();  // a copy: the paint manager's list stays
        EXPECT_EQ(pm.GetControls().size(), 1u);
    }
    EXPECT_TRUE(areaGone);
    EXPECT_TRUE(controlGone);
}

// The area and the nested control share id 3, so the answer shows which place is searched first.
// The area is made first, which rules out that the older control simply wins.
TEST(PaintManager, GetControlSearchesRootsThenTheirTreesThenAreas)
{
    RecordingParent parent;
    PaintManager pm;
    MControl* area = pm.CreateArea(&parent, L"CArea", 3, CRect(), nullptr, TRUE, TRUE);
    Probe* root = AddRootProbe(pm, &parent, 1, CRect());
    auto* nested = new Probe(root, 3, CRect());
    // The nested control goes straight into the list of its parent, not through the manager, so
    // only a walk down the tree of the root can find it.
    root->GetControls().push_back(nested);
    EXPECT_EQ(pm.GetControl(1), root);
    EXPECT_EQ(pm.GetControl(3), nested);
    // Removing the root takes its whole tree out of the search, and the same id now leads to the
    // area.
    pm.RemoveControl(root);
    EXPECT_EQ(pm.GetControl(3), area);
    EXPECT_EQ(pm.GetControl(1), nullptr);
    pm.ClearAllControls();
    // ClearAllControls empties the areas too, not only the root controls.
    EXPECT_EQ(pm.GetControl(3), nullptr);
}

// A single key gives its own virtual-key value: 16, 17 or 18. Of two keys, Ctrl or Alt hides
// Shift, so Ctrl+Shift is still 17 and Alt+Shift still 18; only Ctrl+Alt has a code of its own,
// 19.
TEST(PaintManager, ModifierCodes)
{
    struct Case
    {
        std::initializer_list<int> keys;
        UINT code;
    } cases[] = {
        {{}, 0},
        {{VK_SHIFT}, 16},
        {{VK_CONTROL}, 17},
        {{VK_MENU}, 18},
        {{VK_CONTROL, VK_SHIFT}, 17},
        {{VK_CONTROL, VK_MENU}, 19},
        {{VK_MENU, VK_SHIFT}, 18},
    };
    for (const Case& c : cases) {
        KeyState state(c.keys);
        EXPECT_EQ(PaintManager::GetModifierCode(), c.code);
    }
}

// The order is that of the root list. Of the five controls, number 2 is no tab stop and number 4
// is invisible, so the ring is 1, 3, 5 and back to 1.
TEST(PaintManager, TabMovesTheFocusThroughTabStopRootsAndWraps)
{
    RecordingParent parent;
    PaintManager pm;
    Probe* a = AddRootProbe(pm, &parent, 1, CRect());
    Probe* plain = AddRootProbe(pm, &parent, 2, CRect());
    Probe* b = AddRootProbe(pm, &parent, 3, CRect());
    Probe* hidden = AddRootProbe(pm, &parent, 4, CRect());
    Probe* c = AddRootProbe(pm, &parent, 5, CRect());
    for (Probe* p : {a, b, hidden, c}) p->SetTabStop(TRUE);
    hidden->SetVisible(FALSE);
    (void)plain;

    MSG tab = TabKey();
    {
        // States explicitly that no modifier is down, because Shift turns the direction round and
        // Ctrl switches Tab handling off.
        KeyState none({});
        EXPECT_TRUE(pm.PreTranslateMessage(&tab));
        EXPECT_EQ(pm.GetFocusControl(), a);
        pm.PreTranslateMessage(&tab);
        EXPECT_EQ(pm.GetFocusControl(), b);
        pm.PreTranslateMessage(&tab);
        EXPECT_EQ(pm.GetFocusControl(), c);
        pm.PreTranslateMessage(&tab);
        EXPECT_EQ(pm.GetFocusControl(), a);  // wrapped
    }
    // Control b was told TRUE when it got the focus and FALSE when the next Tab moved on to c, so
    // its first and last calls differ.
    ASSERT_FALSE(b->focusCalls.empty());
    EXPECT_TRUE(b->focusCalls.front());
    EXPECT_FALSE(b->focusCalls.back());
    {
        // The focus is on a again after the wrap. Going backwards from the first tab stop
        // therefore wraps to c, and the next step passes over the hidden control to b.
        KeyState shift({VK_SHIFT});
        pm.PreTranslateMessage(&tab);
        EXPECT_EQ(pm.GetFocusControl(), c);
        pm.PreTranslateMessage(&tab);
        EXPECT_EQ(pm.GetFocusControl(), b);
    }
    {
        KeyState ctrl({VK_CONTROL});
        // FALSE means the message was not consumed; with Ctrl down the focus must not move either.
        EXPECT_FALSE(pm.PreTranslateMessage(&tab));
        EXPECT_EQ(pm.GetFocusControl(), b);
    }
    // Other messages pass.
    MSG key = tab;
    key.wParam = 'A';
    EXPECT_FALSE(pm.PreTranslateMessage(&key));
    // The focus is given up while b still exists, because a change of focus calls the control that
    // loses it.
    pm.SetFocusControl(nullptr);
}

TEST(PaintManager, TabOrderEdgeCases)
{
    RecordingParent parent;
    PaintManager pm;
    // With no controls at all the search ends with null.
    EXPECT_EQ(pm.GetNextFocusableControl(), nullptr);
    Probe* only = AddRootProbe(pm, &parent, 1, CRect());
    Probe* last = AddRootProbe(pm, &parent, 2, CRect());
    only->SetTabStop(TRUE);
    last->SetTabStop(TRUE);
    EXPECT_EQ(pm.GetPrevFocusableControl(), last);  // no focus: Shift+Tab takes the last

    // A focus control that is not a root control: no answer.
    Probe outsider(nullptr, 9, CRect());
    outsider.SetTabStop(TRUE);
    // The search starts from the place of the focus control in the root list. This one has no
    // place there, so even two valid tab stops give no answer.
    pm.SetFocusControl(&outsider);
    EXPECT_EQ(pm.GetNextFocusableControl(), nullptr);
    // The outsider is a local that is destroyed before the manager, so the focus must be taken
    // from it first.
    pm.SetFocusControl(nullptr);

    // The only tab stop already focused: Tab changes nothing and is not consumed.
    last->SetTabStop(FALSE);
    // With one tab stop left the search can only come back to the control it started from. The
    // return value FALSE then lets the key go on to other handling.
    pm.SetFocusControl(only);
    MSG tab = TabKey();
    KeyState none({});
    EXPECT_FALSE(pm.PreTranslateMessage(&tab));
    EXPECT_EQ(pm.GetFocusControl(), only);
    pm.SetFocusControl(nullptr);
}

// The setters run from left to right while the table is being filled, and the loop only compares
// their answers. Size and both position values allow -35 to 35, so 36 and -36 are the first values
// refused; darkness goes up to 255. One position value out of range is enough to refuse the pair.
TEST(PaintManager, ShadowSettingsKeepTheirLimits)
{
    PaintManager pm;
    struct Case
    {
        BOOL result;
        BOOL expected;
    } cases[] = {
        {pm.SetSize(36), FALSE},         {pm.SetSize(-36), FALSE},      {pm.SetSize(35), TRUE},
        {pm.SetSize(-35), TRUE},         {pm.SetSharpness(36), FALSE},  {pm.SetSharpness(0), TRUE},
        {pm.SetDarkness(256), FALSE},    {pm.SetDarkness(255), TRUE},   {pm.SetPosition(-35, 35), TRUE},
        {pm.SetPosition(36, 0), FALSE},  {pm.SetPosition(0, -36), FALSE}, {pm.SetShadowColor(0x123456), TRUE},
    };
    int i = 0;
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << "case " << i++;
}

TEST(PaintManager, RepaintRequestWithoutAWindowOnlyMarksTheControl)
{
    RecordingParent parent;
    PaintManager pm;
    Probe* first = AddRootProbe(pm, &parent, 1, CRect(0, 0, 50, 50));
    Probe* second = AddRootProbe(pm, &parent, 2, CRect(10, 10, 60, 60));
    first->SetUpdate(TRUE, 0);
    second->SetUpdate(TRUE, 0);
    // Without a requesting control there is no mark to clear, and the answer is 0.
    EXPECT_EQ(pm.OnControlUpdate(first->GetRect(), FALSE, nullptr), 0);
    // Erase FALSE leaves the update mark of the requester set; only the call with TRUE clears it,
    // so that its picture is built again.
    pm.OnControlUpdate(first->GetRect(), FALSE, first);
    EXPECT_TRUE(first->GetUpdate());
    pm.OnControlUpdate(first->GetRect(), TRUE, first);
    EXPECT_FALSE(first->GetUpdate());
    // The second control overlaps the first and lies above it, so it would be the one to be marked
    // if the other controls were looked at.
    EXPECT_TRUE(second->GetUpdate());  // unbound: no walk over the others
}

// A listed control is ticked when it has the run-timer flag, has a parent, and both it and its
// parent are visible. Each probe except the first misses exactly one of these conditions.
TEST(PaintManager, MultimediaListRunsVisibleTimerDrivenControls)
{
    RecordingParent dialog(L"MDialog");
    PaintManager pm;
    Probe runs(&dialog, 1, CRect());
    Probe idle(&dialog, 2, CRect());
    Probe hidden(&dialog, 3, CRect(), FALSE);
    Probe orphan(nullptr, 4, CRect());
    Probe hiddenParent(&dialog, 5, CRect(), FALSE);
    // Visible itself, but its parent is not: this checks that the tick looks further than the flag
    // of the control.
    Probe underHidden(&hiddenParent, 6, CRect());
    for (Probe* p : {&runs, &hidden, &orphan, &underHidden}) p->SetRunTimer(TRUE);
    for (Probe* p : {&runs, &idle, &hidden, &orphan, &underHidden}) EXPECT_TRUE(pm.AddMTimer(p));
    EXPECT_TRUE(pm.AddMTimer(&runs));  // twice: listed twice

    pm.OnMTimer(pm.GetMTimerID() + 1);  // not the window's timer
    EXPECT_EQ(runs.ticks, 0);
    // The timer is started only to obtain its id and is killed at once. The ticks are then made by
    // hand with that id, so their number is exact; with a period of 1000 ms no real tick should
    // come in between.
    pm.SetMTimer(1000);
    const UINT id = pm.GetMTimerID();
    ASSERT_NE(id, 0u);
    pm.KillMTimer(id);
    pm.OnMTimer(id);
    // Two ticks from one call, since the control stands in the list twice.
    EXPECT_EQ(runs.ticks, 2);
    EXPECT_EQ(idle.ticks, 0);
    EXPECT_EQ(hidden.ticks, 0);
    EXPECT_EQ(orphan.ticks, 0);
    EXPECT_EQ(underHidden.ticks, 0);

    // Removal takes out one entry, not all of them: the next tick adds just 1, the second removal
    // empties the list of this control, and the third finds nothing and answers FALSE.
    EXPECT_TRUE(pm.DeleteKXTimer(&runs));
    pm.OnMTimer(id);
    EXPECT_EQ(runs.ticks, 3);
    EXPECT_TRUE(pm.DeleteKXTimer(&runs));
    EXPECT_FALSE(pm.DeleteKXTimer(&runs));
    pm.OnMTimer(id);
    EXPECT_EQ(runs.ticks, 3);
    // The probes are locals declared after the manager and so are destroyed before it; their
    // entries are taken out while they still exist.
    for (Probe* p : {&idle, &hidden, &orphan, &underHidden}) pm.DeleteKXTimer(p);
}

TEST(PaintManager, TheTickRunsOnlyWhileAListedControlTakesTicks)
{
    RecordingParent dialog(L"MDialog");
    PaintManager pm;
    // The id stays valid while the timer is parked, so this can tell a parked timer from a running
    // one at any moment.
    auto running = [&] { return pm.GetTimerIsRun(pm.GetMTimerID()) != 0; };
    // Listed, but without the run-timer flag (as the keyboard picture is):
    // the first tick finds nothing to run and parks the timer.
    Probe still(&dialog, 1, CRect());
    still.SetManager(&pm);
    pm.AddMTimer(&still);
    pm.SetMTimer(1);
    // The timer parks itself in a tick and not in the call that changes the list, so the test has
    // to wait for it.
    ASSERT_TRUE(WaitFor([&] { return !running(); }));
    EXPECT_EQ(still.ticks, 0);

    Probe ticker(&dialog, 2, CRect());
    // The probe needs its manager because further down SetRunTimer alone has to wake the timer.
    ticker.SetManager(&pm);
    ticker.SetRunTimer(TRUE);  // not listed yet: nothing to tick
    EXPECT_FALSE(running());
    pm.AddMTimer(&ticker);
    // Resuming, unlike parking, takes effect within the call, so no wait is needed here.
    EXPECT_TRUE(running());
    ASSERT_TRUE(WaitFor([&] { return ticker.ticks > 0; }));

    // Each way of leaving the tick parks it; each way back resumes it.
    const struct
    {
        // The lambdas capture nothing, so they convert to plain function pointers. Each back
        // undoes its own leave, and the control ends every pass listed and flagged, as the next
        // pass expects.
        const char* what;
        void (*leave)(PaintManager&, Probe&);
        void (*back)(PaintManager&, Probe&);
    } ways[] = {
        {"run-timer flag", [](PaintManager&, Probe& p) { p.SetRunTimer(FALSE); },
         [](PaintManager&, Probe& p) { p.SetRunTimer(TRUE); }},
        {"list", [](PaintManager& m, Probe& p) { m.DeleteKXTimer(&p); },
         [](PaintManager& m, Probe& p) { m.AddMTimer(&p); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        way.leave(pm, ticker);
        ASSERT_TRUE(WaitFor([&] { return !running(); }));
        way.back(pm, ticker);
        // Ticks may already have come since the timer was resumed, so the test asks only that the
        // count grows from here.
        const LONG before = ticker.ticks;
        ASSERT_TRUE(WaitFor([&] { return ticker.ticks > before; }));
        EXPECT_TRUE(running());
    }

    // A killed tick stays stopped whatever joins the list.
    pm.KillMTimer();
    Probe late(&dialog, 3, CRect());
    late.SetManager(&pm);
    late.SetRunTimer(TRUE);
    pm.AddMTimer(&late);
    // Parked and killed are different states: joining the list wakes a parked timer, as shown
    // above, but a killed one does not start again that way.
    EXPECT_FALSE(running());
    for (Probe* p : {&still, &ticker, &late}) pm.DeleteKXTimer(p);
}

TEST(PaintManager, RemovingATickingControlWaitsForTheTickInFlight)
{
    RecordingParent dialog(L"MDialog");
    PaintManager pm;
    pm.SetMTimer(1);
    ASSERT_NE(pm.GetMTimerID(), 0u);
    // The counter is static and shared with other tests, so each test that reads it sets it to
    // zero first.
    LiveProbe::LateTicks() = 0;
    // Whether a removal meets a tick in progress is a matter of timing, so it is tried 40 times.
    // Each round first waits for a tick, to be sure that the control is really being run.
    for (int round = 0; round < 40; ++round) {
        LiveProbe* p = zemutest::AddTickingProbe(pm, &dialog, 1, CRect());
        ASSERT_TRUE(WaitFor([&] { return p->ticks > 0; })) << "round " << round;
        // The manager deletes the control here; p must not be used after this call.
        pm.RemoveControl(p);
    }
    pm.KillMTimer();
    EXPECT_EQ(LiveProbe::LateTicks(), 0);
}

namespace {

// A ticking control whose own destructor watches for a tick reaching it
// while it runs.
class WatchfulTicker : public Probe
{
public:
    using Probe::Probe;
    // The body of a derived destructor runs before those of its bases. Ticks that were stopped
    // only in a base destructor would still be seen here.
    ~WatchfulTicker() override
    {
        // An unchanged count makes WaitFor use up its whole 50 ms, so a good deletion takes that
        // long. This is why the test that uses the class runs few rounds.
        const LONG before = ticks;
        // The tick runs every millisecond; none may come now.
        if (WaitFor([&] { return ticks != before; }, 50)) ++LateTicks();
    }
    static int& LateTicks()
    {
        // Static, because the result has to outlive the control that reports it.
        static int late = 0;
        return late;
    }
};

} // namespace

TEST(PaintManager, DeletingATickingControlDirectlyStopsItsTicksBeforeItsDestructorRuns)
{
    RecordingParent dialog(L"MDialog");
    PaintManager pm;
    pm.SetMTimer(1);
    WatchfulTicker::LateTicks() = 0;
    for (int round = 0; round < 5; ++round) {
        // Held by no list: a composite control's own part, say.
        auto* ticker = new WatchfulTicker(&dialog, 1, CRect());
        ticker->SetManager(&pm);
        ticker->SetRunTimer(TRUE);
        // The control enters itself in the timer list through its manager, which therefore has to
        // be set before this call.
        ticker->AddMTimer();
        ASSERT_TRUE(WaitFor([&] { return ticker->ticks > 0; })) << "round " << round;
        delete ticker;
    }
    pm.KillMTimer();
    EXPECT_EQ(WatchfulTicker::LateTicks(), 0);
}

TEST(PaintManager, TickerStartsAndStopsCleanlyWhileControlsTick)
{
    RecordingParent dialog(L"MDialog");
    LiveProbe::LateTicks() = 0;
    for (int round = 0; round < 25; ++round) {
        // Held by pointer so that the manager can be destroyed in the middle of the test, while
        // its timer is running.
        auto pm = std::make_unique<PaintManager>();
        std::vector<LiveProbe*> probes;
        // The probes belong to the manager; these pointers are good only until it is reset.
        for (UINT i = 0; i < 4; ++i) probes.push_back(zemutest::AddTickingProbe(*pm, &dialog, i + 1, CRect()));
        pm->SetMTimer(1);
        ASSERT_TRUE(WaitFor([&] { return probes.back()->ticks > 0; })) << "round " << round;
        // Destroying the manager stops the tick before it deletes the controls.
        pm.reset();
    }
    EXPECT_EQ(LiveProbe::LateTicks(), 0);
}

TEST(PaintManager, FindTempFontAlwaysAnswersTheLibraryFamily)
{
    zemutest::GdiplusScope gdiplus;
    PaintManager pm;
    Gdiplus::FontFamily* library = pm.FindTempFont(nullptr);
    ASSERT_NE(library, nullptr);
    // The same pointer and not just an equal name: the name asked for makes no difference to the
    // answer.
    EXPECT_EQ(pm.FindTempFont(L"Arial"), library);
    // GDI+ writes up to LF_FACESIZE characters, so the buffer must not be smaller.
    wchar_t name[LF_FACESIZE] = {};
    library->GetFamilyName(name);
    EXPECT_STREQ(name, L"Open Sans Semibold");
}

TEST(PaintManager, PrivateFontsFromFilesAndFromTheLibrarysResource)
{
    zemutest::GdiplusScope gdiplus;
    PaintManager pm;
    EXPECT_EQ(pm.AddTempFont(L"Nothing", L"C:\\no\\such\\font.ttf"), nullptr);

    Gdiplus::FontFamily* fromFile =
        pm.AddTempFont(L"Open Sans Semibold", L"Z:\\usr\\share\\fonts\\truetype\\open-sans\\OpenSans-Semibold.ttf");
    ASSERT_NE(fromFile, nullptr);
    // An added font of the library's family name is now the answer for every name, in place of the
    // installed one.
    EXPECT_EQ(pm.FindTempFont(L"x"), fromFile);

    // The library's own font resource replaces the entry of that name.
    Gdiplus::FontFamily* fromResource = pm.AddTempFont(L"Open Sans Semibold", 106u);
    ASSERT_NE(fromResource, nullptr);
    EXPECT_EQ(pm.FindTempFont(L"x"), fromResource);
    wchar_t name[LF_FACESIZE] = {};
    fromResource->GetFamilyName(name);
    EXPECT_STREQ(name, L"Open Sans Semibold");
    // A family can report its name and still be unusable, so a font is built from it as well.
    Gdiplus::Font font(fromResource, 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    EXPECT_EQ(font.GetLastStatus(), Gdiplus::Ok);

    EXPECT_EQ(pm.AddTempFont(L"Missing", 999u), nullptr);
    pm.ClearTempFont();
    // Emptied: the library family is looked up again, among the installed
    // fonts. (A new family may take the freed one's address.)
    Gdiplus::FontFamily* installed = pm.FindTempFont(L"x");
    ASSERT_NE(installed, nullptr);
    installed->GetFamilyName(name);
    EXPECT_STREQ(name, Manager::GetFontName());
}

TEST(PaintManager, ImageCacheKeepsNothingForAFailedLoad)
{
    zemutest::GdiplusScope gdiplus;
    PaintManager pm;
    // A failed load answers null, whether the name leads to no file or is itself null.
    EXPECT_EQ(pm.AddImgResInfo(L"zemub_absent.png", 1), nullptr);
    EXPECT_EQ(pm.AddImgResInfo(nullptr, 1), nullptr);
    // Resources: the library has no image 999, the program neither.
    EXPECT_EQ(pm.AddImgResInfo(999u, CString(L"PNG"), 1, TRUE), nullptr);
    EXPECT_EQ(pm.AddImgResInfo(999u, CString(L"PNG"), 1, FALSE), nullptr);
}

// Controls share cached images by name: the first request decides the
// frame count, and the program's and the library's resources of one id are
// two images.
TEST(PaintManager, ImageCacheHandsOutOneRecordPerNameAndPerResourceModule)
{
    zemutest::GdiplusScope gdiplus;
    zemutest::SkinScratch skin;
    ASSERT_TRUE(zemutest::WritePng(skin.Path(L"strip.png"), 80, 10, [](int, int) { return 0xFF102030u; }));
    PaintManager pm;
    const std::wstring name = skin.Name(L"strip.png");
    ImgResInfo* first = pm.AddImgResInfo(name.c_str(), 4);
    ASSERT_NE(first, nullptr);
    // The frame width is the picture width divided by the frame count: 80 / 4 = 20.
    EXPECT_EQ(first->nFrameWidth, 20);
    EXPECT_EQ(first->nHeight, 10);
    EXPECT_EQ(first->nFrameCount, 4);
    // Two frames would give a width of 40, but the record made by the first request is returned
    // and keeps its 20.
    EXPECT_EQ(pm.AddImgResInfo(name.c_str(), 2), first);
    EXPECT_EQ(first->nFrameWidth, 20);

    // The library's default scroll-bar picture, 101, asked for from both
    // modules: with the program's handle pointing at the library, both load.
    const HINSTANCE saved = Manager::GetInstance();
    Manager::SetInstance(PaintManager::GetLibraryModule());
    ImgResInfo* fromProgram = pm.AddImgResInfo(101u, CString(L"PNG"), 1, TRUE);
    ImgResInfo* fromLibrary = pm.AddImgResInfo(101u, CString(L"PNG"), 2, FALSE);
    // Put back before the ASSERT checks: a failing ASSERT leaves the function at once, and the
    // changed handle would stay for the tests that follow.
    Manager::SetInstance(saved);
    ASSERT_NE(fromProgram, nullptr);
    ASSERT_NE(fromLibrary, nullptr);
    EXPECT_NE(fromProgram, fromLibrary);
    EXPECT_EQ(fromProgram->nResID, 101u);
    EXPECT_EQ(fromLibrary->nFrameCount, 2);
    EXPECT_EQ(pm.AddImgResInfo(101u, CString(L"PNG"), 3, FALSE), fromLibrary);

    // Emptying the cache lets the next request load again.
    pm.ClearImgResInfo();
    ImgResInfo* again = pm.AddImgResInfo(name.c_str(), 2);
    ASSERT_NE(again, nullptr);
    // 80 / 2 = 40 shows that the picture was loaded anew with the new count; the records from
    // before the clearing must no longer be used.
    EXPECT_EQ(again->nFrameWidth, 40);
}

TEST(PaintManager, ControlTimersNeedAWindow)
{
    PaintManager pm;
    Probe p(nullptr, 1, CRect());
    // Both calls answer FALSE because the manager is bound to no window that could carry the
    // timer.
    EXPECT_FALSE(pm.SetTimer(&p, 1, 10));
    EXPECT_FALSE(pm.KillTimer(&p, 1));
}

TEST(PaintManager, ProgressToTheCurrentTargetChangesNothing)
{
    PaintManager pm;
    // The target becomes 40 but the shown value stays at 0, as no timer runs here to raise it.
    pm.SetProgress(40, CString(L"a"), CRect(0, 0, 100, 60));
    EXPECT_EQ(pm.GetProgressShown(), 0);  // climbing is left to the timer
    EXPECT_EQ(pm.GetStatusOpacity(), 255);
    // Whether it is a decrease is judged by the target, 40 to 3, and not by the shown value, which
    // in fact goes up from 0 to 3.
    pm.SetProgress(3, CString(L"b"), CRect(0, 0, 100, 60));
    EXPECT_EQ(pm.GetProgressShown(), 3);  // a decrease shows at once
    pm.SetProgress(3, CString(L"c"), CRect(5, 5, 10, 10));
    // A call with the target already set, 3, returns without taking over even the new rectangle.
    EXPECT_EQ(pm.GetStatusRect(), CRect(0, 0, 100, 60));
}

TEST(PaintManager, SizeLimitsAnswerTheMinMaxQuery)
{
    PaintManager pm;
    MINMAXINFO info = {};
    // Six different values, so that a field written by mistake or mixed up with another can be
    // recognised.
    info.ptMaxSize = {11, 12};
    info.ptMinTrackSize = {13, 14};
    info.ptMaxTrackSize = {15, 16};
    // No limits: nothing is written.
    EXPECT_EQ(pm.OnWindowMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 1);
    EXPECT_EQ(info.ptMinTrackSize.x, 13);
    EXPECT_EQ(info.ptMaxSize.x, 11);

    // Zero means no limit for that direction: the height keeps the 14 that was there before. A
    // maximum, by contrast, goes into both the track size and the maximised size.
    pm.SetWindowMixSize(300, 0);
    pm.SetWindowMaxSize(800, 600);
    pm.OnWindowMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 300);
    EXPECT_EQ(info.ptMinTrackSize.y, 14);
    EXPECT_EQ(info.ptMaxTrackSize.x, 800);
    EXPECT_EQ(info.ptMaxTrackSize.y, 600);
    EXPECT_EQ(info.ptMaxSize.x, 800);
    EXPECT_EQ(info.ptMaxSize.y, 600);
    int w = 0, h = 0;
    pm.GetWindowMinSize(w, h);
    EXPECT_EQ(w, 300);
    pm.GetWindowManSize(w, h);
    EXPECT_EQ(h, 600);
}
