#include "XmlTokenizer.h"

#include <cwchar>

namespace {

bool IsStartNameChar(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || c == L':' || c == L'_' || c >= L'a';
}

bool IsQuote(wchar_t c)
{
    return c == L'"' || c == L'\'';
}

}  // namespace

bool XmlTokenizer::IsItemStop(wchar_t c)
{
    switch (c) {
    case L' ': case L'\t': case L'\n': case L'\r': case L'<': case L'>': case L'=': case L'\\':
    case L'/': case L'?': case L'!': case L'"': case L'\'': case L';':
        return true;
    default:
        return false;
    }
}

XmlTokenizer::XmlTokenizer(const wchar_t* text, int length) : m_text(text), m_length(text ? length : 0) {}

int XmlTokenizer::Find(int from, const wchar_t* seq, int seqLength) const
{
    for (int i = from; i + seqLength <= m_length; ++i) {
        const wchar_t* hit = std::wmemchr(m_text + i, seq[0], static_cast<size_t>(m_length - i));
        if (!hit)
            return -1;
        i = static_cast<int>(hit - m_text);
        if (i + seqLength > m_length)
            return -1;
        if (std::wmemcmp(hit, seq, static_cast<size_t>(seqLength)) == 0)
            return i;
    }
    return -1;
}

void XmlTokenizer::Unterminated(XmlToken& token, const wchar_t* type)
{
    m_events.push_back({L"unterminated_tag_syntax", type, token.start});
    token.kind = XmlTokenKind::Error;
    token.end = m_length;
}

bool XmlTokenizer::Next(XmlToken& token)
{
    m_events.clear();
    if (m_pos >= m_length)
        return false;
    token = XmlToken();
    token.start = m_pos;
    const wchar_t* t = m_text;
    int p = m_pos;
    if (t[p] != L'<') {
        ScanText(token);
    } else if (p + 1 >= m_length) {
        Unterminated(token, L"tag");
    } else {
        wchar_t c = t[p + 1];
        if (c == L'/') {
            token.kind = XmlTokenKind::EndTag;
            const int q = ScanName(token, p + 2, L'/');
            const wchar_t* gt = q < m_length ? std::wmemchr(t + q, L'>', static_cast<size_t>(m_length - q)) : nullptr;
            if (!gt)
                Unterminated(token, L"end_tag");
            else
                token.end = static_cast<int>(gt - t) + 1;
        } else if (c == L'?') {
            ScanName(token, p + 2, L'?');
            ScanTo(token, p + 2, L"?>", 2, XmlTokenKind::ProcessingInstruction, L"processing_instruction");
        } else if (c == L'!') {
            if (p + 2 >= m_length) {
                Unterminated(token, L"tag");
            } else if (t[p + 2] == L'-') {
                ScanSection(token, L'-', L"-->", XmlTokenKind::Comment, L"comment", L"comment_tag_syntax");
            } else if (t[p + 2] == L'[') {
                ScanSection(token, L'C', L"]]>", XmlTokenKind::CDataSection, L"cdata_section",
                            L"cdata_section_syntax");
            } else if (t[p + 2] == L'D') {
                ScanDoctype(token);
            } else {
                ScanErrorToken(token, L"exclamation_tag_syntax");
            }
        } else if (IsStartNameChar(c)) {
            ScanStartTag(token);
        } else {
            ScanErrorToken(token, L"first_tag_syntax");
        }
    }
    m_pos = token.end;
    return true;
}

void XmlTokenizer::ScanText(XmlToken& token)
{
    bool blank = true;
    int q = token.start;
    while (q < m_length && m_text[q] != L'<') {
        if (blank && !IsSpace(m_text[q]))
            blank = false;
        ++q;
    }
    token.kind = blank ? XmlTokenKind::Whitespace : XmlTokenKind::Text;
    token.end = q;
}

int XmlTokenizer::ScanName(XmlToken& token, int from, wchar_t stop) const
{
    int q = from;
    token.nameStart = q;
    while (q < m_length && !IsSpace(m_text[q]) && m_text[q] != stop && m_text[q] != L'>')
        ++q;
    token.nameEnd = q;
    return q;
}

