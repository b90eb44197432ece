/*
 * Checks how XmlDocument turns text into its table of elements and how finds, moves between levels
 * and attribute reads work on that table. Tables of small texts pin the answer and the exact
 * events of a parse, while tree dumps pin offsets, lengths, depths and flags, above all where end
 * tags are missing. The navigation tests depend on order: an element must be found before it can
 * be entered or its attributes read, and later finds go on from the current position.
 */
#include <gtest/gtest.h>

#include <string>

#include "XmlDocument.h"
#include "XmlTestSupport.h"

namespace {

using xmltest::TreeDump;
using xmltest::Utf8;

// One text with the answer of SetText and its events. The flags come last with a default of 0, so
// most rows can leave them out.
struct ParseCase
{
    const char* name;
    const wchar_t* text;
    bool wellFormed;
    const wchar_t* result;  // the events, exactly
    int flags = 0;
};

// Offsets count characters from the start of the text. For an unended element, offset is its start
// tag and offset2 lies one past the opening bracket of the end tag that closed an outer element:
// in unended_child the tag for a begins at 6, so offset2 is 7. If the text runs out instead,
// offset2 is the text length, as in case_differs with 7. An empty text is not well formed but
// reports no event.
const ParseCase kParseCases[] = {
    {"empty", L"", false, L""},
    {"one_element", L"<a/>", true, L""},
    {"declaration_comment_root", L"<?xml version=\"1.0\"?>\r\n<!-- note -->\r\n<a></a>\r\n", true, L""},
    {"doctype_with_markup", L"<!DOCTYPE a [<!ENTITY x \"y>\"><!-- > --><?p >?>]><a/>", true, L""},
    {"quoted_gt_in_value", L"<a x='1>'><b y=\"/>\"/></a>", true, L""},
    {"cdata_holds_markup", L"<a><![CDATA[</b><c>]]></a>", true, L""},
    {"lt_inside_start_tag", L"<a x=1<2></a>", true, L""},
    {"unended_child", L"<a><b></a>", false, L"<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"7\"/>"},
    {"lone_end_tag", L"<a></b></a>", false, L"<lone_end_tag tagname=\"b\" offset=\"3\"/>"},
    {"two_roots", L"<a/><b/>", false, L"<root_has_sibling/>"},
    {"no_element", L"just text", false, L"<no_root_element/>"},
    {"unquoted_value_before_slash_is_not_empty", L"<a x=1/>", false,
     L"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"8\"/>"},
    {"text_ends_in_end_tag", L"<a></a", false,
     L"<unterminated_tag_syntax type=\"end_tag\" offset=\"3\"/>"
     L"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"6\"/>"},
    {"lt_space_in_content", L"<a>< b</a>", false, L"<first_tag_syntax offset=\"3\"/>"},
    {"exclamation", L"<a><!x></a>", false, L"<exclamation_tag_syntax offset=\"3\"/>"},
    {"single_dash_comment", L"<a><!-x-></a>", false, L"<comment_tag_syntax offset=\"3\"/>"},
    {"bad_cdata", L"<a><![x[]]></a>", false, L"<cdata_section_syntax offset=\"3\"/>"},
    {"bad_doctype_markup", L"<!DOCTYPE a [<!x>]><a/>", false, L"<doctype_tag_syntax offset=\"13\"/>"},
    {"missing_quote", L"<a x=\"1><b/></a>", false,
     L"<unterminated_tag_syntax type=\"start_tag\" offset=\"0\"/><no_root_element/>"},
    {"open_comment", L"<a><!-- x", false,
     L"<unterminated_tag_syntax type=\"comment\" offset=\"3\"/>"
     L"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"9\"/>"},
    {"open_instruction", L"<a/><?pi", false,
     L"<unterminated_tag_syntax type=\"processing_instruction\" offset=\"4\"/>"},
    {"open_cdata", L"<a/><![CDATA[x", false, L"<unterminated_tag_syntax type=\"cdata_section\" offset=\"4\"/>"},
    {"open_doctype", L"<!DOCTYPE a [<!ENTITY x \"y>", false,
     L"<unterminated_tag_syntax type=\"document_type\" offset=\"0\"/><no_root_element/>"},
    {"error_token_runs_to_end", L"<a/><1 x='>", false,
     L"<first_tag_syntax offset=\"4\"/><unterminated_tag_syntax type=\"tag\" offset=\"4\"/>"},
    {"case_differs", L"<a></A>", false,
     L"<lone_end_tag tagname=\"A\" offset=\"3\"/><unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"7\"/>"},
    {"case_differs_caseless", L"<a></A>", true, L"", XmlDocument::kCaselessNames},
    {"end_tag_closes_deeper_open_elements", L"<r><a><b></r>", false,
     L"<unended_start_tag tagname=\"b\" offset=\"6\" offset2=\"10\"/>"
     L"<unended_start_tag tagname=\"a\" offset=\"3\" offset2=\"10\"/>"},
    {"values_in_events_are_escaped", L"<a></b\"&></a>", false, L"<lone_end_tag tagname=\"b&quot;&amp;\" offset=\"3\"/>"},
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class XmlParseCases : public ::testing::TestWithParam<ParseCase>
{
};

// Checks the answer, the events and the state after a parse, then parses the same text again.
TEST_P(XmlParseCases, AnswerAndEvents)
{
    const ParseCase& c = GetParam();
    XmlDocument doc;
    doc.SetFlags(c.flags);
    EXPECT_EQ(doc.SetText(c.text), c.wellFormed);
    EXPECT_EQ(Utf8(doc.GetResult()), Utf8(c.result));
    // Entry 0 stands for the document itself, so it exists even for empty or broken text and its
    // length covers the whole text.
    const ElementEntry* d = doc.GetEntry(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->length, static_cast<int>(wcslen(c.text)));
    // A parse leaves no element current, whatever the outcome.
    EXPECT_EQ(doc.GetParentPosition(), 0);
    EXPECT_EQ(doc.GetCurrentPosition(), 0);
    // Parse again on the same text: the result list grows by the same events.
    doc.Parse();
    EXPECT_EQ(Utf8(doc.GetResult()), Utf8(std::wstring(c.result) + c.result));
    // Broken input must still give a table whose links hold together, because finds and edits
    // follow them without parsing again.
    EXPECT_TRUE(xmltest::TableIsSound(doc)) << TreeDump(doc);
}

INSTANTIATE_TEST_SUITE_P(Table, XmlParseCases, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& i) { return std::string(i.param.name); });

// In the dump, s is the start offset, l the whole length, st and et the lengths of the start and
// end tags, and d the depth. For y, 14 is the 3 of its start tag, the 7 of z and the 4 of its end
// tag. An empty element has et=0. The flag 80000 shows up on the first element among its siblings,
// here r, x and z but not y.
TEST(XmlParseTree, LinksLengthsAndDepths)
{
    XmlDocument doc(L"<r a=\"1\">\r\n <x/>\r\n <y><z></z></y>\r\n</r>");
    EXPECT_EQ(TreeDump(doc),
              "r s=0 l=39 st=9 et=4 d=0 f=80000\n"
              "  x s=12 l=4 st=4 et=0 d=1 f=80000\n"
              "  y s=19 l=14 st=3 et=4 d=1 f=0\n"
              "    z s=22 l=7 st=3 et=4 d=2 f=80000\n");
}

// The unended a shrinks to its start tag, so l equals st, and carries 100000 on top of 80000. The
// children that move up keep the depth they were parsed at, which is why b and c show d=2 although
// they now sit beside a.
TEST(XmlParseTree, UnendedElementHandsItsChildrenToItsParent)
{
    // a is never closed: b and c follow it under r, and d is a second root.
    XmlDocument doc;
    EXPECT_FALSE(doc.SetText(L"<r><a><b/><c/></r><d/>"));
    EXPECT_EQ(TreeDump(doc),
              "r s=0 l=18 st=3 et=4 d=0 f=80000\n"
              "  a s=3 l=3 st=3 et=0 d=1 f=180000\n"
              "  b s=6 l=4 st=4 et=0 d=2 f=0\n"
              "  c s=10 l=4 st=4 et=0 d=2 f=0\n"
              "d s=18 l=4 st=4 et=0 d=0 f=0\n");
    EXPECT_EQ(Utf8(doc.GetResult()),
              "<unended_start_tag tagname=\"a\" offset=\"3\" offset2=\"15\"/><root_has_sibling/>");
    // The document entry records that the parse failed, so this can be asked later without the
    // event list.
    EXPECT_TRUE(doc.GetEntry(0)->levelFlags & ElementEntry::kNotWellFormed);
}

// With a, b and c all open when the end tag of r arrives, the whole chain ends up as one row of
// children under r, in the order of the text. The depths still tell how deep each one was parsed:
// p and b at 2, q and c at 3, s at 4.
TEST(XmlParseTree, ChainOfUnendedElementsFlattensInOrder)
{
    XmlDocument doc(L"<r><a><p/><b><q/><c><s/></r>");
    EXPECT_EQ(TreeDump(doc),
              "r s=0 l=28 st=3 et=4 d=0 f=80000\n"
              "  a s=3 l=3 st=3 et=0 d=1 f=180000\n"
              "  p s=6 l=4 st=4 et=0 d=2 f=0\n"
              "  b s=10 l=3 st=3 et=0 d=2 f=100000\n"
              "  q s=13 l=4 st=4 et=0 d=3 f=0\n"
              "  c s=17 l=3 st=3 et=0 d=3 f=100000\n"
              "  s s=20 l=4 st=4 et=0 d=4 f=0\n");
}

// The lone end tag stands inside a, but a is cut back to its start tag and no longer covers that
// place. The error mark therefore has to move to r, whose range still does.
TEST(XmlParseTree, ErrorFlagMovesOutOfUnendedElements)
{
    XmlDocument doc(L"<r><a></x></r>");
    // Entries are numbered in the order of their start tags, so r is 1 and a is 2.
    const ElementEntry* r = doc.GetEntry(1);
    const ElementEntry* a = doc.GetEntry(2);
    ASSERT_TRUE(r && a);
    EXPECT_TRUE(r->levelFlags & ElementEntry::kErrorInside);
    EXPECT_FALSE(a->levelFlags & ElementEntry::kErrorInside);
    EXPECT_TRUE(a->levelFlags & ElementEntry::kUnended);
}

// Single quotes, blanks around the equals sign and unquoted values are all accepted. A name
// without a value returns the name itself, and an absent attribute returns an empty string, just
// as one with an empty value does.
TEST(XmlAttributes, FormsOfOneStartTag)
{
    XmlDocument doc(L"<e x='1' y = \"2\" z=3 w/>");
    EXPECT_EQ(doc.GetAttribute(L"x"), L"") << "no current element yet";
    ASSERT_TRUE(doc.FindElement(L"e"));
    EXPECT_EQ(doc.GetAttribute(L"x"), L"1");
    EXPECT_EQ(doc.GetAttribute(L"y"), L"2");
    EXPECT_EQ(doc.GetAttribute(L"z"), L"3");
    EXPECT_EQ(doc.GetAttribute(L"w"), L"w");
    EXPECT_EQ(doc.GetAttribute(L"v"), L"");
    EXPECT_EQ(doc.GetAttribute(L"e"), L"") << "the tag name is not an attribute";
}

// The search for a name must stop at the end of the element's own start tag.
TEST(XmlAttributes, AttributesOfChildrenAreNotSeen)
{
    XmlDocument doc(L"<a><b k=\"child\"/></a>");
    ASSERT_TRUE(doc.FindElement(L"a"));
    EXPECT_EQ(doc.GetAttribute(L"k"), L"");
}

// An attribute value as written in the markup, and the text GetAttribute must return for it.
struct DecodeCase
{
    const wchar_t* written;
    const wchar_t* decoded;
};

TEST(XmlAttributes, ReferencesDecode)
{
    // A reference that cannot be resolved stays as written, ampersand included, and so do numbers
    // that are zero or have no digits. Digits are read up to the first other character and the
    // rest before the semicolon is dropped, so 65abc gives A. Names ignore case, but where two
    // differ by case alone the all-lowercase spelling gives one character and the other spellings
    // tried here give its capital or double form.
    const DecodeCase cases[] = {
        {L"&lt;&#65;&#x42;&AMP;&nosuch;&", L"<AB&&nosuch;&"},
        {L"&apos;&quot;&gt;&#X43;", L"'\">C"},
        {L"&oslash;&Oslash;&OSLASH;&oSlash;", L"\u00F8\u00D8\u00D8\u00D8"},
        {L"&darr;&dArr;&DARR;&prime;&Prime;", L"\u2193\u21D3\u21D3\u2032\u2033"},
        {L"&nbsp;&euro;&thetasym;&yuml;", L"\u00A0\u20AC\u03D1\u00FF"},
        {L"&#x1F600;", L"\U0001F600"},
        {L"&#0;&#x;&#;", L"&#0;&#x;&#;"},
        {L"&#65abc;", L"A"},
        {L"&abcdefghij;&a\u00E9;", L"&abcdefghij;&a\u00E9;"},
        {L"a&&amp;b", L"a&&b"},
    };
    for (const DecodeCase& c : cases) {
        // The value is placed between double quotes, so a row must not contain a bare double
        // quote, which would end it early.
        std::wstring text = std::wstring(L"<e v=\"") + c.written + L"\"/>";
        XmlDocument doc(text.c_str());
        ASSERT_TRUE(doc.FindElement(L"e")) << Utf8(text);
        EXPECT_EQ(Utf8(doc.GetAttribute(L"v").GetString()), Utf8(c.decoded)) << Utf8(c.written);
    }
}

// Shared by the navigation tests. The root config is entry 1, and two children bear the same name
// so that repeated finds can be told apart.
const wchar_t kConfig[] =
    L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    L"<config>\r\n"
    L"  <software caption=\"s\"/>\r\n"
    L"  <device.info name=\"first\"/>\r\n"
    L"  <device.info name=\"second\"><inner/></device.info>\r\n"
    L"</config>\r\n";

// Walks down two levels and back, checking that each failed call leaves the position where it was.
TEST(XmlNavigation, FindMovesForwardAmongSiblings)
{
    XmlDocument doc(kConfig);
    EXPECT_FALSE(doc.EnterElement()) << "nothing current yet";
    EXPECT_FALSE(doc.LeaveElement()) << "already at the document level";
    ASSERT_TRUE(doc.FindElement(L"config"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindElement(L"device.info"));
    EXPECT_EQ(doc.GetAttribute(L"name"), L"first");
    ASSERT_TRUE(doc.FindElement(L"device.info"));
    EXPECT_EQ(doc.GetAttribute(L"name"), L"second");
    EXPECT_FALSE(doc.FindElement(L"device.info"));
    EXPECT_EQ(doc.GetAttribute(L"name"), L"second") << "a failed find leaves the current element";
    EXPECT_FALSE(doc.FindElement(L"software")) << "finds search forward only";

    ASSERT_TRUE(doc.EnterElement());
    EXPECT_TRUE(doc.FindElement(L"inner"));
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetAttribute(L"name"), L"second");
    ASSERT_TRUE(doc.LeaveElement());
    // Back at the top level the current element is config, the first entry after the document.
    EXPECT_EQ(doc.GetCurrentPosition(), 1);
    // Entering again returns to the child that was current.
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(doc.GetAttribute(L"name"), L"second");
}

// Entering b succeeds although it has no children: b becomes the parent and no element is current.
// A second enter then has nothing to work on and fails, while leaving makes b current again.
TEST(XmlNavigation, EnteringAnElementWithoutChildren)
{
    XmlDocument doc(L"<a><b/></a>");
    ASSERT_TRUE(doc.FindElement(L"a"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindElement(L"b"));
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(doc.GetCurrentPosition(), 0);
    EXPECT_FALSE(doc.EnterElement());
    EXPECT_FALSE(doc.FindElement(nullptr));
    EXPECT_EQ(doc.GetAttribute(L"x"), L"");
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(xmltest::EntryName(doc, doc.GetCurrentPosition()), L"b");
}

// A path and whether a find from the top of kConfig must succeed with it.
struct FindCase
{
    const wchar_t* path;
    bool found;
};

TEST(XmlNavigation, FindPaths)
{
    // The first name alone decides what is found; the rest is checked for syntax but not followed.
    // So config[12] matches although there is one config, and config/device.info stops at config.
    // A null or empty path takes the next element of whatever name. The failing rows are
    // malformed, start with a slash or name no top-level element exactly.
    const FindCase cases[] = {
        {nullptr, true},           {L"", true},
        {L"config", true},         {L"config[1]", true},
        {L"config[12]", true},     {L"config[@a]", true},
        {L"config[@a='x]y']", true}, {L"config[@a=x]", true},
        {L"config[name]", true},   {L"config/device.info", true},
        {L"config/@a", true},      {L"config[2]/b[@c=\"d\"]/@e", true},
        {L"/config", false},       {L"config[", false},
        {L"config[1", false},      {L"config[0]", false},
        {L"config[]", false},      {L"config/", false},
        {L"config/@", false},      {L"config/@a/b", false},
        {L"config]", false},       {L"config x", false},
        {L"config[@a='x]", false}, {L"con", false},
        {L"configx", false},       {L"Config", false},
    };
    for (const FindCase& c : cases) {
        // Each row needs a new document, because a successful find would leave the next one
        // searching after config.
        XmlDocument doc(kConfig);
        EXPECT_EQ(doc.FindElement(c.path), c.found) << (c.path ? Utf8(c.path) : "null");
        // Confirms that the longer paths still stop at config, and that a failed find makes
        // nothing current.
        EXPECT_EQ(doc.GetCurrentPosition(), c.found ? 1 : 0);
    }
}

// The flag affects three comparisons: start tag with end tag, the name in a find, and attribute
// names.
TEST(XmlNavigation, CaselessFlagFoldsAsciiNames)
{
    XmlDocument doc;
    // Has to be set before the text, since the parse itself compares Config with CONFIG and would
    // otherwise report an unended element.
    doc.SetFlags(XmlDocument::kCaselessNames);
    ASSERT_TRUE(doc.SetText(L"<Config Mode=\"on\"><Ab\u00E9cd/></CONFIG>"));
    ASSERT_TRUE(doc.FindElement(L"config"));
    EXPECT_EQ(doc.GetAttribute(L"MODE"), L"on");
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_FALSE(doc.FindElement(L"AB\u00C9CD")) << "only ASCII letters fold";
    // After the first equal pair above 0x7F the rest must match exactly.
    EXPECT_FALSE(doc.FindElement(L"aB\u00E9CD"));
    EXPECT_TRUE(doc.FindElement(L"aB\u00E9cd"));
}

// The refusal depends on the mode flag alone: once it is cleared, the same find succeeds without a
// new parse.
TEST(XmlNavigation, WriteModeRefusesFinds)
{
    XmlDocument doc(kConfig);
    doc.SetFlags(XmlDocument::kPiecewiseWrite);
    EXPECT_FALSE(doc.FindElement(L"config"));
    doc.SetFlags(0);
    EXPECT_TRUE(doc.FindElement(L"config"));
}

// A refused call keeps the old text. Null is treated as an empty text instead: the document is
// emptied and the answer is false because there is no root, yet the object takes new text
// afterwards.
TEST(XmlSetText, PiecewiseModesRefuseAndNullEmpties)
{
    XmlDocument doc(L"<a/>");
    doc.SetFlags(XmlDocument::kPiecewiseRead);
    EXPECT_FALSE(doc.SetText(L"<b/>"));
    EXPECT_STREQ(doc.GetText(), L"<a/>");
    doc.SetFlags(XmlDocument::kPiecewiseWrite);
    EXPECT_FALSE(doc.SetText(L"<b/>"));
    EXPECT_STREQ(doc.GetText(), L"<a/>");
    doc.SetFlags(0);
    EXPECT_FALSE(doc.SetText(nullptr));
    EXPECT_STREQ(doc.GetText(), L"");
    EXPECT_FALSE(doc.FindElement(nullptr));
    EXPECT_TRUE(doc.SetText(L"<b/>"));
    EXPECT_TRUE(doc.FindElement(L"b"));
}

// Unlike a repeated Parse, which adds to the list, SetText starts a new one, so old events do not
// mix with those of the new text.
TEST(XmlSetText, ResultListHoldsOnlyTheLastParse)
{
    XmlDocument doc(L"<a/><b/>");
    EXPECT_EQ(Utf8(doc.GetResult()), "<root_has_sibling/>");
    EXPECT_TRUE(doc.SetText(L"<a/>"));
    EXPECT_STREQ(doc.GetResult(), L"");
}

// Checks the count, the last entry, the sibling links and a full walk, so that an element lost or
// misplaced while the table grows is noticed.
TEST(XmlSetText, LargeDocumentGrowsTheTableOverBlocks)
{
    // More elements than one block of the table holds.
    std::wstring text = L"<r>";
    const int count = 150000;
    for (int i = 0; i < count; ++i)
        text += L"<i/>";
    text += L"</r>";
    XmlDocument doc(text.c_str());
    // The two extra entries are the document at 0 and r at 1, which puts the children at 2 to
    // count + 1.
    ASSERT_EQ(doc.GetEntryCount(), count + 2);
    const ElementEntry* last = doc.GetEntry(count + 1);
    ASSERT_NE(last, nullptr);
    // The tag of r takes 3 characters and each child 4, so the last child starts after count - 1
    // others.
    EXPECT_EQ(last->start, 3 + 4 * (count - 1));
    // The first child's prevSibling wraps round to the last one, which gives the end of the list
    // without a walk.
    EXPECT_EQ(doc.GetEntry(doc.GetEntry(2)->prevSibling), last) << "the ring reaches the last child";
    ASSERT_TRUE(doc.FindElement(L"r"));
    ASSERT_TRUE(doc.EnterElement());
    int seen = 0;
    // The loop ends because a find fails once there is no later sibling.
    while (doc.FindElement(L"i"))
        ++seen;
    EXPECT_EQ(seen, count);
}

}  // namespace
