#pragma once

// Encodings of XML files: encoding names to Windows code pages, the UTF-8
// test of undeclared bytes, and the converter between encodings.

#include <string>

// 0 (the ANSI code page) for an empty name and for a name we don't know;
// kCodePageUtf32 for names beginning "UTF-32".
int XmlCodePageFromName(const wchar_t* name);

constexpr int kCodePageUtf16 = 1200;
constexpr int kCodePageUtf8 = 65001;
constexpr int kCodePageUtf32 = 65005;  // 32-bit code points in machine order; no platform code page

struct Utf8TestResult
{
    bool pass = true;
    int sequences = 0;        // multi-byte sequences met
    bool endedInside = false; // the only fault was that the bytes ended inside a sequence
};

// Walks the bytes up to a zero byte or their end. Lenient by design: only
// broken sequences fail, not overlong forms or stray continuation bytes.
Utf8TestResult XmlUtf8Test(const char* bytes, int length);

// Converts between two named encodings. Units are bytes, except 16-bit for
// UTF-16 (1200) and 32-bit for UTF-32.
class EncodingConverter
{
public:
    EncodingConverter(const wchar_t* target, const wchar_t* source);

    // Converts `inUnits` units of `in`; with `out` null only counts.
    // Answers the units produced (0 when the conversion is not possible).
    int Convert(const void* in, int inUnits, void* out, int outCapacity);
    bool Loss() const { return m_loss; }

    static int UnitSize(int codePage);

private:
    int FromUtf16(const wchar_t* in, int inUnits, void* out);
    int FromUtf32(const unsigned* in, int inUnits, void* out);
    int Utf8ToUtf32(const unsigned char* in, int inUnits, unsigned* out);

    std::wstring m_target;
    std::wstring m_source;
    int m_targetCodePage;
    int m_sourceCodePage;
    const void* m_in = nullptr;
    int m_inUnits = 0;
    int m_outCapacity = 0;
    bool m_loss = false;
};
