/*
 * Reads zip archives through minizip and unpacks their entries below a base folder. Entries are
 * asked for by index, but minizip only has a cursor, so GoToEntry moves it, ReadEntry describes
 * the entry there and m_cached keeps the last description. ExtractEntry always goes through
 * GetEntry first, which leaves the cursor, m_cached, the method and the encryption flag on the
 * entry that WriteFileEntry then inflates. SetBaseFolder has to follow Open, because Open resets
 * the base to the current directory. UnzipToFolder walks the entries twice, first adding up the
 * declared sizes and then extracting.
 */
#include "ZipArchive.h"

#include <minizip/unzip.h>

#include <climits>

#include "AppFolders.h"
#include "ZipFileSource.h"

namespace {

constexpr DWORD kInflateBlock = 16384;
constexpr unsigned short kExtendedTimestampId = 0x5455;   // "UT"

unzFile Zip(void* zip) { return static_cast<unzFile>(zip); }

// Zip fields are little-endian whatever the alignment: the bytes 0x55 0x54 give 0x5455, the id of
// the timestamp block.
unsigned ReadLe16(const unsigned char* p) { return p[0] | (p[1] << 8); }
unsigned long ReadLe32(const unsigned char* p)
{
    // The top byte is widened before its shift, since as a plain int a value of 0x80 or more would
    // run into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned long>(p[3]) << 24);
}

FILETIME ToFileTime(unsigned long long value)
{
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(value);
    time.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return time;
}

// A DOS date and time (date in the upper half), read as local time.
FILETIME DosTimeToUtc(unsigned long dos)
{
    const unsigned date = dos >> 16;
    const unsigned time = dos & 0xFFFF;
    SYSTEMTIME st = {};
    // The date holds seven bits of year from 1980, four of month and five of day: 0x5821 is year
    // 44, month 1, day 1, so 1 January 2024.
    st.wYear = static_cast<WORD>(1980 + (date >> 9));
    st.wMonth = static_cast<WORD>((date >> 5) & 0x0F);
    st.wDay = static_cast<WORD>(date & 0x1F);
    st.wHour = static_cast<WORD>(time >> 11);
    st.wMinute = static_cast<WORD>((time >> 5) & 0x3F);
    // DOS time counts seconds in steps of two, so a stored 29 means 58.
    st.wSecond = static_cast<WORD>(2 * (time & 0x1F));
    FILETIME local = {};
    FILETIME utc = {};
    // Fields that form no real date, such as month 0, fail the conversion and leave the result at
    // zero.
    if (SystemTimeToFileTime(&st, &local))
        LocalFileTimeToFileTime(&local, &utc);
    return utc;
}

FILETIME UnixTimeToFileTime(long seconds)
{
    constexpr long long kUnixEpoch = 116444736000000000LL;   // 1970-01-01 in 100 ns units from 1601
    // A FILETIME counts 100 ns units, so one second is 10,000,000 of them; negative seconds give
    // times before 1970.
    return ToFileTime(static_cast<unsigned long long>(kUnixEpoch + static_cast<long long>(seconds) * 10000000LL));
}

// The times of an extended timestamp block ("UT") of a local extra field,
// over the entry's DOS time.
void ApplyExtendedTimestamps(const std::vector<unsigned char>& extra, ZipEntry& entry)
{
    // Each block is a two-byte id, a two-byte data size and the data, so the next block starts at
    // data + size, whether or not this one was understood.
    size_t at = 0;
    while (at + 4 <= extra.size()) {
        const unsigned id = ReadLe16(&extra[at]);
        const size_t size = ReadLe16(&extra[at + 2]);
        const size_t data = at + 4;
        // A block that claims more bytes than remain ends the walk; times not yet replaced keep
        // their DOS value.
        if (data + size > extra.size())
            return;
        if (id == kExtendedTimestampId && size >= 1) {
            const unsigned flags = extra[data];
            // The order matches flag bits 0, 1 and 2. Only flagged times are stored, one after the
            // other: flags 5 with size 9 puts the modification time at data + 1 and the creation
            // time at data + 5, and the access time stays as it was.
            FILETIME* targets[] = {&entry.modificationTime, &entry.accessTime, &entry.creationTime};
            size_t field = data + 1;
            for (int bit = 0; bit < 3; ++bit) {
                if (!(flags & (1u << bit)))
                    continue;
                // The flags may promise more times than the block holds, so each four-byte field
                // is checked against the end of its own block.
                if (field + 4 > data + size)
                    break;
                *targets[bit] = UnixTimeToFileTime(static_cast<long>(static_cast<int>(ReadLe32(&extra[field]))));
                field += 4;
            }
        }
        at = data + size;
    }
}

// Windows attributes of an entry from its host system and external attributes.
DWORD EntryAttributes(unsigned long versionMadeBy, unsigned long external)
{
    // The host system is in the upper byte: 0x0314 gives host 3, which takes the Unix branch
    // below, as does every host not listed.
    const unsigned host = (versionMadeBy >> 8) & 0xFF;
    bool readOnly, hidden = false, system = false, directory, archive = false;
    if (host == 0 || host == 7 || host == 11 || host == 14) {   // MS-DOS, Macintosh, NTFS, VFAT
        readOnly = external & 0x01;
        hidden = external & 0x02;
        system = external & 0x04;
        directory = external & 0x10;
        archive = external & 0x20;
    } else {   // Unix permissions in the upper half
        // These are mode bits shifted up by 16: the directory type and the owner's write
        // permission. A file of mode 0644 (0x81A40000) is therefore neither a directory nor
        // read-only.
        directory = external & 0x40000000;
        readOnly = !(external & 0x00800000);
    }
    DWORD attributes = 0;
    if (directory) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (archive) attributes |= FILE_ATTRIBUTE_ARCHIVE;
    if (hidden) attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (readOnly) attributes |= FILE_ATTRIBUTE_READONLY;
    if (system) attributes |= FILE_ATTRIBUTE_SYSTEM;
    return attributes;
}

// A name that can only lead below the folder it is joined to: relative, no
// drive, root or stream (no colon), no ".." step, no NUL inside.
bool IsRelativeEntryName(const CString& name)
{
    if (name.IsEmpty() || name[0] == L'\\' || name[0] == L'/')
        return false;
    int stepStart = 0;
    // The loop runs one position past the end and treats it as a slash, so the last step is
    // checked too: "a/.." is refused at i = 4. Whole steps are compared, so "a/..b" passes.
    for (int i = 0; i <= name.GetLength(); ++i) {
        const wchar_t c = i < name.GetLength() ? name[i] : L'/';
        if (c == L'\0' || c == L':')
            return false;
        if (c == L'\\' || c == L'/') {
            if (name.Mid(stepStart, i - stepStart) == L"..")
                return false;
            stepStart = i + 1;
        }
    }
    return true;
}

CString FullPath(const CString& path)
{
    // With no buffer the call answers the size including the terminator, with one the length
    // without it: 5 and then 4 for "C:\a". A second answer that does not fit yields an empty path.
    DWORD size = GetFullPathNameW(path, 0, nullptr, nullptr);
    if (size == 0)
        return CString();
    CString full;
    DWORD length = GetFullPathNameW(path, size, full.GetBufferSetLength(static_cast<int>(size)), nullptr);
    full.ReleaseBuffer(length < size ? static_cast<int>(length) : 0);
    return full;
}

// The canonical path of the name below the base folder; empty when it
// would not lie strictly below it. The canonical form is checked as well as
// the name: Wine, for one, turns a "..." step into "..", which the file
// system then climbs.
CString PathBelow(const CString& base, const CString& name)
{
    if (!IsRelativeEntryName(name))
        return CString();
    const CString root = FullPath(base);
    const CString full = FullPath(base + name);
    // The root must end in a backslash, or "C:\out" would also match "C:\outside". With base
    // "C:\out\" and name "a/b.txt" the full path is "C:\out\a\b.txt": its first 7 characters are
    // compared without regard to case, and the rest is checked as a name again.
    if (root.IsEmpty() || root[root.GetLength() - 1] != L'\\' || full.GetLength() <= root.GetLength() ||
        CompareStringOrdinal(full, root.GetLength(), root, root.GetLength(), TRUE) != CSTR_EQUAL ||
        !IsRelativeEntryName(full.Mid(root.GetLength())))
        return CString();
    return full;
}

} // namespace

