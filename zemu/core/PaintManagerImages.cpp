// PaintManager: the window's cache of skin images. An entry holds the file's
// bytes and the header's size; the image is decoded when first drawn.

#include "PaintManager.h"

#include "MLockGuard.h"
#include "Manager.h"

namespace {

ImgResInfo* NewImgResInfo(std::unique_ptr<SkinImage> image, int count, const CString& file, UINT id)
{
    auto* info = new ImgResInfo{std::move(image), 0, 0, count, file, id};
    // Integer division: a strip 100 pixels wide with 3 frames gives frames of 33, and the last
    // column belongs to none. Both callers refuse a count below 1, which keeps the divisor from
    // being zero.
    info->nFrameWidth = info->pImage->GetWidth() / count;
    info->nHeight = info->pImage->GetHeight();
    return info;
}

} // namespace

ImgResInfo* PaintManager::AddImgResInfo(const wchar_t* file, int count)
{
    if (!file || count < 1) return nullptr;
    MLockGuard lock(m_csImage);
    auto it = m_imgFiles.find(file);
    // The name alone is the key, so a hit keeps the frame count of the first call and ignores this
    // one.
    if (it != m_imgFiles.end()) return it->second;
    std::unique_ptr<SkinImage> image = SkinImage::FromFile(GetSkinPath() + file);
    // A failed load leaves no entry, so the next call tries again.
    if (!image) return nullptr;
    ImgResInfo* info = NewImgResInfo(std::move(image), count, CString(file), 0);
    m_imgFiles[file] = info;
    return info;
}

ImgResInfo* PaintManager::AddImgResInfo(UINT id, CString type, int count, BOOL programResources)
{
    if (count < 1) return nullptr;
    MLockGuard lock(m_csImage);
    // The same id can name different images in the two modules, hence a cache for each.
    auto& cache = programResources ? m_imgProgram : m_imgLibrary;
    auto it = cache.find(id);
    if (it != cache.end()) return it->second;
    HINSTANCE module = programResources ? Manager::m_hInstance : GetLibraryModule();
    std::unique_ptr<SkinImage> image = SkinImage::FromResource(id, type, module);
    if (!image) return nullptr;
    ImgResInfo* info = NewImgResInfo(std::move(image), count, CString(), id);
    cache[id] = info;
    return info;
}

void PaintManager::ClearImgResInfo()
{
    // Entries are deleted here, so pointers that AddImgResInfo returned earlier must not be used
    // afterwards.
    MLockGuard lock(m_csImage);
    auto clear = [](auto& cache) {
        for (auto& entry : cache) delete entry.second;
        cache.clear();
    };
    clear(m_imgFiles);
    clear(m_imgProgram);
    clear(m_imgLibrary);
}
