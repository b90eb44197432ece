/*
 * Keeps what a captioned control draws with: title, font choice, colour, alignment and a skin
 * image. SetTitle and the alignment and image setters ask for a repaint through UpdateControl
 * while the control is visible, whereas the font and colour setters only store their values. The
 * GDI font is built on first request and kept until ClearGDIFont drops it, and m_pImage is
 * borrowed from a cache entry.
 */
#include "MControlFont.h"

#include "Manager.h"
#include "PaintManager.h"

// A null title is stored as an empty string. The GDI font and the font family start out null and
// are made on demand, while the brush exists from the start, in opaque white.
MControlFont::MControlFont(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                           BOOL enabled, BOOL response)
    : MControl(parent, id, rect, visible, enabled, response), m_strTitle(title ? title : L""),
      m_strFontName(Manager::GetFontName()), m_nFontWidth(Manager::m_fontwidth), m_dwTextColor(0xFFFFFFFF),
      m_pTextBrush(new Gdiplus::SolidBrush(Gdiplus::Color(0xFFFFFFFF))), m_nFontStyle(0),
      m_pFontFamily(nullptr), m_uAlignment(DT_LEFT), m_uVAlignment(DT_VCENTER),
      m_nTextHint(Gdiplus::TextRenderingHintClearTypeGridFit), m_hGDIFont(nullptr), m_pImage(nullptr),
      m_nImageWidth(0), m_nImageHeight(0), m_nImageCount(4)
{
}

// m_pImage is not deleted here, because the ImgResInfo it was taken from owns the image.
MControlFont::~MControlFont()
{
    ClearGDIFont();
    delete m_pTextBrush;
    delete m_pFontFamily;
}

void MControlFont::SetTextFont(CString name) { m_strFontName = name; }

void MControlFont::SetTextColor(Gdiplus::Color colour)
{
    delete m_pTextBrush;
    m_dwTextColor = colour.GetValue();
    m_pTextBrush = new Gdiplus::SolidBrush(colour);
}

BOOL MControlFont::TakeImage(ImgResInfo* info, int count)
{
    // A null info returns FALSE and leaves the earlier image, sizes and frame count as they were.
    if (!info) return FALSE;
    m_nImageCount = count;
    m_pImage = info->pImage.get();
    m_nImageWidth = info->nFrameWidth;
    m_nImageHeight = info->nHeight;
    if (m_bVisible) UpdateControl(TRUE, FALSE);
    return TRUE;
}

// The returned pointer is not the caller's to delete: with a manager the cache entry holds the
// image and own stays empty, without one own holds it.
SkinImage* MControlFont::LoadSkinImage(const wchar_t* file, int frames, std::unique_ptr<SkinImage>& own)
{
    own.reset();
    if (!file) return nullptr;
    if (m_pManager) {
        // The cache keeps the first requester's frame width for every later
        // control that shares the file: ask with the true count.
        ImgResInfo* cached = m_pManager->AddImgResInfo(file, frames);
        return cached ? cached->pImage.get() : nullptr;
    }
    own = SkinImage::FromFile(GetSkinPath() + file);
    return own.get();
}

BOOL MControlFont::SetImage(UINT id, CString type, int count)
{
    if (!m_pManager) return FALSE;
    return TakeImage(m_pManager->AddImgResInfo(id, type, count, TRUE), count);
}

BOOL MControlFont::SetImage(const wchar_t* file, int count)
{
    if (!m_pManager) return FALSE;
    return TakeImage(m_pManager->AddImgResInfo(file, count), count);
}

void MControlFont::SetControlTitle(const wchar_t* title) { m_strTitle = title ? title : L""; }

CString MControlFont::GetControlTitle() { return m_strTitle; }

void MControlFont::SetTitle(const wchar_t* text)
{
    ClearGDIFont();
    SetControlTitle(text);
    if (m_bVisible) UpdateControl(TRUE, FALSE);
}

void MControlFont::SetAlignment(UINT h)
{
    if (h == m_uAlignment) return;
    m_uAlignment = h;
    if (m_bVisible) UpdateControl(TRUE, FALSE);
}

void MControlFont::SetVAlignment(UINT v)
{
    if (v == m_uVAlignment) return;
    m_uVAlignment = v;
    if (m_bVisible) UpdateControl(TRUE, FALSE);
}

void MControlFont::SetAlignment(UINT h, UINT v)
{
    // Setting both values together costs one repaint instead of two, and none when neither
    // changes.
    if (h == m_uAlignment && v == m_uVAlignment) return;
    m_uAlignment = h;
    m_uVAlignment = v;
    if (m_bVisible) UpdateControl(TRUE, FALSE);
}

void MControlFont::GetAlignment(UINT& h, UINT& v) const
{
    h = m_uAlignment;
    v = m_uVAlignment;
}

void MControlFont::SetFont(const wchar_t* name, int size, Gdiplus::FontStyle style)
{
    m_strFontName = name ? name : L"";
    m_nFontWidth = size;
    m_nFontStyle = style;
}

HFONT MControlFont::GetGDIFont()
{
    if (m_hGDIFont) return m_hGDIFont;
    LOGFONTW lf = {};
    ::GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lstrcpynW(lf.lfFaceName, Manager::GetFontName(), LF_FACESIZE);
    // A negative height asks GDI for character height rather than cell height, so a size of 12
    // becomes -12.
    lf.lfHeight = -m_nFontWidth;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (m_nFontStyle & Gdiplus::FontStyleBold) lf.lfWeight += FW_BOLD;
    if (m_nFontStyle & Gdiplus::FontStyleItalic) lf.lfItalic = TRUE;
    if (m_nFontStyle & Gdiplus::FontStyleUnderline) lf.lfUnderline = TRUE;
    m_hGDIFont = CreateFontIndirectW(&lf);
    return m_hGDIFont;
}

void MControlFont::ClearGDIFont()
{
    if (m_hGDIFont) DeleteObject(m_hGDIFont);
    m_hGDIFont = nullptr;
}

// The clone belongs to this object and lives until the next successful lookup or the destructor. A
// failed lookup returns null but keeps the earlier clone.
Gdiplus::FontFamily* MControlFont::GetFontFamily(const wchar_t* name)
{
    if (!m_pManager) return nullptr;
    Gdiplus::FontFamily* family = m_pManager->FindTempFont(name);
    if (!family) return nullptr;
    delete m_pFontFamily;
    m_pFontFamily = family->Clone();
    return m_pFontFamily;
}
