#pragma once

// Splits an XML text into tokens for the document parser and the encoding
// detection, and holds the in-place name comparison and attribute scan that
// both use. Works on a span of 16-bit units; the text is never copied.

#include <vector>

enum class XmlTokenKind
{
    StartTag,
    EndTag,
    ProcessingInstruction,
    Comment,
    CDataSection,
    Doctype,
    Whitespace,
    Text,
    Error,  // skipped markup; its events say why
};

// A syntax event met while scanning one token.
struct XmlSyntaxEvent
{
    const wchar_t* token;  // "first_tag_syntax", "unterminated_tag_syntax", ...
    const wchar_t* type;   // kind of the open token for unterminated_tag_syntax, else null
    int offset;
};

struct XmlToken
{
    XmlTokenKind kind = XmlTokenKind::Text;
    int start = 0;  // first unit
    int end = 0;    // one past the last unit
    int nameStart = 0;
    int nameEnd = 0;
    bool emptyElement = false;  // a start tag closed by "/>"
};

// Where the attribute scan found an attribute, or where it stopped.
struct XmlAttributeSpan
{
    bool found = false;
    bool hasValue = false;  // an '=' and a value followed the name
    bool quoted = false;
    bool closed = false;    // a quoted value met its closing quote
    int nameStart = 0;
    int nameEnd = 0;
    int valueStart = 0;     // the name itself when the attribute has no value
    int valueEnd = 0;
    int end = 0;            // after the value (and its closing quote); when not found, after the last item
};

class XmlTokenizer
{
public:
    XmlTokenizer(const wchar_t* text, int length);

    // The next token; false at the end of the text. Events() then holds the
    // syntax events of that token.
    bool Next(XmlToken& token);
    const std::vector<XmlSyntaxEvent>& Events() const { return m_events; }
    int Position() const { return m_pos; }

    // A name of the text (length `length`) against a requested name: the
    // request may go on after the match with ' ', '=', '/', '[' or ']'.
    // `caseless` folds ASCII letters until the first equal pair above 0x7F.
    static bool NameMatches(const wchar_t* name, int length, const wchar_t* request, int requestLength,
                            bool caseless);

    // Scans the items of a start tag from `from` (the unit after '<') up to
    // `limit` for the attribute `name`.
    static XmlAttributeSpan ScanAttribute(const wchar_t* text, int from, int limit, const wchar_t* name,
                                          bool caseless);

    static bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }
    // The units that end a bare item of markup: blanks and XML punctuation.
    static bool IsItemStop(wchar_t c);
    // ASCII letters folded to upper case; every other unit as it is.
    static wchar_t FoldAscii(wchar_t c)
    {
        return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
    }

private:
    int Find(int from, const wchar_t* seq, int seqLength) const;
    void Unterminated(XmlToken& token, const wchar_t* type);
    // Scans a name from `from` up to a blank, `stop` or '>', into the
    // token's name span; answers where it ended.
    int ScanName(XmlToken& token, int from, wchar_t stop) const;
    // The closing quote of the value whose quote stands at q; -1 when the
    // text ends first.
    int ClosingQuote(int q) const;
    // The rest of a "<!-" comment or "<![" CDATA section, whose fourth unit
    // must be `fourth`, to its closing sequence.
    void ScanSection(XmlToken& token, wchar_t fourth, const wchar_t* close, XmlTokenKind kind,
                     const wchar_t* type, const wchar_t* syntaxEvent);
    void ScanText(XmlToken& token);
    void ScanStartTag(XmlToken& token);
    void ScanDoctype(XmlToken& token);
    void ScanErrorToken(XmlToken& token, const wchar_t* event);
    void ScanTo(XmlToken& token, int from, const wchar_t* seq, int seqLength, XmlTokenKind kind,
                const wchar_t* type);

    const wchar_t* m_text;
    int m_length;
    int m_pos = 0;
    std::vector<XmlSyntaxEvent> m_events;
};
