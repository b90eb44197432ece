#include "StoredKeyAction.h"

#include <cwctype>

#include "HttpDownloader.h"

namespace {

// Whether the text begins with a URI scheme ("mailto:", "file:", "http:"):
// a letter, then letters, digits, "+", "-" or ".", then ":" not followed by
// a digit (which would be the port of a host without a scheme).
bool HasScheme(const CString& text)
{
    const wchar_t* c = text.GetString();
    if (!std::iswalpha(*c))
        return false;
    ++c;
    while (std::iswalnum(*c) || *c == L'+' || *c == L'-' || *c == L'.')
        ++c;
    return *c == L':' && !std::iswdigit(c[1]);
}

} // namespace

CString WebPageActionAddress(const CString& description)
{
    CString address = description;
    address.Trim();
    if (address.IsEmpty())
        return CString();
    if (!HasScheme(address))
        address = L"http://" + address;
    return IsWebAddress(address) ? address : CString();
}
