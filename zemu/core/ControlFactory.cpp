/*
 * Creates a control object from its class name. One constant table pairs each name with the
 * factories that may make the class and with a function that calls its constructor, and small
 * templates fit the differing constructors to one function pointer type. NewControlByName finds
 * the row by name, then the row's flag for the asking factory decides whether an object is made.
 * The caller receives a raw pointer made with new.
 */
#include "ControlFactory.h"

#include <cwchar>

#include "CArea.h"
#include "CCheckButton.h"
#include "CColorButton.h"
#include "CColorPalette.h"
#include "CColorSelect.h"
#include "CComboBoxList.h"
#include "CDeviceCtrl.h"
#include "CGifPicture.h"
#include "CHelpButton.h"
#include "CIconButton.h"
#include "CImageButton.h"
#include "CPhotoFrame.h"
#include "CRadioButton.h"
#include "CRecordList.h"
#include "CSliderPicture.h"
#include "CSpinButton.h"
#include "CSwitchButton.h"
#include "CTextButton.h"
#include "CTimerButton.h"
#include "CirclePalette.h"
#include "DListBox.h"
#include "DPIControl.h"
#include "DownloadButton.h"
#include "KeyFuncControl.h"
#include "KeyboardCtrl.h"
#include "MButton.h"
#include "MComboBox.h"
#include "MEdit.h"
#include "MEditEx.h"
#include "MLevelCtrl.h"
#include "MListBox.h"
#include "MPalette.h"
#include "MPicture.h"
#include "MProgress.h"
#include "MRichEdit.h"
#include "MSlider.h"
#include "MSpinButton.h"
#include "MTabCtrl.h"
#include "MTabLayout.h"
#include "MText.h"
#include "MenuItem.h"
#include "MouseCtrl.h"
#include "MouseKeyCtrl.h"
#include "MouseLight.h"
#include "UpgradeButton.h"

