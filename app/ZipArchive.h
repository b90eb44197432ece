#pragma once
// Reading ZIP archives (minizip with zlib's inflate) into files and folders
// below a base folder: the unpacker of the downloaded update packages.
//
// An entry is written only where its name leads inside the base folder: a
// name that is absolute, starts with a drive or a root separator, or has a
// ".." step is refused, and so is any name whose joined path, made
// canonical, is not below the base folder. Only stored and deflated entries
// are unpacked, never more bytes than the entry declares, and an archive
// that declares more than kMaxUnpackedBytes in all is not unpacked at all.

#include <windows.h>

#include <memory>
#include <vector>

#include "CString.h"

// Result codes of the archive operations; 0 is success.
enum : DWORD {
    kZipOk = 0,
    kZipNameRefused = 0x00000100,     // the entry's name would leave the base folder
    kZipOpenFailed = 0x00000200,      // opening or creating a file failed
    kZipWriteFailed = 0x00000400,     // writing an output file failed
    kZipHeaderMismatch = 0x00000700,  // the local header does not match the central directory
    kZipReadFailed = 0x00000800,      // reading or seeking in the archive failed
    kZipPassword = 0x00001000,        // the entry is encrypted (no password is ever given)
    kZipBadIndex = 0x00010000,        // no entry of that index
    kZipNotOpen = 0x00080000,         // the archive is not open
    kZipAlreadyOpen = 0x01000000,
    kZipInflateFailed = 0x05000000,   // the entry's data is damaged or of another method
};

// What all entries of one archive may unpack to together.
inline constexpr unsigned long long kMaxUnpackedBytes = 256ull << 20;

// One entry of the archive. For the index -1 query, index holds the number
// of entries and every other field is cleared.
struct ZipEntry {
    int index = -1;
    CString name;                  // as stored, from the system code page
    DWORD attributes = 0;          // Windows file attributes
    FILETIME accessTime = {};      // UTC
    FILETIME creationTime = {};
    FILETIME modificationTime = {};
    unsigned long long compressedSize = 0;
    unsigned long long uncompressedSize = 0;
};

class ZipFileSource;

// One archive opened for reading.
class ZipArchive
{
public:
    ZipArchive();
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Opens the archive and reads its central directory; the base folder
    // becomes the current folder.
    DWORD Open(const CString& path);
    // The folder that entries are unpacked below; a backslash is added.
    DWORD SetBaseFolder(const CString& folder);
    // The entry of an index, or with -1 the number of entries.
    DWORD GetEntry(int index, ZipEntry& entry);
    // Writes the entry as the folder or file of targetName below the base
    // folder, creating the folders on the way; a file gets the entry's
    // attributes and times.
    DWORD ExtractEntry(int index, const CString& targetName);
    // Closes any open entry, the archive and its file.
    DWORD Close();

    // The code of the last operation.
    DWORD LastResult() const { return m_lastResult; }

private:
    DWORD Result(DWORD code) { return m_lastResult = code; }
    DWORD ReadEntry(int index);
    DWORD GoToEntry(int index);
    DWORD WriteFileEntry(const CString& path);
    void CloseOpenEntry();

    std::unique_ptr<ZipFileSource> m_source;
    void* m_zip = nullptr;       // minizip's unzFile
    int m_entryCount = 0;
    int m_currentIndex = -1;     // minizip's current entry
    bool m_entryOpen = false;    // minizip's current entry is open for reading
    int m_entryMethod = 0;       // compression method of the cached entry
    bool m_entryEncrypted = false;
    CString m_baseFolder;        // ends with a backslash
    ZipEntry m_cached;           // index -1: none
    std::vector<char> m_buffer;  // inflate output, allocated on first use
    DWORD m_lastResult = kZipOk;
};

// How far UnzipToFolder got.
enum class UnzipResult {
    NotOpened,    // the archive could not be opened; nothing was written
    Incomplete,   // some entry was not unpacked (the others were)
    Complete,
};

// Unpacks every entry of the archive below the folder under its own name.
UnzipResult UnzipToFolder(const CString& archivePath, const CString& folder);
