/*
 * Keeps an XML document as one flat string plus a table that holds where each element starts and
 * how long it and its tags are. Parse fills the table from the tokenizer; entry 0 stands for the
 * document, and 0 in a link means none. Siblings are linked in text order, and the first one's
 * prevSibling names the last. Three positions (parent, current, child) steer finding, entering and
 * adding. Edits change the text in place and must then call Shift, which brings starts and lengths
 * back in line with it; new text is parsed afresh.
 */
#include "XmlDocument.h"

#include <cstring>
#include <cwchar>
#include <unordered_map>
#include <vector>

#include "XmlEscaping.h"
#include "XmlFile.h"
#include "XmlTokenizer.h"

namespace {

constexpr int kNodeElement = 1;

// How far the end-tag search walks the open elements before it turns to the
// name index; well-formed text matches at the top.
constexpr size_t kLinearSearchDepth = 64;

bool IsPathStop(wchar_t c)
{
    return c == 0 || c == L' ' || c == L'=' || c == L'/' || c == L'[' || c == L']';
}

// Answers its argument when no name stands there; callers compare the two pointers to refuse an
// empty name.
const wchar_t* SkipPathName(const wchar_t* p)
{
    while (!IsPathStop(*p))
        ++p;
    return p;
}

// One bracketed predicate after its '['; null when it is not well formed.
const wchar_t* SkipPredicate(const wchar_t* p)
{
    // Accepted forms are [@name], [@name=value], [2] and [name]. [b=1] fails, because the scan of
    // b stops at '=' and not at ']'.
    if (*p == L'@') {
        const wchar_t* name = ++p;
        p = SkipPathName(p);
        if (p == name)
            return nullptr;
        if (*p == L'=') {
            ++p;
            if (*p == L'"' || *p == L'\'') {
                // A quoted value may contain ']', so it is skipped to its matching quote; an
                // unquoted one ends at the first ']' and may be empty.
                const wchar_t* close = std::wcschr(p + 1, *p);
                if (!close)
                    return nullptr;
                p = close + 1;
            } else {
                while (*p && *p != L']')
                    ++p;
            }
        }
    } else if (*p >= L'0' && *p <= L'9') {
        // A number may not begin with 0: [0] and [01] are refused, [10] passes.
        if (*p == L'0')
            return nullptr;
        while (*p >= L'0' && *p <= L'9')
            ++p;
    } else {
        const wchar_t* name = p;
        p = SkipPathName(p);
        if (p == name)
            return nullptr;
    }
    return *p == L']' ? p + 1 : nullptr;
}

// A find takes a path: steps joined by '/', each a name with at most one
// predicate, optionally ending in "/@attribute". Only the first name is
// matched, but a path that is not well formed finds nothing.
bool IsValidPath(const wchar_t* p)
{
    if (*p == L'/')
        return false;
    // "a/b[2]/@id" passes: a, the slash, b with its predicate, then the attribute name up to the
    // NUL. "a/" and "a//b" fail on the empty name after a slash, "a[1][2]" on the second bracket.
    for (;;) {
        const wchar_t* name = p;
        p = SkipPathName(p);
        if (p == name)
            return false;
        if (*p == L'[') {
            p = SkipPredicate(p + 1);
            if (!p)
                return false;
        }
        if (*p == 0)
            return true;
        if (*p != L'/')
            return false;
        ++p;
        if (*p == L'@') {
            name = ++p;
            p = SkipPathName(p);
            return p != name && *p == 0;
        }
    }
}

}  // namespace

// The open elements of a running parse. Deep stacks also get an index by
// name, so that stray end tags against thousands of open elements stay cheap.
struct XmlDocument::ParseState
{
    struct Open
    {
        int entry;
        int nameStart;
        int nameLength;
        uint64_t hash;
    };
    std::vector<Open> stack;
    std::unordered_map<uint64_t, std::vector<int>> index;  // name hash -> stack slots, ascending
    bool indexed = false;
    bool caseless = false;
    const wchar_t* text = nullptr;

    // Folds case when names are caseless, so that spellings that match get the same hash. FindOpen
    // repeats this calculation unit by unit; the two must stay alike or indexed lookups miss.
    uint64_t Hash(const wchar_t* name, int length) const
    {
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < length; ++i)
            h = (h ^ static_cast<uint64_t>(caseless ? XmlTokenizer::FoldAscii(name[i]) : name[i])) * 1099511628211ull;
        return h;
    }
    void Push(int entry, int nameStart, int nameLength)
    {
        uint64_t h = indexed ? Hash(text + nameStart, nameLength) : 0;
        stack.push_back({entry, nameStart, nameLength, h});
        if (indexed)
            index[h].push_back(static_cast<int>(stack.size()) - 1);
    }
    // Catches up on the elements pushed before the index existed; from then on Push and Pop keep
    // it current. Going from the bottom slot up leaves each slot list ascending, on which FindOpen
    // and Pop rely.
    void BuildIndex()
    {
        indexed = true;
        for (size_t i = 0; i < stack.size(); ++i) {
            stack[i].hash = Hash(text + stack[i].nameStart, stack[i].nameLength);
            index[stack[i].hash].push_back(static_cast<int>(i));
        }
    }
};

