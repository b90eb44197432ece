#pragma once

// The file object of one XmlDocument read or write: moves a whole file to
// and from a wide string, choosing the encoding from a byte-order mark, the
// text's own declaration, a UTF-8 test or the ANSI code page, and records
// what it did as result events.

#include <cstdio>
#include <string>

#include "XmlResult.h"

class XmlFile
{
public:
    // Files beyond this are refused; it keeps every length an int.
    static constexpr long long kMaxFileBytes = 0x3FFFFFFF;

    static bool Read(std::wstring& text, std::wstring* result, const wchar_t* path, int* flags);
    static bool Write(const std::wstring& text, std::wstring* result, const wchar_t* path, int* flags);

    // The encoding that a text names in its XML declaration or in an HTML
    // meta charset; empty when it names none.
    static std::wstring DeclaredEncoding(const wchar_t* text, int length);

private:
    explicit XmlFile(int flags);
    ~XmlFile();
    XmlFile(const XmlFile&) = delete;
    XmlFile& operator=(const XmlFile&) = delete;

    bool Open(const wchar_t* path);
    void Close();
    void FileError(unsigned long code);
    void Record(const XmlResultEvent& event) { AppendXmlResult(m_result, event); }
    void HandBack(std::wstring* result, int* flags);

    FILE* m_file = nullptr;
    int m_flags;  // the caller's, with the mode of this operation added
    int m_fileLength = 0;
    int m_filePosition = 0;
    int m_unitWidth = 1;
    int m_units = 0;
    std::wstring m_result;
    std::wstring m_encoding;
};