namespace {

// One row of the table. The two flags are independent, so a class can be known to one factory and
// refused by the other.
struct Entry
{
    const wchar_t* name;
    bool panel;
    bool window;
    // Points at one instantiation of the templates below. The signature covers the fullest
    // constructor, so every row is called in the same way and the adapter drops what its class
    // doesn't take.
    MControl* (*make)(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled);
};

// The constructor shapes of the classes: with or without a title, without an
// enabled flag, and those that are always made enabled.
template <class T>
MControl* WithTitle(MObject* p, UINT id, CRect r, const wchar_t* t, BOOL v, BOOL e)
{
    // T has to derive from MControl, since the result converts to that pointer; a class without a
    // fitting constructor fails to compile at its row.
    return new T(p, id, r, t, v, e);
}
template <class T>
MControl* WithoutTitle(MObject* p, UINT id, CRect r, const wchar_t*, BOOL v, BOOL e)
{
    // The title stops here, so a text passed for an MSlider has no effect.
    return new T(p, id, r, v, e);
}
template <class T>
MControl* TitleVisible(MObject* p, UINT id, CRect r, const wchar_t* t, BOOL v, BOOL)
{
    // The enabled flag stops here: an MText asked for with FALSE gets whatever state its
    // constructor picks.
    return new T(p, id, r, t, v);
}
template <class T>
MControl* VisibleOnly(MObject* p, UINT id, CRect r, const wchar_t*, BOOL v, BOOL)
{
    // Title and enabled flag are both dropped, as for MListBox.
    return new T(p, id, r, v);
}
template <class T>
MControl* AlwaysEnabled(MObject* p, UINT id, CRect r, const wchar_t* t, BOOL v, BOOL)
{
    // TRUE takes the place of the caller's flag, so a MenuItem asked for as disabled is still
    // constructed with TRUE.
    return new T(p, id, r, t, v, TRUE);
}
template <class T>
MControl* AlwaysEnabledWithoutTitle(MObject* p, UINT id, CRect r, const wchar_t*, BOOL v, BOOL)
{
    // A CArea receives TRUE too, whatever title and flag the caller gave.
    return new T(p, id, r, v, TRUE);
}

// In the order the names are tested. A class joins the table at its place
// when it is built; both factories share the entries.
const Entry kEntries[] = {
    {L"CArea", true, true, AlwaysEnabledWithoutTitle<CArea>},
    {L"MText", true, true, TitleVisible<MText>},
    {L"MPicture", true, true, WithoutTitle<MPicture>},
    {L"CPhotoFrame", true, true, WithoutTitle<CPhotoFrame>},
    {L"CSliderPicture", true, true, WithoutTitle<CSliderPicture>},
    {L"CGifPicture", true, true, WithoutTitle<CGifPicture>},
    {L"MProgress", true, true, WithoutTitle<MProgress>},
    {L"MSlider", true, true, WithoutTitle<MSlider>},
    {L"MLevelCtrl", true, true, WithoutTitle<MLevelCtrl>},
    {L"MButton", true, true, WithTitle<MButton>},
    {L"CImageButton", true, true, WithTitle<CImageButton>},
    {L"CTextButton", true, true, WithTitle<CTextButton>},
    {L"CCheckButton", true, true, WithTitle<CCheckButton>},
    {L"CRadioButton", true, true, WithTitle<CRadioButton>},
    {L"CColorButton", true, true, WithoutTitle<CColorButton>},
    {L"MSpinButton", true, true, WithoutTitle<MSpinButton>},
    {L"CSpinButton", true, true, WithoutTitle<CSpinButton>},
    {L"CSwitchButton", true, true, WithoutTitle<CSwitchButton>},
    {L"CIconButton", true, true, WithTitle<CIconButton>},
    {L"CTimerButton", true, true, WithTitle<CTimerButton>},
    {L"CHelpButton", true, true, WithTitle<CHelpButton>},
    {L"MEdit", true, true, WithTitle<MEdit>},
    {L"MRichEdit", true, true, WithTitle<MRichEdit>},
    {L"MEditEx", true, true, WithTitle<MEditEx>},
    {L"MComboBox", true, true, WithoutTitle<MComboBox>},
    {L"MTabCtrl", true, true, WithoutTitle<MTabCtrl>},
    {L"MTabLayout", true, true, VisibleOnly<MTabLayout>},
    {L"MListBox", true, true, VisibleOnly<MListBox>},
    {L"MPalette", true, true, VisibleOnly<MPalette>},
    {L"CColorPalette", true, true, VisibleOnly<CColorPalette>},
    {L"CColorSelect", true, true, VisibleOnly<CColorSelect>},
    {L"CirclePalette", true, true, AlwaysEnabledWithoutTitle<CirclePalette>},
    {L"CComboBoxList", false, true, AlwaysEnabledWithoutTitle<CComboBoxList>},
    {L"MenuItem", true, true, AlwaysEnabled<MenuItem>},
    {L"KeyboardCtrl", true, true, VisibleOnly<KeyboardCtrl>},
    {L"KeyFuncControl", true, false, VisibleOnly<KeyFuncControl>},
    {L"DListBox", true, false, VisibleOnly<DListBox>},
    {L"CRecordList", true, false, VisibleOnly<CRecordList>},
    {L"CDeviceCtrl", true, true, AlwaysEnabledWithoutTitle<CDeviceCtrl>},
    // Panels only.
    {L"UpgradeButton", true, false, AlwaysEnabled<UpgradeButton>},
    {L"DownloadButton", true, false, AlwaysEnabled<DownloadButton>},
    {L"DPIControl", true, false, VisibleOnly<DPIControl>},
    {L"MouseKeyCtrl", true, false, VisibleOnly<MouseKeyCtrl>},
    {L"MouseCtrl", true, false, VisibleOnly<MouseCtrl>},
    {L"MouseLight", true, false, VisibleOnly<MouseLight>},
};

} // namespace

// A name that only the other factory knows gives null as well: KeyFuncControl has panel true and
// window false, so the panel gets a control and the window gets nothing.
MControl* NewControlByName(ControlTable table, const wchar_t* className, MObject* parent, UINT id, CRect rect,
                           const wchar_t* title, BOOL visible, BOOL enabled)
{
    // Has to come first, as wcscmp must not be given a null pointer.
    if (!className || !*className) return nullptr;
    for (const Entry& entry : kEntries) {
        if (std::wcscmp(entry.name, className) != 0) continue;
        // Any table value other than Panel reads the window flag.
        const bool known = table == ControlTable::Panel ? entry.panel : entry.window;
        // The first row with the name ends the search even when its flag refuses, so a second row
        // of the same name would never be reached.
        return known ? entry.make(parent, id, rect, title, visible, enabled) : nullptr;
    }
    return nullptr;
}
