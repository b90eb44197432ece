#pragma once

// A control with a title, a font, a text colour, an alignment and an image
// strip. Text is drawn in the library font (Manager::GetFontName), whatever
// font name the control keeps; the image comes from the window's image cache
// and is not owned by the control. It is decoded when first drawn.

#include <windows.h>

#include "CRect.h"
#include "CString.h"
#include "MControl.h"
#include "SkinImage.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

struct ImgResInfo;

class ZEMU_API MControlFont : public MControl
{
public:
    MControlFont(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled,
                 BOOL response);
    ~MControlFont() override;

    // Added behaviour, after MControl's in the class's table.
    virtual void SetTextFont(CString name);
    // ARGB (alpha in the top byte); remakes the text brush, no repaint.
    virtual void SetTextColor(Gdiplus::Color colour);
    // An image of the program's resources, through the window's image cache.
    virtual BOOL SetImage(UINT id, CString type, int count);
    // A skin image through the window's image cache; FALSE (and nothing
    // changed) without a paint manager or when it does not load.
    virtual BOOL SetImage(const wchar_t* file, int count);
    virtual void SetControlTitle(const wchar_t* title);
    virtual CString GetControlTitle();

    // Repaints when visible.
    void SetTitle(const wchar_t* text);
    CString GetTitle() { return GetControlTitle(); }
    void SetAlignment(UINT h);
    void SetVAlignment(UINT v);
    void SetAlignment(UINT h, UINT v);
    void GetAlignment(UINT& h, UINT& v) const;

    // These take effect at the next repaint.
    void SetFont(const wchar_t* name, int size, Gdiplus::FontStyle style);
    void SetFontWidth(int size) { m_nFontWidth = size; }
    int GetFontWidth() const { return m_nFontWidth; }
    void SetFontStyle(Gdiplus::FontStyle style) { m_nFontStyle = style; }
    Gdiplus::FontStyle GetFontStyle() const { return static_cast<Gdiplus::FontStyle>(m_nFontStyle); }
    CString GetTextFont() const { return m_strFontName; }
    void SetTextRenderingHint(Gdiplus::TextRenderingHint hint) { m_nTextHint = hint; }
    void SetImageCount(int count) { m_nImageCount = count; }
    CSize GetImageSize() const { return CSize(m_nImageWidth, m_nImageHeight); }
    DWORD GetTextColorARGB() const { return m_dwTextColor; }

    // A GDI font of the library font at the control's size and style, cached.
    HFONT GetGDIFont();
    void ClearGDIFont();
    // A copy of the window's library font family, kept by the control; null
    // without a paint manager or when the font is not available.
    Gdiplus::FontFamily* GetFontFamily(const wchar_t* name);

protected:
    CString m_strTitle;
    CString m_strFontName;
    int m_nFontWidth;
    DWORD m_dwTextColor;
    Gdiplus::SolidBrush* m_pTextBrush;
    int m_nFontStyle;
    Gdiplus::FontFamily* m_pFontFamily;
    UINT m_uAlignment;
    UINT m_uVAlignment;
    Gdiplus::TextRenderingHint m_nTextHint;
    HFONT m_hGDIFont;
    ImageRef m_pImage;
    int m_nImageWidth;
    int m_nImageHeight;
    int m_nImageCount;

    // A skin file of `frames` frames through the window's image cache;
    // without a paint manager the control keeps it in `own`. Null when it
    // does not load. Not decoded here.
    SkinImage* LoadSkinImage(const wchar_t* file, int frames, std::unique_ptr<SkinImage>& own);

private:
    BOOL TakeImage(ImgResInfo* info, int count);
};