XmlDocument::XmlDocument() : m_table(std::make_unique<PositionTable>())
{
    SetText(nullptr);
}

XmlDocument::XmlDocument(const wchar_t* text) : m_table(std::make_unique<PositionTable>())
{
    SetText(text);
}

// m_quiet is set before SetText runs, so that even this first parse records nothing.
XmlDocument::XmlDocument(const wchar_t* text, Quiet) : m_table(std::make_unique<PositionTable>()), m_quiet(true)
{
    SetText(text);
}

XmlDocument::~XmlDocument() = default;

const ElementEntry* XmlDocument::GetEntry(int index) const
{
    if (index != 0 && !IsLiveElement(index))
        return nullptr;
    if (m_table->Capacity() == 0)
        return nullptr;
    return &(*m_table)[index];
}

// An index obtained earlier can name an element that was replaced since. Its entry keeps the
// removed flag, and NewEntry does not hand it out again before the next parse.
bool XmlDocument::IsLiveElement(int entry) const
{
    return entry > 0 && entry < m_nextFreeEntry && entry < m_table->Capacity() &&
           !(*m_table)[entry].Has(ElementEntry::kRemoved);
}

// Marks the given sibling, those after it and all they contain. Siblings are taken by the loop, so
// the recursion goes no deeper than the nesting.
void XmlDocument::MarkRemoved(int first)
{
    PositionTable& t = *m_table;
    for (int c = first; c; c = t[c].nextSibling) {
        t[c].Set(ElementEntry::kRemoved);
        MarkRemoved(t[c].firstChild);
    }
}

void XmlDocument::Record(const XmlResultEvent& event)
{
    if (!m_quiet)
        AppendXmlResult(m_result, event);
}

bool XmlDocument::SetText(const wchar_t* text)
{
    if (m_flags & (kPiecewiseRead | kPiecewiseWrite))
        return false;
    if (text) {
        m_text.assign(text);
    } else {
        m_text.clear();
        // Parse asks for a table of 8 entries right after this, so that even an empty document can
        // have its entry 0.
        m_table->Free();
    }
    m_result.clear();
    return Parse();
}

// Entries are handed out in sequence. The table may grow here, so callers take their references to
// entries after the call.
bool XmlDocument::NewEntry(int& index)
{
    if (m_nextFreeEntry >= m_table->Capacity() && !m_table->GrowByHalf())
        return false;
    index = m_nextFreeEntry++;
    // The slot may still hold an element of an earlier parse, whose links and flags must not show
    // through.
    std::memset(&(*m_table)[index], 0, sizeof(ElementEntry));
    return true;
}

int XmlDocument::LastChild(int parent) const
{
    const int first = (*m_table)[parent].firstChild;
    return first ? (*m_table)[first].prevSibling : 0;
}

// An `after` of 0 puts the entry in front. With children a and b, adding c after b gives b.next =
// c, c.prev = b and a.prev = c, so that the first child names the last again.
void XmlDocument::LinkChild(int parent, int after, int entry)
{
    PositionTable& t = *m_table;
    ElementEntry& n = t[entry];
    n.parent = parent;
    const int first = t[parent].firstChild;
    if (!after) {
        n.Set(ElementEntry::kFirstChild);
        if (first) {
            n.nextSibling = first;
            n.prevSibling = t[first].prevSibling;  // the last child
            t[first].prevSibling = entry;
            t[first].Clear(ElementEntry::kFirstChild);
        } else {
            n.nextSibling = 0;
            n.prevSibling = entry;
        }
        t[parent].firstChild = entry;
        return;
    }
    const int next = t[after].nextSibling;
    n.nextSibling = next;
    n.prevSibling = after;
    n.Clear(ElementEntry::kFirstChild);
    t[next ? next : first].prevSibling = entry;  // the first child's link names the last
    t[after].nextSibling = entry;
}

