#pragma once

// Replaces, while it lives, what one module calls for a function it imports
// from a DLL: its entry in the module's import address table. The tests use
// it to watch the library's calls into the system without a seam in the
// library.

#include <windows.h>

#include <cstring>

namespace zemutest {

class ImportHook
{
public:
    ImportHook(HMODULE module, const char* dll, const char* function, void* replacement)
    {
        m_slot = FindSlot(module, dll, function);
        if (!m_slot) return;
        m_original = *m_slot;
        Write(replacement);
    }
    ~ImportHook()
    {
        if (m_slot) Write(m_original);
    }
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;

    bool Installed() const { return m_slot != nullptr; }
    // What the module called before.
    template <class Fn>
    Fn Original() const
    {
        return reinterpret_cast<Fn>(m_original);
    }

private:
    static void** FindSlot(HMODULE module, const char* dll, const char* function)
    {
        if (!module) return nullptr;
        auto* base = reinterpret_cast<BYTE*>(module);
        auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
        auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (!dir.VirtualAddress) return nullptr;
        for (auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); desc->Name; ++desc) {
            if (_stricmp(reinterpret_cast<const char*>(base + desc->Name), dll) != 0) continue;
            auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(
                base + (desc->OriginalFirstThunk ? desc->OriginalFirstThunk : desc->FirstThunk));
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->FirstThunk);
            for (; names->u1.AddressOfData; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
                auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                    return reinterpret_cast<void**>(&slots->u1.Function);
            }
        }
        return nullptr;
    }
    void Write(void* value)
    {
        DWORD old = 0;
        VirtualProtect(m_slot, sizeof(void*), PAGE_READWRITE, &old);
        *m_slot = value;
        VirtualProtect(m_slot, sizeof(void*), old, &old);
    }

    void** m_slot = nullptr;
    void* m_original = nullptr;
};

} // namespace zemutest