ZipArchive::ZipArchive() : m_source(std::make_unique<ZipFileSource>()) {}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        Close();
}

DWORD ZipArchive::Open(const CString& path)
{
    if (m_zip)
        return Result(kZipAlreadyOpen);
    if (!m_source->Open(path))
        return Result(kZipOpenFailed);
    wchar_t current[MAX_PATH + 1] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    SetBaseFolder(current);

    zlib_filefunc64_def functions = m_source->Functions();
    m_zip = unzOpen2_64(path.GetString(), &functions);
    if (!m_zip) {
        // The source was opened before minizip tried the archive, so a failure here has to close
        // it again.
        m_source->Close();
        return Result(kZipOpenFailed);
    }
    unz_global_info64 info = {};
    unzGetGlobalInfo64(Zip(m_zip), &info);
    m_entryCount = info.number_entry > INT_MAX ? INT_MAX : static_cast<int>(info.number_entry);
    m_currentIndex = m_entryCount > 0 ? 0 : -1;   // minizip starts at the first entry
    m_cached = ZipEntry();
    return Result(kZipOk);
}

DWORD ZipArchive::SetBaseFolder(const CString& folder)
{
    m_baseFolder = folder;
    // PathBelow joins base and name by plain appending, so the base must end in a separator.
    if (m_baseFolder.IsEmpty() || (m_baseFolder[m_baseFolder.GetLength() - 1] != L'\\' &&
                                   m_baseFolder[m_baseFolder.GetLength() - 1] != L'/'))
        m_baseFolder += L'\\';
    return Result(kZipOk);
}

