#pragma once

// Data carried by a drag that the library starts: a list of formats, each
// with its own storage medium, handed out as duplicates.

#include <windows.h>
#include <ole2.h>

#include <vector>

#include "ZemuExport.h"

class CIDropSource;

// Made with new and held by reference count; the last Release deletes it and
// releases every stored medium.
class ZEMU_API CIDataObject : public IDataObject
{
public:
    explicit CIDataObject(CIDropSource* pDropSource);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* pformatetc, STGMEDIUM* pmedium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* pformatetc) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* pformatectIn, FORMATETC* pformatetcOut) override;
    // With fRelease the object takes over the caller's medium; without it,
    // it stores its own duplicate.
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink,
                                      DWORD* pdwConnection) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD dwConnection) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** ppenumAdvise) override;

    // Duplicates the source medium into pMedDest: handles through
    // OleDuplicateData, file names as new strings, streams and storages
    // shared with a reference. E_OUTOFMEMORY when the copy can't be made,
    // DV_E_TYMED for a medium type it does not know.
    HRESULT CopyMedium(STGMEDIUM* pMedDest, STGMEDIUM* pMedSrc, FORMATETC* pFmtSrc);

protected:
    virtual ~CIDataObject();

private:
    CIDropSource* m_pDropSource;  // not owned
    long m_lRefCount = 0;
    std::vector<FORMATETC*> m_ArrFormatEtc;
    std::vector<STGMEDIUM*> m_StgMedium;  // the i-th belongs to the i-th format

    CIDataObject(const CIDataObject&) = delete;
    CIDataObject& operator=(const CIDataObject&) = delete;
};
