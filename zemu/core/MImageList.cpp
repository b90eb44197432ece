/*
 * Keeps an ordered list of images, each a horizontal strip of equally wide frames, and draws one
 * frame of an entry into a rectangle. Entries are found by position or by id, and the list owns
 * both the entry and its image until DelAllImages, which the destructor also runs. One lock guards
 * the list, but InsertImage lets go of it while the file is read and decoded.
 */
#include "MImageList.h"

#include "MLockGuard.h"
#include "MRender.h"

MImageList::MImageList() = default;

MImageList::~MImageList() { DelAllImages(); }

// Position -1 is InsertImage's request to append.
int MImageList::AddImage(const wchar_t* path, int id, int frameCount) { return InsertImage(-1, path, id, frameCount); }

int MImageList::InsertImage(int index, const wchar_t* path, int id, int frameCount)
{
    if (!path)
        return -1;
    {
        MLockGuard guard(m_lock);
        // An index equal to the size is refused, so an empty list can be filled only by appending
        // with -1.
        if (index < -1 || index >= static_cast<int>(m_images.size()))
            return -1;
    }

    auto* entry = new _M_IAMGELIST{};
    entry->nID = id;
    // A strip has at least one frame; the width is divided by the count.
    entry->nFrameCount = frameCount < 1 ? 1 : frameCount;
    entry->strPath = path;
    entry->pImage = MRender::LoadImageFromFile(entry->strPath);
    if (entry->pImage) {
        entry->nHeight = static_cast<int>(entry->pImage->GetHeight());
        // Integer division: a strip 102 pixels wide with 4 frames gives 25 per frame, and the last
        // 2 columns are not drawn. If loading failed the entry is still added, with no image, and
        // DrawItemIcon skips it.
        entry->nFrameWidth = static_cast<int>(entry->pImage->GetWidth()) / entry->nFrameCount;
    }

    MLockGuard guard(m_lock);
    // The list may have changed while the file loaded.
    if (index >= static_cast<int>(m_images.size())) {
        delete entry->pImage;
        delete entry;
        return -1;
    }
    if (index == -1) {
        m_images.push_back(entry);
        return static_cast<int>(m_images.size()) - 1;
    }
    // Entries from this position on move up by one, so indexes held by callers shift; ids do not.
    m_images.insert(m_images.begin() + index, entry);
    return index;
}

void MImageList::DrawItemIcon(Gdiplus::Graphics* graphics, CRect rect, int index)
{
    DrawItemIcon(graphics, rect, index, 0);
}

void MImageList::DrawItemIcon(Gdiplus::Graphics* graphics, CRect rect, int index, int frame)
{
    if (!graphics)
        return;
    _M_IAMGELIST* entry = GetItemImageData(index);
    if (!entry || !entry->pImage)
        return;
    // An out-of-range frame is clamped: with 4 frames of 25 pixels, frame 9 becomes 3 and is read
    // from x = 75.
    frame = std::max(0, std::min(frame, entry->nFrameCount - 1));
    graphics->DrawImage(entry->pImage, Gdiplus::Rect(rect.left, rect.top, rect.Width(), rect.Height()),
                        entry->nFrameWidth * frame, 0, entry->nFrameWidth, entry->nHeight, Gdiplus::UnitPixel);
}

// The size is only stored for GetIconSize; DrawItemIcon scales to the rectangle it is given.
int MImageList::SetDrawImgSize(int width, int height)
{
    m_nDrawWidth = width;
    m_nDrawHeight = height;
    return 1;
}

CSize MImageList::GetIconSize() { return CSize(m_nDrawWidth, m_nDrawHeight); }

_M_IAMGELIST* MImageList::GetItemImageData(int index)
{
    MLockGuard guard(m_lock);
    if (index < 0 || index >= static_cast<int>(m_images.size()))
        return nullptr;
    return m_images[static_cast<size_t>(index)];
}

// With duplicate ids the entry nearest the front wins.
_M_IAMGELIST* MImageList::GetImageDataByID(int id)
{
    MLockGuard guard(m_lock);
    for (_M_IAMGELIST* entry : m_images)
        if (entry && entry->nID == id)
            return entry;
    return nullptr;
}

CString MImageList::GetImagePath(int index)
{
    // Held across the nested lookup, which takes the same lock again, so that the entry cannot be
    // deleted before its path has been read.
    MLockGuard guard(m_lock);
    _M_IAMGELIST* entry = GetItemImageData(index);
    return entry ? entry->strPath : CString();
}

CString MImageList::GetImagePathByID(int id)
{
    MLockGuard guard(m_lock);
    _M_IAMGELIST* entry = GetImageDataByID(id);
    return entry ? entry->strPath : CString();
}

int MImageList::GetImageCount()
{
    MLockGuard guard(m_lock);
    return static_cast<int>(m_images.size());
}

// Pointers handed out earlier by GetItemImageData or GetImageDataByID dangle after this call.
int MImageList::DelAllImages()
{
    MLockGuard guard(m_lock);
    for (_M_IAMGELIST* entry : m_images) {
        if (entry) {
            delete entry->pImage;
            delete entry;
        }
    }
    m_images.clear();
    return 1;
}
