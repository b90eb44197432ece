/*
 * Edits XmlDocument objects with AddElement and SetAttributeAt and checks both the resulting text
 * and the element table. The table records where each element starts and how long it is, so an
 * edit near the front has to move the entries behind it; the recurring check is that TreeDump of
 * the edited document equals that of a fresh parse of its text. FindElement, EnterElement and
 * LeaveElement set the position that AddElement works from, while SetAttributeAt takes an entry
 * index but also needs a current element. The cases range from single options to longer edit
 * scripts and refused edits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "XmlDocument.h"
#include "XmlTestSupport.h"

namespace {

using xmltest::TreeDump;
using xmltest::Utf8;

const wchar_t kDeclaration[] = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

TEST(XmlEdit, ExporterBuildsLinesOfItsOwn)
{
    XmlDocument doc;
    doc.SetText(kDeclaration);
    ASSERT_TRUE(doc.AddElement(L"profile"));
    EXPECT_EQ(Utf8(doc.GetText()), Utf8(std::wstring(kDeclaration) + L"<profile/>\r\n"));
    // Makes profile the parent of what follows. The first child turns the empty element into a
    // start and an end tag on lines of their own.
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.AddElement(L"profileinfo"));
    EXPECT_EQ(Utf8(doc.GetText()),
              Utf8(std::wstring(kDeclaration) + L"<profile>\r\n<profileinfo/>\r\n</profile>\r\n"));
    // Values go in unescaped; the document escapes them when it writes and undoes that in
    // GetAttribute.
    ASSERT_TRUE(doc.SetAttributeAt(doc.GetCurrentPosition(), L"name", L"a<b&c"));
    ASSERT_TRUE(doc.AddElement(L"keyitems"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.AddElement(L"key"));
    ASSERT_TRUE(doc.SetAttributeAt(doc.GetCurrentPosition(), L"index", 7));
    ASSERT_TRUE(doc.SetAttributeAt(doc.GetCurrentPosition(), L"value", L""));
    ASSERT_TRUE(doc.AddElement(L"key"));
    ASSERT_TRUE(doc.SetAttributeAt(doc.GetCurrentPosition(), L"index", -8));
    // Each leave makes the element that was entered current again: first keyitems, then profile.
    ASSERT_TRUE(doc.LeaveElement());
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(Utf8(doc.GetText()), Utf8(std::wstring(kDeclaration) +
                                        L"<profile>\r\n"
                                        L"<profileinfo name=\"a&lt;b&amp;c\"/>\r\n"
                                        L"<keyitems>\r\n"
                                        L"<key index=\"7\" value=\"\"/>\r\n"
                                        L"<key index=\"-8\"/>\r\n"
                                        L"</keyitems>\r\n"
                                        L"</profile>\r\n"));
    XmlDocument reparsed(doc.GetText());
    EXPECT_EQ(TreeDump(doc), TreeDump(reparsed));
    // The document reads back as written.
    ASSERT_TRUE(reparsed.FindElement(L"profile") && reparsed.EnterElement() && reparsed.FindElement(L"profileinfo"));
    EXPECT_EQ(reparsed.GetAttribute(L"name"), L"a<b&c");
}

TEST(XmlEdit, AttributeInsertMovesLaterEntries)
{
    XmlDocument doc(L"<r><a/><b><c/></b></r>");
    // Entries: 0 is the document, 1 r, 2 a, 3 b, 4 c. The insertion is 17 characters long, so b
    // moves from 7 to 24, c from 10 to 27, and the start tag of a grows from 4 to 21.
    const int bStart = doc.GetEntry(3)->start, cStart = doc.GetEntry(4)->start;
    ASSERT_TRUE(doc.FindElement(L"r") && doc.EnterElement() && doc.FindElement(L"a"));
    ASSERT_TRUE(doc.SetAttributeAt(2, L"v", L"a<b&c"));
    EXPECT_EQ(Utf8(doc.GetText()), "<r><a v=\"a&lt;b&amp;c\"/><b><c/></b></r>");
    const int inserted = static_cast<int>(wcslen(L" v=\"a&lt;b&amp;c\""));
    EXPECT_EQ(doc.GetEntry(2)->StartTagLength(), 4 + inserted);
    EXPECT_EQ(doc.GetEntry(3)->start, bStart + inserted);
    EXPECT_EQ(doc.GetEntry(4)->start, cStart + inserted);
    // The enclosing entries do not move but grow by the same 17.
    EXPECT_EQ(doc.GetEntry(1)->length, doc.GetTextLength());
    EXPECT_EQ(doc.GetEntry(0)->length, doc.GetTextLength());
}

struct AttributeCase
{
    const wchar_t* before;
    const wchar_t* name;
    const wchar_t* value;
    const wchar_t* after;
};

TEST(XmlEdit, AttributeReplaceAndAdd)
{
    // A replaced value comes back in double quotes whatever it had before, while the spacing
    // around the equals sign stays. A name without a value gets one, a new attribute goes behind
    // the last one, and names match whole, so ab does not count as a. All five special characters
    // are escaped, both quotes included.
    const AttributeCase cases[] = {
        {L"<e/>", L"a", L"1", L"<e a=\"1\"/>"},
        {L"<e />", L"a", L"1", L"<e a=\"1\" />"},
        {L"<e></e>", L"a", L"1", L"<e a=\"1\"></e>"},
        {L"<e a='old'/>", L"a", L"new", L"<e a=\"new\"/>"},
        {L"<e a = \"x\" b=\"y\"/>", L"a", L"1", L"<e a = \"1\" b=\"y\"/>"},
        {L"<e z=3 />", L"z", L"4", L"<e z=\"4\" />"},
        {L"<e w/>", L"w", L"1", L"<e w=\"1\"/>"},
        {L"<e a=\"1\"/>", L"b", L"<>&'\"", L"<e a=\"1\" b=\"&lt;&gt;&amp;&apos;&quot;\"/>"},
        {L"<e a=\"1\"/>", L"a", L"", L"<e a=\"\"/>"},
        {L"<e ab=\"1\"/>", L"a", L"2", L"<e ab=\"1\" a=\"2\"/>"},
    };
    for (const AttributeCase& c : cases) {
        XmlDocument doc(c.before);
        ASSERT_TRUE(doc.FindElement(nullptr)) << Utf8(c.before);
        ASSERT_TRUE(doc.SetAttributeAt(1, c.name, c.value)) << Utf8(c.before);
        EXPECT_EQ(Utf8(doc.GetText()), Utf8(c.after)) << Utf8(c.before);
        EXPECT_EQ(doc.GetAttribute(c.name), c.value) << Utf8(c.before);
        XmlDocument reparsed(doc.GetText());
        EXPECT_EQ(TreeDump(doc), TreeDump(reparsed)) << Utf8(c.before);
    }
}

TEST(XmlEdit, SettingTwiceKeepsOneAttribute)
{
    XmlDocument doc(L"<r><e/><f/></r>");
    ASSERT_TRUE(doc.FindElement(L"r") && doc.EnterElement() && doc.FindElement(L"e"));
    int e = doc.GetCurrentPosition();
    ASSERT_TRUE(doc.SetAttributeAt(e, L"name", L"first value"));
    // The second value is ten characters shorter, so the tag shrinks from 23 to 13 and f moves
    // back by ten.
    ASSERT_TRUE(doc.SetAttributeAt(e, L"name", L"2"));
    EXPECT_EQ(Utf8(doc.GetText()), "<r><e name=\"2\"/><f/></r>");
    EXPECT_EQ(doc.GetEntry(e)->StartTagLength(), 13);
    EXPECT_EQ(doc.GetEntry(e)->length, 13);
    XmlDocument reparsed(doc.GetText());
    EXPECT_EQ(TreeDump(doc), TreeDump(reparsed));
}

struct OptionCase
{
    const char* name;
    const wchar_t* start;       // text before the edit
    const wchar_t* findPath;    // elements to walk to, "a/b" enters a and finds b; empty stays at the top
    bool enterLast;             // enter the element found last
    const wchar_t* element;
    const wchar_t* text;
    int options;
    const wchar_t* expected;
};

// By default the new element goes behind the current one, past the line break and indentation
// there, and brings its own line break: in the first case the two spaces end up before n and b
// starts its line bare. Without a current element it goes to the end of the parent's content, or
// with kAddBefore to the front. With kAddKeepReferences only well-formed references survive: &x
// lacks its semicolon and &1; starts with a digit, so both ampersands are escaped. CDATA cannot
// contain ]]>, so that text is split between two sections.
const OptionCase kOptionCases[] = {
    {"after_current_skips_line_break", L"<r>\r\n  <a/>\r\n  <b>t</b>\r\n</r>", L"r/a", false, L"n", nullptr, 0,
     L"<r>\r\n  <a/>\r\n  <n/>\r\n<b>t</b>\r\n</r>"},
    {"into_text_content", L"<r><b>t</b></r>", L"r/b", true, L"c", nullptr, 0, L"<r><b>t<c/>\r\n</b></r>"},
    {"into_empty_pair", L"<r><b></b></r>", L"r/b", true, L"c", nullptr, 0, L"<r><b>\r\n<c/>\r\n</b></r>"},
    {"into_empty_element", L"<r><b x=\"1\"/></r>", L"r/b", true, L"c", nullptr, 0,
     L"<r><b x=\"1\">\r\n<c/>\r\n</b></r>"},
    {"into_empty_element_no_break", L"<r/>", L"r", true, L"c", nullptr, XmlDocument::kAddNoLineBreak,
     L"<r><c/></r>"},
    {"space_before_slash", L"<r></r>", L"r", true, L"c", nullptr, XmlDocument::kAddSpaceBeforeSlash,
     L"<r>\r\n<c />\r\n</r>"},
    {"before_current", L"<r><a/></r>", L"r/a", false, L"z", nullptr, XmlDocument::kAddBefore,
     L"<r><z/>\r\n<a/></r>"},
    {"before_second", L"<r><a/><b/></r>", L"r/b", false, L"z", nullptr, XmlDocument::kAddBefore,
     L"<r><a/><z/>\r\n<b/></r>"},
    {"first_without_current", L"<r><a/></r>", L"r", true, L"z", nullptr, XmlDocument::kAddBefore,
     L"<r><z/>\r\n<a/></r>"},
    {"inside_current", L"<r><a/></r>", L"r", false, L"k", nullptr, XmlDocument::kAddInside,
     L"<r><a/><k/>\r\n</r>"},
    {"replace_content", L"<r><a/><b>x</b></r>", L"r", true, L"only", nullptr, XmlDocument::kAddReplaceContent,
     L"<r><only/>\r\n</r>"},
    {"text_escaped", L"<r/>", L"r", true, L"t", L"a<b>&c'\"", 0, L"<r>\r\n<t>a&lt;b&gt;&amp;c'\"</t>\r\n</r>"},
    {"text_quotes_escaped", L"<r/>", L"r", true, L"t", L"'\"", XmlDocument::kAddEscapeQuotes,
     L"<r>\r\n<t>&apos;&quot;</t>\r\n</r>"},
    {"text_keeps_references", L"<r/>", L"r", true, L"t", L"&amp; &x &#1; &a-b.c; &; &1;",
     XmlDocument::kAddKeepReferences, L"<r>\r\n<t>&amp; &amp;x &#1; &a-b.c; &amp;; &amp;1;</t>\r\n</r>"},
    {"cdata_split", L"<r/>", L"r", true, L"t", L"a]]>b", XmlDocument::kAddCData,
     L"<r>\r\n<t><![CDATA[a]]]]><![CDATA[>b]]></t>\r\n</r>"},
    {"start_tag_only", L"<r/>", L"r", true, L"s", nullptr, XmlDocument::kAddStartTagOnly, L"<r>\r\n<s>\r\n</r>"},
    {"top_level_after_declaration", L"<?xml version=\"1.0\"?>", L"", false, L"r", nullptr, 0,
     L"<?xml version=\"1.0\"?><r/>\r\n"},
};

void PrintTo(const OptionCase& c, std::ostream* os)
{
    *os << c.name;
}

// Walks "a/b/c": finds a at the top, enters it, finds b, ...
bool WalkTo(XmlDocument& doc, const std::wstring& path)
{
    // For r/b the first round finds and enters r, and the second finds b and stops without
    // entering it, so the last element is left current. An empty path skips the loop and leaves
    // the position untouched.
    size_t from = 0;
    while (from < path.size()) {
        size_t slash = path.find(L'/', from);
        std::wstring step = path.substr(from, slash == std::wstring::npos ? std::wstring::npos : slash - from);
        if (!doc.FindElement(step.c_str()))
            return false;
        if (slash == std::wstring::npos)
            break;
        if (!doc.EnterElement())
            return false;
        from = slash + 1;
    }
    return true;
}

class XmlAddOptions : public ::testing::TestWithParam<OptionCase>
{
};

TEST_P(XmlAddOptions, TextAndTable)
{
    const OptionCase& c = GetParam();
    XmlDocument doc(c.start);
    ASSERT_TRUE(WalkTo(doc, c.findPath));
    if (c.enterLast) {
        ASSERT_TRUE(doc.EnterElement());
    }
    ASSERT_TRUE(doc.AddElement(c.element, c.text, c.options));
    EXPECT_EQ(Utf8(doc.GetText()), Utf8(c.expected));
    // With kAddInside the parent stays current, so the position does not lead to the new element.
    // 0, the index of the document entry, stands for not known and skips the name check.
    int added = (c.options & XmlDocument::kAddInside) ? 0 : doc.GetCurrentPosition();
    if (added) {
        EXPECT_EQ(xmltest::EntryName(doc, added), c.element);
    }
    EXPECT_TRUE(xmltest::TableIsSound(doc)) << TreeDump(doc);
    // A lone start tag leaves the text unbalanced, so a parse of it is not expected to give the
    // same table.
    if (!(c.options & XmlDocument::kAddStartTagOnly)) {
        XmlDocument reparsed(doc.GetText());
        EXPECT_EQ(TreeDump(doc), TreeDump(reparsed));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, XmlAddOptions, ::testing::ValuesIn(kOptionCases),
                         [](const ::testing::TestParamInfo<OptionCase>& i) { return std::string(i.param.name); });

TEST(XmlEdit, InsideKeepsTheCurrentElement)
{
    XmlDocument doc(L"<r/>");
    ASSERT_TRUE(doc.FindElement(L"r"));
    ASSERT_TRUE(doc.AddElement(L"a", nullptr, XmlDocument::kAddInside));
    ASSERT_TRUE(doc.AddElement(L"b", nullptr, XmlDocument::kAddInside));
    EXPECT_EQ(xmltest::EntryName(doc, doc.GetCurrentPosition()), L"r");
    EXPECT_EQ(Utf8(doc.GetText()), "<r>\r\n<a/>\r\n<b/>\r\n</r>");
    ASSERT_TRUE(doc.EnterElement());
    // The last element added inside is remembered as the current child, and entering r takes the
    // position there rather than before a.
    EXPECT_EQ(xmltest::EntryName(doc, doc.GetCurrentPosition()), L"b");
}

TEST(XmlEdit, StartTagOnlyIsOpenedByItsFirstChild)
{
    XmlDocument doc(L"<r/>");
    ASSERT_TRUE(doc.FindElement(L"r") && doc.EnterElement());
    ASSERT_TRUE(doc.AddElement(L"s", nullptr, XmlDocument::kAddStartTagOnly));
    EXPECT_TRUE(doc.GetEntry(doc.GetCurrentPosition())->levelFlags & ElementEntry::kUnended);
    ASSERT_TRUE(doc.EnterElement());
    // The first child makes s an ordinary pair: its end tag is written along with c.
    ASSERT_TRUE(doc.AddElement(L"c"));
    EXPECT_EQ(Utf8(doc.GetText()), "<r>\r\n<s>\r\n<c/>\r\n</s>\r\n</r>");
    XmlDocument reparsed(doc.GetText());
    EXPECT_EQ(TreeDump(doc), TreeDump(reparsed));
}

TEST(XmlEdit, RefusedEditsChangeNothing)
{
    XmlDocument doc(L"<r><a/></r>");
    std::wstring before = doc.GetText();
    EXPECT_FALSE(doc.AddElement(L"x", nullptr, XmlDocument::kAddInside)) << "no current element";
    EXPECT_FALSE(doc.SetAttributeAt(1, L"a", L"1")) << "no current element, though the index is valid";
    ASSERT_TRUE(doc.FindElement(L"r"));
    // Text needs an end tag to close it, which this option leaves out.
    EXPECT_FALSE(doc.AddElement(L"x", L"text", XmlDocument::kAddStartTagOnly));
    // Entry 0 is the document, which has no start tag to hold attributes; 99 is past the last
    // entry.
    EXPECT_FALSE(doc.SetAttributeAt(0, L"a", L"1"));
    EXPECT_FALSE(doc.SetAttributeAt(99, L"a", L"1"));
    // r is still current and entry 1 exists, so the two refusals below come from the flag alone.
    doc.SetFlags(XmlDocument::kPiecewiseRead);
    EXPECT_FALSE(doc.AddElement(L"x"));
    EXPECT_FALSE(doc.SetAttributeAt(1, L"a", L"1"));
    doc.SetFlags(XmlDocument::kPiecewiseWrite);
    EXPECT_FALSE(doc.AddElement(L"x", nullptr, XmlDocument::kAddInside));
    EXPECT_EQ(Utf8(doc.GetText()), Utf8(before));
    EXPECT_EQ(doc.GetEntryCount(), 3);
}

// Any mix of edits keeps the table equal to what a parse of the text builds.
struct EditScript
{
    const char* name;
    std::function<void(XmlDocument&)> run;
};

// Adds an element and optionally one attribute on it. An ASSERT returns from this function only,
// so a script runs on after a failure. Do not combine attr with kAddInside: the parent stays
// current there and would receive the attribute.
void Add(XmlDocument& doc, const wchar_t* name, const wchar_t* attr = nullptr, const wchar_t* value = nullptr,
         const wchar_t* text = nullptr, int options = 0)
{
    ASSERT_TRUE(doc.AddElement(name, text, options)) << Utf8(name);
    if (attr) {
        ASSERT_TRUE(doc.SetAttributeAt(doc.GetCurrentPosition(), attr, value));
    }
}

const EditScript kScripts[] = {
    {"nested_exporter",
     [](XmlDocument& d) {
         d.SetText(kDeclaration);
         Add(d, L"macros");
         d.EnterElement();
         for (int m = 0; m < 3; ++m) {
             Add(d, L"macroinfo", L"name", L"m\u00E9\"<>");
             d.SetAttributeAt(d.GetCurrentPosition(), L"id", m);
             d.EnterElement();
             for (int k = 0; k < 4; ++k) {
                 Add(d, L"record", L"value", std::to_wstring(k * 1000).c_str());
                 d.SetAttributeAt(d.GetCurrentPosition(), L"delay", k);
             }
             d.LeaveElement();
         }
         d.LeaveElement();
     }},
    {"attributes_on_earlier_elements",
     [](XmlDocument& d) {
         d.SetText(L"<r/>");
         d.FindElement(L"r");
         d.EnterElement();
         Add(d, L"a");
         // Indexes are remembered here and used after further adds, so they must go on naming the
         // same elements.
         int a = d.GetCurrentPosition();
         Add(d, L"b");
         d.EnterElement();
         Add(d, L"c", L"x", L"1");
         int c = d.GetCurrentPosition();
         Add(d, L"c2");
         d.LeaveElement();
         // Values grow, become empty and shrink in turn, so later entries have to move both ways;
         // the last edit, on the root, shifts everything inside it.
         d.SetAttributeAt(a, L"long", L"a much longer value than before");
         d.SetAttributeAt(c, L"x", L"");
         d.SetAttributeAt(a, L"long", L"s");
         d.SetAttributeAt(1, L"root", L"r");
     }},
    {"mixed_options",
     [](XmlDocument& d) {
         d.SetText(L"<r>\r\n  <a/>\r\n  <b>t</b>\r\n</r>\r\n");
         d.FindElement(L"r");
         d.EnterElement();
         d.FindElement(L"b");
         // The new element becomes current, so t lands between it and b.
         Add(d, L"before", nullptr, nullptr, nullptr, XmlDocument::kAddBefore);
         Add(d, L"t", L"k", L"v", L"x<y", 0);
         Add(d, L"cd", nullptr, nullptr, L"]]>", XmlDocument::kAddCData);
         Add(d, L"tight", nullptr, nullptr, nullptr, XmlDocument::kAddNoLineBreak | XmlDocument::kAddSpaceBeforeSlash);
         d.EnterElement();
         Add(d, L"in", nullptr, nullptr, nullptr, XmlDocument::kAddNoLineBreak);
         d.LeaveElement();
         Add(d, L"inside", nullptr, nullptr, nullptr, XmlDocument::kAddInside);
         Add(d, L"inside2", nullptr, nullptr, nullptr, XmlDocument::kAddInside);
         d.LeaveElement();
         // The current element is r again, so this one goes behind it at the top level and the
         // text has two roots.
         Add(d, L"second_root");
     }},
    {"replace_then_grow",
     [](XmlDocument& d) {
         d.SetText(L"<r><a><b/></a><c/></r>");
         d.FindElement(L"r");
         d.EnterElement();
         d.FindElement(L"a");
         d.EnterElement();
         // Drops b together with its entry; the table must then match a parse that never saw b.
         Add(d, L"new", nullptr, nullptr, nullptr, XmlDocument::kAddReplaceContent);
         Add(d, L"next", L"v", L"1");
         d.LeaveElement();
         d.SetAttributeAt(d.GetCurrentPosition(), L"grown", L"yes");
         d.FindElement(L"c");
         Add(d, L"tail");
     }},
};

void PrintTo(const EditScript& s, std::ostream* os)
{
    *os << s.name;
}

class XmlEditScripts : public ::testing::TestWithParam<EditScript>
{
};

TEST_P(XmlEditScripts, TableMatchesAFreshParse)
{
    XmlDocument doc;
    GetParam().run(doc);
    XmlDocument reparsed;
    reparsed.SetText(doc.GetText());
    EXPECT_EQ(TreeDump(doc), TreeDump(reparsed)) << Utf8(doc.GetText());
    EXPECT_TRUE(xmltest::TableIsSound(doc)) << TreeDump(doc);
    EXPECT_EQ(doc.GetEntry(0)->length, doc.GetTextLength());
}

INSTANTIATE_TEST_SUITE_P(Table, XmlEditScripts, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<EditScript>& i) { return std::string(i.param.name); });

TEST(XmlResultList, StopsGrowingPastItsLimit)
{
    // Each stray end tag yields an event of at least 38 characters, so without a limit 300 of them
    // would make more than 11000.
    std::wstring text = L"<a>";
    for (int i = 0; i < 300; ++i)
        text += L"</x>";
    text += L"</a>";
    XmlDocument doc(text.c_str());
    std::wstring result = doc.GetResult();
    ASSERT_GT(result.size(), 999u);
    // Only the event that found the list within its limit went past it.
    size_t lastStart = result.rfind(L"<lone_end_tag ");
    ASSERT_NE(lastStart, std::wstring::npos);
    EXPECT_LE(lastStart, 999u);
    // The first event takes 38 characters; the five more show that the next follows without a
    // separator.
    EXPECT_EQ(result.substr(0, 43), L"<lone_end_tag tagname=\"x\" offset=\"3\"/><lone");
    EXPECT_LT(result.size(), 1100u);
}

}  // namespace
