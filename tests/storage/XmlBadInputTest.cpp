/*
 * Feeds broken, random and oversized XML to XmlDocument and checks that it refuses the input,
 * names the trouble in its result list and can be used again. The table of cases pairs a function
 * that makes the bytes with an event name to look for in that list; each case is written to a file
 * in a temporary folder and loaded from there. The separate tests at the end probe limits of
 * depth, memory, file size and start tag length.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "XmlDocument.h"
#include "XmlTestSupport.h"

namespace {

using xmltest::TempDir;
using xmltest::Utf8;

// The truncated case needs half of this, 111 bytes, to end inside the device.info start tag; check
// that after changing the text.
const char kGood[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<config>\r\n"
    "  <device.info name=\"Q770\" type=\"601\" vid=\"1A2C\" pid=\"7002\" layout_file=\"q770\"/>\r\n"
    "  <software caption=\"Ostrel Q770\" version=\"1.0\"><website url=\"x\"/></software>\r\n"
    "</config>\r\n";

std::string Garbage(unsigned seed, size_t size)
{
    // The sequence of mt19937 is fixed by the C++ standard, so a seed gives the same bytes
    // everywhere.
    std::mt19937 rng(seed);
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(rng() & 0xFF);
    return out;
}

std::string Nested(int depth)
{
    std::string out;
    // Seven bytes a level: three for the start tag, four for the end tag.
    out.reserve(static_cast<size_t>(depth) * 7);
    for (int i = 0; i < depth; ++i)
        out += "<e>";
    for (int i = 0; i < depth; ++i)
        out += "</e>";
    return out;
}

std::string HugeAttribute()
{
    std::string out = "<config><a v=\"";
    out.append(50u << 20, 'x');
    out += "\"/></config>";
    return out;
}

struct BadCase
{
    const char* name;
    // A function, not a string, so the large inputs exist only while their case runs and not in
    // the static table.
    std::function<std::string()> bytes;
    const char* event;  // an event that the result must show
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

const BadCase kBadCases[] = {
    {"truncated", [] { return std::string(kGood, sizeof(kGood) / 2); }, "unterminated_tag_syntax"},
    {"truncated_after_a_tag", [] { std::string s(kGood); return s.substr(0, s.find("<software")); },
     "unended_start_tag"},
    {"unbalanced", [] { return std::string("<config><a></b></config>"); }, "lone_end_tag"},
    {"unbalanced_close_missing", [] { return std::string("<config><a><b/></config>"); }, "unended_start_tag"},
    {"missing_quote", [] { return std::string("<config><a v=\"1/></config>"); }, "unterminated_tag_syntax"},
    {"missing_quote_mid_file",
     [] {
         std::string s(kGood);
         // Drops the quote that closes the url value; no later quote exists, so the tag never
         // ends.
         s.erase(s.find("\"/></software>"), 1);
         return s;
     },
     "unterminated_tag_syntax"},
    {"garbage_1", [] { return Garbage(1, 4096); }, ""},
    {"garbage_2", [] { return Garbage(2, 65536); }, ""},
    {"garbage_3", [] { return "<" + Garbage(3, 100000); }, ""},
    {"garbage_utf16", [] { return "\xFF\xFE" + Garbage(4, 100001); }, "bom"},
    {"attribute_of_50_megabytes", HugeAttribute, "tag_too_long"},
    {"nested_100000", [] { return Nested(100000); }, "nesting_too_deep"},
    {"open_60000",
     [] {
         std::string s;
         for (int i = 0; i < 60000; ++i)
             s += "<e>";
         return s;
     },
     "unended_start_tag"},
    {"stray_end_tags_under_deep_nesting",
     [] {
         // Looking for each stray end tag among all open elements would take 20000 * 200000 = 4
         // billion comparisons.
         std::string s;
         for (int i = 0; i < 20000; ++i)
             s += "<e>";
         for (int i = 0; i < 200000; ++i)
             s += "</x>";
         return s;
     },
     "lone_end_tag"},
};

class XmlBadInput : public ::testing::TestWithParam<BadCase>
{
};

// Every element of a document reached by the navigation calls, with each
// attribute read: what a reader does with whatever loaded.
int VisitAll(XmlDocument& doc)
{
    int seen = 0;
    xmltest::WalkElements(doc, [&](int, int) {
        ++seen;
        doc.GetAttribute(L"v");
    });
    return seen;
}

TEST_P(XmlBadInput, LoadFailsCleanly)
{
    const BadCase& c = GetParam();
    TempDir dir;
    std::wstring path = dir.File(L"bad.xml");
    ASSERT_TRUE(xmltest::WriteBytes(path, c.bytes()));
    XmlDocument doc;
    EXPECT_FALSE(doc.Load(path.c_str()));
    std::string result = Utf8(doc.GetResult());
    EXPECT_NE(result.find(c.event), std::string::npos) << result;
    // The list stays short even where the input holds 200000 errors.
    EXPECT_LT(result.size(), 2000u);
    // The table that a failed parse leaves is still sound to walk.
    EXPECT_TRUE(xmltest::TableIsSound(doc));
    VisitAll(doc);
    // And the document is usable again.
    EXPECT_TRUE(doc.SetText(L"<ok/>"));
}

// Case names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, XmlBadInput, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

TEST(XmlBadInputLimits, DeepButBoundedNestingLoadsAndWalks)
{
    TempDir dir;
    std::wstring path = dir.File(L"deep.xml");
    const int depth = 20000;
    ASSERT_TRUE(xmltest::WriteBytes(path, Nested(depth)));
    XmlDocument doc;
    ASSERT_TRUE(doc.Load(path.c_str())) << Utf8(doc.GetResult());
    EXPECT_EQ(VisitAll(doc), depth);
    // Entry 0 is the document itself and the root has depth 0, so the innermost of 20000 elements
    // is entry 20000 at depth 19999.
    EXPECT_EQ(doc.GetEntry(depth)->Depth(), depth - 1);
}

TEST(XmlBadInputLimits, HugeAttributeStaysWithinMemory)
{
    TempDir dir;
    std::wstring path = dir.File(L"huge.xml");
    ASSERT_TRUE(xmltest::WriteBytes(path, HugeAttribute()));
    PROCESS_MEMORY_COUNTERS before{}, after{};
    before.cb = after.cb = sizeof(before);
    GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof(before));
    XmlDocument doc;
    EXPECT_FALSE(doc.Load(path.c_str()));
    GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof(after));
    // The document keeps the text as UTF-16 (100 MB) and a small table; a
    // copy per element or per token, or a table sized by the text, would go
    // far past this.
    SIZE_T used = std::max(after.PeakPagefileUsage, after.PagefileUsage) - before.PagefileUsage;
    EXPECT_LT(used, static_cast<SIZE_T>(300u << 20));
    // doc still holds the text: over 52 million characters of two bytes each. A counter that never
    // moved would fail here.
    EXPECT_GE(after.PagefileUsage - before.PagefileUsage, static_cast<SIZE_T>(100u << 20)) << "the counters work";
}

TEST(XmlBadInputLimits, FileBeyondTheSizeLimitIsRefused)
{
    TempDir dir;
    std::wstring path = dir.File(L"big.xml");
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    size.QuadPart = (1ll << 30) + 1;  // sparse where the file system allows
    BOOL sized = SetFilePointerEx(h, size, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    // The handle shares nothing, so Load could not open the file before it is closed.
    CloseHandle(h);
    ASSERT_TRUE(sized);
    XmlDocument doc;
    EXPECT_FALSE(doc.Load(path.c_str()));
    EXPECT_STREQ(doc.GetText(), L"");
    // 223 is the Windows code ERROR_FILE_TOO_LARGE.
    EXPECT_NE(Utf8(doc.GetResult()).find(" n=\"223\"/>"), std::string::npos) << Utf8(doc.GetResult());
}

TEST(XmlBadInputLimits, OversizedStartTagBuiltByEditsIsRefused)
{
    XmlDocument doc(L"<a/>");
    ASSERT_TRUE(doc.FindElement(L"a"));
    // The value alone fills the limit, so with the tag around it the start tag is too long.
    std::wstring big(ElementEntry::kMaxStartTagLength, L'x');
    EXPECT_FALSE(doc.SetAttributeAt(1, L"v", big.c_str()));
    EXPECT_STREQ(doc.GetText(), L"<a/>");
}

}  // namespace