void ZipArchive::CloseOpenEntry()
{
    if (m_entryOpen)
        unzCloseCurrentFile(Zip(m_zip));
    m_entryOpen = false;
}

DWORD ZipArchive::GoToEntry(int index)
{
    // The cursor only steps forward, so a lower index starts over: from 5 to 3 means going to the
    // first entry and three steps, from 5 to 7 just two steps. An index of -1 means the position
    // is unknown; it is set before the rewind and after a failed step, so the next call starts
    // afresh.
    if (m_currentIndex < 0 || index < m_currentIndex) {
        m_currentIndex = -1;
        if (unzGoToFirstFile(Zip(m_zip)) != UNZ_OK)
            return kZipReadFailed;
        m_currentIndex = 0;
    }
    while (m_currentIndex < index) {
        if (unzGoToNextFile(Zip(m_zip)) != UNZ_OK) {
            m_currentIndex = -1;
            return kZipReadFailed;
        }
        ++m_currentIndex;
    }
    return kZipOk;
}

DWORD ZipArchive::ReadEntry(int index)
{
    // The cache is emptied first, so a read that fails midway leaves no older entry for GetEntry
    // to take as a hit.
    m_cached = ZipEntry();
    CloseOpenEntry();
    if (DWORD code = GoToEntry(index))
        return code;

    unz_file_info64 info = {};
    if (unzGetCurrentFileInfo64(Zip(m_zip), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return kZipReadFailed;
    // The first query gave only the length of the name; the second fills this buffer, with one
    // byte more for the terminator.
    std::vector<char> rawName(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(Zip(m_zip), &info, rawName.data(), static_cast<uLong>(rawName.size()), nullptr, 0,
                                nullptr, 0) != UNZ_OK)
        return kZipReadFailed;

    // Opening the entry raw checks its local header and reaches its extra field.
    int method = 0;
    int level = 0;
    const int opened = unzOpenCurrentFile2(Zip(m_zip), &method, &level, 1);
    if (opened != UNZ_OK)
        return opened == UNZ_BADZIPFILE ? kZipHeaderMismatch : kZipReadFailed;
    m_entryOpen = true;
    std::vector<unsigned char> extra;
    // Asked without a buffer, minizip answers the size of the local extra field; zero means there
    // is none, a negative value is an error.
    const int extraSize = unzGetLocalExtrafield(Zip(m_zip), nullptr, 0);
    if (extraSize < 0)
        return kZipReadFailed;
    if (extraSize > 0) {
        extra.resize(static_cast<size_t>(extraSize));
        if (unzGetLocalExtrafield(Zip(m_zip), extra.data(), static_cast<unsigned>(extraSize)) != extraSize)
            return kZipReadFailed;
    }
    // The raw opening served only the header; WriteFileEntry opens the entry again to inflate it.
    CloseOpenEntry();

    ZipEntry entry;
    entry.index = index;
    // The stored length decides where the name ends, so a NUL inside it is kept and later refused
    // by IsRelativeEntryName.
    entry.name = CString(rawName.data(), static_cast<int>(info.size_filename));
    entry.attributes = EntryAttributes(info.version, info.external_fa);
    // All three times start from the DOS time, and the extended timestamps then replace those they
    // hold.
    entry.modificationTime = entry.accessTime = entry.creationTime = DosTimeToUtc(info.dosDate);
    ApplyExtendedTimestamps(extra, entry);
    entry.compressedSize = info.compressed_size;
    entry.uncompressedSize = info.uncompressed_size;
    m_cached = entry;
    // These two are set only on success, together with m_cached, and tell WriteFileEntry whether
    // it can unpack the entry.
    m_entryMethod = static_cast<int>(info.compression_method);
    m_entryEncrypted = info.flag & 1;
    return kZipOk;
}

DWORD ZipArchive::GetEntry(int index, ZipEntry& entry)
{
    if (!m_zip)
        return Result(kZipNotOpen);
    // Index -1 asks for no entry: it answers the number of entries in the index field, which
    // UnzipToFolder uses as its loop bound.
    if (index == -1) {
        entry = ZipEntry();
        entry.index = m_entryCount;
        return Result(kZipOk);
    }
    if (index < 0 || index >= m_entryCount)
        return Result(kZipBadIndex);
    if (index != m_cached.index) {
        if (DWORD code = ReadEntry(index))
            return Result(code);
    }
    entry = m_cached;
    return Result(kZipOk);
}

// Expects GetEntry to have just succeeded for the entry, as ExtractEntry ensures. Answers a plain
// code, which the caller passes to Result.
DWORD ZipArchive::WriteFileEntry(const CString& path)
{
    // Without bzip2 built in, minizip would hand out such data still packed.
    if (m_entryMethod != 0 && m_entryMethod != Z_DEFLATED)
        return kZipInflateFailed;
    // Refusing comes before CreateFileW, so a file already at that path is not truncated for an
    // entry that cannot be unpacked.
    if (m_entryEncrypted)
        return kZipPassword;

    // A read-only attribute given at creation does not hinder writing through this handle.
    HANDLE out = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             m_cached.attributes & ~FILE_ATTRIBUTE_DIRECTORY, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return kZipOpenFailed;
    DWORD code = kZipOk;
    if (unzOpenCurrentFile(Zip(m_zip)) != UNZ_OK) {
        code = kZipReadFailed;
    } else {
        m_entryOpen = true;
        if (m_buffer.empty())
            m_buffer.resize(kInflateBlock);
        unsigned long long written = 0;
        for (;;) {
            const int read = unzReadCurrentFile(Zip(m_zip), m_buffer.data(), kInflateBlock);
            // The output must match the declared size exactly. For 20,000 bytes the reads give
            // 16,384, then 3,616, then 0; a 0 any earlier, or a block passing the size, fails
            // before it is written. This makes the declared sizes that UnzipToFolder adds up a
            // real limit.
            if (read < 0 || (read == 0 && written != m_cached.uncompressedSize) ||
                written + static_cast<unsigned>(read) > m_cached.uncompressedSize) {
                code = kZipInflateFailed;
                break;
            }
            if (read == 0)
                break;
            DWORD done = 0;
            if (!WriteFile(out, m_buffer.data(), static_cast<DWORD>(read), &done, nullptr) ||
                done != static_cast<DWORD>(read)) {
                code = kZipWriteFailed;
                break;
            }
            written += static_cast<unsigned>(read);
        }
        // Closing the entry after its last byte checks its CRC.
        const int closed = unzCloseCurrentFile(Zip(m_zip));
        m_entryOpen = false;
        // An earlier failure keeps its own code; the result of closing counts only when all bytes
        // were written.
        if (code == kZipOk && closed != UNZ_OK)
            code = kZipInflateFailed;
    }
    // The times are set after the last write, which would otherwise change the modification time
    // again.
    if (code == kZipOk)
        SetFileTime(out, &m_cached.creationTime, &m_cached.accessTime, &m_cached.modificationTime);
    CloseHandle(out);
    // Half an entry, or one whose bytes fail their CRC, must not pass for
    // the entry itself.
    if (code != kZipOk) {
        // The entry may have made the file read-only, and DeleteFileW refuses such files.
        SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path);
    }
    return code;
}

DWORD ZipArchive::ExtractEntry(int index, const CString& targetName)
{
    ZipEntry entry;
    if (DWORD code = GetEntry(index, entry))
        return code;
    // The target name need not be the entry's own name; whichever is given has to lead below the
    // base folder.
    const CString path = PathBelow(m_baseFolder, targetName);
    if (path.IsEmpty())
        return Result(kZipNameRefused);
    if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Result(CreateFolderPath(path) ? kZipOk : kZipOpenFailed);
    // An archive need not list a folder before the files in it, so the parent folders are created
    // here.
    const int slash = path.ReverseFind(L'\\');
    if (slash > 0 && !CreateFolderPath(path.Left(slash)))
        return Result(kZipOpenFailed);
    return Result(WriteFileEntry(path));
}

DWORD ZipArchive::Close()
{
    if (!m_zip)
        return Result(kZipNotOpen);
    // The order matters: the open entry goes before the archive, and the source last, because
    // minizip still works through its functions in unzClose.
    CloseOpenEntry();
    unzClose(Zip(m_zip));
    m_zip = nullptr;
    m_source->Close();
    m_entryCount = 0;
    m_currentIndex = -1;
    m_cached = ZipEntry();
    return Result(kZipOk);
}

UnzipResult UnzipToFolder(const CString& archivePath, const CString& folder)
{
    ZipArchive archive;
    if (archive.Open(archivePath) != kZipOk)
        return UnzipResult::NotOpened;
    archive.SetBaseFolder(folder);
    ZipEntry entry;
    archive.GetEntry(-1, entry);
    const int count = entry.index;

    // What the entries declare bounds what they can write, so an archive too
    // large in all is refused before anything is written.
    unsigned long long total = 0;
    // An entry that cannot be read adds nothing here, and the second pass reports it as
    // incomplete.
    for (int i = 0; i < count; ++i) {
        if (archive.GetEntry(i, entry) == kZipOk)
            total += entry.uncompressedSize;
        if (total > kMaxUnpackedBytes) {
            archive.Close();
            return UnzipResult::Incomplete;
        }
    }

    // A damaged entry does not stop the ones after it.
    bool complete = true;
    for (int i = 0; i < count; ++i) {
        // When GetEntry fails, the extraction is skipped, since entry would still hold the name of
        // an earlier one.
        if (archive.GetEntry(i, entry) != kZipOk || archive.ExtractEntry(i, entry.name) != kZipOk)
            complete = false;
    }
    archive.Close();
    return complete ? UnzipResult::Complete : UnzipResult::Incomplete;
}
