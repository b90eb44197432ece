#pragma once

// Owners of GDI resources for a scope or a lifetime, so that every path,
// early returns included, frees what it made and puts back what it selected.
// Internal to the library.

#include <windows.h>

#include <utility>

// An owned GDI object (bitmap, brush, region, font), deleted with its owner.
template <class Handle>
class GdiObject
{
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : m_handle(handle) {}
    ~GdiObject() { Reset(); }
    GdiObject(GdiObject&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept
    {
        if (this != &other) Reset(std::exchange(other.m_handle, nullptr));
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    Handle Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    // Hands the object on; this owner forgets it.
    Handle Release() { return std::exchange(m_handle, nullptr); }
    void Reset(Handle handle = nullptr)
    {
        if (m_handle && m_handle != handle) DeleteObject(m_handle);
        m_handle = handle;
    }

private:
    Handle m_handle = nullptr;
};

using OwnedBitmap = GdiObject<HBITMAP>;
using OwnedBrush = GdiObject<HBRUSH>;
using OwnedRegion = GdiObject<HRGN>;

// A memory DC compatible with another DC (the screen's for null).
class MemoryDC
{
public:
    explicit MemoryDC(HDC reference) : m_dc(CreateCompatibleDC(reference)) {}
    ~MemoryDC()
    {
        if (m_dc) DeleteDC(m_dc);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HDC m_dc;
};

// An object selected into a DC for the scope; the previous one goes back.
class Selection
{
public:
    Selection(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(dc && object ? SelectObject(dc, object) : nullptr) {}
    ~Selection()
    {
        if (m_previous) SelectObject(m_dc, m_previous);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// The DC of a window's client area (the screen's for a null window).
class WindowDC
{
public:
    explicit WindowDC(HWND hwnd) : m_hwnd(hwnd), m_dc(GetDC(hwnd)) {}
    ~WindowDC()
    {
        if (m_dc) ReleaseDC(m_hwnd, m_dc);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    HDC Get() const { return m_dc; }

private:
    HWND m_hwnd;
    HDC m_dc;
};

// A memory DC holding a bitmap of its own: a drawing surface for a scope.
class Surface
{
public:
    Surface(HDC reference, HBITMAP bitmap) : m_dc(reference), m_bitmap(bitmap), m_selection(m_dc.Get(), bitmap) {}
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    HDC Get() const { return m_dc.Get(); }
    HBITMAP Bitmap() const { return m_bitmap.Get(); }
    explicit operator bool() const { return m_dc && m_bitmap; }

private:
    // Destroyed in reverse order: the bitmap leaves the DC, then it and the
    // DC are deleted.
    MemoryDC m_dc;
    OwnedBitmap m_bitmap;
    Selection m_selection;
};