// Answers the stack slot of the innermost open element that the end tag's name matches, or -1.
// Slots above it are elements that got no end tag; Parse closes them through CloseUnended.
int XmlDocument::FindOpen(ParseState& state, int nameStart, int nameLength) const
{
    const wchar_t* text = m_text.data();
    const wchar_t* name = text + nameStart;
    auto matches = [&](int slot) {
        const ParseState::Open& o = state.stack[static_cast<size_t>(slot)];
        return XmlTokenizer::NameMatches(text + o.nameStart, o.nameLength, name, nameLength, state.caseless);
    };
    int size = static_cast<int>(state.stack.size());
    // With 100 open elements the loop tries slots 99 down to 36. When none of them matches the
    // index is built, and it then serves every search in the rest of the parse.
    if (!state.indexed) {
        int floor = size > static_cast<int>(kLinearSearchDepth) ? size - static_cast<int>(kLinearSearchDepth) : 0;
        for (int i = size - 1; i >= floor; --i)
            if (matches(i))
                return i;
        if (floor == 0)
            return -1;
        state.BuildIndex();
    }
    // An open name matches the whole end-tag name, or the part of it before a
    // '=', '[' or ']'; look each of those up and take the innermost.
    int best = -1;
    // At each i, h is the hash of the first i units, so "a=b" looks up "a" and then "a=b" in one
    // pass over the name.
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i <= nameLength; ++i) {
        if (i == nameLength || name[i] == L'=' || name[i] == L'[' || name[i] == L']') {
            auto it = state.index.find(h);
            if (it != state.index.end()) {
                const std::vector<int>& slots = it->second;
                // Slots ascend, so going from the back meets the innermost first and can give up
                // at the best one so far. The names are still compared, because different names
                // may share a hash.
                for (size_t k = slots.size(); k-- > 0;) {
                    if (slots[k] <= best)
                        break;
                    if (matches(slots[k])) {
                        best = slots[k];
                        break;
                    }
                }
            }
        }
        if (i < nameLength)
            h = (h ^ static_cast<uint64_t>(state.caseless ? XmlTokenizer::FoldAscii(name[i]) : name[i])) * 1099511628211ull;
    }
    return best;
}

// Going from the top down makes each slot the last one in its index list, so pop_back removes
// exactly that slot.
void XmlDocument::Pop(ParseState& state, size_t keep)
{
    if (state.indexed) {
        for (size_t i = state.stack.size(); i-- > keep;) {
            auto it = state.index.find(state.stack[i].hash);
            if (it != state.index.end() && !it->second.empty())
                it->second.pop_back();
        }
    }
    state.stack.resize(keep);
}

// Closes the open elements above slot `keep`, innermost first, as elements
// without an end tag: each keeps only its start tag, and their children move
// up to follow them, in order, under the element below slot `keep`.
void XmlDocument::CloseUnended(ParseState& state, size_t keep, int offset2)
{
    if (state.stack.size() <= keep)
        return;
    PositionTable& t = *m_table;
    t[0].Set(ElementEntry::kNotWellFormed);
    // Slot keep - 1 stays open and takes over the children; with keep 0 that is the document.
    int newParent = keep > 0 ? state.stack[keep - 1].entry : 0;
    bool carry = false;
    for (size_t i = state.stack.size(); i-- > keep;) {
        const ParseState::Open& o = state.stack[i];
        ElementEntry& x = t[o.entry];
        Record({L"unended_start_tag", L"tagname", m_text.data() + o.nameStart, o.nameLength, nullptr, x.start,
                offset2});
        // An error noted inside a closed element now lies in the text after its start tag, so the
        // mark moves to the new parent.
        if (x.Has(ElementEntry::kErrorInside)) {
            carry = true;
            x.Clear(ElementEntry::kErrorInside);
        }
    }
    if (carry)
        t[newParent].Set(ElementEntry::kErrorInside);
    // Each open element is the last child of the one below it, so the chain
    // is spliced once: element, its children, the next open element's children...
    int tail = state.stack[keep].entry;
    // In "<a><b><c/></a>" b is closed with keep 1: it keeps its 3 units, c gets a as its parent
    // and follows b, and a's children are now b and c, with b.prev = c.
    for (size_t i = keep; i < state.stack.size(); ++i) {
        int xi = state.stack[i].entry;
        ElementEntry& x = t[xi];
        x.Set(ElementEntry::kUnended);
        x.length = x.StartTagLength();
        x.SetTagLengths(x.StartTagLength(), 0);
        int first = x.firstChild;
        x.firstChild = 0;
        if (!first) {
            tail = xi;
            continue;
        }
        int last = t[first].prevSibling;
        t[first].Clear(ElementEntry::kFirstChild);
        t[xi].nextSibling = first;
        t[first].prevSibling = xi;
        for (int c = first; c; c = t[c].nextSibling)
            t[c].parent = newParent;
        tail = last;
    }
    // The parent's first child has to name the new end of the list, or the next LinkChild would
    // append in the middle.
    t[t[newParent].firstChild].prevSibling = tail;
    Pop(state, keep);
}

