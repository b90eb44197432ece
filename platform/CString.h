/*
 * Wraps one std::wstring, m_s, and gives it an int-based interface in which -1 means not found and
 * null pointers mostly count as empty text. Narrow input passes through AssignAnsi, and all three
 * formatting calls end in VFormat, which builds a separate string before m_s changes. The slicing
 * calls meet in the two-argument Mid, which clamps. Editing calls change m_s in place, so a
 * pointer got from GetString or GetBuffer holds only until the next change.
 */
#pragma once

// A wide string in the manner of the Windows class libraries' CString: UTF-16
// text with printf-style formatting, search, slicing and a writable buffer.
// Header-only, so that the program and the UI library share one definition.

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

class CString
{
public:
    CString() = default;
    CString(const wchar_t* s) : m_s(s ? s : L"") {}
    // Takes exactly n characters, embedded NULs included, so s must have that many. A null s or an
    // n of zero or less gives an empty string.
    CString(const wchar_t* s, int n) : m_s(s ? s : L"", s && n > 0 ? static_cast<size_t>(n) : 0) {}
    CString(const std::wstring& s) : m_s(s) {}
    CString(wchar_t ch, int count = 1) : m_s(count > 0 ? static_cast<size_t>(count) : 0, ch) {}
    // Narrow text is taken in the ANSI code page, as the Windows class does.
    CString(const char* s) { AssignAnsi(s, -1); }
    CString(const char* s, int n) { AssignAnsi(s, n); }

    CString& operator=(const wchar_t* s) { m_s = s ? s : L""; return *this; }
    CString& operator=(const char* s) { AssignAnsi(s, -1); return *this; }
    CString& operator=(wchar_t ch) { m_s.assign(1, ch); return *this; }
    CString& operator=(const std::wstring& s) { m_s = s; return *this; }

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    const wchar_t* GetString() const { return m_s.c_str(); }
    operator const wchar_t*() const { return m_s.c_str(); }
    const std::wstring& str() const { return m_s; }

    // A bad index throws std::out_of_range: a negative one turns into a huge size_t, and an index
    // equal to the length is refused too.
    wchar_t GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
    void SetAt(int i, wchar_t ch) { m_s.at(static_cast<size_t>(i)) = ch; }
    wchar_t operator[](int i) const { return GetAt(i); }

    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(const wchar_t* s) { if (s) m_s += s; return *this; }
    CString& operator+=(wchar_t ch) { m_s += ch; return *this; }
    CString& operator+=(const char* s) { return *this += CString(s); }

