/*
 * Cuts markup into consecutive tokens and looks up attributes inside a start tag. Next picks a
 * scanner from the units after '<'; the scanner sets the token's kind and end, and the next token
 * starts at that end. Malformed markup becomes an Error token with an event instead of stopping
 * the scan, and markup that is never closed takes the rest of the text. The attribute lookup is
 * static: it splits the tag into items itself and uses none of the token state.
 */
#include "XmlTokenizer.h"

#include <cwchar>

namespace {

// Everything from 'a' upwards passes, which takes in '{' and all non-ASCII units. A digit, '-',
// '.' or blank after '<' fails, and Next then makes an Error token.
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

// The text is kept by pointer and must outlive the tokenizer. A null text counts as length 0, so
// the first Next answers false.
XmlTokenizer::XmlTokenizer(const wchar_t* text, int length) : m_text(text), m_length(text ? length : 0) {}

// Jumps from one unit equal to seq[0] to the next and compares the whole sequence only there. The
// check after each jump keeps wmemcmp within the text.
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

// Ending the token at m_length makes it the last one: the following Next answers false. The
// event's offset is where the open markup began.
void XmlTokenizer::Unterminated(XmlToken& token, const wchar_t* type)
{
    m_events.push_back({L"unterminated_tag_syntax", type, token.start});
    token.kind = XmlTokenKind::Error;
    token.end = m_length;
}

bool XmlTokenizer::Next(XmlToken& token)
{
    // Events belong to one token only, so a caller must read them before the next call, even the
    // one that answers false.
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
    // A text that ends after three units is unterminated; a wrong fourth unit makes an error
    // token. The search starts past the fourth unit, so the dashes that open "<!-->" do not also
    // close it.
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

// Finds the '>' that ends the tag, passing over one inside a quoted value: in "<a b='1>2'>" the
// token ends at 11, not at 8. Quotes count only after '=' (blanks may stand between); elsewhere
// they are plain units, and a '>' after them ends the tag.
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
            // The name holds at least one unit, so q - 1 is still inside the tag.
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

// Ends at the first '>' outside nested markup; the brackets of an internal subset are not tracked.
// In "<!DOCTYPE a [<!ELEMENT b ANY>]>" the first '>' goes with the ELEMENT declaration, which is
// skipped whole, and the second ends the token.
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
            // In ELEMENT, ENTITY, ATTLIST and NOTATION declarations, told by their first letter, a
            // '>' in quotes does not count: "<!ENTITY g '>'>" ends at the second '>'. A quote left
            // open leaves close at -1, which makes the whole doctype unterminated.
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
            // An unexpected "<!X" is recorded at its own offset, not the token's, and the scan
            // goes on after the next '>'. The token can therefore still end as a Doctype while
            // carrying events.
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

// Skips markup up to and including '>', or up to the next '<', which is left for the next token:
// "<1 <b>" gives an error token of 3 units, then the tag b. A '<' or '>' in a quoted value after
// '=' does not end it. Running out of text adds a second event.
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
            // From here on case counts: "éa" does not match "éA", though "aé" matches "Aé" because
            // its letter was folded before the switch.
            if (a > 0x7F)
                exact = true;
        } else if (FoldAscii(a) != FoldAscii(b)) {
            return false;
        }
    }
    if (requestLength == length)
        return true;
    // The request is longer here, so this index is inside it. The name "item" thus matches a
    // request "item[2]" but not "items".
    wchar_t next = request[length];
    return next == L' ' || next == L'=' || next == L'/' || next == L'[' || next == L']';
}

