/*
 * Creates page controls by class name and gives them their skin, colour and title in one call.
 * Each maker first checks that there is a page, then asks it for the control and applies the
 * settings to the result if there is one. The page hands out base pointers, so callers get the
 * concrete type through a cast or null. The free functions below work on controls already made and
 * accept null, which lets page code use a maker's result without checking it.
 */
#include "PageBuilder.h"

#include <cwchar>

#include "CArea.h"
#include "CImageButton.h"
#include "CRadioButton.h"
#include "MButton.h"
#include "MComboBox.h"
#include "MEdit.h"
#include "MTabLayout.h"
#include "MText.h"

namespace {

void Colour(MControlFont* control, DWORD colour)
{
    // The colour is ARGB, so opaque black is 0xFF000000 and does not clash with the 0 that stands
    // for the class's own colour.
    if (control && colour != PageBuilder::kClassColour)
        control->SetTextColor(Gdiplus::Color(colour));
}

} // namespace

MText* PageBuilder::Text(UINT id, const CString& title, DWORD colour)
{
    if (!m_page)
        return nullptr;
    // The cast is not checked at run time: the class name in the string and the type in the cast
    // have to be changed together. The same holds for the other makers.
    auto* text = static_cast<MText*>(m_page->CreateArea(L"MText", id, CRect(), title, TRUE, TRUE));
    // Colour skips a null control, so no check is needed before it.
    Colour(text, colour);
    return text;
}

CArea* PageBuilder::Panel(UINT id, int alpha, DWORD fill)
{
    if (!m_page)
        return nullptr;
    auto* area = static_cast<CArea*>(m_page->CreateArea(L"CArea", id, CRect(), nullptr, TRUE, TRUE));
    if (area)
        area->SetTransparent(alpha, alpha, fill);
    return area;
}

MButton* PageBuilder::Button(UINT id, const wchar_t* image, const CString& title, DWORD colour)
{
    if (!m_page)
        return nullptr;
    auto* button = static_cast<MButton*>(m_page->CreateControl(L"MButton", id, CRect(), title, TRUE, TRUE));
    if (button)
        button->SetImage(image, 4);
    Colour(button, colour);
    return button;
}

CImageButton* PageBuilder::ImageButton(UINT id, const wchar_t* image, const CString& tooltip)
{
    if (!m_page)
        return nullptr;
    auto* button = static_cast<CImageButton*>(m_page->CreateControl(L"CImageButton", id, CRect(), nullptr, TRUE, TRUE));
    if (!button)
        return button;
    button->SetImage(image, 4);
    // This button has no title; its text is shown as a tooltip instead.
    button->SetTooltip(tooltip);
    return button;
}

CRadioButton* PageBuilder::Radio(UINT id, const CString& title, const wchar_t* group, DWORD colour)
{
    if (!m_page)
        return nullptr;
    auto* radio = static_cast<CRadioButton*>(m_page->CreateControl(L"CRadioButton", id, CRect(), title, TRUE, TRUE));
    if (!radio)
        return radio;
    radio->SetImage(L"btn_radiobox.png", 8);
    // The group name comes from the caller, so radio buttons that belong together must be made
    // with the same one.
    radio->SetGroupName(group);
    Colour(radio, colour);
    return radio;
}

MEdit* PageBuilder::Edit(UINT id, const wchar_t* title, DWORD colour)
{
    if (!m_page)
        return nullptr;
    // The edit takes its creation title as its tip.
    auto* edit = static_cast<MEdit*>(m_page->CreateControl(L"MEdit", id, CRect(), nullptr, TRUE, TRUE));
    if (!edit)
        return edit;
    edit->SetImage(L"img_edit.png", 4);
    edit->SetTitle(title);
    Colour(edit, colour);
    return edit;
}

MComboBox* PageBuilder::Combo(UINT id, DWORD colour)
{
    if (!m_page)
        return nullptr;
    auto* combo = static_cast<MComboBox*>(m_page->CreateControl(L"MComboBox", id, CRect(), nullptr, TRUE, TRUE));
    if (combo)
        combo->SetImage(L"img_combobox.png", 4);
    Colour(combo, colour);
    return combo;
}

MControl* PageBuilder::Control(const wchar_t* className, UINT id)
{
    // The result stays a base pointer; a caller that needs the concrete class casts it and applies
    // the settings itself.
    return m_page ? m_page->CreateControl(className, id, CRect(), nullptr, TRUE, TRUE) : nullptr;
}

void PlaceControl(MControl* control, const CRect& rect)
{
    if (control)
        control->SetRect(rect);
}

void ShowControl(MControl* control, bool shown)
{
    if (control)
        control->SetVisible(shown ? TRUE : FALSE);
}

void EnableControl(MControl* control, bool enabled)
{
    if (control)
        control->SetEnabled(enabled ? TRUE : FALSE);
}

int TitleNumber(MControl* control)
{
    // The cast gives null both for a null control and for one without a title, so either reads as
    // 0.
    auto* font = dynamic_cast<MControlFont*>(control);
    if (!font)
        return 0;
    const CString title = font->GetTitle();
    // Reads leading digits and ignores the rest: "12 ms" gives 12, and a title that starts with a
    // letter gives 0.
    return static_cast<int>(wcstol(title.GetString(), nullptr, 10));
}