void XmlTokenizer::ScanSection(XmlToken& token, wchar_t fourth, const wchar_t* close, XmlTokenKind kind,
                               const wchar_t* type, const wchar_t* syntaxEvent)
{
    const int p = token.start;
    if (p + 3 >= m_length)
        Unterminated(token, type);
    else if (m_text[p + 3] != fourth)
        ScanErrorToken(token, syntaxEvent);
    else
        ScanTo(token, p + 4, close, static_cast<int>(std::wcslen(close)), kind, type);
}

int XmlTokenizer::ClosingQuote(int q) const
{
    const wchar_t* close =
        q + 1 < m_length ? std::wmemchr(m_text + q + 1, m_text[q], static_cast<size_t>(m_length - q - 1)) : nullptr;
    return close ? static_cast<int>(close - m_text) : -1;
}

void XmlTokenizer::ScanTo(XmlToken& token, int from, const wchar_t* seq, int seqLength, XmlTokenKind kind,
                          const wchar_t* type)
{
    int at = Find(from, seq, seqLength);
    if (at < 0) {
        Unterminated(token, type);
        return;
    }
    token.kind = kind;
    token.end = at + seqLength;
}

void XmlTokenizer::ScanStartTag(XmlToken& token)
{
    const wchar_t* t = m_text;
    int q = ScanName(token, token.start + 1, L'/');
    bool afterEquals = false;  // a quote here opens a quoted value
    bool unquoted = false;     // inside a value written without quotes
    for (; q < m_length; ++q) {
        wchar_t c = t[q];
        if (unquoted) {
            if (c == L'>') {
                // A '/' just before belongs to the value: not an empty-element tag.
                token.kind = XmlTokenKind::StartTag;
                token.end = q + 1;
                return;
            }
            if (IsSpace(c))
                unquoted = false;
            continue;
        }
        if (c == L'>') {
            token.kind = XmlTokenKind::StartTag;
            token.emptyElement = t[q - 1] == L'/';
            token.end = q + 1;
            return;
        }
        if (c == L'=') {
            afterEquals = true;
        } else if (IsSpace(c)) {
            // whitespace may stand between '=' and its value
        } else if (afterEquals && IsQuote(c)) {
            q = ClosingQuote(q);
            if (q < 0)
                break;
            afterEquals = false;
        } else if (afterEquals) {
            unquoted = true;
            afterEquals = false;
        }
    }
    Unterminated(token, L"start_tag");
}

void XmlTokenizer::ScanDoctype(XmlToken& token)
{
    const wchar_t* t = m_text;
    int q = token.start + 3;
    while (q < m_length) {
        wchar_t c = t[q];
        if (c == L'>') {
            token.kind = XmlTokenKind::Doctype;
            token.end = q + 1;
            return;
        }
        if (c != L'<') {
            ++q;
            continue;
        }
        // Nested markup is skipped to its own end.
        int close = -1;
        if (q + 3 < m_length && t[q + 1] == L'!' && t[q + 2] == L'-' && t[q + 3] == L'-') {
            close = Find(q + 4, L"-->", 3);
            if (close >= 0)
                close += 3;
        } else if (q + 2 < m_length && t[q + 1] == L'!' &&
                   (t[q + 2] == L'E' || t[q + 2] == L'A' || t[q + 2] == L'N')) {
            wchar_t quote = 0;
            for (int i = q + 3; i < m_length; ++i) {
                if (quote) {
                    if (t[i] == quote)
                        quote = 0;
                } else if (IsQuote(t[i])) {
                    quote = t[i];
                } else if (t[i] == L'>') {
                    close = i + 1;
                    break;
                }
            }
        } else if (q + 1 < m_length && t[q + 1] == L'?') {
            close = Find(q + 2, L"?>", 2);
            if (close >= 0)
                close += 2;
        } else {
            if (q + 2 < m_length && t[q + 1] == L'!' && t[q + 2] != L'-')
                m_events.push_back({L"doctype_tag_syntax", nullptr, q});
            const wchar_t* gt = std::wmemchr(t + q + 1, L'>', static_cast<size_t>(m_length - q - 1));
            if (gt)
                close = static_cast<int>(gt - t) + 1;
        }
        if (close < 0)
            break;
        q = close;
    }
    Unterminated(token, L"document_type");
}