namespace {

// One item of a start tag, as the attribute scan splits it.
struct TagItem
{
    enum Kind { End, Equals, Text } kind = End;  // End: the tag's end or the scan's limit
    int start = 0;      // the text of a Text item, quotes excluded
    int stop = 0;
    int after = 0;      // where the next item is looked for
    bool quoted = false;
    bool closed = false;  // a quoted item met its closing quote
};

int SkipSpace(const wchar_t* text, int q, int limit)
{
    while (q < limit && XmlTokenizer::IsSpace(text[q]))
        ++q;
    return q;
}

// A quoted item from its opening quote at q to the matching one, or to the limit.
TagItem QuotedItem(const wchar_t* text, int q, int limit)
{
    TagItem item;
    item.kind = TagItem::Text;
    item.quoted = true;
    item.start = q + 1;
    item.stop = item.start;
    while (item.stop < limit && text[item.stop] != text[q])
        ++item.stop;
    item.closed = item.stop < limit;
    item.after = item.closed ? item.stop + 1 : item.stop;
    return item;
}

// A name, or a '=' item, or the tag's end: a bare name runs to '=', a blank,
// '>', '/' or '?' and is at least one unit long.
TagItem ReadItem(const wchar_t* text, int q, int limit)
{
    q = SkipSpace(text, q, limit);
    TagItem item;
    item.after = q;
    if (q >= limit || text[q] == L'/' || text[q] == L'>' || text[q] == L'?')
        return item;
    if (text[q] == L'=') {
        item.kind = TagItem::Equals;
        item.after = q + 1;
        return item;
    }
    // Quoted text with no '=' before it is a Text item like a bare name, so ScanAttribute also
    // compares it with the requested name.
    if (IsQuote(text[q]))
        return QuotedItem(text, q, limit);
    item.kind = TagItem::Text;
    item.start = q;
    item.stop = q + 1;
    while (item.stop < limit && text[item.stop] != L'=' && !XmlTokenizer::IsSpace(text[item.stop]) &&
           text[item.stop] != L'>' && text[item.stop] != L'/' && text[item.stop] != L'?')
        ++item.stop;
    item.after = item.stop;
    return item;
}

// The value after a '=': quoted, or bare up to a blank or '>' (empty when
// '>' follows at once); End only at the limit.
TagItem ReadValue(const wchar_t* text, int q, int limit)
{
    q = SkipSpace(text, q, limit);
    TagItem item;
    item.after = q;
    if (q >= limit)
        return item;
    if (IsQuote(text[q]))
        return QuotedItem(text, q, limit);
    item.kind = TagItem::Text;
    item.start = q;
    item.stop = q;
    // Here '/', '?' and '=' belong to the value, so href=a/b?c=d is read whole, in line with the
    // unquoted state of ScanStartTag.
    while (item.stop < limit && !XmlTokenizer::IsSpace(text[item.stop]) && text[item.stop] != L'>')
        ++item.stop;
    item.after = item.stop;
    return item;
}

// The requested attribute, found at its name; its value is the item after a
// '=' that follows at once, else the name itself.
XmlAttributeSpan FoundAt(const wchar_t* text, const TagItem& name, int limit)
{
    XmlAttributeSpan span;
    span.found = true;
    span.nameStart = name.start;
    span.nameEnd = name.stop;
    const TagItem equals = ReadItem(text, name.after, limit);
    const TagItem value = equals.kind == TagItem::Equals ? ReadValue(text, equals.after, limit) : TagItem();
    // End means that no '=' followed the name, or that the limit came before a value. The name
    // then doubles as the value with hasValue false, while "b=>" gives an empty value with
    // hasValue true.
    if (value.kind == TagItem::End) {
        span.valueStart = name.start;
        span.valueEnd = name.stop;
        span.end = name.stop;
        return span;
    }
    span.hasValue = true;
    span.quoted = value.quoted;
    span.closed = value.closed;
    span.valueStart = value.start;
    span.valueEnd = value.stop;
    span.end = value.after;
    return span;
}

}  // namespace

// Values are consumed together with their '=', so text inside one is never taken for a name. Asked
// for c in a b="1" c=2 with from 0 and limit 11, it takes a as the tag name, rejects b, passes
// over "1" and finds c at 8 with its value from 10 to 11.
XmlAttributeSpan XmlTokenizer::ScanAttribute(const wchar_t* text, int from, int limit, const wchar_t* name,
                                             bool caseless)
{
    // A null name matches nothing, so the scan then runs through the tag and answers only where it
    // stopped.
    const int nameLength = name ? static_cast<int>(std::wcslen(name)) : 0;
    int q = from;
    bool tagNameRead = false;  // the first name is the tag's, never an attribute's
    for (;;) {
        const TagItem item = ReadItem(text, q, limit);
        // q is not moved here, so blanks before the tag's end are left out: a b="1" /> gives an
        // end of 7, just after the quote.
        if (item.kind == TagItem::End)
            break;
        if (item.kind == TagItem::Equals) {
            // The value of an attribute that is not the one asked for (or of
            // no name at all) is passed over. A '=' right before the tag's
            // end or the limit ends the scan after it.
            const TagItem value = ReadValue(text, item.after, limit);
            if (value.kind == TagItem::End || (value.start == value.stop && !value.quoted)) {
                q = item.after;
                break;
            }
            q = value.after;
            continue;
        }
        if (tagNameRead && NameMatches(text + item.start, item.stop - item.start, name, nameLength, caseless))
            return FoundAt(text, item, limit);
        tagNameRead = true;
        q = item.after;
    }
    XmlAttributeSpan span;
    span.end = q;  // just after the last item
    return span;
}
