#pragma once

// One XML document held as a single wide string with a table of its
// elements. There are no node objects: navigation and attribute reads work
// on the text in place through the table, and edits change the text at one
// place and keep the table in step, so it never needs parsing again.
//
// Reading:  Load, FindElement(root), EnterElement, FindElement/GetAttribute,
//           EnterElement/LeaveElement.
// Writing:  SetText(declaration), AddElement(root), EnterElement,
//           AddElement + SetAttributeAt(GetCurrentPosition(), ...), Save.
//
// Failures are answers (false or an empty string), never exceptions. Each
// load, save and parse also leaves a result list of events (GetResult) that
// says what was met; nothing depends on it.

#include <memory>
#include <string>

#include "CString.h"
#include "XmlPositionTable.h"
#include "XmlResult.h"

class XmlDocument
{
public:
    // Flags of the document; the same word travels through the file operations.
    static constexpr int kBomUtf16Le = 0x1;
    static constexpr int kBomUtf8 = 0x4;
    static constexpr int kCaselessNames = 0x8;
    static constexpr int kPiecewiseRead = 0x10;
    static constexpr int kPiecewiseWrite = 0x20;
    static constexpr int kAppend = 0x40;
    static constexpr int kBomUtf16Be = 0x80;

    // Options of AddElement.
    static constexpr int kAddCData = 0x1;
    static constexpr int kAddNoLineBreak = 0x2;
    static constexpr int kAddSpaceBeforeSlash = 0x4;
    static constexpr int kAddKeepReferences = 0x8;
    static constexpr int kAddStartTagOnly = 0x10;
    static constexpr int kAddEscapeQuotes = 0x100;
    static constexpr int kAddReplaceContent = 0x1000;
    static constexpr int kAddBefore = 0x2000;
    static constexpr int kAddInside = 0x4000;

    XmlDocument();
    explicit XmlDocument(const wchar_t* text);
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replaces the text (null empties it), clears the result list and parses.
    bool SetText(const wchar_t* text);
    // Rebuilds the table and returns to the document level; true when the
    // text is well-formed with exactly one root element.
    bool Parse();

    // Moves to the next sibling at the current level named `name` (null or
    // empty: any element). The name may be written as a path ("a[2]/b"),
    // of which only the first name is matched.
    bool FindElement(const wchar_t* name);
    bool EnterElement();
    bool LeaveElement();
    // The value of an attribute of the current element with references
    // decoded; empty when there is none.
    CString GetAttribute(const wchar_t* name) const;

    bool Load(const wchar_t* path);
    bool Save(const wchar_t* path);

    // Inserts an element after the current one (see the k*Add options) and
    // makes it current.
    bool AddElement(const wchar_t* name, const wchar_t* text = nullptr, int options = 0);
    // Adds the attribute to the start tag of table entry `entry` or replaces its value.
    bool SetAttributeAt(int entry, const wchar_t* name, const wchar_t* value);
    bool SetAttributeAt(int entry, const wchar_t* name, int value);

    // Whole-file read and write with encoding detection; `result` and
    // `flags` may be null.
    static bool ReadDocumentFile(std::wstring& text, std::wstring* result, const wchar_t* path, int* flags);
    static bool WriteDocumentFile(const std::wstring& text, std::wstring* result, const wchar_t* path,
                                  int* flags);

    const wchar_t* GetText() const { return m_text.c_str(); }
    int GetTextLength() const { return static_cast<int>(m_text.size()); }
    const wchar_t* GetResult() const { return m_result.c_str(); }
    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }

    int GetParentPosition() const { return m_parentPosition; }
    int GetCurrentPosition() const { return m_currentPosition; }
    // Entries 1 .. GetEntryCount() - 1 are elements; entry 0 is the document.
    // Replacing an element's content takes its old elements out: their
    // entries are no longer answered (null) nor edited.
    int GetEntryCount() const { return m_nextFreeEntry; }
    const ElementEntry* GetEntry(int index) const;

