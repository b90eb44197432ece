#include "ControlFactory.h"

#include <cwchar>

#include "CArea.h"
#include "CDeviceCtrl.h"
#include "CImageButton.h"
#include "MButton.h"
#include "MLevelCtrl.h"
#include "MouseCtrl.h"
#include "MouseKeyCtrl.h"
#include "MouseLight.h"

namespace {

struct Entry
{
    const wchar_t* name;
    bool panel;
    bool window;
    MControl* (*make)(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);
};

// In the order the names are tested. A class joins the table when it is
// built; both factories share the entries.
const Entry kEntries[] = {
    {L"CArea", true, true,
     [](MObject* p, UINT id, CRect r, const wchar_t*, BOOL v, BOOL) -> MControl* {
         // An area is always enabled.
         return new CArea(p, id, r, v, TRUE);
     }},
    {L"MLevelCtrl", true, true,
     [](MObject* p, UINT id, CRect r, const wchar_t*, BOOL v, BOOL e) -> MControl* {
         return new MLevelCtrl(p, id, r, v, e);
     }},
    {L"MButton", true, true,
     [](MObject* p, UINT id, CRect r, const wchar_t* t, BOOL v, BOOL e) -> MControl* {
         return new MButton(p, id, r, t, v, e);
     }},
    {L"CImageButton", true, true,
     [](MObject* p, UINT id, CRect r, const wchar_t* t, BOOL v, BOOL e) -> MControl* {
         return new CImageButton(p, id, r, t, v, e);
     }},
    {L"CDeviceCtrl", true, true,
     [](MObject* p, UINT id, CRect r, const wchar_t*, BOOL v, BOOL) -> MControl* {
         return new CDeviceCtrl(p, id, r, v, TRUE);
     }},
    {L"MouseKeyCtrl", true, false,
     [](MObject* p, UINT id, CRect r, const wchar_t*, BOOL v, BOOL) -> MControl* {
         return new MouseKeyCtrl(p, id, r, v);
     }},
    {L"MouseCtrl", true, false,
     [](MObject* p, UINT id, CRect r, const wchar_t*, BOOL v, BOOL) -> MControl* {
         return new MouseCtrl(p, id, r, v);
     }},
    {L"MouseLight", true, false,
     [](MObject* p, UINT id, CRect r, const wchar_t*, BOOL v, BOOL) -> MControl* {
         return new MouseLight(p, id, r, v);
     }},
};

} // namespace

MControl* NewControlByName(ControlTable table, const wchar_t* className, MObject* parent, UINT id, CRect rect,
                           const wchar_t* title, BOOL visible, BOOL enabled)
{
    if (!className || !*className) return nullptr;
    for (const Entry& entry : kEntries) {
        if (std::wcscmp(entry.name, className) != 0) continue;
        const bool known = table == ControlTable::Panel ? entry.panel : entry.window;
        return known ? entry.make(parent, id, rect, title, visible, enabled) : nullptr;
    }
    return nullptr;
}
