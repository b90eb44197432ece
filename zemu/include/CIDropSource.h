#pragma once

// OLE drop source of a drag that the library starts: the drag goes on while
// a mouse button is held, ends with a drop when they are released, and is
// cancelled by Esc.

#include <windows.h>
#include <ole2.h>

#include "ZemuExport.h"

// Made with new and held by reference count; the last Release deletes it.
class ZEMU_API CIDropSource : public IDropSource
{
public:
    CIDropSource();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD dwEffect) override;

    // Set when the drag ended with a drop.
    bool m_bDropped = false;

protected:
    virtual ~CIDropSource();

private:
    long m_lRefCount = 0;

    CIDropSource(const CIDropSource&) = delete;
    CIDropSource& operator=(const CIDropSource&) = delete;
};
