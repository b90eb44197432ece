#pragma once

// OLE drop target of a library window: it accepts the formats added with
// AddSuportedFormat, chooses the drop effect from the keys, shows the shell's
// drag image when that service exists, and hands a drop to OnDrop.

#include <windows.h>
#include <ole2.h>

#include <vector>

#include "ZemuExport.h"

struct IDropTargetHelper;

// The drop target lives inside the object that derives from it (every
// window's paint manager), so its reference count never deletes it; the
// owner keeps it registered only while it lives. UI thread only.
class ZEMU_API CIDropTarget : public IDropTarget
{
public:
    explicit CIDropTarget(HWND hTargetWnd = nullptr);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                        DWORD* pdwEffect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    // Always ends with the effect none: the dragging program learns that
    // nothing was moved or copied, whatever OnDrop did.
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;

    virtual ~CIDropTarget();

    // The dropped data in the chosen format. Answer true to have the medium
    // released, false when its contents were kept.
    virtual bool OnDrop(FORMATETC* pFmtEtc, STGMEDIUM& medium, DWORD* pdwEffect) = 0;

    // Accepted formats, tried in the order added.
    void AddSuportedFormat(FORMATETC& ftetc);
    void SetTargetWnd(HWND hWnd);

    // Whether a drop is possible now; *pdwEffect holds the allowed effects on
    // entry and the chosen one on return: Ctrl+Shift link, Ctrl copy, Shift
    // move, no key the first allowed of copy, move and link.
    bool QueryDrop(DWORD grfKeyState, LPDWORD pdwEffect);

protected:
    long m_lRefCount = 0;
    bool m_bAllowDrop = false;
    IDropTargetHelper* m_pDropTargetHelper = nullptr;
    std::vector<FORMATETC> m_formatetc;
    FORMATETC* m_pSupportedFrmt = nullptr;
    HWND m_hTargetWnd = nullptr;

private:
    CIDropTarget(const CIDropTarget&) = delete;
    CIDropTarget& operator=(const CIDropTarget&) = delete;
};
