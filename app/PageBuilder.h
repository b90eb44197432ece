#pragma once
// Makes the controls of one page (a tab layout) as the page layouts describe
// them: every control visible and enabled with an empty rectangle, given its
// skin image, text colour and title; the sizing routine places them later.
// A page that does not exist makes nothing (every maker answers null).

#include <windows.h>

#include "CString.h"
#include "CRect.h"

class CArea;
class CImageButton;
class CRadioButton;
class MButton;
class MComboBox;
class MControl;
class MEdit;
class MTabLayout;
class MText;

class PageBuilder
{
public:
    // A text colour of 0 keeps the class's own.
    static constexpr DWORD kClassColour = 0;

    explicit PageBuilder(MTabLayout* page) : m_page(page) {}

    MText* Text(UINT id, const CString& title, DWORD colour);
    // Filled by CArea::SetTransparent(alpha, alpha, fill).
    CArea* Panel(UINT id, int alpha, DWORD fill);
    MButton* Button(UINT id, const wchar_t* image, const CString& title, DWORD colour);
    CImageButton* ImageButton(UINT id, const wchar_t* image, const CString& tooltip);
    CRadioButton* Radio(UINT id, const CString& title, const wchar_t* group, DWORD colour);
    MEdit* Edit(UINT id, const wchar_t* title, DWORD colour);
    MComboBox* Combo(UINT id, DWORD colour);
    // Any other class, without settings.
    MControl* Control(const wchar_t* className, UINT id);

private:
    MTabLayout* m_page;
};

// Gives a control its rectangle; a null control is skipped.
void PlaceControl(MControl* control, const CRect& rect);
// Shows or hides, enables or disables a control; a null control is skipped.
void ShowControl(MControl* control, bool shown);
void EnableControl(MControl* control, bool enabled);
// The decimal value of a control's title; 0 for none.
int TitleNumber(MControl* control);
