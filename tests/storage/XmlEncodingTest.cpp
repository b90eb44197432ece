/*
 * Pins down the encoding layer with fixed tables: names resolve to code page numbers, byte runs
 * are judged as UTF-8 or not, and text is converted between UTF-16, UTF-32 and byte encodings. The
 * conversion tests go through one helper that asks a converter for the output size and then
 * converts into a buffer of exactly that size. Expected results are spelled out unit by unit, so
 * they fix the mapping as well as what stands in for input that cannot be mapped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XmlEncoding.h"

namespace {

struct NameCase
{
    const wchar_t* name;
    int codePage;
};

TEST(XmlCodePages, NamesResolve)
{
    // `cases` keeps only the pointer, so this string has to outlive the table. An overlong name
    // must give 0 like any other unknown one.
    const std::wstring hundred(100, L'a');
    // Case is ignored in a name, but nothing is trimmed: "utf8" gives 65001, while "utf-8 " with
    // its trailing space gives 0.
    const NameCase cases[] = {
        {L"UTF-8", 65001},          {L"utf8", 65001},           {L"Unicode-2-0-UTF-8", 65001},
        {L"GB2312", 936},           {L"gbk", 936},              {L"CSGB2312", 936},
        {L"windows-1252", 1252},    {L"ISO-8859-1", 28591},     {L"iso_8859-1:1987", 28591},
        {L"Shift_JIS", 932},        {L"shifft_jis-ms", 932},    {L"big5-hkscs", 950},
        {L"ebcdic-cp-be", 500},     {L"EBCDIC-CP-CH", 500},     {L"cp500", 500},
        {L"csibm500", 500},         {L"ibm775", 775},           {L"cspc775baltic", 775},
        {L"utf-16", 1200},          {L"unicodefffe", 1201},     {L"utf-32", 12000},
        {L"UTF-32", kCodePageUtf32}, {L"UTF-32BE", kCodePageUtf32}, {L"Utf-32", 12000},
        {L"x-mac-japanese", 10001}, {L"x-mac-chinesesimp", 10008}, {L"x-mac-romanian", 10010},
        {L"x-mac-croatian", 10082}, {L"x-cp20936", 20936},      {L"x-cp20949", 20949},
        {L"x-ia5-norwegian", 20108}, {L"iso_646.irv:1991", 20127}, {L"_iso-2022-jp$sio", 50222},
        {L"x-iscii-de", 57002},     {L"x-iscii-pa", 57011},     {L"ks_c_5601-1987", 949},
        {L"koi8-u", 21866},         {L"gb18030", 54936},        {L"pc-multilingual-850+euro", 858},
        {L"", 0},                   {L"x-unknown", 0},          {L"utf-8 ", 0},
        {hundred.c_str(), 0},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(XmlCodePageFromName(c.name), c.codePage) << std::string(c.name, c.name + wcslen(c.name));
    EXPECT_EQ(XmlCodePageFromName(nullptr), 0);
}

// `sequences` counts multi-byte sequences only, so plain ASCII passes with 0.
struct Utf8Case
{
    std::string bytes;
    bool pass;
    int sequences;
    bool endedInside;
};

TEST(XmlUtf8Detection, LenientTest)
{
    // A sequence that breaks off is still counted: in E9 't' E9 the first E9 opens a three-byte
    // sequence, making the count 1, and the 't' in place of a continuation byte fails the test. F8
    // opens no sequence, so it fails with 0.
    const Utf8Case cases[] = {
        {"plain ascii", true, 0, false},
        {"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", true, 3, false},
        {"\xC0\x80", true, 1, false},        // overlong, not refused
        {"\x80\x80", true, 1, false},        // a continuation byte as the first is not refused
        {"\xE9t\xE9", false, 1, false},      // Latin-1 text
        {"\xF8\x80\x80\x80\x80", false, 0, false},
        {"ok\xE4\xB8", false, 1, true},      // ends inside a sequence
        {std::string("\xE9\0\xE9", 3), false, 1, false},
        {std::string("ab\0\xE9", 4), true, 0, false},  // the test stops at a zero byte
    };
    for (const Utf8Case& c : cases) {
        Utf8TestResult r = XmlUtf8Test(c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(r.pass, c.pass) << c.bytes;
        EXPECT_EQ(r.sequences, c.sequences) << c.bytes;
        EXPECT_EQ(r.endedInside, c.endedInside) << c.bytes;
    }
}

// Out and In must suit the encoding names: wchar_t for UTF-16, unsigned for UTF-32, unsigned char
// for byte encodings. The names are run-time strings, so the compiler cannot check this.
template <typename Out, typename In>
std::vector<Out> Convert(const wchar_t* target, const wchar_t* source, const std::vector<In>& in, bool* loss = nullptr)
{
    EncodingConverter conv(target, source);
    // With no buffer the call only returns the size needed, counted in elements of Out and not in
    // bytes.
    int n = conv.Convert(in.data(), static_cast<int>(in.size()), nullptr, 0);
    std::vector<Out> out(static_cast<size_t>(n));
    int m = conv.Convert(in.data(), static_cast<int>(in.size()), out.data(), n);
    EXPECT_EQ(m, n);
    if (loss)
        *loss = conv.Loss();
    return out;
}

TEST(XmlConverter, Utf32Forms)
{
    // UTF-16 to UTF-32: pairs join, a lone surrogate at the end becomes '?'.
    std::vector<wchar_t> wide = {L'a', 0xD83D, 0xDE00, 0x4E2D, 0xD800};
    // D83D DE00 joins as 10000 + (3D << 10) + 200 = 1F600, so five units give four code points.
    // The extra parentheses keep the commas in the template arguments and braces from splitting
    // the macro's arguments.
    EXPECT_EQ((Convert<unsigned>(L"UTF-32", L"UTF-16", wide)), (std::vector<unsigned>{'a', 0x1F600, 0x4E2D, '?'}));

    // One code point for each UTF-8 length: 1 + 2 + 3 + 4 = 10 bytes.
    std::vector<unsigned> points = {'a', 0xE9, 0x4E2D, 0x1F600};
    EXPECT_EQ((Convert<unsigned char>(L"UTF-8", L"UTF-32", points)),
              (std::vector<unsigned char>{'a', 0xC3, 0xA9, 0xE4, 0xB8, 0xAD, 0xF0, 0x9F, 0x98, 0x80}));
    EXPECT_EQ((Convert<wchar_t>(L"UTF-16", L"UTF-32", points)),
              (std::vector<wchar_t>{L'a', 0xE9, 0x4E2D, 0xD83D, 0xDE00}));
    // This pair of encodings gives no output at all, not even for the 'a' that windows-1252 could
    // hold.
    EXPECT_TRUE((Convert<unsigned char>(L"windows-1252", L"UTF-32", points)).empty());

    // E4 announces three bytes but 'x' follows: the broken sequence becomes one '?' and the 'x' is
    // kept.
    std::vector<unsigned char> utf8 = {'a', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80, 0xE4, 'x'};
    EXPECT_EQ((Convert<unsigned>(L"UTF-32", L"UTF-8", utf8)), (std::vector<unsigned>{'a', 0xE9, 0x1F600, '?', 'x'}));
}

TEST(XmlConverter, PlatformCodePagesAndLoss)
{
    std::vector<wchar_t> text = {L'c', 0xE9, 0x4E2D};
    bool loss = false;
    EXPECT_EQ((Convert<unsigned char>(L"windows-1252", L"UTF-16", text, &loss)),
              (std::vector<unsigned char>{'c', 0xE9, '?'}));
    EXPECT_TRUE(loss);
    EXPECT_EQ((Convert<unsigned char>(L"UTF-8", L"UTF-16", text, &loss)),
              (std::vector<unsigned char>{'c', 0xC3, 0xA9, 0xE4, 0xB8, 0xAD}));
    // The helper overwrites `loss` on each call that passes it, so this value belongs to the UTF-8
    // conversion and not to the lossy one before it.
    EXPECT_FALSE(loss);
    EXPECT_EQ((Convert<unsigned char>(L"gbk", L"UTF-16", std::vector<wchar_t>{0x4E2D}, &loss)),
              (std::vector<unsigned char>{0xD6, 0xD0}));
    // Between two byte encodings, through UTF-16.
    EXPECT_EQ((Convert<unsigned char>(L"UTF-8", L"gb2312", std::vector<unsigned char>{0xD6, 0xD0, 'x'})),
              (std::vector<unsigned char>{0xE4, 0xB8, 0xAD, 'x'}));
    EXPECT_EQ((Convert<wchar_t>(L"UTF-16", L"UTF-8", std::vector<unsigned char>{0xE4, 0xB8, 0xAD})),
              (std::vector<wchar_t>{0x4E2D}));
}

}  // namespace
