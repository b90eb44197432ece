#include "MCellControl.h"

#include "MRender.h"
#include "Manager.h"
#include "PaintManager.h"

MCellControl::MCellControl(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled,
                           BOOL response)
    : MControlFont(parent, id, rect, title, visible, enabled, response), m_nState(0), m_bOwnsImage(false)
{
}

BOOL MCellControl::ChangeState(int state)
{
    if (state == m_nState) return FALSE;
    m_nState = state;
    UpdateControl(FALSE, FALSE);
    return TRUE;
}

MCellControl::~MCellControl() { ReleaseOwnedImage(); }

BOOL MCellControl::OnControlSetCursor(UINT flags, CPoint pt)
{
    return m_bEnabled ? MControlFont::OnControlSetCursor(flags, pt) : FALSE;
}

void MCellControl::ReleaseOwnedImage()
{
    if (m_bOwnsImage) delete m_pImage;
    m_pImage = nullptr;
    m_bOwnsImage = false;
}

BOOL MCellControl::TakeOwnedImage(Gdiplus::Image* image, int frames)
{
    ReleaseOwnedImage();
    m_nImageWidth = m_nImageHeight = 0;
    if (!image) return FALSE;
    if (frames < 1) frames = 1;
    m_pImage = image;
    m_bOwnsImage = true;
    m_nImageCount = frames;
    m_nImageWidth = static_cast<int>(image->GetWidth() / static_cast<UINT>(frames));
    m_nImageHeight = static_cast<int>(image->GetHeight());
    return TRUE;
}

BOOL MCellControl::LoadOwnedImage(const wchar_t* file, int frames)
{
    return TakeOwnedImage(LoadSkinFile(file), frames);
}

BOOL MCellControl::LoadOwnedImage(UINT id, const CString& type, int frames)
{
    return TakeOwnedImage(LoadProgramResource(id, type), frames);
}

BOOL MCellControl::TakeCachedImage(ImgResInfo* info, int frames)
{
    if (!info) return FALSE;
    ReleaseOwnedImage();
    m_pImage = info->pImage;
    m_nImageCount = frames;
    m_nImageWidth = info->nFrameWidth;
    m_nImageHeight = info->nHeight;
    return TRUE;
}

int MCellControl::ChangeLook(bool changed)
{
    if (!changed) return 0;
    UpdateControl(TRUE, FALSE);
    return 1;
}

bool MCellControl::TickDue(int& counter, int ticks)
{
    if (!m_bRunning || !m_bVisible) return false;
    if (++counter < ticks) return false;
    counter = 0;
    return true;
}

Gdiplus::Image* MCellControl::LoadSkinFile(const wchar_t* file)
{
    if (!file) return nullptr;
    return MRender::LoadImageFromFile(GetSkinPath() + file);
}

Gdiplus::Image* MCellControl::LoadProgramResource(UINT id, const CString& type)
{
    return MRender::LoadImageFromIDResource(id, type, Manager::GetInstance());
}
