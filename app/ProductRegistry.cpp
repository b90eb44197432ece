#include "ProductRegistry.h"

#include <windows.h>

#include "Product.h"

namespace {

constexpr wchar_t kLanguageValue[] = L"LCID";
// The language taken when the key can be neither opened nor created.
constexpr int kFallbackLanguageId = 2052;

// The decimal value of a REG_SZ value of an open key; 0 when it is missing,
// of another type or not a number.
int QueryDecimal(HKEY key, const wchar_t* name)
{
    wchar_t text[256] = {};
    DWORD type = 0;
    // One character less than the buffer, so the text always ends in a zero.
    DWORD bytes = sizeof(text) - sizeof(wchar_t);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) != ERROR_SUCCESS ||
        type != REG_SZ)
        return 0;
    return _wtoi(text);
}

// Reads a decimal value, creating the key when it does not exist (the value
// then reads as 0); `unusable` when the key can be neither opened nor created.
int ReadDecimal(const wchar_t* keyPath, const wchar_t* name, int unusable)
{
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_QUERY_VALUE, &key);
    if (status == ERROR_FILE_NOT_FOUND) {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_QUERY_VALUE,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return unusable;
        RegCloseKey(key);
        return 0;
    }
    if (status != ERROR_SUCCESS)
        return unusable;
    const int value = QueryDecimal(key, name);
    RegCloseKey(key);
    return value;
}

} // namespace

CString GetProductKeyPath()
{
    CString path;
    path.Format(L"SOFTWARE\\%s", GetProductName());
    return path;
}

int GetRegistryIntAt(const wchar_t* keyPath, const wchar_t* name)
{
    return ReadDecimal(keyPath, name, 0);
}

int GetRegistryInt(const wchar_t* name)
{
    return GetRegistryIntAt(GetProductKeyPath(), name);
}

void SetRegistryStringAt(const wchar_t* keyPath, const wchar_t* name, const wchar_t* text)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    const wchar_t* value = text ? text : L"";
    const DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes);
    RegCloseKey(key);
}

void SetRegistryString(const wchar_t* name, const wchar_t* text)
{
    SetRegistryStringAt(GetProductKeyPath(), name, text);
}

int ReadLanguageIdAt(const wchar_t* keyPath)
{
    return ReadDecimal(keyPath, kLanguageValue, kFallbackLanguageId);
}

int ReadLanguageId()
{
    return ReadLanguageIdAt(GetProductKeyPath());
}

void WriteLanguageIdAt(const wchar_t* keyPath, int id)
{
    CString text;
    text.Format(L"%d", id);
    SetRegistryStringAt(keyPath, kLanguageValue, text);
}

void WriteLanguageId(int id)
{
    WriteLanguageIdAt(GetProductKeyPath(), id);
}
