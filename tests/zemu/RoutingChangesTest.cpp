// Routing that survives changes of the control lists by the handlers it
// calls: a control removed or added while a walk is under way, and a
// multimedia tick running while keys are routed to handlers that remove
// controls or restart the tick.

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MControl.h"
#include "PaintManager.h"
#include "WaitFor.h"
#include "ZemuTestControls.h"

using zemutest::RecordingParent;

namespace {

// Counts every event that reaches it and every call that reaches it after its
// deletion has begun; runs a hook on each event.
class RouteProbe : public MControl
{
public:
    RouteProbe(MObject* parent, UINT id, CRect rect) : MControl(parent, id, rect, TRUE, TRUE, TRUE)
    {
        SetRunTimer(TRUE);
        zemutest::LiveObjects::Add(this);
    }
    ~RouteProbe() override
    {
        zemutest::LiveObjects::Remove(this);
        Finals()[GetControlID()] = events;
    }
    void DrawControl(HDC&, CRect) override {}
    BOOL OnControlMouseMove(UINT, CPoint) override { return Event(); }
    BOOL OnControlKeyDown(UINT, UINT, UINT) override { return Event(); }
    BOOL OnControlScroll(int, UINT, CPoint) override { return Event(); }
    BOOL OnControlTimer() override { return Event(); }

    static int& CallsIntoTheDead()
    {
        static int calls = 0;
        return calls;
    }
    // The events each deleted probe had heard, by control id.
    static std::map<UINT, int>& Finals()
    {
        static std::map<UINT, int> finals;
        return finals;
    }

    std::atomic<int> events{0};
    std::function<void(RouteProbe*)> hook;

private:
    BOOL Event()
    {
        if (!zemutest::LiveObjects::Has(this)) {
            ++CallsIntoTheDead();
            return FALSE;
        }
        ++events;
        if (hook) {
            // Runs once; the hook may delete this control.
            auto run = std::move(hook);
            hook = nullptr;
            run(this);
        }
        return FALSE;
    }
};

// The lists under test: the paint manager's roots or one control's children.
struct Owner
{
    const char* name;
    std::function<RouteProbe*(PaintManager&, MControl& holder, RecordingParent& parent, UINT id)> add;
    std::function<void(PaintManager&, MControl& holder, RouteProbe*)> remove;
    std::function<void(PaintManager&, MControl& holder)> deliver;
};

// What the second entry's handler does to its own list.
enum class Change
{
    RemoveEarlier,
    RemoveItself,
    RemoveNext,
    RemoveLast,
    AddMany,
};

const CRect kAll(0, 0, 100, 100);

std::vector<Owner> Owners()
{
    auto addRoot = [](PaintManager& pm, MControl&, RecordingParent& parent, UINT id) {
        return static_cast<RouteProbe*>(pm.AddControl(1, new RouteProbe(&parent, id, kAll)));
    };
    auto removeRoot = [](PaintManager& pm, MControl&, RouteProbe* p) { pm.RemoveControl(p); };
    auto addChild = [](PaintManager& pm, MControl& holder, RecordingParent&, UINT id) {
        auto* p = new RouteProbe(&holder, id, kAll);
        p->SetManager(&pm);
        holder.GetControls().push_back(p);
        return p;
    };
    auto removeChild = [](PaintManager&, MControl& holder, RouteProbe* p) { holder.RemoveControl(p); };
    return {
        {"keys over the roots", addRoot, removeRoot,
         [](PaintManager& pm, MControl&) { pm.OnWindowMessage(WM_KEYDOWN, 'K', 0); }},
        {"wheel over the roots", addRoot, removeRoot,
         [](PaintManager& pm, MControl&) { pm.OnWindowMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -120), MAKELPARAM(5, 5)); }},
        {"multimedia tick", addRoot,
         [](PaintManager& pm, MControl&, RouteProbe* p) { pm.RemoveControl(p); },
         [](PaintManager& pm, MControl&) { pm.OnMTimer(pm.GetMTimerID()); }},
        {"moves over children", addChild, removeChild,
         [](PaintManager&, MControl& holder) { holder.OnMouseMove(0, CPoint(5, 5)); }},
        {"keys over children", addChild, removeChild,
         [](PaintManager&, MControl& holder) { holder.OnKeyDown('K', 1, 0); }},
        {"wheel over children", addChild, removeChild,
         [](PaintManager&, MControl& holder) { holder.OnScroll(1, 1, CPoint(5, 5)); }},
        {"tick over children", addChild, removeChild,
         [](PaintManager&, MControl& holder) { holder.OnTimer(); }},
    };
}

// A holder for the child lists: takes no event of its own.
class Holder : public MControl
{
public:
    explicit Holder(MObject* parent) : MControl(parent, 99, kAll, TRUE, TRUE, TRUE) { SetRunTimer(TRUE); }
    void DrawControl(HDC&, CRect) override {}
};

} // namespace