// Rebuilds the table from m_text and resets the positions, so entry indexes from before lose their
// meaning. It answers false for text with errors or without exactly one root, yet the elements it
// did read stay in the table.
bool XmlDocument::Parse()
{
    m_parentPosition = m_currentPosition = m_childPosition = 0;
    m_nodeKind = 0;
    m_nextFreeEntry = 1;
    int length = static_cast<int>(m_text.size());
    // A first guess of one element per 64 units plus 8, so 6400 units ask for 108 entries.
    // NewEntry grows the table when that is too few.
    int want = length / 64 + 8;
    if (m_table->Capacity() < want)
        m_table->Grow(want);
    if (m_table->Capacity() < 1)
        return false;
    PositionTable& t = *m_table;
    std::memset(&t[0], 0, sizeof(ElementEntry));
    if (length == 0)
        return false;

    const wchar_t* text = m_text.data();
    ParseState state;
    state.caseless = (m_flags & kCaselessNames) != 0;
    state.text = text;
    XmlTokenizer tokenizer(text, length);
    XmlToken tok;
    // The entry on top of the stack, or 0 for the document. Start and end tags have to move it
    // together with the stack.
    int parent = 0;
    int stopAt = -1;  // where a limit of the table stopped the parse
    // A limit ends the parse but keeps the elements read so far. The loop ends through stopAt,
    // since a break inside the switch leaves just the switch.
    auto fail = [&](const wchar_t* event, int offset) {
        Record({event, nullptr, nullptr, -1, nullptr, offset});
        t[0].Set(ElementEntry::kNotWellFormed);
        stopAt = offset;
    };
    auto markError = [&]() {
        t[0].Set(ElementEntry::kNotWellFormed);
        t[parent].Set(ElementEntry::kErrorInside);
    };

    while (stopAt < 0 && tokenizer.Next(tok)) {
        switch (tok.kind) {
        case XmlTokenKind::StartTag: {
            int tagLength = tok.end - tok.start;
            if (tagLength > ElementEntry::kMaxStartTagLength) {
                fail(L"tag_too_long", tok.start);
                break;
            }
            // A root has depth 0, so with kMaxDepth elements open one more still fits.
            if (state.stack.size() > static_cast<size_t>(ElementEntry::kMaxDepth)) {
                fail(L"nesting_too_deep", tok.start);
                break;
            }
            int e;
            if (!NewEntry(e)) {
                fail(L"out_of_memory", tok.start);
                break;
            }
            ElementEntry& n = t[e];
            n.start = tok.start;
            n.length = tagLength;
            n.SetTagLengths(tagLength, 0);
            n.SetDepth(static_cast<int>(state.stack.size()));
            LinkChild(parent, LastChild(parent), e);
            if (!tok.emptyElement) {
                state.Push(e, tok.nameStart, tok.nameEnd - tok.nameStart);
                parent = e;
            }
            break;
        }
        case XmlTokenKind::EndTag: {
            int nameLength = tok.nameEnd - tok.nameStart;
            int k = FindOpen(state, tok.nameStart, nameLength);
            // Such a tag makes no entry and closes nothing; the parse goes on behind it.
            if (k < 0) {
                markError();
                Record({L"lone_end_tag", L"tagname", text + tok.nameStart, nameLength, nullptr, tok.start});
                break;
            }
            if (tok.end - tok.start > ElementEntry::kMaxEndTagLength) {
                fail(L"tag_too_long", tok.start);
                break;
            }
            // Elements opened after the matching one and not ended are closed first, which leaves
            // slot k on top. In "<a><b></a>" b ends up with length 3 and a with length 10.
            CloseUnended(state, static_cast<size_t>(k) + 1, tok.start + 1);
            int found = state.stack[static_cast<size_t>(k)].entry;
            ElementEntry& f = t[found];
            f.length = tok.end - f.start;
            f.SetTagLengths(f.StartTagLength(), tok.end - tok.start);
            parent = f.parent;
            Pop(state, static_cast<size_t>(k));
            break;
        }
        case XmlTokenKind::Error:
        case XmlTokenKind::Doctype:
            // A doctype without complaints is passed over; one with events counts as an error.
            if (tokenizer.Events().empty())
                break;
            markError();
            for (const XmlSyntaxEvent& ev : tokenizer.Events())
                Record({ev.token, ev.type ? L"type" : nullptr, ev.type, -1, nullptr, ev.offset});
            break;
        default:
            break;
        }
    }
    // Closes what is still open at the end of the text or at the stop. For "<a><b/>" this makes b
    // a sibling of a, so root_has_sibling is recorded as well.
    CloseUnended(state, 0, stopAt >= 0 ? stopAt : length);

    ElementEntry& doc = t[0];
    doc.length = length;
    int root = doc.firstChild;
    if (!root)
        Record({L"no_root_element"});
    else if (t[root].nextSibling)
        Record({L"root_has_sibling"});
    // A second root fails the parse without setting kNotWellFormed, so it needs a test of its own.
    return !doc.Has(ElementEntry::kNotWellFormed) && root && !t[root].nextSibling;
}

