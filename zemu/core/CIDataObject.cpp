/*
 * A reference-counted COM data object that keeps formats and their contents in two parallel
 * vectors, where equal indexes belong together. SetData appends a pair, GetData looks one up and
 * returns a copy of its content, and QueryGetData answers without copying. CopyMedium does the
 * duplication in both directions, into the store and out of it.
 */
#include "CIDataObject.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "CEnumFormatEtc.h"

CIDataObject::CIDataObject(CIDropSource* pDropSource) : m_pDropSource(pDropSource) {}

CIDataObject::~CIDataObject()
{
    for (FORMATETC* format : m_ArrFormatEtc) {
        // FreeFormat and ReleaseStgMedium free only what the structures refer to, so the
        // structures themselves are deleted separately.
        CEnumFormatEtc::FreeFormat(*format);
        delete format;
    }
    for (STGMEDIUM* medium : m_StgMedium) {
        ReleaseStgMedium(medium);
        delete medium;
    }
}

HRESULT STDMETHODCALLTYPE CIDataObject::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) {
        *ppvObject = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CIDataObject::AddRef() { return static_cast<ULONG>(++m_lRefCount); }

ULONG STDMETHODCALLTYPE CIDataObject::Release()
{
    long count = --m_lRefCount;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

HRESULT STDMETHODCALLTYPE CIDataObject::GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium)
{
    if (!pformatetcIn || !pmedium)
        return E_INVALIDARG;
    // hGlobal shares a union with the other handles and pointers, so a failed call leaves no stale
    // one behind.
    pmedium->hGlobal = nullptr;
    for (size_t i = 0; i < m_ArrFormatEtc.size(); ++i) {
        FORMATETC* stored = m_ArrFormatEtc[i];
        // tymed is a bit mask, so a request for TYMED_HGLOBAL | TYMED_ISTREAM finds a stored
        // TYMED_HGLOBAL. The first match wins: a format set twice yields the content stored first.
        if ((stored->tymed & pformatetcIn->tymed) && stored->dwAspect == pformatetcIn->dwAspect &&
            stored->cfFormat == pformatetcIn->cfFormat)
            return CopyMedium(pmedium, m_StgMedium[i], stored);
    }
    return DV_E_FORMATETC;
}

HRESULT STDMETHODCALLTYPE CIDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CIDataObject::QueryGetData(FORMATETC* pformatetc)
{
    if (!pformatetc)
        return E_INVALIDARG;
    if (!(pformatetc->dwAspect & DVASPECT_CONTENT))
        return DV_E_DVASPECT;
    // Without a match the answer is that for the last stored format.
    HRESULT hr = DV_E_TYMED;
    // With HGLOBAL and then ISTREAM stored, asking for an unknown format as HGLOBAL first gives
    // DV_E_CLIPFORMAT, then DV_E_TYMED, which is returned. An empty store also gives DV_E_TYMED.
    for (FORMATETC* stored : m_ArrFormatEtc) {
        if (stored->tymed & pformatetc->tymed) {
            if (stored->cfFormat == pformatetc->cfFormat)
                return S_OK;
            hr = DV_E_CLIPFORMAT;
        } else {
            hr = DV_E_TYMED;
        }
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE CIDataObject::GetCanonicalFormatEtc(FORMATETC* pformatectIn, FORMATETC* pformatetcOut)
{
    if (!pformatetcOut)
        return E_INVALIDARG;
    // As COM asks for this answer: the same format, no target device.
    if (pformatectIn)
        *pformatetcOut = *pformatectIn;
    pformatetcOut->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

HRESULT STDMETHODCALLTYPE CIDataObject::SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease)
{
    if (!pformatetc || !pmedium)
        return E_INVALIDARG;
    auto* format = new (std::nothrow) FORMATETC;
    auto* medium = new (std::nothrow) STGMEDIUM;
    if (!format || !medium) {
        delete format;
        delete medium;
        return E_OUTOFMEMORY;
    }
    // A deep copy, so the caller may free its own target device afterwards.
    CEnumFormatEtc::CopyFormat(*format, *pformatetc);
    *medium = STGMEDIUM{};
    // With fRelease the content changes hands without being duplicated, and the caller must not
    // release it after success. On the error returns the caller still owns it. Without fRelease
    // the caller keeps its medium and a duplicate is stored.
    if (fRelease) {
        *medium = *pmedium;
    } else {
        HRESULT hr = CopyMedium(medium, pmedium, format);
        // CopyMedium fails before it holds a handle or reference, so deleting the bare structure
        // is enough.
        if (FAILED(hr)) {
            CEnumFormatEtc::FreeFormat(*format);
            delete format;
            delete medium;
            return hr;
        }
    }
    // Both vectors grow together; an entry in only one would pair formats with the wrong contents.
    m_ArrFormatEtc.push_back(format);
    m_StgMedium.push_back(medium);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CIDataObject::EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc)
{
    if (!ppenumFormatEtc)
        return E_POINTER;
    *ppenumFormatEtc = nullptr;
    if (dwDirection != DATADIR_GET)
        return E_NOTIMPL;
    // The enumerator copies the formats, so it may outlive this object and doesn't see later
    // SetData calls.
    auto* enumerator = new (std::nothrow) CEnumFormatEtc(m_ArrFormatEtc);
    if (!enumerator)
        return E_OUTOFMEMORY;
    enumerator->AddRef();
    *ppenumFormatEtc = enumerator;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CIDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE CIDataObject::DUnadvise(DWORD) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CIDataObject::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }

// Duplicates handles and file names but shares streams and storages by reference. The
// destination's tymed is written only after the content was copied, so a failed copy leaves it
// unchanged.
HRESULT CIDataObject::CopyMedium(STGMEDIUM* pMedDest, STGMEDIUM* pMedSrc, FORMATETC* pFmtSrc)
{
    if (!pMedDest || !pMedSrc || !pFmtSrc)
        return E_INVALIDARG;
    // Compares the whole value, so a combination of several bits ends in DV_E_TYMED.
    switch (pMedSrc->tymed) {
    case TYMED_HGLOBAL:
    case TYMED_GDI:
    case TYMED_MFPICT:
    case TYMED_ENHMF:
        // The four handle kinds share one union, so hGlobal stands for each of them; the clipboard
        // format tells OleDuplicateData how to copy.
        pMedDest->hGlobal = static_cast<HGLOBAL>(OleDuplicateData(pMedSrc->hGlobal, pFmtSrc->cfFormat, 0));
        if (!pMedDest->hGlobal)
            return E_OUTOFMEMORY;
        break;
    case TYMED_FILE: {
        // A file name is a task-memory string (ReleaseStgMedium frees it so).
        if (!pMedSrc->lpszFileName)
            return E_INVALIDARG;
        // Includes the terminator: "a.txt" takes (5 + 1) * 2 = 12 bytes.
        size_t bytes = (wcslen(pMedSrc->lpszFileName) + 1) * sizeof(wchar_t);
        auto* name = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
        if (!name)
            return E_OUTOFMEMORY;
        memcpy(name, pMedSrc->lpszFileName, bytes);
        pMedDest->lpszFileName = name;
        break;
    }
    case TYMED_ISTREAM:
        // Both media then refer to the same stream, including its seek position.
        pMedDest->pstm = pMedSrc->pstm;
        if (pMedDest->pstm)
            pMedDest->pstm->AddRef();
        break;
    case TYMED_ISTORAGE:
        pMedDest->pstg = pMedSrc->pstg;
        if (pMedDest->pstg)
            pMedDest->pstg->AddRef();
        break;
    default:
        return DV_E_TYMED;
    }
    pMedDest->tymed = pMedSrc->tymed;
    pMedDest->pUnkForRelease = pMedSrc->pUnkForRelease;
    if (pMedDest->pUnkForRelease)
        pMedDest->pUnkForRelease->AddRef();
    return S_OK;
}