    friend CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, const wchar_t* b) { CString r(a); r += b; return r; }
    friend CString operator+(const wchar_t* a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, wchar_t b) { CString r(a); r += b; return r; }
    friend CString operator+(wchar_t a, const CString& b) { CString r(a); r += b; return r; }

    // Equality looks at the full stored length, so text with an embedded NUL differs from the same
    // text cut off at that NUL.
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.m_s == (b ? b : L""); }
    friend bool operator==(const wchar_t* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
    friend bool operator!=(const wchar_t* a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
    friend bool operator>(const CString& a, const CString& b) { return b.m_s < a.m_s; }

    // Works on C strings and so stops at the first NUL, unlike operator==, which sees everything
    // stored.
    int Compare(const wchar_t* s) const { return std::wcscmp(m_s.c_str(), s ? s : L""); }
    int CompareNoCase(const wchar_t* s) const { return _wcsicmp(m_s.c_str(), s ? s : L""); }

    // printf-style formatting with the Windows meaning of the conversions in
    // wide formats: %s takes a wide string, %S a narrow one, %c a wide char.
    void Format(const wchar_t* fmt, ...)
    {
        // Arguments may point into this string's own text, because m_s is replaced only after
        // VFormat has finished reading them. Pass another CString as GetString(), since varargs do
        // not apply the pointer conversion.
        va_list ap;
        va_start(ap, fmt);
        m_s = VFormat(fmt, ap);
        va_end(ap);
    }
    void AppendFormat(const wchar_t* fmt, ...)
    {
        va_list ap;
        va_start(ap, fmt);
        m_s += VFormat(fmt, ap);
        va_end(ap);
    }
    void FormatV(const wchar_t* fmt, va_list ap) { m_s = VFormat(fmt, ap); }

    int Find(wchar_t ch, int start = 0) const
    {
        if (start < 0 || start > GetLength()) return -1;
        size_t p = m_s.find(ch, static_cast<size_t>(start));
        return p == std::wstring::npos ? -1 : static_cast<int>(p);
    }
    int Find(const wchar_t* s, int start = 0) const
    {
        // A start equal to the length is allowed: looking for an empty string there answers the
        // length, and anything else answers -1.
        if (!s || start < 0 || start > GetLength()) return -1;
        size_t p = m_s.find(s, static_cast<size_t>(start));
        return p == std::wstring::npos ? -1 : static_cast<int>(p);
    }
    int ReverseFind(wchar_t ch) const
    {
        size_t p = m_s.rfind(ch);
        return p == std::wstring::npos ? -1 : static_cast<int>(p);
    }
    int FindOneOf(const wchar_t* set) const
    {
        if (!set) return -1;
        size_t p = m_s.find_first_of(set);
        return p == std::wstring::npos ? -1 : static_cast<int>(p);
    }

    // Slices clamp their arguments to the text, as the Windows class does.
    CString Mid(int first) const { return Mid(first, GetLength()); }
    CString Mid(int first, int count) const
    {
        if (first < 0) first = 0;
        if (count < 0) count = 0;
        if (first >= GetLength()) return CString();
        // Compares with what is left rather than adding first and count, which could overflow.
        // Mid(3, 10) on "hello" has 5 - 3 = 2 left and gives "lo".
        if (count > GetLength() - first) count = GetLength() - first;
        return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
    }
    CString Left(int count) const { return Mid(0, count); }
    CString Right(int count) const
    {
        if (count < 0) count = 0;
        if (count > GetLength()) count = GetLength();
        // The count is clamped beforehand so that the start cannot go negative: Right(2) on
        // "hello" becomes Mid(3, 2), or "lo".
        return Mid(GetLength() - count, count);
    }

    CString& TrimLeft() { return TrimLeft(L" \t\r\n\v\f"); }
    CString& TrimRight() { return TrimRight(L" \t\r\n\v\f"); }
    CString& Trim() { TrimRight(); return TrimLeft(); }
    // When the whole text consists of set characters the search answers npos, which erase takes as
    // "to the end", leaving the string empty.
    CString& TrimLeft(const wchar_t* set) { m_s.erase(0, m_s.find_first_not_of(set)); return *this; }
    CString& TrimRight(const wchar_t* set)
    {
        size_t p = m_s.find_last_not_of(set);
        // p is the last character to keep, so the cut starts one after it. With nothing to keep,
        // the cut starts at 0.
        m_s.erase(p == std::wstring::npos ? 0 : p + 1);
        return *this;
    }
    // The set needs its closing NUL because the search reads it as a C string. A ch of 0 therefore
    // makes an empty set and trims nothing.
    CString& TrimLeft(wchar_t ch) { const wchar_t set[2] = {ch, 0}; return TrimLeft(set); }
    CString& TrimRight(wchar_t ch) { const wchar_t set[2] = {ch, 0}; return TrimRight(set); }
    CString& Trim(wchar_t ch) { TrimRight(ch); return TrimLeft(ch); }

    // Converts each UTF-16 unit by itself under the current C locale, so the length never changes.
    CString& MakeUpper() { for (auto& c : m_s) c = static_cast<wchar_t>(std::towupper(c)); return *this; }
    CString& MakeLower() { for (auto& c : m_s) c = static_cast<wchar_t>(std::towlower(c)); return *this; }
    CString& MakeReverse() { m_s.assign(m_s.rbegin(), m_s.rend()); return *this; }

    // Replaces every occurrence; answers the number of replacements.
    int Replace(const wchar_t* from, const wchar_t* to)
    {
        // An empty pattern would match at every position and the loop below would not end.
        if (!from || !*from) return 0;
        std::wstring f(from), t(to ? to : L"");
        int n = 0;
        // The search resumes after the inserted text, so a replacement that contains the pattern
        // is not replaced again. Replacing "a" with "aa" in "aba" goes on from 2, then finds the
        // next at 3, and ends as "aabaa" with 2 counted.
        for (size_t p = m_s.find(f); p != std::wstring::npos; p = m_s.find(f, p + t.size())) {
            m_s.replace(p, f.size(), t);
            ++n;
        }
        return n;
    }
    int Replace(wchar_t from, wchar_t to)
    {
        int n = 0;
        for (auto& c : m_s)
            if (c == from) { c = to; ++n; }
        return n;
    }
    int Remove(wchar_t ch)
    {
        size_t before = m_s.size();
        std::erase(m_s, ch);
        return static_cast<int>(before - m_s.size());
    }
    int Insert(int index, const wchar_t* s)
    {
        if (index < 0) index = 0;
        if (index > GetLength()) index = GetLength();
        // A null s inserts nothing, and the answer is still the current length.
        if (s) m_s.insert(static_cast<size_t>(index), s);
        return GetLength();
    }
    int Insert(int index, wchar_t ch) { const wchar_t s[2] = {ch, 0}; return Insert(index, s); }
    int Delete(int index, int count = 1)
    {
        if (index < 0) index = 0;
        // erase stops at the end of the text, so count may be larger than what remains.
        if (count > 0 && index < GetLength()) m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
        return GetLength();
    }

    // The next token after `start`, skipping leading delimiters; `start`
    // becomes -1 and the result empty when no token is left.
    CString Tokenize(const wchar_t* delims, int& start) const
    {
        if (start < 0 || !delims) { start = -1; return CString(); }
        size_t b = m_s.find_first_not_of(delims, static_cast<size_t>(start));
        if (b == std::wstring::npos) { start = -1; return CString(); }
        size_t e = m_s.find_first_of(delims, b);
        if (e == std::wstring::npos) e = m_s.size();
        // Steps over the one delimiter that ended the token, or stays at the length after the last
        // token. On "a,,b" with "," start goes 0, 2, 4, and only the third call sets it to -1.
        // Loops should therefore test start after each call.
        start = static_cast<int>(e < m_s.size() ? e + 1 : e);
        return CString(m_s.substr(b, e - b));
    }

    // A writable buffer of at least `minLength` characters plus a NUL.
    // ReleaseBuffer(-1) takes the text up to the first NUL.
    wchar_t* GetBuffer(int minLength = 0)
    {
        // Only grows, filling with NULs, so existing text is kept. Until ReleaseBuffer is called
        // GetLength counts that filling: "ab" after GetBuffer(260) reports 260.
        if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
        return m_s.data();
    }
    wchar_t* GetBufferSetLength(int length)
    {
        m_s.resize(length > 0 ? static_cast<size_t>(length) : 0);
        return m_s.data();
    }
    void ReleaseBuffer(int newLength = -1)
    {
        // Relies on a NUL after the text. If the buffer was filled completely, the string's own
        // terminator ends the count.
        if (newLength < 0) newLength = static_cast<int>(std::wcslen(m_s.c_str()));
        // Can only shorten, since characters past the current size were never part of the buffer.
        if (newLength > GetLength()) newLength = GetLength();
        m_s.resize(static_cast<size_t>(newLength));
    }

private:
    // Formats into a buffer that starts at 256 characters and doubles until the result fits with
    // its terminator. Gives empty text for a null format, or when 64 Mi characters are still too
    // few.
    static std::wstring VFormat(const wchar_t* fmt, va_list ap)
    {
        if (!fmt) return std::wstring();
        // The C runtime's own wide printf keeps the Windows meaning of %s.
        std::wstring out(256, L'\0');
        for (;;) {
            va_list copy;
            // Each attempt uses up its va_list, so every retry needs a fresh copy of ap.
            va_copy(copy, ap);
            int n = _vsnwprintf(out.data(), out.size(), fmt, copy);
            va_end(copy);
            // _vsnwprintf answers a negative number when the text is cut off, and exactly the
            // buffer size when only the terminator is missing. Both cases need another round.
            if (n >= 0 && static_cast<size_t>(n) < out.size()) {
                out.resize(static_cast<size_t>(n));
                return out;
            }
            if (out.size() >= (64u << 20)) return std::wstring();  // a runaway format
            out.resize(out.size() * 2);
        }
    }

    // Converts in two passes, the first only to measure. A negative n means s ends in a NUL;
    // otherwise exactly n bytes are read.
    void AssignAnsi(const char* s, int n)
    {
        m_s.clear();
        if (!s) return;
        int len = n < 0 ? static_cast<int>(std::strlen(s)) : n;
        // MultiByteToWideChar treats a length of 0 as an error, so empty input stops here with m_s
        // already cleared.
        if (len == 0) return;
        int w = MultiByteToWideChar(CP_ACP, 0, s, len, nullptr, 0);
        if (w <= 0) return;
        m_s.resize(static_cast<size_t>(w));
        // With an explicit length no terminator is written, so w is exactly the number of
        // characters and m_s gets no stray NUL.
        MultiByteToWideChar(CP_ACP, 0, s, len, m_s.data(), w);
    }

    std::wstring m_s;
};

using CStringW = CString;
