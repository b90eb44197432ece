#pragma once

// Access to the shell's drag-image service for a drag that the library
// starts. Without the service every call answers E_FAIL and the drag simply
// shows no image.

#include <windows.h>
#include <ole2.h>

#include "ZemuExport.h"

struct IDragSourceHelper;

class ZEMU_API CDragSourceHelper
{
public:
    CDragSourceHelper();
    virtual ~CDragSourceHelper();

    // The bitmap becomes the drag image, with the cursor at pt - rc's
    // top-left. It is given up in every case: the service takes it over, and
    // when the service is missing or refuses it, it is deleted.
    HRESULT InitializeFromBitmap(HBITMAP hBitmap, POINT& pt, RECT& rc, IDataObject* pDataObject,
                                 COLORREF crColorKey = GetSysColor(COLOR_WINDOW));
    HRESULT InitializeFromWindow(HWND hwnd, POINT& pt, IDataObject* pDataObject);

private:
    IDragSourceHelper* pDragSourceHelper = nullptr;

    CDragSourceHelper(const CDragSourceHelper&) = delete;
    CDragSourceHelper& operator=(const CDragSourceHelper&) = delete;
};