// Compares within the text, since the table stores no names.
bool XmlDocument::ElementNameMatches(int entry, const wchar_t* name, int nameLength) const
{
    const wchar_t* text = m_text.data();
    int end = static_cast<int>(m_text.size());
    int p = (*m_table)[entry].start + 1;
    while (p < end && XmlTokenizer::IsSpace(text[p]))
        ++p;
    int q = p;
    while (q < end && !XmlTokenizer::IsItemStop(text[q]))
        ++q;
    return XmlTokenizer::NameMatches(text + p, q - p, name, nameLength, (m_flags & kCaselessNames) != 0);
}

// Searches the siblings after the current element, or from the parent's first child when there is
// none, and does not descend. Repeated calls step through the matches; a failed one leaves the
// positions as they were.
bool XmlDocument::FindElement(const wchar_t* name)
{
    if ((m_flags & kPiecewiseWrite) || m_table->Capacity() == 0)
        return false;
    bool any = !name || !name[0];
    if (!any && !IsValidPath(name))
        return false;
    int nameLength = any ? 0 : static_cast<int>(std::wcslen(name));
    const PositionTable& t = *m_table;
    int e = m_currentPosition ? t[m_currentPosition].nextSibling : t[m_parentPosition].firstChild;
    for (; e; e = t[e].nextSibling) {
        if (any || ElementNameMatches(e, name, nameLength)) {
            m_parentPosition = t[e].parent;
            m_currentPosition = e;
            m_childPosition = 0;
            m_nodeKind = kNodeElement;
            return true;
        }
    }
    return false;
}

// Makes the current element the parent and the remembered child the current one. An element
// without children can be entered too: finds then fail, but AddElement puts its first child there.
bool XmlDocument::EnterElement()
{
    if (!m_currentPosition || m_nodeKind != kNodeElement)
        return false;
    m_parentPosition = m_currentPosition;
    m_currentPosition = m_childPosition;
    m_childPosition = 0;
    m_nodeKind = m_currentPosition ? kNodeElement : 0;
    return true;
}

// Reverses EnterElement. The place reached among the children is kept as the child position, so
// entering again goes on from there. False at the top level.
bool XmlDocument::LeaveElement()
{
    if (!m_parentPosition)
        return false;
    int old = m_parentPosition;
    m_childPosition = m_currentPosition;
    m_currentPosition = old;
    m_parentPosition = (*m_table)[old].parent;
    m_nodeKind = kNodeElement;
    return true;
}

// A missing attribute and an empty one both answer an empty string.
CString XmlDocument::GetAttribute(const wchar_t* name) const
{
    if (m_nodeKind != kNodeElement || !m_currentPosition)
        return CString();
    const ElementEntry& e = (*m_table)[m_currentPosition];
    XmlAttributeSpan span = XmlTokenizer::ScanAttribute(m_text.data(), e.start + 1, e.start + e.StartTagLength(),
                                                        name, (m_flags & kCaselessNames) != 0);
    if (!span.found)
        return CString();
    const wchar_t* value = m_text.data() + span.valueStart;
    int length = span.valueEnd - span.valueStart;
    if (!std::wmemchr(value, L'&', static_cast<size_t>(length)))
        return CString(value, length);
    return CString(XmlDecodeEntities(value, length));
}

bool XmlDocument::Load(const wchar_t* path)
{
    if (m_flags & (kPiecewiseRead | kPiecewiseWrite))
        return false;
    if (!ReadDocumentFile(m_text, &m_result, path, &m_flags)) {
        // The text is gone; the table must not point into it.
        Parse();
        return false;
    }
    return Parse();
}

// Writes m_text as it stands: edits are made in the text itself, so nothing has to be assembled
// first.
bool XmlDocument::Save(const wchar_t* path)
{
    if (m_flags & (kPiecewiseRead | kPiecewiseWrite))
        return false;
    return WriteDocumentFile(m_text, &m_result, path, &m_flags);
}

bool XmlDocument::ReadDocumentFile(std::wstring& text, std::wstring* result, const wchar_t* path, int* flags)
{
    return XmlFile::Read(text, result, path, flags);
}

bool XmlDocument::WriteDocumentFile(const std::wstring& text, std::wstring* result, const wchar_t* path, int* flags)
{
    return XmlFile::Write(text, result, path, flags);
}

// Counts from behind '<' to the first white space, '/' or '>', so 2 for "<ab/>". Adding to an
// element without an end tag needs it to write and size one.
int XmlDocument::NameLength(int entry) const
{
    const wchar_t* text = m_text.data();
    int end = static_cast<int>(m_text.size());
    int p = (*m_table)[entry].start + 1;
    int q = p;
    while (q < end && !XmlTokenizer::IsSpace(text[q]) && text[q] != L'/' && text[q] != L'>')
        ++q;
    return q - p;
}

