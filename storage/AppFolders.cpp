/*
 * Finds the program folder and the user's data folder, and creates folders level by level.
 * GetUserDataFolder asks the shell for Documents and lets UserDataFolderIn build the path; neither
 * creates it, which is left to CreateFolderPath.
 */
#include "AppFolders.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

namespace {

bool IsFolder(const wchar_t* path)
{
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

CString GetAppDirectory()
{
    // A long installation path must not come back cut off.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return CString();
        // A length equal to the buffer size means the path was cut: 260 characters then grow to
        // 520 and the call is repeated.
        if (length < buffer.size())
            break;
        buffer.resize(buffer.size() * 2);
    }
    CString path(buffer.data());
    int slash = path.ReverseFind(L'\\');
    path = slash >= 0 ? path.Left(slash + 1) : CString();
    if (path.IsEmpty() || path[path.GetLength() - 1] != L'\\')
        path += L'\\';
    return path;
}

bool IsAbsolutePath(const wchar_t* path)
{
    if (!path)
        return false;
    const wchar_t c = path[0];
    // Each test guards the next, so a short text is not read past its end. C:\x passes, C:x does
    // not.
    const bool driveLetter = ((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z')) && path[1] == L':' &&
                             path[2] == L'\\';
    const bool network = c == L'\\' && path[1] == L'\\' && path[2] != L'\0' && path[2] != L'\\';
    return driveLetter || network;
}

CString GetUserDataFolder()
{
    wchar_t documents[MAX_PATH + 1] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)))
        return CString();
    return UserDataFolderIn(documents);
}

CString UserDataFolderIn(const wchar_t* documents)
{
    // Without a Documents folder the name alone would make the data folder
    // one at the root of the current drive.
    if (!IsAbsolutePath(documents))
        return CString();
    CString folder(documents);
    // An absolute path has at least three characters, so there is a last one to look at.
    if (folder[folder.GetLength() - 1] != L'\\')
        folder += L'\\';
    folder.AppendFormat(L"%s Files\\", kProductName);
    return folder;
}

bool CreateFolderPath(const wchar_t* path)
{
    if (!path || !*path)
        return false;
    if (IsFolder(path))
        return true;
    CString full(path);
    // Each level before the last; failures show in the final create.
    int slash = full.Find(L'\\');
    while (slash >= 0) {
        // The search goes on behind the first backslash: C:\a\b creates C:\a here, and the drive
        // itself is not tried.
        slash = full.Find(L'\\', slash + 1);
        if (slash > 0)
            CreateDirectoryW(full.Left(slash), nullptr);
    }
    SetLastError(0);
    if (CreateDirectoryW(full, nullptr))
        return true;
    // With a closing backslash the loop has already made the folder, so "already exists" counts as
    // success, unless a file has that name.
    return GetLastError() == ERROR_ALREADY_EXISTS && IsFolder(full);
}
