/*
 * Manages two bitmaps of equal size, one to paint into and one that caches the rendered
 * background. Fit has to succeed before PutBackground has any effect, and a change of size drops
 * both pictures together with their flags.
 */
#include "BackBuffer.h"

#include <cstring>

#include "GdiHandles.h"
#include "MRender.h"

BackBuffer::BackBuffer() = default;

// Defined here because the header only declares Surface, and unique_ptr needs the complete type to
// delete it.
BackBuffer::~BackBuffer() = default;

bool BackBuffer::Fit(HDC reference, int width, int height)
{
    if (m_buffer && width == m_width && height == m_height) return true;
    // Released before the size check, so a failed Fit leaves the object empty and Dc() null.
    Release();
    if (width <= 0 || height <= 0) return false;
    void* bits = nullptr;
    auto buffer = std::make_unique<Surface>(reference, MRender::CreateARGB32Bitmap(reference, width, height, &bits));
    if (!*buffer || !bits) return false;
    void* backgroundBits = nullptr;
    auto background =
        std::make_unique<Surface>(reference, MRender::CreateARGB32Bitmap(reference, width, height, &backgroundBits));
    if (!*background || !backgroundBits) return false;
    // Members are assigned only once both bitmaps exist, so one is never kept without the other.
    m_buffer = std::move(buffer);
    m_background = std::move(background);
    m_bits = static_cast<DWORD*>(bits);
    m_backgroundBits = static_cast<DWORD*>(backgroundBits);
    m_width = width;
    m_height = height;
    return true;
}

HDC BackBuffer::Dc() const { return m_buffer ? m_buffer->Get() : nullptr; }

void BackBuffer::PutBackground(const CRect& rect, unsigned lookVersion,
                               const std::function<void(HDC dc, int w, int h)>& render)
{
    if (!m_buffer) return;
    if (!m_rendered || lookVersion != m_lookVersion) {
        std::memset(m_backgroundBits, 0, static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4);
        render(m_background->Get(), m_width, m_height);
        // GDI may batch its calls; this completes them in the bitmap's memory.
        GdiFlush();
        m_rendered = true;
        m_lookVersion = lookVersion;
    }
    ::BitBlt(m_buffer->Get(), rect.left, rect.top, rect.Width(), rect.Height(), m_background->Get(), rect.left,
             rect.top, SRCCOPY);
}

void BackBuffer::Release()
{
    m_buffer.reset();
    m_background.reset();
    m_bits = m_backgroundBits = nullptr;
    m_width = m_height = 0;
    m_rendered = false;
    m_filled = false;
}
