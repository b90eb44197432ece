// PaintManager: the window as a drop target, and the drag that a control with
// its drag flag starts.
//
// Who owns a bitmap is settled here: a bitmap handed to the window with
// STM_SETIMAGE belongs to the window only when the window keeps it (it
// answers it to STM_GETIMAGE; the library's own windows keep none), and is
// freed otherwise; the copy of a control's picture that a drag shows belongs
// to the drag-image service, which frees it even when it refuses it.

#include "PaintManager.h"

#include <shellapi.h>

#include "CDragSourceHelper.h"
#include "CIDataObject.h"
#include "CIDropSource.h"
#include "GdiHandles.h"
#include "MControl.h"

namespace {

// A device bitmap of a packed DIB.
HBITMAP BitmapOfPackedDib(HGLOBAL block)
{
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    if (!header) return nullptr;
    DWORD colours = header->biClrUsed;
    if (colours == 0 && header->biBitCount <= 8) colours = 1u << header->biBitCount;
    const DWORD masks = (header->biCompression == BI_BITFIELDS && header->biSize == sizeof(BITMAPINFOHEADER)) ? 3 : 0;
    const BYTE* bits = reinterpret_cast<const BYTE*>(header) + header->biSize + (colours + masks) * sizeof(RGBQUAD);
    WindowDC screen(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen.Get(), header, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(header),
                                    DIB_RGB_COLORS);
    GlobalUnlock(block);
    return bitmap;
}

// An enhanced metafile played into a bitmap of its frame size, converted from
// hundredths of millimetres to the window's pixels.
HBITMAP BitmapOfMetafile(HWND hwnd, HENHMETAFILE metafile)
{
    ENHMETAHEADER header = {};
    GetEnhMetaFileHeader(metafile, sizeof(header), &header);
    WindowDC wnd(hwnd);
    const int width = MulDiv(header.rclFrame.right - header.rclFrame.left, GetDeviceCaps(wnd.Get(), LOGPIXELSX), 2540);
    const int height = MulDiv(header.rclFrame.bottom - header.rclFrame.top, GetDeviceCaps(wnd.Get(), LOGPIXELSY), 2540);
    if (width <= 0 || height <= 0) return nullptr;
    OwnedBitmap bitmap(CreateCompatibleBitmap(wnd.Get(), width, height));
    {
        MemoryDC mem(wnd.Get());
        Selection selected(mem.Get(), bitmap.Get());
        RECT r = {0, 0, width, height};
        PlayEnhMetaFile(mem.Get(), metafile, &r);
    }
    return bitmap.Release();
}

// The first file of a dropped file list, loaded as a bitmap file.
HBITMAP BitmapOfFirstFile(HGLOBAL drop)
{
    wchar_t file[520] = {};
    if (!DragQueryFileW(static_cast<HDROP>(drop), 0, file, 520)) return nullptr;
    return static_cast<HBITMAP>(LoadImageW(nullptr, file, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

// A new bitmap made from dropped data; null for what gives none.
HBITMAP MakeDroppedBitmap(HWND hwnd, const FORMATETC& format, const STGMEDIUM& medium)
{
    if (format.cfFormat == CF_DIB && medium.tymed == TYMED_HGLOBAL) return BitmapOfPackedDib(medium.hGlobal);
    if (format.cfFormat == CF_ENHMETAFILE && medium.tymed == TYMED_ENHMF)
        return BitmapOfMetafile(hwnd, medium.hEnhMetaFile);
    if (format.cfFormat == CF_HDROP && medium.tymed == TYMED_HGLOBAL) return BitmapOfFirstFile(medium.hGlobal);
    return nullptr;
}

} // namespace

BOOL PaintManager::InitDragDrop()
{
    if (!IsLive()) return FALSE;
    if (m_bDropRegistered) {
        RevokeDragDrop(m_hWnd);
        m_bDropRegistered = FALSE;
    }
    AddRef();
    const HRESULT hr = RegisterDragDrop(m_hWnd, static_cast<IDropTarget*>(this));
    Release();
    if (FAILED(hr)) return FALSE;
    m_bDropRegistered = TRUE;
    m_formatetc.clear();
    m_pSupportedFrmt = nullptr;
    FORMATETC formats[] = {
        {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI},
        {CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
        {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
        {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF},
    };
    for (FORMATETC& f : formats) AddSuportedFormat(f);
    return TRUE;
}

bool PaintManager::HandBitmapToWindow(HBITMAP bitmap)
{
    auto previous = reinterpret_cast<HBITMAP>(
        ::SendMessageW(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    if (previous && previous != bitmap) DeleteObject(previous);
    return reinterpret_cast<HBITMAP>(::SendMessageW(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0)) == bitmap;
}

bool PaintManager::OnDrop(FORMATETC* format, STGMEDIUM& medium, DWORD*)
{
    if (!format || !IsLive()) return true;
    // A press that started the drag ends here; the window speaks client
    // coordinates.
    POINT cursor;
    GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    ::SendMessageW(m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(cursor.x, cursor.y));

    // A dropped bitmap is the medium's: it is released with the medium
    // unless the window keeps it.
    if (format->cfFormat == CF_BITMAP && medium.tymed == TYMED_GDI)
        return !(medium.hBitmap && HandBitmapToWindow(medium.hBitmap));
    OwnedBitmap made(MakeDroppedBitmap(m_hWnd, *format, medium));
    if (made && HandBitmapToWindow(made.Get())) made.Release();
    return true;
}

void PaintManager::SetDragBitmap(HBITMAP bitmap)
{
    if (m_hDragBitmap && m_hDragBitmap != bitmap) DeleteObject(m_hDragBitmap);
    m_hDragBitmap = bitmap;
}

void PaintManager::StartDrag()
{
    if (!IsLive()) return;
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    ClipCursor(&window);
    ::ReleaseCapture();
    m_bCaptured = FALSE;

    OwnedBitmap copy(m_hDragBitmap ? static_cast<HBITMAP>(OleDuplicateData(m_hDragBitmap, CF_BITMAP, 0)) : nullptr);
    if (copy) {
        auto* source = new CIDropSource();
        source->AddRef();
        auto* data = new CIDataObject(source);
        data->AddRef();

        // The data object keeps a duplicate of its own.
        FORMATETC fmt = {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
        STGMEDIUM med = {};
        med.tymed = TYMED_GDI;
        med.hBitmap = copy.Get();
        data->SetData(&fmt, &med, FALSE);

        BITMAP info = {};
        GetObjectW(copy.Get(), sizeof(info), &info);
        RECT frame = {0, 0, MulDiv(info.bmWidth, 2540, GetDeviceCaps(m_hPaintDC, LOGPIXELSX)),
                      MulDiv(info.bmHeight, 2540, GetDeviceCaps(m_hPaintDC, LOGPIXELSY))};
        if (HDC meta = CreateEnhMetaFileW(m_hPaintDC, nullptr, &frame, nullptr)) {
            {
                MemoryDC src(m_hPaintDC);
                Selection selected(src.Get(), copy.Get());
                ::BitBlt(meta, 0, 0, info.bmWidth, info.bmHeight, src.Get(), 0, 0, SRCCOPY);
            }
            FORMATETC emf = {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
            STGMEDIUM emfMedium = {};
            emfMedium.tymed = TYMED_ENHMF;
            emfMedium.hEnhMetaFile = CloseEnhMetaFile(meta);
            if (emfMedium.hEnhMetaFile) data->SetData(&emf, &emfMedium, TRUE);
        }
        {
            CDragSourceHelper helper;
            POINT centre = {info.bmWidth / 2, info.bmHeight / 2};
            RECT rect = {0, 0, info.bmWidth, info.bmHeight};
            helper.InitializeFromBitmap(copy.Release(), centre, rect, data, GetSysColor(COLOR_WINDOW));
            DWORD effect = 0;
            DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
        }
        data->Release();
        source->Release();
    }
    m_bDragArmed = FALSE;
    m_bLeftPressed = FALSE;
    ClipCursor(nullptr);
}
