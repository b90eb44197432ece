/*
 * Checks a file's Authenticode signature through WinVerifyTrust and, for StartVerifiedProgram,
 * opens it with the shell afterwards. Both entry points first hold the file open in a LockedFile
 * and pass its handle on, so the check reads the file that is being held. The handle closes when
 * the entry point returns, which is after the shell call.
 */
#include "TrustedProgram.h"

#include <windows.h>
#include <shellapi.h>
#include <softpub.h>
#include <wintrust.h>

namespace {

// The file opened for reading with writers and deleters shut out.
class LockedFile
{
public:
    explicit LockedFile(const CString& path)
        : m_handle(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr))
    {
    }
    ~LockedFile()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    // A copy would close the same handle a second time.
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

bool VerifyOpenFile(const CString& path, HANDLE file)
{
    if (file == INVALID_HANDLE_VALUE)
        return false;
    WINTRUST_FILE_INFO fileInfo = {};
    fileInfo.cbStruct = sizeof(fileInfo);
    fileInfo.pcwszFilePath = path;
    fileInfo.hFile = file;

    WINTRUST_DATA data = {};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    data.dwStateAction = WTD_STATEACTION_VERIFY;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    // The verify call leaves state behind in data; this second call with the same structure frees
    // it, whatever the verdict, so the status is kept beforehand.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return status == ERROR_SUCCESS;
}

} // namespace

bool IsSignatureTrusted(const CString& path)
{
    LockedFile file(path);
    return VerifyOpenFile(path, file.Get());
}

bool StartVerifiedProgram(const CString& path)
{
    LockedFile file(path);
    if (!VerifyOpenFile(path, file.Get()))
        return false;
    const HINSTANCE started = ShellExecuteW(nullptr, L"open", path, nullptr, nullptr, SW_SHOW);
    // ShellExecuteW returns no real handle: values above 32 mean success, the others are error
    // codes.
    return reinterpret_cast<INT_PTR>(started) > 32;
}