// Changes the text alone, so a matching Shift must follow. The text may move in memory, which
// makes earlier pointers from m_text.data() invalid.
void XmlDocument::ReplaceText(int pos, int removeLength, const std::wstring& insert)
{
    size_t newLength = m_text.size() - static_cast<size_t>(removeLength) + insert.size();
    // Reserving 1628 units for a new length of 1000, for example, keeps a run of small edits from
    // reallocating each time.
    if (newLength > m_text.capacity())
        m_text.reserve(newLength + newLength / 2 + 128);
    m_text.replace(static_cast<size_t>(pos), static_cast<size_t>(removeLength), insert);
}

// Visits root and everything below it in text order, by the links and without recursion. Only
// starts change, as lengths inside a moved element stay the same.
void XmlDocument::ShiftSubtree(int root, int delta)
{
    PositionTable& t = *m_table;
    int e = root;
    for (;;) {
        t[e].start += delta;
        if (t[e].firstChild) {
            e = t[e].firstChild;
            continue;
        }
        // Climbs until a level has a next sibling; the test for root keeps the walk from going on
        // to root's own siblings.
        while (e != root && !t[e].nextSibling)
            e = t[e].parent;
        if (e == root)
            return;
        e = t[e].nextSibling;
    }
}

// After `delta` units changed at `pos` inside element `inner`: the entries
// that begin at or after `pos` move, and `inner` and its ancestors change
// length. Walks only those entries, from the end of inner's children.
void XmlDocument::Shift(int inner, int pos, int delta)
{
    PositionTable& t = *m_table;
    int first = t[inner].firstChild;
    if (first) {
        // Children lie in text order, so the walk back from the last one can stop at the first
        // that begins before pos. The first child's back link leads to the last again, hence the
        // extra stop at first.
        for (int c = t[first].prevSibling; t[c].start >= pos; c = t[c].prevSibling) {
            ShiftSubtree(c, delta);
            if (c == first)
                break;
        }
    }
    // What follows inner or one of its ancestors lies behind the change and moves whole; the
    // document just grows.
    for (int x = inner;; x = t[x].parent) {
        t[x].length += delta;
        if (x == 0)
            break;
        for (int s = t[x].nextSibling; s; s = t[s].nextSibling)
            ShiftSubtree(s, delta);
    }
}

// ---- AddElement ------------------------------------------------------------------

bool XmlDocument::AddAllowed(const wchar_t* name, bool hasText, int options) const
{
    if (m_flags & kPiecewiseRead)
        return false;
    if ((options & kAddInside) && (!m_currentPosition || (m_flags & kPiecewiseWrite)))
        return false;
    // Text needs an end tag behind it, which a lone start tag does not get.
    if ((options & kAddStartTagOnly) && hasText)
        return false;
    return name && m_table->Capacity() > 0;
}

// For name "ab" and text "x" this makes "<ab>x</ab>", with tags of 4 and 5 units and a length of
// 10. Without text it is "<ab/>" by default, with 5, 0 and 5.
bool XmlDocument::BuildElement(const wchar_t* name, const wchar_t* text, int options, NewElement& element)
{
    const int nameLength = static_cast<int>(std::wcslen(name));
    std::wstring& out = element.text;
    out = L"<";
    out += name;
    if (text && text[0]) {
        out += L'>';
        // The option bits go to XmlEscapeText unchanged, so they must keep the values of its own
        // flags.
        if (options & kAddCData)
            XmlAppendCData(out, text);
        else
            XmlEscapeText(out, text, options & (kAddKeepReferences | kAddEscapeQuotes));
        out += L"</";
        out += name;
        out += L'>';
        element.startTagLength = nameLength + 2;
        element.endTagLength = nameLength + 3;
    } else {
        out += (options & kAddStartTagOnly) ? L">" : (options & kAddSpaceBeforeSlash) ? L" />" : L"/>";
        element.startTagLength = static_cast<int>(out.size());
        element.endTagLength = 0;
    }
    // Measured before the line break is added, because the break belongs to the content around the
    // element.
    element.length = static_cast<int>(out.size());
    if (!(options & kAddNoLineBreak))
        out += L"\r\n";
    return element.startTagLength <= ElementEntry::kMaxStartTagLength &&
           element.endTagLength <= ElementEntry::kMaxEndTagLength;
}

// Decides by lengths alone: "<p/>" is all start tag, "<p></p>" is 7 = 3 + 4, and "<p> </p>" has
// content because of its blank.
XmlDocument::ParentShape XmlDocument::ShapeOf(int parent) const
{
    if (!parent)
        return ParentShape::WithContent;  // the document
    const ElementEntry& p = (*m_table)[parent];
    if (p.EndTagLength() == 0 && p.length == p.StartTagLength())
        return ParentShape::StartTagOnly;
    if (p.EndTagLength() > 0 && p.length == p.StartTagLength() + p.EndTagLength())
        return ParentShape::NoContent;
    return ParentShape::WithContent;
}

