/*
 * Lets a window accept OLE drags by matching the dragged data against a list of registered
 * formats. DragEnter searches the list and keeps the first match, DragOver and Drop turn the
 * modifier keys into one effect through QueryDrop, and Drop fetches the data in the matched format
 * and passes it to OnDrop. The flag m_bAllowDrop and the pointer m_pSupportedFrmt carry the match
 * from DragEnter to Drop, and both are cleared when the drag leaves or drops.
 */
#include "CIDropTarget.h"

#include <shlobj.h>

namespace {
const CLSID kClsidDragDropHelper = {0x4657278A, 0x411B, 0x11D2, {0x83, 0x9A, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0xD0}};
const IID kIidDropTargetHelper = {0x4657278B, 0x411B, 0x11D2, {0x83, 0x9A, 0x00, 0xC0, 0x4F, 0xD9, 0x18, 0xD0}};
} // namespace

CIDropTarget::CIDropTarget(HWND hTargetWnd) : m_hTargetWnd(hTargetWnd)
{
    // Without the shell's drag-image service there is only no drag image.
    if (FAILED(CoCreateInstance(kClsidDragDropHelper, nullptr, CLSCTX_INPROC_SERVER, kIidDropTargetHelper,
                                reinterpret_cast<void**>(&m_pDropTargetHelper))))
        m_pDropTargetHelper = nullptr;
}

CIDropTarget::~CIDropTarget()
{
    if (m_pDropTargetHelper) {
        m_pDropTargetHelper->Release();
        m_pDropTargetHelper = nullptr;
    }
}

HRESULT STDMETHODCALLTYPE CIDropTarget::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
        *ppvObject = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CIDropTarget::AddRef() { return static_cast<ULONG>(++m_lRefCount); }

ULONG STDMETHODCALLTYPE CIDropTarget::Release()
{
    // Owned by the object that embeds it, never by its count.
    if (m_lRefCount > 0)
        --m_lRefCount;
    return static_cast<ULONG>(m_lRefCount);
}

// Register formats before a drag enters: push_back may move the array, so the current match is
// forgotten and a Drop fetches nothing until DragEnter has searched again.
void CIDropTarget::AddSuportedFormat(FORMATETC& ftetc)
{
    m_formatetc.push_back(ftetc);
    m_pSupportedFrmt = nullptr;  // it pointed into the array
}

void CIDropTarget::SetTargetWnd(HWND hWnd) { m_hTargetWnd = hWnd; }

// The effect goes in as the set the source allows and comes out as the single one chosen, or none.
// True means that one was chosen.
bool CIDropTarget::QueryDrop(DWORD grfKeyState, LPDWORD pdwEffect)
{
    if (!pdwEffect)
        return false;
    const DWORD allowed = *pdwEffect;
    if (!m_bAllowDrop) {
        *pdwEffect = DROPEFFECT_NONE;
        return false;
    }
    DWORD wish = DROPEFFECT_NONE;
    const bool ctrl = (grfKeyState & MK_CONTROL) != 0;
    const bool shift = (grfKeyState & MK_SHIFT) != 0;
    if (ctrl && shift)
        wish = DROPEFFECT_LINK;
    else if (ctrl)
        wish = DROPEFFECT_COPY;
    else if (shift)
        wish = DROPEFFECT_MOVE;

    // An explicit wish is not swapped for another effect: with Ctrl held and a source that allows
    // only a move, the result is none.
    if (wish != DROPEFFECT_NONE) {
        *pdwEffect = (allowed & wish) ? wish : DROPEFFECT_NONE;
        return *pdwEffect != DROPEFFECT_NONE;
    }
    // Without modifiers the first allowed effect wins in this order, so a source that allows move
    // and link gets move.
    for (DWORD effect : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK}) {
        if (allowed & effect) {
            *pdwEffect = effect;
            return true;
        }
    }
    *pdwEffect = DROPEFFECT_NONE;
    return false;
}

HRESULT STDMETHODCALLTYPE CIDropTarget::DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                                  DWORD* pdwEffect)
{
    if (!pDataObj || !pdwEffect)
        return E_INVALIDARG;
    if (m_pDropTargetHelper) {
        POINT p = {pt.x, pt.y};
        m_pDropTargetHelper->DragEnter(m_hTargetWnd, pDataObj, &p, *pdwEffect);
    }
    m_pSupportedFrmt = nullptr;
    m_bAllowDrop = false;
    // The order of registration is the priority. The test is for S_OK exactly, since S_FALSE would
    // also count as a success code.
    for (FORMATETC& format : m_formatetc) {
        if (pDataObj->QueryGetData(&format) == S_OK) {
            m_bAllowDrop = true;
            m_pSupportedFrmt = &format;
            break;
        }
    }
    QueryDrop(grfKeyState, pdwEffect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CIDropTarget::DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (!pdwEffect)
        return E_INVALIDARG;
    if (m_pDropTargetHelper) {
        POINT p = {pt.x, pt.y};
        m_pDropTargetHelper->DragOver(&p, *pdwEffect);
    }
    QueryDrop(grfKeyState, pdwEffect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CIDropTarget::DragLeave()
{
    if (m_pDropTargetHelper)
        m_pDropTargetHelper->DragLeave();
    m_bAllowDrop = false;
    m_pSupportedFrmt = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CIDropTarget::Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    if (!pDataObj || !pdwEffect)
        return E_INVALIDARG;
    if (m_pDropTargetHelper) {
        POINT p = {pt.x, pt.y};
        m_pDropTargetHelper->Drop(pDataObj, &p, *pdwEffect);
    }
    // The effect is worked out again, because the modifier keys may have changed since the last
    // DragOver.
    if (QueryDrop(grfKeyState, pdwEffect) && m_pSupportedFrmt) {
        STGMEDIUM medium = {};
        if (SUCCEEDED(pDataObj->GetData(m_pSupportedFrmt, &medium))) {
            // The result of OnDrop settles who frees the medium: true has it released here, false
            // leaves it to OnDrop's side.
            if (OnDrop(m_pSupportedFrmt, medium, pdwEffect))
                ReleaseStgMedium(&medium);
        }
    }
    m_bAllowDrop = false;
    m_pSupportedFrmt = nullptr;
    *pdwEffect = DROPEFFECT_NONE;
    return S_OK;
}
