#pragma once
// The archive file that the unpacker reads, with the minizip read functions
// over it. Offsets that minizip sees count from where the file stood when it
// was opened; a file that cannot seek fails every seek.

#include <windows.h>

#include <minizip/ioapi.h>

class ZipFileSource
{
public:
    ZipFileSource() = default;
    ~ZipFileSource() { Close(); }
    ZipFileSource(const ZipFileSource&) = delete;
    ZipFileSource& operator=(const ZipFileSource&) = delete;

    // Opens the file for reading (others may read it too); false when it
    // cannot be opened.
    bool Open(const wchar_t* path);
    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    void Close();

    // Functions for unzOpen2_64 that read this source; its open function
    // hands out the file opened here whatever name it is given, and its
    // close function closes it. The source must outlive the minizip archive.
    zlib_filefunc64_def Functions();

private:
    static voidpf ZCALLBACK OpenFn(voidpf opaque, const void* name, int mode);
    static uLong ZCALLBACK ReadFn(voidpf opaque, voidpf stream, void* buffer, uLong size);
    static uLong ZCALLBACK WriteFn(voidpf opaque, voidpf stream, const void* buffer, uLong size);
    static ZPOS64_T ZCALLBACK TellFn(voidpf opaque, voidpf stream);
    static long ZCALLBACK SeekFn(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin);
    static int ZCALLBACK CloseFn(voidpf opaque, voidpf stream);
    static int ZCALLBACK ErrorFn(voidpf opaque, voidpf stream);

    HANDLE m_file = INVALID_HANDLE_VALUE;
    bool m_seekable = false;
    ULONGLONG m_start = 0;   // file position when opened
    bool m_error = false;    // a read or seek failed
};
