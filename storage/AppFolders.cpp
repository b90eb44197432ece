#include "AppFolders.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

namespace {

const wchar_t kProductName[] = L"Ostrel Q770";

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

CString GetUserDataFolder()
{
    wchar_t documents[MAX_PATH + 1] = {};
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents);
    CString folder(documents);
    folder.AppendFormat(L"\\%s Files\\", kProductName);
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
        slash = full.Find(L'\\', slash + 1);
        if (slash > 0)
            CreateDirectoryW(full.Left(slash), nullptr);
    }
    SetLastError(0);
    if (CreateDirectoryW(full, nullptr))
        return true;
    return GetLastError() == ERROR_ALREADY_EXISTS && IsFolder(full);
}