void XmlTokenizer::ScanErrorToken(XmlToken& token, const wchar_t* event)
{
    m_events.push_back({event, nullptr, token.start});
    const wchar_t* t = m_text;
    bool afterEquals = false;
    for (int q = token.start + 1; q < m_length; ++q) {
        wchar_t c = t[q];
        if (c == L'<') {
            token.kind = XmlTokenKind::Error;
            token.end = q;
            return;
        }
        if (c == L'>') {
            token.kind = XmlTokenKind::Error;
            token.end = q + 1;
            return;
        }
        if (c == L'=') {
            afterEquals = true;
        } else if (afterEquals && IsQuote(c)) {
            q = ClosingQuote(q);
            if (q < 0)
                break;
            afterEquals = false;
        } else if (!IsSpace(c)) {
            afterEquals = false;
        }
    }
    Unterminated(token, L"tag");
}

bool XmlTokenizer::NameMatches(const wchar_t* name, int length, const wchar_t* request, int requestLength,
                               bool caseless)
{
    if (!request || requestLength < length)
        return false;
    bool exact = !caseless;
    for (int i = 0; i < length; ++i) {
        wchar_t a = name[i];
        wchar_t b = request[i];
        if (exact) {
            if (a != b)
                return false;
        } else if (a == b) {
            if (a > 0x7F)
                exact = true;
        } else if (FoldAscii(a) != FoldAscii(b)) {
            return false;
        }
    }
    if (requestLength == length)
        return true;
    wchar_t next = request[length];
    return next == L' ' || next == L'=' || next == L'/' || next == L'[' || next == L']';
}

XmlAttributeSpan XmlTokenizer::ScanAttribute(const wchar_t* text, int from, int limit, const wchar_t* name,
                                             bool caseless)
{
    XmlAttributeSpan span;
    int nameLength = name ? static_cast<int>(std::wcslen(name)) : 0;
    int q = from;
    int lastEnd = from;
    bool first = true;          // the first item is the tag name
    bool expectValue = false;   // the previous item was '='
    bool pending = false;       // the previous item was the requested name
    // The requested attribute stands without a value: the name is its value.
    auto valueless = [&span] {
        span.found = true;
        span.valueStart = span.nameStart;
        span.valueEnd = span.nameEnd;
        span.end = span.nameEnd;
        return span;
    };
    for (;;) {
        while (q < limit && IsSpace(text[q]))
            ++q;
        if (q >= limit)
            break;
        wchar_t c = text[q];
        if (expectValue) {
            expectValue = false;
            int vs, ve, end;
            bool quoted = IsQuote(c), closed = false;
            if (quoted) {
                vs = q + 1;
                ve = vs;
                while (ve < limit && text[ve] != c)
                    ++ve;
                closed = ve < limit;
                end = closed ? ve + 1 : ve;
            } else {
                vs = q;
                ve = q;
                while (ve < limit && !IsSpace(text[ve]) && text[ve] != L'>')
                    ++ve;
                end = ve;
            }
            if (pending) {
                span.found = true;
                span.hasValue = true;
                span.quoted = quoted;
                span.closed = closed;
                span.valueStart = vs;
                span.valueEnd = ve;
                span.end = end;
                return span;
            }
            if (ve == vs && !quoted)
                break;  // '=' directly before the tag's end
            lastEnd = end;
            q = end;
            continue;
        }
        if (c == L'=') {
            expectValue = true;
            lastEnd = q + 1;
            ++q;
            continue;
        }
        if (!first && pending)
            return valueless();
        if (c == L'/' || c == L'>' || c == L'?')
            break;
        int is, ie, end;
        if (IsQuote(c)) {
            is = q + 1;
            ie = is;
            while (ie < limit && text[ie] != c)
                ++ie;
            end = ie < limit ? ie + 1 : ie;
        } else {
            is = q;
            ie = q + 1;
            while (ie < limit && text[ie] != L'=' && !IsSpace(text[ie]) && text[ie] != L'>' &&
                   text[ie] != L'/' && text[ie] != L'?')
                ++ie;
            end = ie;
        }
        if (!first && NameMatches(text + is, ie - is, name, nameLength, caseless)) {
            pending = true;
            span.nameStart = is;
            span.nameEnd = ie;
        }
        first = false;
        lastEnd = end;
        q = end;
    }
    if (pending)
        return valueless();
    span.end = lastEnd;
    return span;
}