private:
    friend void AppendXmlResult(std::wstring& result, const XmlResultEvent& event);
    struct Quiet {};
    XmlDocument(const wchar_t* text, Quiet);

    struct ParseState;  // the open elements of a running Parse

    // The text of an element that AddElement inserts.
    struct NewElement
    {
        std::wstring text;  // with the CR LF that follows it, unless kAddNoLineBreak
        int length = 0;     // the element alone
        int startTagLength = 0;
        int endTagLength = 0;
    };
    // The three forms of a parent that take a new child differently.
    enum class ParentShape
    {
        StartTagOnly,  // "<p/>" or an unended "<p>": opened up around the child
        NoContent,     // "<p></p>": the child goes between the tags
        WithContent,   // anything else, and the document itself
    };
    // One change of the text that adds an element.
    struct Insertion
    {
        int pos = 0;
        int removeLength = 0;
        std::wstring text;
        int elementStart = 0;           // where the new element begins afterwards
        bool replacesContent = false;   // the parent's old elements leave the document
        int parentStartTagLength = 0;   // with parentEndTagLength: the opened-up parent's tags
        int parentEndTagLength = 0;     // 0: the parent's tags stay as they are
    };

    void Record(const XmlResultEvent& event);
    bool IsLiveElement(int entry) const;
    // Marks the elements from `first` on, with everything inside them, as
    // taken out of the document.
    void MarkRemoved(int first);
    bool NewEntry(int& index);
    int LastChild(int parent) const;
    // Links `entry` as a child of `parent` right after its child `after`
    // (0: as the first child), keeping the invariants below.
    void LinkChild(int parent, int after, int entry);
    int FindOpen(ParseState& state, int nameStart, int nameLength) const;
    void Pop(ParseState& state, size_t keep);
    void CloseUnended(ParseState& state, size_t keep, int offset2);
    int NameLength(int entry) const;
    bool ElementNameMatches(int entry, const wchar_t* name, int nameLength) const;
    void ReplaceText(int pos, int removeLength, const std::wstring& insert);
    void ShiftSubtree(int root, int delta);
    void Shift(int inner, int pos, int delta);

    // The steps of AddElement, in order.
    bool AddAllowed(const wchar_t* name, bool hasText, int options) const;
    static bool BuildElement(const wchar_t* name, const wchar_t* text, int options, NewElement& element);
    ParentShape ShapeOf(int parent) const;
    Insertion PlanInsertion(int parent, int neighbour, ParentShape shape, int options,
                            const NewElement& element) const;
    // Where a new child of a parent with content goes: after the neighbour,
    // or before it with kAddBefore; without one, at the end of the content,
    // or at its start with kAddBefore. Indentation before the next tag is
    // passed over unless kAddNoLineBreak.
    int PlaceAmongChildren(int parent, int neighbour, int options) const;
    void LinkNewChild(int parent, int neighbour, int entry, int options);

    // The element table, as Parse builds it and every edit keeps it:
    // - Entry 0 is the document: start 0, length the whole text; its children
    //   are the top-level elements.
    // - Every element starts at its '<'. Its start tag is StartTagLength()
    //   units long; an element with an end tag ends with it at End(); one
    //   without (an empty-element tag, or a start tag left unended, flagged
    //   kUnended) is its start tag alone, with end-tag length 0.
    // - The children of an element lie inside its content, in document order,
    //   without overlapping: firstChild, then nextSibling links, the last one
    //   0. Each has the element as parent and its depth + 1 (top level: 0).
    //   The first child alone has kFirstChild, and its prevSibling names the
    //   last child; every other child's prevSibling names the one before it.
    // - Entries from m_nextFreeEntry on are unused. Entries that an edit took
    //   out of the document (kRemoved) are reachable from no element.
    // - m_parentPosition, m_currentPosition and m_childPosition name live
    //   elements or 0.
    std::wstring m_text;
    std::wstring m_result;
    int m_parentPosition = 0;
    int m_currentPosition = 0;
    int m_childPosition = 0;
    int m_nextFreeEntry = 1;
    int m_nodeKind = 0;  // 0 none, 1 element
    int m_flags = 0;
    std::unique_ptr<PositionTable> m_table;
    bool m_quiet = false;    // a result-list document records no events of its own
};