// Without a neighbour, "before" means right behind the parent's start tag and otherwise right in
// front of its end tag; for the document these are the two ends of the text.
int XmlDocument::PlaceAmongChildren(int parent, int neighbour, int options) const
{
    const PositionTable& t = *m_table;
    const int textLength = static_cast<int>(m_text.size());
    int place;
    if (!neighbour) {
        if (options & kAddBefore)
            place = parent ? t[parent].start + t[parent].StartTagLength() : 0;
        else
            place = parent ? t[parent].End() - t[parent].EndTagLength() : textLength;
    } else {
        place = (options & kAddBefore) ? t[neighbour].start : t[neighbour].End();
    }
    // The indentation before the next tag (or the end) stays with that tag.
    if (!(options & kAddNoLineBreak)) {
        int q = place;
        while (q < textLength && XmlTokenizer::IsSpace(m_text[static_cast<size_t>(q)]))
            ++q;
        // After a in "<a/>\r\n  <b/>" the place moves from 4 to 8, directly in front of <b/>.
        // Other text in between leaves it at 4.
        if (q == textLength || m_text[static_cast<size_t>(q)] == L'<')
            place = q;
    }
    return place;
}

// Works out the edit without making it: what goes in, where, how much is removed and where the
// element will start. AddElement can therefore still refuse afterwards.
XmlDocument::Insertion XmlDocument::PlanInsertion(int parent, int neighbour, ParentShape shape, int options,
                                                  const NewElement& element) const
{
    const PositionTable& t = *m_table;
    const std::wstring lineBreak = (options & kAddNoLineBreak) ? L"" : L"\r\n";
    Insertion in;
    switch (shape) {
    case ParentShape::StartTagOnly: {
        // "<p/>" or an unended "<p>" is opened up around the new element: its
        // final '>' (and the '/' before it) makes way for ">", the element and
        // "</p".
        const ElementEntry& p = t[parent];
        const int nameLength = NameLength(parent);
        const int gt = p.start + p.StartTagLength() - 1;
        const bool emptyTag =
            !p.Has(ElementEntry::kUnended) && gt > p.start && m_text[static_cast<size_t>(gt - 1)] == L'/';
        // For "<p/>" at 0 and a new "<b/>", pos is 2, one unit is removed and ">\r\n<b/>\r\n</p"
        // goes in before the old '>'. That gives 15 units, with b at 5 and tags of 3 and 4 for p.
        in.text = L">" + lineBreak + element.text + L"</";
        in.text.append(m_text, static_cast<size_t>(p.start + 1), static_cast<size_t>(nameLength));
        in.pos = emptyTag ? gt - 1 : gt;
        in.removeLength = emptyTag ? 1 : 0;
        in.elementStart = in.pos + 1 + static_cast<int>(lineBreak.size());
        in.parentStartTagLength = emptyTag ? p.StartTagLength() - 1 : p.StartTagLength();
        in.parentEndTagLength = nameLength + 3;
        return in;
    }
    case ParentShape::NoContent:
        // "<p></p>": the element goes on a line of its own between the tags.
        in.text = lineBreak + element.text;
        in.pos = t[parent].start + t[parent].StartTagLength();
        in.elementStart = in.pos + static_cast<int>(lineBreak.size());
        return in;
    case ParentShape::WithContent:
        break;
    }
    if (options & kAddReplaceContent) {
        // Everything between the parent's tags goes, plain text included; for the document that is
        // the whole text.
        const int from = parent ? t[parent].start + t[parent].StartTagLength() : 0;
        const int to = parent ? t[parent].End() - t[parent].EndTagLength() : static_cast<int>(m_text.size());
        in.text = element.text;
        in.pos = from;
        in.removeLength = to - from;
        in.elementStart = from;
        in.replacesContent = true;
        return in;
    }
    in.text = element.text;
    in.pos = PlaceAmongChildren(parent, neighbour, options);
    in.elementStart = in.pos;
    return in;
}

void XmlDocument::LinkNewChild(int parent, int neighbour, int entry, int options)
{
    const PositionTable& t = *m_table;
    // Asked first, because after a replacement the list is empty and neighbour can be a removed
    // entry. Going before the first child is a case of its own, as that child's back link names
    // the last one.
    const int first = t[parent].firstChild;
    int after;
    if (!first)
        after = 0;
    else if (!neighbour)
        after = (options & kAddBefore) ? 0 : t[first].prevSibling;  // first, or after the last child
    else if (options & kAddBefore)
        after = neighbour == first ? 0 : t[neighbour].prevSibling;
    else
        after = neighbour;
    LinkChild(parent, after, entry);
}

