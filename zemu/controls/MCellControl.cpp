/*
 * Gives controls drawn from a row of skin frames their common ground: a state, an image and a tick
 * counter. m_pImage is the image in use; it points either to m_ownedImage, which this class frees,
 * or to a cached image that belongs to its ImgResInfo. Both pointers and the frame sizes change
 * under m_csImage, and a replaced image is freed once the lock is gone. ChangeState and ChangeLook
 * ask for a repaint just when something changed.
 */
#include "MCellControl.h"

#include "MLockGuard.h"
#include "MRender.h"
#include "Manager.h"
#include "PaintManager.h"

MCellControl::MCellControl(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible, BOOL enabled,
                           BOOL response)
    : MControlFont(parent, id, rect, title, visible, enabled, response), m_nState(0)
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
    // Declared before the lock and so destroyed after it, since locals go in reverse order.
    std::unique_ptr<SkinImage> old;
    MLockGuard lock(m_csImage);
    m_pImage = nullptr;
    old = std::move(m_ownedImage);
}

BOOL MCellControl::TakeOwnedImage(std::unique_ptr<SkinImage> image, int frames)
{
    // The old image goes after the lock: a paint never meets it half freed.
    std::unique_ptr<SkinImage> old;
    MLockGuard lock(m_csImage);
    m_pImage = nullptr;
    old = std::move(m_ownedImage);
    m_nImageWidth = m_nImageHeight = 0;
    // A failed load ends here with the old image already dropped, so the control is left with
    // none.
    if (!image) return FALSE;
    if (frames < 1) frames = 1;
    m_ownedImage = std::move(image);
    m_pImage = m_ownedImage.get();
    m_nImageCount = frames;
    m_nImageWidth = m_ownedImage->GetWidth() / frames;
    m_nImageHeight = m_ownedImage->GetHeight();
    return TRUE;
}

BOOL MCellControl::LoadOwnedImage(const wchar_t* file, int frames)
{
    // The file is read before TakeOwnedImage takes the lock, so a paint doesn't wait for the disk.
    return TakeOwnedImage(file ? SkinImage::FromFile(GetSkinPath() + file) : nullptr, frames);
}

BOOL MCellControl::LoadOwnedImage(UINT id, const CString& type, int frames)
{
    return TakeOwnedImage(SkinImage::FromResource(id, type, Manager::GetInstance()), frames);
}

void MCellControl::DecodeLargeImageAhead()
{
    // Below this a decode takes about as long as the thread's start.
    constexpr long long kDecodeAheadPixels = 512 * 512;
    MLockGuard lock(m_csImage);
    if (m_ownedImage &&
        static_cast<long long>(m_ownedImage->GetWidth()) * m_ownedImage->GetHeight() >= kDecodeAheadPixels)
        m_ownedImage->DecodeAhead();
}

BOOL MCellControl::TakeCachedImage(ImgResInfo* info, int frames)
{
    if (!info) return FALSE;
    std::unique_ptr<SkinImage> old;
    MLockGuard lock(m_csImage);
    old = std::move(m_ownedImage);
    // Borrowed, not owned: the cache entry has to outlive its use here.
    m_pImage = info->pImage.get();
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
    // With ticks at 3, two calls answer false and the third true; while stopped or hidden the
    // count stands still.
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
