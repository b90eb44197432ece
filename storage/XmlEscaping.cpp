/*
 * Converts between raw XML text and its decoded value. On the way in, XmlDecodeEntities finds each
 * candidate between '&' and ';' and passes it to DecodeReference, which computes numeric
 * references and looks names up in a sorted table by binary search. On the way out, XmlEscapeText
 * and XmlAppendCData append to the caller's string and leave what it already holds. Nothing here
 * reports an error: an '&' that begins no known reference stays in the text as an ordinary
 * character. The code keeps no state between calls.
 */
#include "XmlEscaping.h"

#include <cwchar>

namespace {

// Named references by lower-case name. Where HTML 4.01 has two names that
// differ only in case (oslash and Oslash), `lower` is the character of the
// all-lower-case name and `other` that of the capitalised one.
struct NamedReference
{
    // Must be lower case, because the lookup key is folded before the search. A name longer than 9
    // letters could not be found, since XmlDecodeEntities looks no further for the ';'.
    const wchar_t* name;
    // Equal to `other` where no case pair exists, so "AMP" and "amp" both give 38.
    unsigned short lower;
    unsigned short other;
};

// Must stay sorted by name in wcscmp order, because FindReference halves the range by that
// comparison. An entry out of place can be missed, or can hide its neighbours. Digits sort before
// letters and a prefix sorts before its longer forms: "sup", "sup1", "sup2", "sup3", "supe".
const NamedReference kReferences[] = {
    {L"aacute", 225, 193},
    {L"acirc", 226, 194},
    {L"acute", 180, 180},
    {L"aelig", 230, 198},
    {L"agrave", 224, 192},
    {L"alefsym", 8501, 8501},
    {L"alpha", 945, 913},
    {L"amp", 38, 38},
    {L"and", 8743, 8743},
    {L"ang", 8736, 8736},
    {L"apos", 39, 39},
    {L"aring", 229, 197},
    {L"asymp", 8776, 8776},
    {L"atilde", 227, 195},
    {L"auml", 228, 196},
    {L"bdquo", 8222, 8222},
    {L"beta", 946, 914},
    {L"brvbar", 166, 166},
    {L"bull", 8226, 8226},
    {L"cap", 8745, 8745},
    {L"ccedil", 231, 199},
    {L"cedil", 184, 184},
    {L"cent", 162, 162},
    {L"chi", 967, 935},
    {L"circ", 710, 710},
    {L"clubs", 9827, 9827},
    {L"cong", 8773, 8773},
    {L"copy", 169, 169},
    {L"crarr", 8629, 8629},
    {L"cup", 8746, 8746},
    {L"curren", 164, 164},
    {L"dagger", 8224, 8225},
    {L"darr", 8595, 8659},
    {L"deg", 176, 176},
    {L"delta", 948, 916},
    {L"diams", 9830, 9830},
    {L"divide", 247, 247},
    {L"eacute", 233, 201},
    {L"ecirc", 234, 202},
    {L"egrave", 232, 200},
    {L"empty", 8709, 8709},
    {L"emsp", 8195, 8195},
    {L"ensp", 8194, 8194},
    {L"epsilon", 949, 917},
    {L"equiv", 8801, 8801},
    {L"eta", 951, 919},
    {L"eth", 240, 208},
    {L"euml", 235, 203},
    {L"euro", 8364, 8364},
    {L"exist", 8707, 8707},
    {L"fnof", 402, 402},
    {L"forall", 8704, 8704},
    {L"frac12", 189, 189},
    {L"frac14", 188, 188},
    {L"frac34", 190, 190},
    {L"frasl", 8260, 8260},
    {L"gamma", 947, 915},
    {L"ge", 8805, 8805},
    {L"gt", 62, 62},
    {L"harr", 8596, 8660},
    {L"hearts", 9829, 9829},
    {L"hellip", 8230, 8230},
    {L"iacute", 237, 205},
    {L"icirc", 238, 206},
    {L"iexcl", 161, 161},
    {L"igrave", 236, 204},
    {L"image", 8465, 8465},
    {L"infin", 8734, 8734},
    {L"int", 8747, 8747},
    {L"iota", 953, 921},
    {L"iquest", 191, 191},
    {L"isin", 8712, 8712},
    {L"iuml", 239, 207},
    {L"kappa", 954, 922},
    {L"lambda", 955, 923},
    {L"lang", 9001, 9001},
    {L"laquo", 171, 171},
    {L"larr", 8592, 8656},
    {L"lceil", 8968, 8968},
    {L"ldquo", 8220, 8220},
    {L"le", 8804, 8804},
    {L"lfloor", 8970, 8970},
    {L"lowast", 8727, 8727},
    {L"loz", 9674, 9674},
    {L"lrm", 8206, 8206},
    {L"lsaquo", 8249, 8249},
    {L"lsquo", 8216, 8216},
    {L"lt", 60, 60},
    {L"macr", 175, 175},
    {L"mdash", 8212, 8212},
    {L"micro", 181, 181},
    {L"middot", 183, 183},
    {L"minus", 8722, 8722},
    {L"mu", 956, 924},
    {L"nabla", 8711, 8711},
    {L"nbsp", 160, 160},
    {L"ndash", 8211, 8211},
    {L"ne", 8800, 8800},
    {L"ni", 8715, 8715},
    {L"not", 172, 172},
    {L"notin", 8713, 8713},
    {L"nsub", 8836, 8836},
    {L"ntilde", 241, 209},
    {L"nu", 957, 925},
    {L"oacute", 243, 211},
    {L"ocirc", 244, 212},
    {L"oelig", 339, 338},
    {L"ograve", 242, 210},
    {L"oline", 8254, 8254},
    {L"omega", 969, 937},
    {L"omicron", 959, 927},
    {L"oplus", 8853, 8853},
    {L"or", 8744, 8744},
    {L"ordf", 170, 170},
    {L"ordm", 186, 186},
    {L"oslash", 248, 216},
    {L"otilde", 245, 213},
    {L"otimes", 8855, 8855},
    {L"ouml", 246, 214},
    {L"para", 182, 182},
    {L"part", 8706, 8706},
    {L"permil", 8240, 8240},
    {L"perp", 8869, 8869},
    {L"phi", 966, 934},
    {L"pi", 960, 928},
    {L"piv", 982, 982},
    {L"plusmn", 177, 177},
    {L"pound", 163, 163},
    {L"prime", 8242, 8243},
    {L"prod", 8719, 8719},
    {L"prop", 8733, 8733},
    {L"psi", 968, 936},
    {L"quot", 34, 34},
    {L"radic", 8730, 8730},
    {L"rang", 9002, 9002},
    {L"raquo", 187, 187},
    {L"rarr", 8594, 8658},
    {L"rceil", 8969, 8969},
    {L"rdquo", 8221, 8221},
    {L"real", 8476, 8476},
    {L"reg", 174, 174},
    {L"rfloor", 8971, 8971},
    {L"rho", 961, 929},
    {L"rlm", 8207, 8207},
    {L"rsaquo", 8250, 8250},
    {L"rsquo", 8217, 8217},
    {L"sbquo", 8218, 8218},
    {L"scaron", 353, 352},
    {L"sdot", 8901, 8901},
    {L"sect", 167, 167},
    {L"shy", 173, 173},
    {L"sigma", 963, 931},
    {L"sigmaf", 962, 962},
    {L"sim", 8764, 8764},
    {L"spades", 9824, 9824},
    {L"sub", 8834, 8834},
    {L"sube", 8838, 8838},
    {L"sum", 8721, 8721},
    {L"sup", 8835, 8835},
    {L"sup1", 185, 185},
    {L"sup2", 178, 178},
    {L"sup3", 179, 179},
    {L"supe", 8839, 8839},
    {L"szlig", 223, 223},
    {L"tau", 964, 932},
    {L"there4", 8756, 8756},
    {L"theta", 952, 920},
    {L"thetasym", 977, 977},
    {L"thinsp", 8201, 8201},
    {L"thorn", 254, 222},
    {L"tilde", 732, 732},
    {L"times", 215, 215},
    {L"trade", 8482, 8482},
    {L"uacute", 250, 218},
    {L"uarr", 8593, 8657},
    {L"ucirc", 251, 219},
    {L"ugrave", 249, 217},
    {L"uml", 168, 168},
    {L"upsih", 978, 978},
    {L"upsilon", 965, 933},
    {L"uuml", 252, 220},
    {L"weierp", 8472, 8472},
    {L"xi", 958, 926},
    {L"yacute", 253, 221},
    {L"yen", 165, 165},
    {L"yuml", 255, 376},
    {L"zeta", 950, 918},
    {L"zwj", 8205, 8205},
    {L"zwnj", 8204, 8204},
};

// Binary search on the half-open range from lo to hi: a match, if there is one, lies inside it.
// `folded` must be zero-terminated and already in lower case. Answers null when the range becomes
// empty, which is also the outcome for an empty name.
const NamedReference* FindReference(const wchar_t* folded)
{
    size_t lo = 0, hi = sizeof(kReferences) / sizeof(kReferences[0]);
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        int c = std::wcscmp(kReferences[mid].name, folded);
        if (c == 0)
            return &kReferences[mid];
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}

// Plain range tests, so the answer does not depend on the C locale.
bool IsAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Handles lower-case digits only; DecodeReference has folded 'A' to 'F' before it calls this. -1
// marks the end of the number.
int HexValue(wchar_t c)
{
    if (IsDigit(c))
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

// Appends one UTF-16 unit below 0x10000 and a surrogate pair from there on. For 0x1F600, 0xF600
// remains after the subtraction; its upper bits 0x3D give 0xD83D and the low ten bits 0x200 give
// 0xDE00.
void AppendCodePoint(std::wstring& out, unsigned value)
{
    if (value < 0x10000) {
        out += static_cast<wchar_t>(value);
        return;
    }
    out += static_cast<wchar_t>(0xD800 + (((value - 0x10000) >> 10) & 0x3FF));
    // No subtraction is needed here, as 0x10000 has its low ten bits clear.
    out += static_cast<wchar_t>(0xDC00 + (value & 0x3FF));
}

// The character(s) of the reference named `raw` (as written, `length` units,
// all below 0x80); false when it is not a reference we know.
bool DecodeReference(const wchar_t* raw, int length, std::wstring& out)
{
    // Holds 9 units and the terminator. The caller's scan limit guarantees that `length` fits, so
    // the two must be changed together.
    wchar_t folded[10];
    bool hasCapital = false;
    for (int i = 0; i < length; ++i) {
        wchar_t c = raw[i];
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c + 32);
            // One capital anywhere is enough to choose `other`: "Auml", "AUML" and "aUml" all give
            // 196.
            hasCapital = true;
        }
        folded[i] = c;
    }
    folded[length] = 0;
    // Within 9 units a number has at most 8 decimal or 7 hexadecimal digits, so `value` cannot
    // overflow. Digits are read up to the first character that is not one.
    if (length >= 1 && folded[0] == L'#') {
        unsigned value = 0;
        if (length >= 2 && folded[1] == L'x') {
            for (int i = 2; i < length; ++i) {
                int h = HexValue(folded[i]);
                if (h < 0)
                    break;
                value = value * 16 + static_cast<unsigned>(h);
            }
        } else {
            for (int i = 1; i < length && IsDigit(folded[i]); ++i)
                value = value * 10 + static_cast<unsigned>(folded[i] - L'0');
        }
        // Zero covers both a reference without digits and an explicit zero. Refusing it keeps a
        // null character out of the result, and the caller copies the source text instead.
        if (value == 0)
            return false;
        AppendCodePoint(out, value);
        return true;
    }
    const NamedReference* ref = FindReference(folded);
    if (!ref)
        return false;
    out += static_cast<wchar_t>(hasCapital ? ref->other : ref->lower);
    return true;
}

}  // namespace