// Plans first and changes later: each refusal comes before the first change, so false leaves the
// text, the elements and the positions as they were.
bool XmlDocument::AddElement(const wchar_t* name, const wchar_t* text, int options)
{
    if (!AddAllowed(name, text && text[0], options))
        return false;
    PositionTable& t = *m_table;
    // Normally the element joins the current parent after the current
    // element; "inside" puts it into the current element after the child
    // position.
    const bool inside = (options & kAddInside) != 0;
    const int parent = inside ? m_currentPosition : m_parentPosition;
    const int neighbour = inside ? m_childPosition : m_currentPosition;
    if (parent && t[parent].Depth() >= ElementEntry::kMaxDepth)
        return false;

    NewElement element;
    if (!BuildElement(name, text, options, element))
        return false;
    const ParentShape shape = ShapeOf(parent);
    // The parent is about to get an end tag of its name plus 3 units, which has to fit its entry
    // too.
    if (shape == ParentShape::StartTagOnly && NameLength(parent) + 3 > ElementEntry::kMaxEndTagLength)
        return false;
    const Insertion in = PlanInsertion(parent, neighbour, shape, options, element);
    int entry;
    if (!NewEntry(entry))
        return false;

    // Nothing is refused from here on.
    if (in.parentEndTagLength) {
        t[parent].SetTagLengths(in.parentStartTagLength, in.parentEndTagLength);
        t[parent].Clear(ElementEntry::kUnended);
    }
    if (in.replacesContent) {
        // The old children must be off the list before LinkNewChild runs. Marking them makes
        // IsLiveElement refuse an index that is still held.
        MarkRemoved(t[parent].firstChild);
        t[parent].firstChild = 0;
    }
    ReplaceText(in.pos, in.removeLength, in.text);
    // Runs before the new element is linked, so that its start, which already counts in the new
    // text, is not moved again.
    Shift(parent, in.pos + in.removeLength, static_cast<int>(in.text.size()) - in.removeLength);

    ElementEntry& n = t[entry];
    n.start = in.elementStart;
    n.length = element.length;
    n.SetTagLengths(element.startTagLength, element.endTagLength);
    // Assigned whole, so it has to come before LinkNewChild, which sets flags on the entry. The
    // unended mark later tells PlanInsertion that this tag has no '/' to remove.
    n.levelFlags = (options & kAddStartTagOnly) ? ElementEntry::kUnended : 0;
    n.SetDepth(parent ? t[parent].Depth() + 1 : 0);
    n.parent = parent;
    LinkNewChild(parent, neighbour, entry, options);

    // The new element becomes the child or the current position, so without kAddBefore a repeated
    // call adds the next one behind it.
    if (inside) {
        m_currentPosition = parent;
        m_childPosition = entry;
    } else {
        m_parentPosition = parent;
        m_currentPosition = entry;
        m_childPosition = 0;
    }
    m_nodeKind = kNodeElement;
    return true;
}

bool XmlDocument::SetAttributeAt(int entry, const wchar_t* name, const wchar_t* value)
{
    if (m_flags & kPiecewiseRead)
        return false;
    if (!IsLiveElement(entry) || m_nodeKind != kNodeElement || !name)
        return false;
    PositionTable& t = *m_table;
    ElementEntry& e = t[entry];
    XmlAttributeSpan span = XmlTokenizer::ScanAttribute(m_text.data(), e.start + 1, e.start + e.StartTagLength(),
                                                        name, (m_flags & kCaselessNames) != 0);
    std::wstring quoted = L"\"";
    // The value is written in double quotes whatever the text had before, so quotes inside it are
    // escaped. Null writes an empty value.
    XmlEscapeText(quoted, value ? value : L"", kXmlEscapeQuotes);
    quoted += L'"';

    std::wstring insert;
    int pos, removeLength = 0;
    if (span.found && span.hasValue) {
        // In <a b="1"> a new value 23 gives pos 5 and removes 3 units, the 1 and its quotes; 4 go
        // in, so delta is 1. A quote that was left open has no closing one to remove.
        pos = span.quoted ? span.valueStart - 1 : span.valueStart;
        removeLength = (span.quoted && span.closed ? span.valueEnd + 1 : span.valueEnd) - pos;
        insert = quoted;
    } else if (span.found) {
        // An attribute written without a value gets one after its name.
        pos = span.nameEnd;
        insert = L"=" + quoted;
    } else {
        pos = span.end;
        insert = L" ";
        insert += name;
        insert += L'=';
        insert += quoted;
    }
    int delta = static_cast<int>(insert.size()) - removeLength;
    // Tested before the text changes, so a refusal leaves everything as it was.
    if (e.StartTagLength() + delta > ElementEntry::kMaxStartTagLength)
        return false;
    ReplaceText(pos, removeLength, insert);
    e.SetTagLengths(e.StartTagLength() + delta, e.EndTagLength());
    // The change lies in the start tag, so all children move, and the element and its ancestors
    // grow by delta.
    Shift(entry, pos + removeLength, delta);
    return true;
}

bool XmlDocument::SetAttributeAt(int entry, const wchar_t* name, int value)
{
    return SetAttributeAt(entry, name, std::to_wstring(value).c_str());
}
