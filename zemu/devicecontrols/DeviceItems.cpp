/*
 * Turns left-button presses and releases into a stored selection and a message to the control, and
 * stores selections made by the program, with each access to the selection under the caller's
 * lock.
 */
#include "DeviceItems.h"

#include "MControl.h"

namespace {

void Pick(MControl& control, MCriticalSection& lock, int& selection, int hover, UINT code)
{
    {
        MLockGuard guard(lock);
        selection = hover;
    }
    // Sent after the guard's block has ended, so the lock is not held while the receiver runs.
    control.SendMessageW(code, static_cast<WPARAM>(hover), 0);
}

} // namespace

void PickAtPress(MControl& control, MCriticalSection& lock, int& selection, int hover, CPoint pt)
{
    if (control.GetRect().PtInRect(pt)) Pick(control, lock, selection, hover, 1);
}

void PickAtRelease(MControl& control, MCriticalSection& lock, int& selection, int hover, CPoint pt)
{
    bool selected = false;
    {
        MLockGuard guard(lock);
        selected = selection != -1;
    }
    if (control.GetRect().PtInRect(pt) && selected) Pick(control, lock, selection, hover, 2);
}

bool StoreSelection(MCriticalSection& lock, int& selection, int index)
{
    MLockGuard guard(lock);
    if (index == selection) return false;
    selection = index;
    return true;
}
