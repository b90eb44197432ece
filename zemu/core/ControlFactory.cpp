#include "ControlFactory.h"

#include <cwchar>

#include "CArea.h"
#include "CCheckButton.h"
#include "CColorButton.h"
#include "CDeviceCtrl.h"
#include "CGifPicture.h"
#include "CHelpButton.h"
#include "CIconButton.h"
#include "CImageButton.h"
#include "CPhotoFrame.h"
#include "CRadioButton.h"
#include "CSliderPicture.h"
#include "CSwitchButton.h"
#include "CTextButton.h"
#include "CTimerButton.h"
#include "DPIControl.h"
#include "DownloadButton.h"
#include "MButton.h"
#include "MLevelCtrl.h"
#include "MPicture.h"
#include "MProgress.h"
#include "MSlider.h"
#include "MouseCtrl.h"
#include "MouseKeyCtrl.h"
#include "MouseLight.h"
#include "UpgradeButton.h"

namespace {

struct Entry
{
    const wchar_t* name;
    bool panel;
    bool window;
    MControl* (*make)(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);
};

// The constructor shapes of the classes: with or without a title, and those
// that are always made enabled.
template <class T>
MControl* WithTitle(MObject* p, UINT id, CRect r, const wchar_t* t, BOOL v, BOOL e)
{
    return new T(p, id, r, t, v, e);
}
template <class T>
MControl* WithoutTitle(MObject* p, UINT id, CRect r, const wchar_t*, BOOL v, BOOL e)
{
    return new T(p, id, r, v, e);
}
template <class T>
MControl* AlwaysEnabled(MObject* p, UINT id, CRect r, const wchar_t* t, BOOL v, BOOL)
{
    return new T(p, id, r, t, v, TRUE);
}
template <class T>
MControl* WithoutTitleAlwaysEnabled(MObject* p, UINT id, CRect r, const wchar_t*, BOOL v, BOOL)
{
    return new T(p, id, r, v, TRUE);
}
template <class T>
MControl* VisibleOnly(MObject* p, UINT id, CRect r, const wchar_t*, BOOL v, BOOL)
{
    return new T(p, id, r, v);
}

// In the order the names are tested. A class joins the table when it is
// built; both factories share the entries.
const Entry kEntries[] = {
    {L"CArea", true, true,
     [](MObject* p, UINT id, CRect r, const wchar_t*, BOOL v, BOOL) -> MControl* {
         // An area is always enabled.
         return new CArea(p, id, r, v, TRUE);
     }},
    {L"MPicture", true, true, WithoutTitle<MPicture>},
    {L"CPhotoFrame", true, true, WithoutTitle<CPhotoFrame>},
    {L"CSliderPicture", true, true, WithoutTitle<CSliderPicture>},
    {L"CGifPicture", true, true, WithoutTitle<CGifPicture>},
    {L"MProgress", true, true, WithoutTitle<MProgress>},
    {L"MSlider", true, true, WithoutTitle<MSlider>},
    {L"MLevelCtrl", true, true, WithoutTitle<MLevelCtrl>},
    {L"MButton", true, true,
     [](MObject* p, UINT id, CRect r, const wchar_t* t, BOOL v, BOOL e) -> MControl* {
         return new MButton(p, id, r, t, v, e);
     }},
    {L"CImageButton", true, true,
     [](MObject* p, UINT id, CRect r, const wchar_t* t, BOOL v, BOOL e) -> MControl* {
         return new CImageButton(p, id, r, t, v, e);
     }},
    {L"CTextButton", true, true, WithTitle<CTextButton>},
    {L"CCheckButton", true, true, WithTitle<CCheckButton>},
    {L"CRadioButton", true, true, WithTitle<CRadioButton>},
    {L"CColorButton", true, true, WithoutTitle<CColorButton>},
    {L"CSwitchButton", true, true, WithoutTitle<CSwitchButton>},
    {L"CIconButton", true, true, WithTitle<CIconButton>},
    {L"CTimerButton", true, true, WithTitle<CTimerButton>},
    {L"CHelpButton", true, true, WithTitle<CHelpButton>},
    {L"CDeviceCtrl", true, true, WithoutTitleAlwaysEnabled<CDeviceCtrl>},
    // Panels only; always enabled.
    {L"UpgradeButton", true, false, AlwaysEnabled<UpgradeButton>},
    {L"DownloadButton", true, false, AlwaysEnabled<DownloadButton>},
    // Panels only, made with the visible flag alone.
    {L"DPIControl", true, false, VisibleOnly<DPIControl>},
    {L"MouseKeyCtrl", true, false, VisibleOnly<MouseKeyCtrl>},
    {L"MouseCtrl", true, false, VisibleOnly<MouseCtrl>},
    {L"MouseLight", true, false, VisibleOnly<MouseLight>},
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
