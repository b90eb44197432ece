/*
 * A COM enumerator over its own deep copies of a list of clipboard formats. The constructors fill
 * the list, Next hands out further copies, and the destructor frees what the list holds. Clone
 * calls AddRef on the new object before passing it out, which gives the caller its reference.
 */
#include "CEnumFormatEtc.h"

#include <cstring>
#include <new>

void CEnumFormatEtc::CopyFormat(FORMATETC& dest, const FORMATETC& src)
{
    dest = src;
    // Cleared first, so that a failed allocation leaves the copy without a target device. Sharing
    // the source's pointer would free it twice.
    dest.ptd = nullptr;
    if (src.ptd) {
        // tdSize also counts the device data stored behind the fixed part, which sizeof would
        // miss.
        if (auto* ptd = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(src.ptd->tdSize))) {
            memcpy(ptd, src.ptd, src.ptd->tdSize);
            dest.ptd = ptd;
        }
    }
}

void CEnumFormatEtc::FreeFormat(FORMATETC& format)
{
    if (format.ptd) {
        CoTaskMemFree(format.ptd);
        format.ptd = nullptr;
    }
}

CEnumFormatEtc::CEnumFormatEtc(const std::vector<FORMATETC>& formats)
{
    m_pFmtEtc.resize(formats.size());
    for (size_t i = 0; i < formats.size(); ++i)
        CopyFormat(m_pFmtEtc[i], formats[i]);
}

CEnumFormatEtc::CEnumFormatEtc(const std::vector<FORMATETC*>& formats)
{
    m_pFmtEtc.reserve(formats.size());
    for (const FORMATETC* format : formats) {
        if (!format)
            continue;
        m_pFmtEtc.emplace_back();
        CopyFormat(m_pFmtEtc.back(), *format);
    }
}

CEnumFormatEtc::~CEnumFormatEtc()
{
    for (FORMATETC& format : m_pFmtEtc)
        FreeFormat(format);
}

HRESULT STDMETHODCALLTYPE CEnumFormatEtc::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEnumFORMATETC)) {
        *ppvObject = static_cast<IEnumFORMATETC*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CEnumFormatEtc::AddRef() { return static_cast<ULONG>(++m_lRefCount); }

ULONG STDMETHODCALLTYPE CEnumFormatEtc::Release()
{
    // Kept in a local, since the member is gone after the delete.
    long count = --m_lRefCount;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

HRESULT STDMETHODCALLTYPE CEnumFormatEtc::Next(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched)
{
    if (pceltFetched)
        *pceltFetched = 0;
    const ULONG count = static_cast<ULONG>(m_pFmtEtc.size());
    // Without pceltFetched the caller can't learn a partial count, so only single requests may
    // omit it.
    if (celt == 0 || !rgelt || m_iCur >= count || (!pceltFetched && celt > 1))
        return S_FALSE;
    ULONG fetched = 0;
    while (fetched < celt && m_iCur < count) {
        // The caller owns the copied target device and frees it with CoTaskMemFree.
        CopyFormat(rgelt[fetched], m_pFmtEtc[m_iCur]);
        ++fetched;
        ++m_iCur;
    }
    if (pceltFetched)
        *pceltFetched = fetched;
    // With 3 formats, position 2 and celt 2, one is copied and the answer is S_FALSE.
    return fetched == celt ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CEnumFormatEtc::Skip(ULONG celt)
{
    const ULONG count = static_cast<ULONG>(m_pFmtEtc.size());
    // The position never passes count, so the subtraction can't wrap, whereas m_iCur + celt could.
    // A refused skip leaves the position as it was.
    if (celt > count - m_iCur)
        return S_FALSE;
    m_iCur += celt;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CEnumFormatEtc::Reset()
{
    m_iCur = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CEnumFormatEtc::Clone(IEnumFORMATETC** ppCloneEnumFormatEtc)
{
    if (!ppCloneEnumFormatEtc)
        return E_POINTER;
    auto* clone = new (std::nothrow) CEnumFormatEtc(m_pFmtEtc);
    if (!clone) {
        *ppCloneEnumFormatEtc = nullptr;
        return E_OUTOFMEMORY;
    }
    clone->m_iCur = m_iCur;
    clone->AddRef();
    *ppCloneEnumFormatEtc = clone;
    return S_OK;
}