std::wstring XmlDecodeEntities(const wchar_t* text, int length)
{
    std::wstring out;
    // Decoding does not lengthen the text: even the shortest reference takes more units than the
    // one or two it yields. `length` must not be negative, because the cast would turn it into a
    // huge size.
    out.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        wchar_t c = text[i];
        if (c != L'&') {
            out += c;
            continue;
        }
        // At most 9 units below 0x80 before the ';'.
        int semicolon = -1;
        // With k up to 9 the ';' may follow nine units, which is what DecodeReference can hold. A
        // unit of 0x80 or above ends the search, as no known name contains one.
        for (int k = 0; k <= 9 && i + 1 + k < length; ++k) {
            wchar_t n = text[i + 1 + k];
            if (n == L';') {
                semicolon = i + 1 + k;
                break;
            }
            if (n >= 0x80)
                break;
        }
        if (semicolon >= 0 && DecodeReference(text + i + 1, semicolon - i - 1, out)) {
            // Leaves i on the ';', and the loop's increment then steps past it.
            i = semicolon;
            continue;
        }
        // Only the '&' is copied, and scanning resumes at the next character. In "&&lt;" the first
        // try sees the name "&lt" and fails, then the second '&' is decoded, giving "&<".
        out += c;
    }
    return out;
}

