/*
 * Hands a drag picture, given as a bitmap or taken from a window, to the shell's drag image
 * service. The constructor creates that COM object and the destructor releases it, so COM must be
 * initialised on the thread for the whole lifetime. If creation failed, both initialisers return
 * E_FAIL.
 */
#include "CDragSourceHelper.h"

#include <shlobj.h>

#include "GdiHandles.h"

namespace {
const CLSID kClsidDragDropHelper = {0x4657278A, 0x411B, 0x11D2, {0x83, 0x9A, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0xD0}};
const IID kIidDragSourceHelper = {0xDE5BF786, 0x477A, 0x11D2, {0x83, 0x9D, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0xD0}};
} // namespace

CDragSourceHelper::CDragSourceHelper()
{
    if (FAILED(CoCreateInstance(kClsidDragDropHelper, nullptr, CLSCTX_INPROC_SERVER, kIidDragSourceHelper,
                                reinterpret_cast<void**>(&pDragSourceHelper))))
        pDragSourceHelper = nullptr;
}

CDragSourceHelper::~CDragSourceHelper()
{
    if (pDragSourceHelper) {
        pDragSourceHelper->Release();
        pDragSourceHelper = nullptr;
    }
}

HRESULT CDragSourceHelper::InitializeFromBitmap(HBITMAP hBitmap, POINT& pt, RECT& rc, IDataObject* pDataObject,
                                                COLORREF crColorKey)
{
    // The service owns the bitmap once it took it; otherwise it is freed
    // here, so that the caller gives it up in every case.
    OwnedBitmap image(hBitmap);
    if (!pDragSourceHelper)
        return E_FAIL;
    BITMAP bm = {};
    if (!hBitmap || GetObjectW(hBitmap, sizeof(bm), &bm) == 0)
        return E_INVALIDARG;
    SHDRAGIMAGE di = {};
    di.sizeDragImage.cx = bm.bmWidth;
    di.sizeDragImage.cy = bm.bmHeight;
    // The offset is the cursor's place within the picture: pt.x = 110 and rc.left = 100 give 10.
    di.ptOffset.x = pt.x - rc.left;
    di.ptOffset.y = pt.y - rc.top;
    di.hbmpDragImage = hBitmap;
    di.crColorKey = crColorKey;
    const HRESULT hr = pDragSourceHelper->InitializeFromBitmap(&di, pDataObject);
    // Giving up the handle keeps the destructor of OwnedBitmap from deleting a bitmap that now
    // belongs to the shell.
    if (SUCCEEDED(hr))
        image.Release();
    return hr;
}

HRESULT CDragSourceHelper::InitializeFromWindow(HWND hwnd, POINT& pt, IDataObject* pDataObject)
{
    if (!pDragSourceHelper)
        return E_FAIL;
    return pDragSourceHelper->InitializeFromWindow(hwnd, &pt, pDataObject);
}
