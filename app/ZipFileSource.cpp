/*
 * Lets minizip read an archive through a Win32 file handle. Open takes the handle and notes the
 * position it starts at; Functions then passes minizip a table of callbacks with the object itself
 * as opaque. OpenFn returns that object as the stream, so the read, tell, seek, close and error
 * callbacks work on the same handle and error flag. Open must therefore succeed before minizip
 * opens the archive.
 */
#include "ZipFileSource.h"

bool ZipFileSource::Open(const wchar_t* path)
{
    // Reopening drops the earlier handle first; if CreateFileW then fails, IsOpen stays false.
    Close();
    m_file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER zero = {};
    LARGE_INTEGER here = {};
    // Moving by zero from the current position changes nothing; it reads the position and shows
    // whether the file can seek.
    m_seekable = SetFilePointerEx(m_file, zero, &here, FILE_CURRENT);
    m_start = m_seekable ? static_cast<ULONGLONG>(here.QuadPart) : 0;
    m_error = false;
    return true;
}

void ZipFileSource::Close()
{
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}

zlib_filefunc64_def ZipFileSource::Functions()
{
    zlib_filefunc64_def functions = {};
    functions.zopen64_file = OpenFn;
    functions.zread_file = ReadFn;
    functions.zwrite_file = WriteFn;
    functions.ztell64_file = TellFn;
    functions.zseek64_file = SeekFn;
    functions.zclose_file = CloseFn;
    functions.zerror_file = ErrorFn;
    functions.opaque = this;
    return functions;
}

voidpf ZCALLBACK ZipFileSource::OpenFn(voidpf opaque, const void*, int mode)
{
    auto* source = static_cast<ZipFileSource*>(opaque);
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ || !source->IsOpen())
        return nullptr;
    return source;
}

uLong ZCALLBACK ZipFileSource::ReadFn(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* source = static_cast<ZipFileSource*>(stream);
    DWORD read = 0;
    // At the end of the file ReadFile succeeds with fewer bytes or none, so a short count alone
    // does not set the error flag.
    if (!ReadFile(source->m_file, buffer, size, &read, nullptr)) {
        source->m_error = true;
        return 0;
    }
    return read;
}

uLong ZCALLBACK ZipFileSource::WriteFn(voidpf, voidpf, const void*, uLong)
{
    return 0;   // read only
}

ZPOS64_T ZCALLBACK ZipFileSource::TellFn(voidpf, voidpf stream)
{
    auto* source = static_cast<ZipFileSource*>(stream);
    LARGE_INTEGER zero = {};
    LARGE_INTEGER here = {};
    if (!source->m_seekable || !SetFilePointerEx(source->m_file, zero, &here, FILE_CURRENT)) {
        source->m_error = true;
        return static_cast<ZPOS64_T>(-1);
    }
    // With a start of 100, file position 120 is reported as 20, and SeekFn turns 20 back into 120.
    return static_cast<ZPOS64_T>(here.QuadPart) - source->m_start;
}

long ZCALLBACK ZipFileSource::SeekFn(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* source = static_cast<ZipFileSource*>(stream);
    LARGE_INTEGER distance;
    DWORD method;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        distance.QuadPart = static_cast<LONGLONG>(source->m_start + offset);
        method = FILE_BEGIN;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        distance.QuadPart = static_cast<LONGLONG>(offset);
        method = FILE_CURRENT;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        distance.QuadPart = static_cast<LONGLONG>(offset);
        method = FILE_END;
        break;
    default:
        return -1;
    }
    if (!source->m_seekable || !SetFilePointerEx(source->m_file, distance, nullptr, method)) {
        source->m_error = true;
        return -1;
    }
    return 0;
}

int ZCALLBACK ZipFileSource::CloseFn(voidpf, voidpf stream)
{
    // Closes the handle but keeps the object, which minizip does not own. OpenFn then returns null
    // until Open is called again.
    static_cast<ZipFileSource*>(stream)->Close();
    return 0;
}

int ZCALLBACK ZipFileSource::ErrorFn(voidpf, voidpf stream)
{
    // The flag stays set after a failure until the next successful Open.
    return static_cast<ZipFileSource*>(stream)->m_error ? 1 : 0;
}