// Stops at the terminating zero; a null `text` appends nothing. Of `options`, only the two
// kXmlEscape bits are looked at.
void XmlEscapeText(std::wstring& out, const wchar_t* text, int options)
{
    if (!text)
        return;
    bool quotes = (options & kXmlEscapeQuotes) != 0;
    for (const wchar_t* p = text; *p; ++p) {
        wchar_t c = *p;
        switch (c) {
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L'\'':
            out += quotes ? L"&apos;" : L"'";
            break;
        case L'"':
            out += quotes ? L"&quot;" : L"\"";
            break;
        case L'&': {
            if (options & kXmlEscapeKeepReferences) {
                const wchar_t* q = p + 1;
                wchar_t first = *q;
                // Tests the form only, not whether the name is known, so "&foo;" is kept while
                // "&1;" and "& " have their '&' escaped.
                if (IsAsciiLetter(first) || first == L'#' || first == L'_' || first == L':' || first >= 0x80) {
                    ++q;
                    while (IsAsciiLetter(*q) || IsDigit(*q) || *q == L'-' || *q == L'.' || *q == L':' ||
                           *q == L'_' || *q >= 0x80)
                        ++q;
                    if (*q == L';') {
                        out.append(p, static_cast<size_t>(q - p + 1));
                        // Puts p on the ';' so that the loop continues after it. The break then
                        // leaves the switch and skips the escaping below.
                        p = q;
                        break;
                    }
                }
            }
            out += L"&amp;";
            break;
        }
        default:
            out += c;
        }
    }
}

// A null `text` gives an empty section.
void XmlAppendCData(std::wstring& out, const wchar_t* text)
{
    out += L"<![CDATA[";
    for (const wchar_t* p = text ? text : L""; *p; ++p) {
        // The comparisons run left to right and stop at the first mismatch, so nothing is read
        // past the terminating zero.
        if (p[0] == L']' && p[1] == L']' && p[2] == L'>') {
            // The first section ends after the two brackets and the next one begins with the '>',
            // so neither contains the closing sequence and a parser that joins them gets the
            // original three characters.
            out += L"]]]]><![CDATA[>";
            p += 2;
            continue;
        }
        out += *p;
    }
    out += L"]]>";
}
