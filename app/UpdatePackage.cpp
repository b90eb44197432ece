#include "UpdatePackage.h"

#include "AppFolders.h"
#include "TrustedProgram.h"
#include "ZipArchive.h"

CString UpdateTempFolder(const CString& dataFolder)
{
    return dataFolder + L"temp\\";
}

UpdateOutcome RunUpdatePackage(const UpdatePackage& package, const CString& baseAddress, const CString& dataFolder,
                               HttpDownloader& downloader, HWND progressWindow)
{
    // A data folder that is not absolute would put the files wherever the
    // working directory is.
    if (!IsAbsolutePath(dataFolder))
        return UpdateOutcome::NotDownloaded;
    const CString temp = UpdateTempFolder(dataFolder);
    if (!CreateFolderPath(temp))
        return UpdateOutcome::NotDownloaded;

    const CString archive = temp + package.packageFile;
    DeleteFileW(archive);
    if (downloader.HttpDownloadFile(baseAddress + package.packageFile, archive, progressWindow) != kHttpComplete)
        return UpdateOutcome::NotDownloaded;

    // The program of an earlier package must not pass for this one's.
    const CString program = temp + package.programFile;
    DeleteFileW(program);
    const UnzipResult unpacked = UnzipToFolder(archive, temp);
    if (unpacked != UnzipResult::NotOpened)
        DeleteFileW(archive);
    if (unpacked != UnzipResult::Complete)
        return UpdateOutcome::NotUnpacked;

    return StartVerifiedProgram(program) ? UpdateOutcome::Started : UpdateOutcome::NotStarted;
}
