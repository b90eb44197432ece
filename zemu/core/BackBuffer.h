#pragma once

// A window's back buffer, kept from one paint to the next, and the window's
// background, rendered once per client size and look and copied into the
// buffer wherever a paint refreshes it. Internal to the library.

#include <windows.h>

#include <functional>
#include <memory>

#include "CRect.h"

class Surface;

class BackBuffer
{
public:
    BackBuffer();
    ~BackBuffer();
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    // A 32-bit bottom-up DIB of the client size; a new one (its pixels lost)
    // only when the size changed. False when none can be made.
    bool Fit(HDC reference, int width, int height);
    // Whether every pixel is what a paint left there: false for a new
    // buffer until MarkFilled, and after MarkStale (a paint that was
    // skipped), so the next paint covers it whole.
    bool Filled() const { return m_filled; }
    void MarkFilled() { m_filled = m_buffer != nullptr; }
    void MarkStale() { m_filled = false; }
    HDC Dc() const;
    // The pixels, bottom-up rows of Width() ARGB values.
    DWORD* Bits() const { return m_bits; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Copies the background into the buffer over `rect`. It is rendered
    // again first (by `render`, into a transparent picture of the buffer's
    // size) when the buffer's size or the look's version changed.
    void PutBackground(const CRect& rect, unsigned lookVersion, const std::function<void(HDC dc, int w, int h)>& render);

    // Frees both pictures.
    void Release();

private:
    std::unique_ptr<Surface> m_buffer;
    std::unique_ptr<Surface> m_background;
    DWORD* m_bits = nullptr;
    DWORD* m_backgroundBits = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_rendered = false;
    bool m_filled = false;
    unsigned m_lookVersion = 0;
};
