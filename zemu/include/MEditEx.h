#pragma once

// One-line rich edit whose 16-pixel text line sits in the middle of a skinned
// four-band background, with a grey placeholder (the tip text) while it is
// empty. Everything else is MRichEdit's.

#include <windows.h>

#include "CRect.h"
#include "MRichEdit.h"
#include "ZemuExport.h"

class ZEMU_API MEditEx : public MRichEdit
{
public:
    MEditEx(MObject* parent, UINT id, CRect rect, const wchar_t* tip, BOOL visible, BOOL unused);

    void SetControlRect(CRect rect) override;
    void DrawControl(HDC& dc, CRect clip) override;
};
