// PaintManager: the window's control factory, which turns a class-name string
// into a new root control of the window.

#include "PaintManager.h"

#include "ControlFactory.h"
#include "MControl.h"
#include "MLockGuard.h"

// List 0 is the areas and 1 the controls. With another value the control is made and attached but
// stored in neither list, so the caller has the returned pointer alone to reach it by. A class
// name that yields no control gives null.
MControl* PaintManager::CreateControl(UINT list, MObject* parent, const wchar_t* className, UINT id, CRect rect,
                                      const wchar_t* title, BOOL visible, BOOL enabled)
{
    MControl* control = NewControlByName(ControlTable::Window, className, parent, id, rect, title, visible, enabled);
    if (!control) return nullptr;
    // The window's factory always attaches what it makes.
    control->SetManager(this);
    if (list == 0 || list == 1) AddControl(list, control);
    return control;
}

MControl* PaintManager::AddControl(UINT list, MControl* control)
{
    if (!control || (list != 0 && list != 1)) return control;
    // A control from CreateControl is attached already and skips this; one made elsewhere is
    // attached here, before the list's lock is taken.
    if (control->GetManager() != this) control->SetManager(this);
    MLockGuard lock(list == 0 ? m_csArea : m_csControl);
    (list == 0 ? m_areas : m_controls).push_back(control);
    return control;
}

std::vector<MControl*> PaintManager::GetControls()
{
    // The lock covers the copying of the list. The copy holds the same control pointers, and later
    // additions don't show in it.
    MLockGuard lock(m_csControl);
    return m_controls;
}

MControl* PaintManager::CreateControl(MObject* parent, const wchar_t* className, UINT id, CRect rect,
                                      const wchar_t* title, BOOL visible, BOOL enabled)
{
    return CreateControl(1, parent, className, id, rect, title, visible, enabled);
}

MControl* PaintManager::CreateArea(MObject* parent, const wchar_t* className, UINT id, CRect rect,
                                   const wchar_t* title, BOOL visible, BOOL enabled)
{
    return CreateControl(0, parent, className, id, rect, title, visible, enabled);
}
