/*
 * Splits dotted version texts into pieces and compares them as numbers from left to right.
 * OffersNewerVersion first rejects texts of unfit length, then asks CompareVersions, whose
 * positive result means that the second text is the newer one.
 */
#include "VersionText.h"

#include <cwctype>
#include <limits>

namespace {

constexpr int kMaxVersionTextLength = 10;

// The leading decimal digits of a piece after any blanks; 0 when there are
// none. Saturates instead of wrapping, so a huge piece still compares high.
unsigned long long PieceNumber(const CString& piece)
{
    constexpr unsigned long long kMax = std::numeric_limits<unsigned long long>::max();
    const wchar_t* p = piece.GetString();
    while (std::iswspace(*p))
        ++p;
    unsigned long long value = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        const unsigned digit = static_cast<unsigned>(*p - L'0');
        // The limit is tested before multiplying. 1844674407370955161 followed by 5 gives exactly
        // kMax, followed by 6 it saturates; once at kMax the value stays there.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

} // namespace

std::vector<CString> SplitText(const CString& text, wchar_t separator)
{
    std::vector<CString> pieces;
    int start = 0;
    for (int at = text.Find(separator); at >= 0; at = text.Find(separator, start)) {
        pieces.push_back(text.Mid(start, at - start));
        start = at + 1;
    }
    // The rest after the last separator, so "1.2." ends with an empty piece and an empty text
    // gives one empty piece.
    pieces.push_back(text.Mid(start));
    return pieces;
}

int CompareVersions(const CString& a, const CString& b)
{
    const std::vector<CString> left = SplitText(a, L'.');
    const std::vector<CString> right = SplitText(b, L'.');
    const size_t count = left.size() > right.size() ? left.size() : right.size();
    for (size_t i = 0; i < count; ++i) {
        const unsigned long long x = i < left.size() ? PieceNumber(left[i]) : 0;
        const unsigned long long y = i < right.size() ? PieceNumber(right[i]) : 0;
        // The first difference decides: 1.2.10 against 1.2.9 compares 10 with 9 and gives -1,
        // where a text comparison would order them the other way.
        if (x != y)
            return x > y ? -1 : 1;
    }
    return 0;
}

bool OffersNewerVersion(const CString& running, const CString& fetched)
{
    if (fetched.IsEmpty() || fetched.GetLength() > kMaxVersionTextLength)
        return false;
    return CompareVersions(running, fetched) >= 1;
}