TEST(RoutingChanges, EveryEntryHearsAnEventOnceWhateverTheHandlersDoToTheList)
{
    // The second of five entries changes the list while the event is routed.
    // A removed entry hears the event only if its turn came before; every
    // other entry hears it exactly once, and nothing is called once deleted.
    const struct
    {
        Change change;
        const char* name;
        int removed;  // the entry that goes, or -1
        int expected[5];
    } changes[] = {
        {Change::RemoveEarlier, "removes the entry before it", 0, {1, 1, 1, 1, 1}},
        {Change::RemoveItself, "removes itself", 1, {1, 1, 1, 1, 1}},
        {Change::RemoveNext, "removes the entry after it", 2, {1, 1, 0, 1, 1}},
        {Change::RemoveLast, "removes the last entry", 4, {1, 1, 1, 1, 0}},
        {Change::AddMany, "adds entries until the list moves", -1, {1, 1, 1, 1, 1}},
    };
    RouteProbe::CallsIntoTheDead() = 0;
    for (const Owner& owner : Owners()) {
        for (const auto& c : changes) {
            SCOPED_TRACE(std::string(owner.name) + ": the second " + c.name);
            RecordingParent dialog(L"MDialog");
            PaintManager pm;
            // The window's tick id, stopped at once: the test delivers the ticks.
            pm.SetMTimer(1000);
            ASSERT_NE(pm.GetMTimerID(), 0u);
            pm.KillMTimer(pm.GetMTimerID());
            auto* holder = static_cast<Holder*>(pm.AddControl(1, new Holder(&dialog)));
            std::vector<RouteProbe*> entries;
            for (UINT i = 0; i < 5; ++i) {
                RouteProbe* p = owner.add(pm, *holder, dialog, 10 + i);
                p->AddMTimer();
                entries.push_back(p);
            }
            std::vector<RouteProbe*> added;
            entries[1]->hook = [&](RouteProbe*) {
                if (c.change == Change::AddMany) {
                    for (UINT i = 0; i < 64; ++i) added.push_back(owner.add(pm, *holder, dialog, 100 + i));
                    return;
                }
                owner.remove(pm, *holder, entries[static_cast<size_t>(c.removed)]);
            };
            RouteProbe::Finals().clear();
            owner.deliver(pm, *holder);
            for (int i = 0; i < 5; ++i) {
                if (i == c.removed) {
                    ASSERT_EQ(RouteProbe::Finals().count(10 + i), 1u) << "entry " << i << " was not deleted";
                    EXPECT_EQ(RouteProbe::Finals()[10 + i], c.expected[i]) << "entry " << i;
                } else {
                    EXPECT_EQ(entries[static_cast<size_t>(i)]->events.load(), c.expected[i]) << "entry " << i;
                }
            }
            for (RouteProbe* p : added) EXPECT_EQ(p->events.load(), 0);
        }
    }
    EXPECT_EQ(RouteProbe::CallsIntoTheDead(), 0);
}

namespace {

// A child that takes keys: its handler removes a root control and adds a new
// one, or stops and restarts the window's multimedia tick. Either waits for a
// tick in flight.
class KeyTaker : public RouteProbe
{
public:
    KeyTaker(MObject* parent, PaintManager& pm, MObject* dialog)
        : RouteProbe(parent, 20, kAll), m_pm(pm), m_dialog(dialog)
    {
    }
    BOOL OnControlKeyDown(UINT, UINT, UINT) override
    {
        if (++m_keys % 2) {
            if (m_victim) m_pm.RemoveControl(m_victim);
            m_victim = m_pm.AddControl(1, new RouteProbe(m_dialog, 30, kAll));
        } else {
            m_pm.KillMTimer();
            m_pm.SetMTimer(1);
        }
        return TRUE;
    }

private:
    PaintManager& m_pm;
    MObject* m_dialog;
    MControl* m_victim = nullptr;
    int m_keys = 0;
};

} // namespace

TEST(RoutingChanges, KeysRemovingControlsWhileTheTickRunsNeverDeadlock)
{
    // The routing runs on a thread of its own, which makes the paint manager
    // and is its UI thread, so that a deadlock fails the test instead of
    // hanging it.
    std::atomic<int> routed{0};
    std::atomic<LONG> ticks{0};
    auto route = [&] {
        RecordingParent dialog(L"MDialog");
        PaintManager pm;
        // A ticking root whose children tick too, walked by every tick.
        auto* ticker = static_cast<Holder*>(pm.AddControl(1, new Holder(&dialog)));
        ticker->AddMTimer();
        for (UINT i = 0; i < 3; ++i) {
            auto* child = new RouteProbe(ticker, 40 + i, kAll);
            child->SetManager(&pm);
            ticker->GetControls().push_back(child);
        }
        auto* taker = new KeyTaker(ticker, pm, &dialog);
        taker->SetManager(&pm);
        ticker->GetControls().push_back(taker);
        pm.SetMTimer(1);
        const ULONGLONG end = GetTickCount64() + 1500;
        while (GetTickCount64() < end) {
            pm.OnWindowMessage(WM_KEYDOWN, 'K', 0);
            ++routed;
        }
        ticks = ticker->GetControls().empty() ? 0 : static_cast<RouteProbe*>(ticker->GetControls()[0])->events.load();
        pm.KillMTimer();
    };
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* fn) -> DWORD {
            (*static_cast<decltype(route)*>(fn))();
            return 0;
        },
        &route, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    if (WaitForSingleObject(thread, 15000) != WAIT_OBJECT_0) {
        // The threads are stuck on each other's locks: nothing can end them.
        std::printf("deadlock after %d keys\n", routed.load());
        std::fflush(stdout);
        TerminateProcess(GetCurrentProcess(), 3);
    }
    CloseHandle(thread);
    EXPECT_GT(routed.load(), 100);
    EXPECT_GT(ticks.load(), 10);
}
