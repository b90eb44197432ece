#pragma once

// Enumerator of the formats that a data object offers. It keeps its own
// copies; the FORMATETC records that Next hands out carry their own target
// device copies, which the caller frees as COM requires.

#include <windows.h>
#include <ole2.h>

#include <vector>

#include "ZemuExport.h"

// Made with new and held by reference count; the last Release deletes it.
class ZEMU_API CEnumFormatEtc : public IEnumFORMATETC
{
public:
    explicit CEnumFormatEtc(const std::vector<FORMATETC>& formats);
    explicit CEnumFormatEtc(const std::vector<FORMATETC*>& formats);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // S_OK only when all asked for were copied; S_FALSE when fewer (or none).
    HRESULT STDMETHODCALLTYPE Next(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) override;
    // S_OK when n formats remained and were skipped; S_FALSE, without moving,
    // when fewer remain.
    HRESULT STDMETHODCALLTYPE Skip(ULONG celt) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** ppCloneEnumFormatEtc) override;

    // A copy that owns its own target device record (CoTaskMemAlloc), and its
    // release.
    static void CopyFormat(FORMATETC& dest, const FORMATETC& src);
    static void FreeFormat(FORMATETC& format);

protected:
    virtual ~CEnumFormatEtc();

private:
    long m_lRefCount = 0;
    std::vector<FORMATETC> m_pFmtEtc;
    ULONG m_iCur = 0;

    CEnumFormatEtc(const CEnumFormatEtc&) = delete;
    CEnumFormatEtc& operator=(const CEnumFormatEtc&) = delete;
};
