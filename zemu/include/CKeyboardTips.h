#pragma once

// The key tip window: a small borderless popup that shows a title and two
// lines just above a point of the screen, its bottom edge centred on the
// point. The keyboard picture shows it over the key under the pointer, the
// icon button over itself. Its owner creates it once (Create with the title
// "KeyboardTip Window", style 0x96000080 and an empty rectangle, then
// LoadBKImage), sets a tip with SetAirBladderMsg and shows or hides it with
// ShowWindow; the owner destroys the window and deletes the object.
//
// It is a balloon of the library (the frame, the rounded region, the hiding
// on focus loss and on timer 10 are the balloon's) with its own painting:
// a grey frame round a dark face and the three texts centred on their lines,
// cut with an ellipsis. The background image is kept, not drawn.

#include <windows.h>

#include "CString.h"
#include "MAirBladder.h"
#include "ZemuExport.h"

class ZEMU_API CKeyboardTips : public MAirBladder
{
public:
    CKeyboardTips();
    ~CKeyboardTips() override;

    int OnPaint() override;
    // No change of place or visibility activates the tip, its first showing
    // at creation included: a tip must not take the activation (and with it
    // the hover) from its owner.
    int OnWindowPosChanging(WINDOWPOS* pos) override;

    // A tip equal to the current one (texts and point) changes nothing.
    // Otherwise the texts and the point are kept; with a title the window is
    // moved to 190 x 100 above the point and painted at once. A null text is
    // an empty one. Always 1.
    int SetAirBladderMsg(const wchar_t* title, const wchar_t* line1, const wchar_t* line2, POINT anchor);
    // The background from the skin folder, or from the library's resources;
    // 1 when it loaded, else 0 and no background.
    int LoadBKImage(CString file);
    int LoadBKImage(UINT id, CString type);
    // With a title, places and paints the window again around the kept point.
    void AutoFit();

    CString GetTitle() const { return m_strTitle; }
    CString GetLine1() const { return m_strLine1; }
    CString GetLine2() const { return m_strLine2; }
    POINT GetAnchor() const { return POINT{m_nPointX, m_nPointY}; }
    CSize GetBackSize() const { return CSize(m_back.width, m_back.height); }

    // The tip's size and its place above the anchor.
    static const int kWidth = 190;
    static const int kHeight = 100;

private:
    // The title font (14 pixels) and the line font (18 pixels) of the library
    // font, each made once.
    HFONT GetGDIFont11();
    HFONT GetGDIFont2();
    static HFONT MakeFont(int height);

    CString m_strTitle;
    CString m_strLine1;
    CString m_strLine2;
    int m_nPointX;
    int m_nPointY;
    HFONT m_hTitleFont;
    HFONT m_hLineFont;
};
