/*
 * Turns encoding names into Windows code page numbers, tests whether bytes read as UTF-8, and
 * converts text between byte encodings, UTF-16 and UTF-32. A converter looks up both its names
 * once, on construction; Convert then picks a route by source first and target second, using the
 * Windows calls for byte code pages and its own loops for UTF-32. Byte encodings without a direct
 * route are widened to UTF-16 and go on from there. A null output buffer turns a conversion into a
 * count, so one call can size the buffer and a second fill it. The helpers share the output
 * capacity and the loss flag as members.
 */
#include "XmlEncoding.h"

#include <windows.h>

#include <cwchar>
#include <vector>

namespace {

// Rows stand in the order of wcscmp, which goes by character code and not by number: '-' before
// digits, digits before ':' and '_', and those before letters. Thus "iso-8859-11" comes before
// "iso-8859-2", and "iso_8859-15" before "iso_8859-1:1987". A row out of place can make its own
// name or others impossible to find.
struct CodePageName
{
    // Has to be lower case, because the name looked up is folded before it is compared; a row with
    // a capital A to Z would never match.
    const wchar_t* name;
    int codePage;
};

// Lower-case names, sorted for binary search. The EBCDIC names go to code
// page 500, which is what they denote.
const CodePageName kCodePageNames[] = {
    {L"_iso-2022-jp", 50221}, {L"_iso-2022-jp$sio", 50222}, {L"ansi_x3.4-1968", 20127},
    {L"ansi_x3.4-1986", 20127}, {L"arabic", 28596}, {L"ascii", 20127}, {L"asmo-708", 708}, {L"big5", 950},
    {L"big5-hkscs", 950}, {L"ccsid00858", 858}, {L"chinese", 936}, {L"cn-big5", 950}, {L"cn-gb", 936},
    {L"codepage437", 437}, {L"cp-gr", 869}, {L"cp-is", 861}, {L"cp00858", 858}, {L"cp1125", 1125},
    {L"cp1133", 1133}, {L"cp1200", 1200}, {L"cp12000", 12000}, {L"cp12001", 12001}, {L"cp1201", 1201},
    {L"cp1250", 1250}, {L"cp1251", 1251}, {L"cp1252", 1252}, {L"cp1253", 1253}, {L"cp1254", 1254},
    {L"cp1255", 1255}, {L"cp1256", 1256}, {L"cp1257", 1257}, {L"cp1258", 1258}, {L"cp1361", 1361},
    {L"cp154", 154}, {L"cp367", 20127}, {L"cp437", 437}, {L"cp500", 500}, {L"cp50221", 50221},
    {L"cp51932", 51932}, {L"cp65001", 65001}, {L"cp737", 737}, {L"cp775", 775}, {L"cp819", 28591},
    {L"cp850", 850}, {L"cp852", 852}, {L"cp853", 853}, {L"cp855", 855}, {L"cp857", 857}, {L"cp858", 858},
    {L"cp860", 860}, {L"cp861", 861}, {L"cp862", 862}, {L"cp863", 863}, {L"cp864", 864}, {L"cp865", 865},
    {L"cp866", 866}, {L"cp869", 869}, {L"cp874", 874}, {L"cp932", 932}, {L"cp936", 936}, {L"cp949", 949},
    {L"cp950", 950}, {L"csascii", 20127}, {L"csbig5", 950}, {L"cseuckr", 51949},
    {L"cseucpkdfmtjapanese", 20932}, {L"csgb2312", 936}, {L"csgb231280", 936}, {L"csibm500", 500},
    {L"csibm855", 855}, {L"csibm857", 857}, {L"csibm860", 860}, {L"csibm861", 861}, {L"csibm863", 863},
    {L"csibm864", 864}, {L"csibm865", 865}, {L"csibm866", 866}, {L"csibm869", 869}, {L"csiso2022jp", 50221},
    {L"csiso2022kr", 50225}, {L"csiso58gb231280", 936}, {L"csisolatin1", 28591}, {L"csisolatin2", 28592},
    {L"csisolatin3", 28593}, {L"csisolatin4", 28594}, {L"csisolatin5", 28595}, {L"csisolatinarabic", 28596},
    {L"csisolatincyrillic", 28595}, {L"csisolatingreek", 28597}, {L"csisolatinhebrew", 28598},
    {L"cskoi8r", 20866}, {L"csksc56011987", 949}, {L"csmacintosh", 10000}, {L"cspc775baltic", 775},
    {L"cspc8", 437}, {L"cspc850multilingual", 850}, {L"cspc862latinhebrew", 862}, {L"cspc8codepage437", 437},
    {L"cspcp852", 852}, {L"csptcp154", 154}, {L"csshiftjis", 932}, {L"csunicode11utf7", 65000},
    {L"cswindows31j", 932}, {L"cyrillic", 28595}, {L"cyrillic-asian", 154}, {L"dos-720", 720},
    {L"dos-862", 862}, {L"dos-874", 874}, {L"ebcdic-cp-be", 500}, {L"ebcdic-cp-ch", 500},
    {L"ecma-114", 28596}, {L"ecma-118", 28597}, {L"elot_928", 28597}, {L"euc-cn", 51936}, {L"euc-jp", 20932},
    {L"euc-kr", 51949}, {L"extended_unix_code_packed_format_for_japanese", 20932}, {L"gb18030", 54936},
    {L"gb2312", 936}, {L"gb2312-80", 936}, {L"gb231280", 936}, {L"gb_2312-80", 936}, {L"gbk", 936},
    {L"greek", 28597}, {L"greek8", 28597}, {L"hebrew", 28598}, {L"hz-gb-2312", 52936}, {L"ibm-cp1133", 1133},
    {L"ibm00858", 858}, {L"ibm367", 20127}, {L"ibm437", 437}, {L"ibm737", 737}, {L"ibm775", 775},
    {L"ibm819", 28591}, {L"ibm850", 850}, {L"ibm852", 852}, {L"ibm855", 855}, {L"ibm857", 857},
    {L"ibm860", 860}, {L"ibm861", 861}, {L"ibm862", 862}, {L"ibm863", 863}, {L"ibm864", 864},
    {L"ibm865", 865}, {L"ibm866", 866}, {L"ibm869", 869}, {L"iso-2022-jp", 50220}, {L"iso-2022-jp-ms", 50221},
    {L"iso-2022-kr", 50225}, {L"iso-4873:1986", 54936}, {L"iso-8859-1", 28591}, {L"iso-8859-11", 874},
    {L"iso-8859-13", 28603}, {L"iso-8859-15", 28605}, {L"iso-8859-2", 28592}, {L"iso-8859-3", 28593},
    {L"iso-8859-4", 28594}, {L"iso-8859-5", 28595}, {L"iso-8859-6", 28596}, {L"iso-8859-7", 28597},
    {L"iso-8859-8", 28598}, {L"iso-8859-8-i", 38598}, {L"iso-8859-9", 28599}, {L"iso-ir-100", 28591},
    {L"iso-ir-101", 28592}, {L"iso-ir-109", 28593}, {L"iso-ir-110", 28594}, {L"iso-ir-126", 28597},
    {L"iso-ir-127", 28596}, {L"iso-ir-138", 28598}, {L"iso-ir-144", 28595}, {L"iso-ir-148", 28599},
    {L"iso-ir-149", 949}, {L"iso-ir-58", 936}, {L"iso-ir-6", 20127}, {L"iso-ir-6us", 20127},
    {L"iso2022-jp-ms", 50221}, {L"iso2022-kr", 50225}, {L"iso646-us", 20127}, {L"iso8859-1", 28591},
    {L"iso8859-13", 28603}, {L"iso8859-15", 28605}, {L"iso8859-2", 28592}, {L"iso8859-3", 28593},
    {L"iso8859-4", 28594}, {L"iso8859-5", 28595}, {L"iso8859-6", 28596}, {L"iso8859-7", 28597},
    {L"iso8859-8", 28598}, {L"iso8859-8-i", 38598}, {L"iso8859-9", 28599}, {L"iso_646.irv:1991", 20127},
    {L"iso_8859-1", 28591}, {L"iso_8859-15", 28605}, {L"iso_8859-1:1987", 28591}, {L"iso_8859-2", 28592},
    {L"iso_8859-2:1987", 28592}, {L"iso_8859-3", 28593}, {L"iso_8859-3:1988", 28593}, {L"iso_8859-4", 28594},
    {L"iso_8859-4:1988", 28594}, {L"iso_8859-5", 28595}, {L"iso_8859-5:1988", 28595}, {L"iso_8859-6", 28596},
    {L"iso_8859-6:1987", 28596}, {L"iso_8859-7", 28597}, {L"iso_8859-7:1987", 28597}, {L"iso_8859-8", 28598},
    {L"iso_8859-8:1988", 28598}, {L"iso_8859-9", 28599}, {L"iso_8859-9:1989", 28599}, {L"johab", 1361},
    {L"koi", 20866}, {L"koi8", 20866}, {L"koi8-r", 20866}, {L"koi8-ru", 21866}, {L"koi8-u", 21866},
    {L"koi8r", 20866}, {L"korean", 949}, {L"ks-c-5601", 949}, {L"ks-c5601", 949}, {L"ks_c_5601", 949},
    {L"ks_c_5601-1987", 949}, {L"ks_c_5601-1989", 949}, {L"ks_c_5601_1987", 949}, {L"ksc5601", 949},
    {L"ksc_5601", 949}, {L"l1", 28591}, {L"l2", 28592}, {L"l3", 28593}, {L"l4", 28594}, {L"l5", 28599},
    {L"l9", 28605}, {L"latin-9", 28605}, {L"latin1", 28591}, {L"latin2", 28592}, {L"latin3", 28593},
    {L"latin4", 28594}, {L"latin5", 28599}, {L"latin9", 28605}, {L"logical", 38598}, {L"mac", 10000},
    {L"macintosh", 10000}, {L"ms-ansi", 1252}, {L"ms-arab", 1256}, {L"ms-cyrl", 1251}, {L"ms-ee", 1250},
    {L"ms-greek", 1253}, {L"ms-hebr", 1255}, {L"ms-turk", 1254}, {L"ms50221", 50221}, {L"ms51932", 51932},
    {L"ms932", 932}, {L"ms936", 936}, {L"ms_kanji", 932}, {L"pc-multilingual-850+euro", 858}, {L"pt154", 154},
    {L"ptcp154", 154}, {L"shifft_jis", 932}, {L"shifft_jis-ms", 932}, {L"shift-jis", 932},
    {L"shift_jis", 932}, {L"sjis", 932}, {L"sjis-ms", 932}, {L"sjis-open", 932}, {L"sjis-win", 932},
    {L"tis-620", 874}, {L"ucs-2", 1200}, {L"ucs-2be", 1201}, {L"ucs-2le", 1200}, {L"uhc", 949},
    {L"unicode", 1200}, {L"unicode-1-1-utf-7", 65000}, {L"unicode-1-1-utf-8", 65001},
    {L"unicode-2-0-utf-8", 65001}, {L"unicodefffe", 1201}, {L"us", 20127}, {L"us-ascii", 20127},
    {L"utf-16", 1200}, {L"utf-16be", 1201}, {L"utf-16le", 1200}, {L"utf-32", 12000}, {L"utf-32be", 12001},
    {L"utf-32le", 12000}, {L"utf-7", 65000}, {L"utf-8", 65001}, {L"utf16", 1200}, {L"utf16be", 1201},
    {L"utf16le", 1200}, {L"utf32", 12000}, {L"utf32be", 12001}, {L"utf32le", 12000}, {L"utf8", 65001},
    {L"visual", 28598}, {L"winbaltrim", 1257}, {L"windows-1250", 1250}, {L"windows-1251", 1251},
    {L"windows-1252", 1252}, {L"windows-1253", 1253}, {L"windows-1254", 1254}, {L"windows-1255", 1255},
    {L"windows-1256", 1256}, {L"windows-1257", 1257}, {L"windows-1258", 1258}, {L"windows-31j", 932},
    {L"windows-50221", 50221}, {L"windows-51932", 51932}, {L"windows-874", 874}, {L"windows-932", 932},
    {L"windows-936", 936}, {L"x-ansi", 1252}, {L"x-chinese-cns", 20000}, {L"x-chinese-eten", 20002},
    {L"x-chinese_cns", 20000}, {L"x-cp1250", 1250}, {L"x-cp1251", 1251}, {L"x-cp20001", 20001},
    {L"x-cp20003", 20003}, {L"x-cp20004", 20004}, {L"x-cp20005", 20005}, {L"x-cp20261", 20261},
    {L"x-cp20269", 20269}, {L"x-cp20936", 20936}, {L"x-cp20949", 20949}, {L"x-cp50227", 50227},
    {L"x-euc", 51932}, {L"x-euc-cn", 51936}, {L"x-euc-jp", 51932}, {L"x-europa", 29001}, {L"x-ia5", 20105},
    {L"x-ia5-german", 20106}, {L"x-ia5-norwegian", 20108}, {L"x-ia5-swedish", 20107}, {L"x-iscii-as", 57006},
    {L"x-iscii-be", 57003}, {L"x-iscii-de", 57002}, {L"x-iscii-gu", 57010}, {L"x-iscii-ka", 57008},
    {L"x-iscii-ma", 57009}, {L"x-iscii-or", 57007}, {L"x-iscii-pa", 57011}, {L"x-iscii-ta", 57004},
    {L"x-iscii-te", 57005}, {L"x-mac-arabic", 10004}, {L"x-mac-ce", 10029}, {L"x-mac-chinesesimp", 10008},
    {L"x-mac-chinesetrad", 10002}, {L"x-mac-croatian", 10082}, {L"x-mac-cyrillic", 10007},
    {L"x-mac-greek", 10006}, {L"x-mac-hebrew", 10005}, {L"x-mac-icelandic", 10079},
    {L"x-mac-japanese", 10001}, {L"x-mac-korean", 10003}, {L"x-mac-romanian", 10010}, {L"x-mac-thai", 10021},
    {L"x-mac-turkish", 10081}, {L"x-mac-ukrainian", 10017}, {L"x-ms-cp932", 932}, {L"x-sjis", 932},
    {L"x-unicode-2-0-utf-7", 65000}, {L"x-unicode-2-0-utf-8", 65001}, {L"x-x-big5", 950},
    {L"x_chinese-eten", 20002},
};

// WideCharToMultiByte fails as a whole, rather than ignoring the argument, when it gets a
// used-default pointer for a code page such as UTF-8 (65001) or UTF-7 (65000). FromUtf16 asks here
// first and passes null for the code pages listed, at the price of not learning about replaced
// characters.
bool PlatformRefusesDefaultCharReport(int codePage)
{
    switch (codePage) {
    case 50220: case 50221: case 50222: case 50225: case 50227: case 50229:
    case 52936: case 54936: case 65000: case 65001:
        return true;
    default:
        return codePage >= 57002 && codePage <= 57011;
    }
}

// The continuation bytes a UTF-8 lead byte (0x80 and above) announces; -1
// for a byte that cannot lead.
int Utf8FollowBytes(unsigned c)
{
    // The first clear bit after the leading ones gives the length: 0xC3 has 0x20 clear and
    // announces 1 byte, 0xE2 has 0x10 clear and announces 2, 0xF0 has 0x08 clear and announces 3.
    // 0xF8 has all three set and gives -1.
    if (!(c & 0x20))
        return 1;
    if (!(c & 0x10))
        return 2;
    if (!(c & 0x08))
        return 3;
    return -1;
}

// Puts `count` units at out[n], unless out is null (the caller only counts);
// false when they do not fit in `capacity`.
template <class Unit>
bool PutUnits(Unit* out, int capacity, int n, const Unit* units, int count)
{
    // Comes before the capacity test because Convert sets the capacity to 0 when there is no
    // buffer; the other way round, a counting call would stop at the first character.
    if (!out)
        return true;
    // All or nothing: with capacity 5 and n at 4, a two-unit surrogate pair is refused and nothing
    // is written, so output that runs out of room ends on a whole character.
    if (n + count > capacity)
        return false;
    for (int j = 0; j < count; ++j)
        out[n + j] = units[j];
    return true;
}

// Appends the UTF-8 form of a code point; answers the bytes it takes.
int EncodeUtf8(unsigned cp, unsigned char* out)
{
    unsigned char b[4];
    int n;
    // Each further byte carries six bits, so the limits are 7, 11 and 16 bits of payload. 0x20AC
    // takes the three-byte form: 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C, which is E2 82 AC.
    if (cp < 0x80) {
        b[0] = static_cast<unsigned char>(cp);
        n = 1;
    } else if (cp < 0x800) {
        b[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        b[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        n = 2;
    } else if (cp < 0x10000) {
        b[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
        b[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        b[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        n = 3;
    } else {
        // The mask keeps the value from spilling into the marker bits of the lead byte. 0x1F600
        // gives F0 9F 98 80.
        b[0] = static_cast<unsigned char>(0xF0 | ((cp >> 18) & 0x07));
        b[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
        b[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        b[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        n = 4;
    }
    if (out)
        for (int i = 0; i < n; ++i)
            out[i] = b[i];
    return n;
}

}  // namespace

// Answers 0 for a null, empty, overlong or unknown name. A converter keeps that 0 as its code
// page, and the Windows conversion calls take 0 as CP_ACP, the system's ANSI code page.
int XmlCodePageFromName(const wchar_t* name)
{
    if (!name || !name[0])
        return 0;
    // Compares six characters only, and before folding, so a capital "UTF-32LE" is settled here,
    // while the lower-case spellings go on to the table.
    if (std::wcsncmp(name, L"UTF-32", 6) == 0)
        return kCodePageUtf32;
    size_t length = std::wcslen(name);
    // The folded copy has room for 100 units including the terminator, so 99 characters is the
    // longest name that fits.
    if (length >= 100)
        return 0;
    wchar_t folded[100];
    // Runs up to and including the terminator, which wcscmp below needs in the copy.
    for (size_t i = 0; i <= length; ++i) {
        wchar_t c = name[i];
        // Folds A to Z alone and by arithmetic, so the result does not depend on the locale; other
        // characters pass through unchanged.
        folded[i] = (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
    }
    size_t lo = 0, hi = sizeof(kCodePageNames) / sizeof(kCodePageNames[0]);
    // The row sought, if there is one, is always within lo up to but not including hi. That is why
    // lo moves past mid while hi moves onto it; the range shrinks on every turn and the loop ends
    // when it is empty.
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        int c = std::wcscmp(kCodePageNames[mid].name, folded);
        if (c == 0)
            return kCodePageNames[mid].codePage;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return 0;
}

// Walks the bytes from lead byte to lead byte, counting multi-byte sequences and skipping plain
// ASCII. The bytes 41 C3 A9 pass with one sequence; with length 2 the same bytes fail with
// endedInside set, as the sequence is cut after C3. Empty input leaves the result at its defaults.
Utf8TestResult XmlUtf8Test(const char* bytes, int length)
{
    Utf8TestResult r;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    int i = 0;
    // A zero byte ends the test early without failing it, so whatever follows it has no say in the
    // result.
    while (i < length && b[i]) {
        unsigned char c = b[i++];
        if (c < 0x80)
            continue;
        const int follow = Utf8FollowBytes(c);
        if (follow < 0) {
            r.pass = false;
            return r;
        }
        // Counted before its following bytes are looked at, so a sequence that is then cut short
        // or broken is included in the number.
        ++r.sequences;
        for (int k = 0; k < follow; ++k, ++i) {
            // Running out of input is kept apart from a wrong byte: endedInside tells a caller
            // that the data may merely have been cut in the middle of a character.
            if (i >= length) {
                r.pass = false;
                r.endedInside = true;
                return r;
            }
            if (!(b[i] & 0x80)) {
                r.pass = false;
                return r;
            }
        }
    }
    return r;
}

// The code pages are looked up from the parameters and not from the stored strings, so the order
// in which the members are declared does not matter. A null name is stored as an empty string and
// gives code page 0.
EncodingConverter::EncodingConverter(const wchar_t* target, const wchar_t* source)
    : m_target(target ? target : L""),
      m_source(source ? source : L""),
      m_targetCodePage(XmlCodePageFromName(target)),
      m_sourceCodePage(XmlCodePageFromName(source))
{
}

// The bytes in one unit of an encoding. Convert takes and returns its lengths in these units, not
// in bytes or characters: U+1F600 is four units of UTF-8, two of UTF-16 and one of UTF-32.
int EncodingConverter::UnitSize(int codePage)
{
    if (codePage == kCodePageUtf16)
        return 2;
    if (codePage == kCodePageUtf32)
        return 4;
    return 1;
}

// Answers the units written, or with a null `out` the units needed. No terminator is added: the
// output has one only if the input counted one in. Too small a buffer is met in two ways: the
// loops here stop at the last character that fits and answer what they wrote, while the Windows
// calls fail and the answer is 0.
int EncodingConverter::Convert(const void* in, int inUnits, void* out, int outCapacity)
{
    m_in = in;
    m_inUnits = inUnits;
    // Zero capacity is what makes the Windows calls return the size needed instead of writing.
    m_outCapacity = out ? outCapacity : 0;
    // Negative lengths must not get past this point, since the Windows calls read -1 as "up to the
    // terminator".
    if (!in || inUnits <= 0)
        return 0;
    int src = m_sourceCodePage, dst = m_targetCodePage;
    // The wide sources have to be dealt with first: everything below reads the input as bytes.
    if (src == kCodePageUtf32)
        return FromUtf32(static_cast<const unsigned*>(in), inUnits, out);
    if (src == kCodePageUtf16)
        return FromUtf16(static_cast<const wchar_t*>(in), inUnits, out);
    if (dst == kCodePageUtf16) {
        int n = MultiByteToWideChar(static_cast<UINT>(src), 0, static_cast<const char*>(in), inUnits,
                                    static_cast<wchar_t*>(out), m_outCapacity);
        return n > 0 ? n : 0;
    }
    if (src == kCodePageUtf8 && dst == kCodePageUtf32)
        return Utf8ToUtf32(static_cast<const unsigned char*>(in), inUnits, static_cast<unsigned*>(out));
    // Between two byte encodings: through UTF-16.
    int wide = MultiByteToWideChar(static_cast<UINT>(src), 0, static_cast<const char*>(in), inUnits, nullptr, 0);
    // The call above only measured; zero or less means that the source could not be converted, and
    // there is nothing to allocate.
    if (wide <= 0)
        return 0;
    std::vector<wchar_t> temp(static_cast<size_t>(wide));
    MultiByteToWideChar(static_cast<UINT>(src), 0, static_cast<const char*>(in), inUnits, temp.data(), wide);
    // FromUtf16 chooses by target, so this route also serves a byte encoding other than UTF-8 that
    // goes to UTF-32. The capacity it obeys is still that of the caller's buffer, not of `temp`.
    int n = FromUtf16(temp.data(), wide, out);
    m_in = in;
    m_inUnits = inUnits;
    return n;
}

// Also the second half of the route between byte encodings, so it works on the text passed in and
// not on m_in.
int EncodingConverter::FromUtf16(const wchar_t* in, int inUnits, void* out)
{
    int dst = m_targetCodePage;
    if (dst == kCodePageUtf16) {
        if (out) {
            if (inUnits > m_outCapacity)
                inUnits = m_outCapacity;
            std::wmemcpy(static_cast<wchar_t*>(out), in, static_cast<size_t>(inUnits));
        }
        return inUnits;
    }
    if (dst == kCodePageUtf32) {
        auto* o = static_cast<unsigned*>(out);
        int n = 0;
        for (int i = 0; i < inUnits; ++i) {
            unsigned u = in[i];
            unsigned cp = u;
            if (u >= 0xD800 && u <= 0xDFFF) {
                if (i + 1 < inUnits && in[i + 1] != 0) {
                    // Each half of a surrogate pair carries ten bits, above a base of 0x10000.
                    // D83D DE00 gives (0x3D << 10) | 0x200 = 0xF600, and with the base 0x1F600.
                    // The extra step of i then passes over the second half.
                    cp = (((u & 0x3FF) << 10) | (in[i + 1] & 0x3FFu)) + 0x10000;
                    ++i;
                } else {
                    // A surrogate at the end of the input or before a zero has no partner. The
                    // zero is not consumed, so a terminator still reaches the output.
                    cp = L'?';
                }
            }
            if (!PutUnits(o, m_outCapacity, n, &cp, 1))
                break;
            ++n;
        }
        return n;
    }
    BOOL usedDefault = FALSE;
    BOOL* report = PlatformRefusesDefaultCharReport(dst) ? nullptr : &usedDefault;
    int n = WideCharToMultiByte(static_cast<UINT>(dst), 0, in, inUnits, static_cast<char*>(out), m_outCapacity,
                                nullptr, report);
    // With a null report usedDefault stays FALSE, so the code pages that refuse the report never
    // set the flag. Convert does not clear it, so a loss stays on record through later conversions
    // by the same object.
    if (usedDefault)
        m_loss = true;
    return n > 0 ? n : 0;
}

// Writes UTF-8 or UTF-16; for any other target the answer is 0.
int EncodingConverter::FromUtf32(const unsigned* in, int inUnits, void* out)
{
    int dst = m_targetCodePage;
    int n = 0;
    if (dst == kCodePageUtf8) {
        auto* o = static_cast<unsigned char*>(out);
        for (int i = 0; i < inUnits; ++i) {
            unsigned char b[4];
            int k = EncodeUtf8(in[i], b);
            if (!PutUnits(o, m_outCapacity, n, b, k))
                break;
            n += k;
        }
        return n;
    }
    if (dst == kCodePageUtf16) {
        auto* o = static_cast<wchar_t*>(out);
        for (int i = 0; i < inUnits; ++i) {
            unsigned cp = in[i];
            wchar_t w[2];
            int k = 1;
            if (cp >= 0x10000) {
                // The reverse of the joining in FromUtf16: 0x1F600 less 0x10000 is 0xF600, whose
                // upper ten bits 0x3D give D83D. The lower half needs no subtraction, because
                // 0x10000 leaves the low ten bits alone: 0x200 gives DE00.
                w[0] = static_cast<wchar_t>(0xD800 + (((cp - 0x10000) >> 10) & 0x3FF));
                w[1] = static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
                k = 2;
            } else {
                w[0] = static_cast<wchar_t>(cp);
            }
            if (!PutUnits(o, m_outCapacity, n, w, k))
                break;
            n += k;
        }
        return n;
    }
    return 0;
}

// Unlike XmlUtf8Test, it goes by the length alone, so zero bytes are converted like other
// characters.
int EncodingConverter::Utf8ToUtf32(const unsigned char* in, int inUnits, unsigned* out)
{
    int n = 0;
    int i = 0;
    while (i < inUnits) {
        unsigned c = in[i++];
        unsigned cp = c;
        if (c >= 0x80) {
            const int follow = Utf8FollowBytes(c);
            if (follow < 0) {
                cp = L'?';
            } else {
                // Strips the length marker from the lead byte, leaving 5, 4 or 3 bits, and each
                // following byte then adds six. E2 82 AC runs 0x2, 0x82, 0x20AC.
                cp = c & (follow == 1 ? 0x1Fu : follow == 2 ? 0x0Fu : 0x07u);
                for (int k = 0; k < follow; ++k) {
                    // The byte that breaks a sequence is not consumed but starts the next
                    // character: C3 41 becomes '?' and 'A'. A sequence cut off by the end of the
                    // input becomes a single '?'.
                    if (i >= inUnits || !(in[i] & 0x80)) {
                        cp = L'?';
                        break;
                    }
                    cp = (cp << 6) | (in[i++] & 0x3Fu);
                }
            }
        }
        if (!PutUnits(out, m_outCapacity, n, &cp, 1))
            break;
        ++n;
    }
    return n;
}
