#pragma once

// A skin image kept as its file's bytes and decoded when it is first used.
// Start-up creates many controls whose images are not drawn until their page
// shows, and under GDI+ every decode costs milliseconds: the size comes from
// the file's header, so a control can lay itself out without the decode.
//
// ImageRef is a control's hold on an image: a SkinImage that someone else
// owns (the window's image cache, or the control itself), or an image that is
// already decoded. Using it as a Gdiplus::Image* decodes the SkinImage.
// The owner keeps the SkinImage as long as any ImageRef to it is used.

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <memory>

#include "CString.h"
#include "MCriticalSection.h"
#include "ZemuExport.h"
#include "ZemuGdiplus.h"

class ZEMU_API SkinImage
{
public:
    // Null when the file or resource cannot be read, or its bytes are not a
    // whole PNG or GIF file (a signature, a size and the closing marker) or
    // another image that decodes: so a broken file is missing, as before.
    static std::unique_ptr<SkinImage> FromFile(const CString& path);
    static std::unique_ptr<SkinImage> FromResource(UINT id, const CString& type, HINSTANCE module);
    // Takes the block (GMEM_FIXED) of size bytes in any case.
    static std::unique_ptr<SkinImage> FromBlock(HGLOBAL block, SIZE_T size);

    ~SkinImage();
    SkinImage(const SkinImage&) = delete;
    SkinImage& operator=(const SkinImage&) = delete;

    // The decoded image, owned by this object: decoded on the first call,
    // null when that decode failed (it is not tried again).
    Gdiplus::Image* Get();
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsDecoded() const;
    // Starts the decode on a thread of its own unless it has run; Get then
    // waits for it. For a large image that is about to be drawn, so that its
    // decode overlaps what the UI thread does meanwhile.
    void DecodeAhead();

    // Decodes made by every SkinImage of the process so far.
    static long DecodeCount();

    // The whole file, or a copy of the resource, in a GMEM_FIXED block; null
    // when it cannot be read.
    static HGLOBAL ReadFileBlock(const CString& path, SIZE_T& size);
    static HGLOBAL CopyResourceBlock(UINT id, const CString& type, HINSTANCE module, SIZE_T& size);
    // Decodes from the block, which the decoder's stream then owns (it is
    // freed with the image, or at once when the decode fails). Null for none.
    static Gdiplus::Image* DecodeBlock(HGLOBAL block);

private:
    SkinImage(HGLOBAL block, int width, int height);
    explicit SkinImage(Gdiplus::Image* decoded);

    static DWORD WINAPI DecodeThread(void* image);

    MCriticalSection m_lock;
    HANDLE m_ahead;           // the DecodeAhead thread, waited for at the end
    HGLOBAL m_block;          // the file's bytes until the decode takes them
    Gdiplus::Image* m_image;
    bool m_tried;
    int m_width;
    int m_height;
    static std::atomic<long> s_decodes;
};

class ImageRef
{
public:
    ImageRef() = default;
    ImageRef(std::nullptr_t) {}
    ImageRef(SkinImage* image) : m_skin(image) {}
    ImageRef(Gdiplus::Image* image) : m_decoded(image) {}

    operator Gdiplus::Image*() const { return m_skin ? m_skin->Get() : m_decoded; }
    Gdiplus::Image* operator->() const { return *this; }
    // Whether it holds anything, without decoding.
    bool IsSet() const { return m_skin || m_decoded; }
    // Whether it holds this decoded image, without decoding.
    bool Holds(const Gdiplus::Image* image) const { return !m_skin && m_decoded == image; }

private:
    SkinImage* m_skin = nullptr;
    Gdiplus::Image* m_decoded = nullptr;
};
