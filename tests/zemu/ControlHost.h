#pragma once

// A parent object for controls under test, in place of a panel or a window:
// records the notifications and the repaint requests its children send and,
// as the real parents do, clears a child's cached image on a request with
// erase TRUE.

#include <windows.h>

#include <functional>
#include <vector>

#include "CRect.h"
#include "MControl.h"
#include "MObject.h"

namespace zemutest {

struct Notification
{
    UINT id;
    UINT code;
    WPARAM wParam;
    LPARAM lParam;
};

struct RepaintRequest
{
    CRect rect;
    BOOL erase;
    MControl* child;
};

class ControlHost : public MObject
{
public:
    LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override
    {
        notes.push_back({id, code, wParam, lParam});
        if (onNote) onNote();
        return result;
    }
    LRESULT OnControlUpdate(CRect rect, BOOL erase, MControl* child) override
    {
        if (erase && child) child->SetUpdate(FALSE, 0);
        repaints.push_back({rect, erase, child});
        return 0;
    }

    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const Notification& n : notes) codes.push_back(n.code);
        return codes;
    }

    std::vector<Notification> notes;
    std::vector<RepaintRequest> repaints;
    LRESULT result = 0;
    // Runs inside each notification (to look at the sender's state then).
    std::function<void()> onNote;
};

} // namespace zemutest
