/*
 * Reads, writes and deletes one registry value below HKEY_CURRENT_USER and finds the program path
 * to store in it. The forms without a key path hand kRunKeyPath to the At forms, which open the
 * key with just the right they need and close it before judging the status. GetProgramPath touches
 * no registry.
 */
#include "AutostartEntry.h"

#include <windows.h>

#include <vector>

#include "Product.h"

bool HasAutostartEntry()
{
    return HasAutostartEntryAt(kRunKeyPath);
}

bool HasAutostartEntryAt(const wchar_t* keyPath)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    // Only the presence counts: a value too long for no buffer is there too.
    const LSTATUS status = RegQueryValueExW(key, GetProductName(), nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool SetAutostartEntry(bool on, const CString& programPath)
{
    return SetAutostartEntryAt(kRunKeyPath, on, programPath);
}

bool SetAutostartEntryAt(const wchar_t* keyPath, bool on, const CString& programPath)
{
    HKEY key = nullptr;
    if (!on) {
        if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
            return true;  // no key, no value
        const LSTATUS status = RegDeleteValueW(key, GetProductName());
        RegCloseKey(key);
        // A value that was missing already counts as deleted.
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    if (programPath.IsEmpty() ||
        RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    const CString command = L"\"" + programPath + L"\"";
    // The size is in bytes with the final null: a path of 10 characters makes a command of 12, so
    // 13 * 2 = 26 bytes.
    const LSTATUS status =
        RegSetValueExW(key, GetProductName(), 0, REG_SZ, reinterpret_cast<const BYTE*>(command.GetString()),
                       static_cast<DWORD>((command.GetLength() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

CString GetProgramPath()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return CString();
        // A cut-off path fills the buffer, so only a shorter length is complete; otherwise 260
        // becomes 520 and the call repeats.
        if (length < path.size())
            return CString(path.data());
        path.resize(path.size() * 2);
    }
}
