#include "SkinImage.h"

#include <cstring>

#include "MLockGuard.h"

namespace {

// Far above any skin image; keeps a file's size within one read.
constexpr LONGLONG kMaxImageFileBytes = 1LL << 30;
constexpr BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// The closing chunk: no data, "IEND", its CRC.
constexpr BYTE kPngEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
constexpr BYTE kGifTrailer = 0x3B;

unsigned BigEndian32(const BYTE* p) { return (unsigned{p[0]} << 24) | (unsigned{p[1]} << 16) | (unsigned{p[2]} << 8) | p[3]; }

unsigned LittleEndian16(const BYTE* p) { return unsigned{p[0]} | (unsigned{p[1]} << 8); }

// The size that a whole PNG or GIF file's header gives; false for another
// kind of file, or for one that is cut short.
bool HeaderSize(const BYTE* bytes, SIZE_T size, int& width, int& height)
{
    unsigned w = 0, h = 0;
    if (size >= 8 + 25 + sizeof(kPngEnd) && memcmp(bytes, kPngSignature, 8) == 0) {
        if (memcmp(bytes + 12, "IHDR", 4) != 0 || memcmp(bytes + size - sizeof(kPngEnd), kPngEnd, sizeof(kPngEnd)) != 0)
            return false;
        w = BigEndian32(bytes + 16);
        h = BigEndian32(bytes + 20);
    } else if (size >= 14 && (memcmp(bytes, "GIF87a", 6) == 0 || memcmp(bytes, "GIF89a", 6) == 0)) {
        if (bytes[size - 1] != kGifTrailer) return false;
        w = LittleEndian16(bytes + 6);
        h = LittleEndian16(bytes + 8);
    } else {
        return false;
    }
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace

std::atomic<long> SkinImage::s_decodes{0};

SkinImage::SkinImage(HGLOBAL block, int width, int height)
    : m_ahead(nullptr), m_block(block), m_image(nullptr), m_tried(false), m_width(width), m_height(height)
{
}

SkinImage::SkinImage(Gdiplus::Image* decoded)
    : m_ahead(nullptr), m_block(nullptr), m_image(decoded), m_tried(true), m_width(static_cast<int>(decoded->GetWidth())),
      m_height(static_cast<int>(decoded->GetHeight()))
{
}

SkinImage::~SkinImage()
{
    if (m_ahead) {
        WaitForSingleObject(m_ahead, INFINITE);
        CloseHandle(m_ahead);
    }
    delete m_image;
    if (m_block) GlobalFree(m_block);
}

std::unique_ptr<SkinImage> SkinImage::FromBlock(HGLOBAL block, SIZE_T size)
{
    if (!block) return nullptr;
    int width = 0, height = 0;
    if (HeaderSize(static_cast<const BYTE*>(reinterpret_cast<void*>(block)), size, width, height))
        return std::unique_ptr<SkinImage>(new SkinImage(block, width, height));
    // Another kind of image has no header read here: it is decoded now.
    ++s_decodes;
    Gdiplus::Image* image = DecodeBlock(block);
    return image ? std::unique_ptr<SkinImage>(new SkinImage(image)) : nullptr;
}

std::unique_ptr<SkinImage> SkinImage::FromFile(const CString& path)
{
    SIZE_T size = 0;
    HGLOBAL block = ReadFileBlock(path, size);
    return FromBlock(block, size);
}

std::unique_ptr<SkinImage> SkinImage::FromResource(UINT id, const CString& type, HINSTANCE module)
{
    SIZE_T size = 0;
    HGLOBAL block = CopyResourceBlock(id, type, module, size);
    return FromBlock(block, size);
}

Gdiplus::Image* SkinImage::Get()
{
    MLockGuard lock(m_lock);
    if (!m_tried) {
        m_tried = true;
        ++s_decodes;
        m_image = DecodeBlock(m_block);
        m_block = nullptr;
    }
    return m_image;
}

bool SkinImage::IsDecoded() const
{
    MLockGuard lock(const_cast<MCriticalSection&>(m_lock));
    return m_tried;
}

void SkinImage::DecodeAhead()
{
    MLockGuard lock(m_lock);
    if (m_tried || m_ahead) return;
    // Without a thread the first draw decodes, as it would anyway.
    m_ahead = CreateThread(nullptr, 0, DecodeThread, this, 0, nullptr);
}

DWORD WINAPI SkinImage::DecodeThread(void* image)
{
    // The decoder may use COM objects of its own.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    static_cast<SkinImage*>(image)->Get();
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}

long SkinImage::DecodeCount() { return s_decodes.load(); }

HGLOBAL SkinImage::ReadFileBlock(const CString& path, SIZE_T& size)
{
    // One read of the whole file, then a decode from memory: a decoder that
    // reads the file itself makes many small reads under Wine, and it keeps
    // the skin file open for the image's life.
    size = 0;
    HANDLE file = CreateFileW(path.GetString(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER length = {};
    HGLOBAL block = nullptr;
    if (GetFileSizeEx(file, &length) && length.QuadPart > 0 && length.QuadPart < kMaxImageFileBytes)
        block = GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(length.QuadPart));
    DWORD read = 0;
    const bool whole = block &&
                       ReadFile(file, reinterpret_cast<void*>(block), static_cast<DWORD>(length.QuadPart), &read,
                                nullptr) &&
                       read == static_cast<DWORD>(length.QuadPart);
    CloseHandle(file);
    if (!whole) {
        if (block) GlobalFree(block);
        return nullptr;
    }
    size = static_cast<SIZE_T>(length.QuadPart);
    return block;
}

HGLOBAL SkinImage::CopyResourceBlock(UINT id, const CString& type, HINSTANCE module, SIZE_T& size)
{
    size = 0;
    HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(id), type.GetString());
    if (!res) return nullptr;
    const DWORD length = SizeofResource(module, res);
    HGLOBAL loaded = LoadResource(module, res);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data || length == 0) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, length);
    if (block) {
        memcpy(reinterpret_cast<void*>(block), data, length);
        size = length;
    }
    FreeResource(loaded);
    return block;
}

// The stream owns the block, and the image holds the stream as long as it
// reads from it, so the block goes with the last of the two.
Gdiplus::Image* SkinImage::DecodeBlock(HGLOBAL block)
{
    if (!block) return nullptr;
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return nullptr;
    }
    Gdiplus::Image* image = Gdiplus::Image::FromStream(stream);
    if (image && image->GetLastStatus() != Gdiplus::Ok) {
        delete image;
        image = nullptr;
    }
    stream->Release();
    return image;
}
