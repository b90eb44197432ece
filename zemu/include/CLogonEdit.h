#pragma once

// One-line rich edit in the style of a sign-in form: an icon at the left, a
// thin grey line along the bottom, and the tip text as a large placeholder in
// the empty field or as a small caption above the text once something is
// typed. The field has no hover look. Dialogs construct it directly.

#include <windows.h>

#include "CRect.h"
#include "MRichEdit.h"
#include "ZemuExport.h"

class ZEMU_API CLogonEdit : public MRichEdit
{
public:
    CLogonEdit(MObject* parent, UINT id, CRect rect, const wchar_t* tip, BOOL visible, BOOL unused);

    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    void DrawControl(HDC& dc, CRect clip) override;

    // Where the tip is drawn, relative to the control: a 9-pixel caption at
    // the top while there is text, a 14-pixel placeholder in the middle of
    // the empty field.
    CRect TipBox() const;
    float TipSize() const;
};
