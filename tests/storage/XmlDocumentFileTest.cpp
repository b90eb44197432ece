/*
 * Runs tables of byte strings and texts through XmlDocument's file handling: Save and Load on an
 * object, and the static ReadDocumentFile and WriteDocumentFile beneath a plain string. Each table
 * drives one parameterized test, which writes real files into a TempDir and compares raw bytes,
 * decoded text, flags and the list of events that the call reports. The flags matter in both
 * directions: they go in as a request and come back telling which byte order mark was found or
 * kept. Separate tests cover missing files and folders, text that does not parse, and the
 * piecewise modes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XmlDocument.h"
#include "XmlTestSupport.h"

namespace {

using xmltest::ReadBytes;
using xmltest::TempDir;
using xmltest::TreeDump;
using xmltest::Utf8;
using xmltest::WriteBytes;

// Returns the first line of the Windows message for an error code, or an empty string if the
// system has none. The text depends on the machine's language, so the tests ask for it at run time
// instead of spelling it out.
std::wstring SystemMessage(DWORD code)
{
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function stores a pointer to memory it allocates, so
    // the address of the pointer is passed under a cast and the memory must go back through
    // LocalFree. FORMAT_MESSAGE_IGNORE_INSERTS is needed because no arguments are passed for
    // placeholders such as %1.
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // The buffer stays null when the call fails; building a wstring from null would be undefined.
    std::wstring msg = buffer ? buffer : L"";
    if (buffer)
        LocalFree(buffer);
    // System messages usually end in a line break. If there is none, find_first_of gives npos and
    // substr keeps the whole text.
    msg = msg.substr(0, msg.find_first_of(L"\r\n"));
    return msg;
}

// An attribute expected on the root element, with its value after references have been decoded.
struct Attribute
{
    const wchar_t* name;
    const wchar_t* value;
};

// The expected bytes are std::string rather than char pointers because UTF-16 files contain zero
// bytes, which would end a C string early.
struct RoundTripCase
{
    const char* name;
    const wchar_t* text;
    int flags;
    std::string starts;    // the file begins with these bytes
    std::string contains;  // and holds these
    std::vector<Attribute> rootAttributes;
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

// Rows with zero bytes give the length explicitly, or the literal would be cut at the first zero.
// In utf16le_with_mark, U+4E2D is stored low byte first as 2D 4E, and U+1F600 becomes the pair
// D83D DE00, stored as 3D D8 00 DE. The GBK, gb2312 and windows-1252 rows carry no mark, so the
// declared name alone picks the encoding.
const RoundTripCase kRoundTrips[] = {
    {"utf8_without_mark", L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r name=\"\u4E2D\u6587 \u00E9 \U0001F600\"/>\r\n", 0,
     "<?xml", "\xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9 \xF0\x9F\x98\x80", {{L"name", L"\u4E2D\u6587 \u00E9 \U0001F600"}}},
    {"utf8_with_mark", L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r name=\"\u4E2D\"/>\r\n", XmlDocument::kBomUtf8,
     "\xEF\xBB\xBF<?xml", "\xE4\xB8\xAD", {{L"name", L"\u4E2D"}}},
    {"utf16le_with_mark", L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<r name=\"\u4E2D\U0001F600\"/>\r\n",
     XmlDocument::kBomUtf16Le, std::string("\xFF\xFE<\0?\0", 6), std::string("\x2D\x4E\x3D\xD8\x00\xDE", 6),
     {{L"name", L"\u4E2D\U0001F600"}}},
    {"utf16be_with_mark", L"<?xml version=\"1.0\"?>\r\n<r name=\"\u4E2D\"/>\r\n", XmlDocument::kBomUtf16Be,
     std::string("\xFE\xFF\0<\0?", 6), std::string("\x4E\x2D", 2), {{L"name", L"\u4E2D"}}},
    {"gbk_declared", L"<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<r name=\"\u4E2D\u6587\"/>\r\n", 0, "<?xml",
     "\"\xD6\xD0\xCE\xC4\"", {{L"name", L"\u4E2D\u6587"}}},
    {"gb2312_declared", L"<?xml version='1.0' encoding='gb2312'?>\r\n<r name=\"\u6587\u4E2D\"/>\r\n", 0, "<?xml",
     "\"\xCE\xC4\xD6\xD0\"", {{L"name", L"\u6587\u4E2D"}}},
    {"windows1252_declared", L"<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<r name=\"caf\u00E9 na\u00EFve \u20AC\"/>\r\n",
     0, "<?xml", "\"caf\xE9 na\xEFve \x80\"", {{L"name", L"caf\u00E9 na\u00EFve \u20AC"}}},
    {"escaped_attributes", L"<r v=\"&lt;&gt;&amp;&apos;&quot;\" w='a&#10;b&#x9;' t=\"&amp;lt;\"/>", 0, "<r v=", "&amp;&apos;",
     {{L"v", L"<>&'\""}, {L"w", L"a\nb\t"}, {L"t", L"&lt;"}}},
    {"empty_elements_comments_instructions",
     L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- first -->\r\n<?app setting=\"1\"?>\r\n"
     L"<r a=\"\">\r\n<e/>\r\n<e></e>\r\n<e x=\"1\" />\r\n<!-- inner --><?inner pi?>\r\n</r>\r\n",
     0, "<?xml", "<e></e>", {{L"a", L""}}},
};

class XmlRoundTrips : public ::testing::TestWithParam<RoundTripCase>
{
};

// Saves a text, checks the bytes on disk, loads them into a second document and compares text,
// flags and element tree with the first. Comparing both ends with the bytes in between catches a
// pair of errors in writing and reading that would cancel each other out.
TEST_P(XmlRoundTrips, SaveThenLoadGivesTheSameDocument)
{
    const RoundTripCase& c = GetParam();
    TempDir dir;
    std::wstring path = dir.File(L"doc.xml");
    XmlDocument out;
    out.SetText(c.text);
    out.SetFlags(c.flags);
    ASSERT_TRUE(out.Save(path.c_str())) << Utf8(out.GetResult());
    // Saving must leave the mark flags as they were, since a later save relies on them.
    EXPECT_EQ(out.GetFlags(), c.flags);

    std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.substr(0, c.starts.size()), c.starts);
    EXPECT_NE(bytes.find(c.contains), std::string::npos);

    XmlDocument in;
    ASSERT_TRUE(in.Load(path.c_str())) << Utf8(in.GetResult());
    EXPECT_EQ(Utf8(in.GetText()), Utf8(c.text));
    EXPECT_EQ(in.GetFlags(), c.flags);
    // The first tree came from SetText and the second from Load, so equal dumps show that both
    // ways lead to the same table.
    EXPECT_EQ(TreeDump(in), TreeDump(out));
    // GetAttribute reads the current element, and a freshly loaded document has none until a find
    // succeeds.
    ASSERT_TRUE(in.FindElement(L"r"));
    for (const Attribute& a : c.rootAttributes)
        EXPECT_EQ(Utf8(in.GetAttribute(a.name).GetString()), Utf8(a.value)) << Utf8(a.name);

    // Saved again with the flags the load left, the file is the same.
    std::wstring again = dir.File(L"again.xml");
    ASSERT_TRUE(in.Save(again.c_str()));
    EXPECT_EQ(ReadBytes(again), bytes);
}

// The row name becomes part of the test name, so it must be unique within the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, XmlRoundTrips, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTripCase>& i) { return std::string(i.param.name); });

// One file as raw bytes, with the text, flags and events that reading it must give.
struct ReadCase
{
    const char* name;
    std::string bytes;
    int flagsIn;
    const wchar_t* text;  // null: the bytes in the ANSI code page
    int flagsOut;
    const wchar_t* events;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

// The length in the read event leaves out the mark and counts bytes, or 16-bit units for UTF-16
// files with a mark; the converted length counts UTF-16 units. In utf8_mark the 11 bytes after the
// mark become 10 units, because C3 A9 is one character. In declared_in_capitals 52 bytes become
// 50, as two characters take two bytes each. In utf16le_without_mark five zero bytes are dropped
// from ten, and the five left are then tested as UTF-8.
const ReadCase kReads[] = {
    {"utf8_mark", "\xEF\xBB\xBF<a x=\"\xC3\xA9\"/>", 0, L"<a x=\"\u00E9\"/>", XmlDocument::kBomUtf8,
     L"<bom/><read encoding=\"UTF-8\" length=\"11\"/><converted_to encoding=\"UTF-16\" length=\"10\"/>"},
    {"lt_first_is_utf8_untested", "<a x=\"\xE9\"/>", 0, L"<a x=\"\uFFFD\"/>", 0,
     L"<read encoding=\"UTF-8\" length=\"10\"/><converted_to encoding=\"UTF-16\" length=\"10\"/>"},
    {"failed_test_reads_ansi", " <a x=\"\xE9\"/>", 0, nullptr, 0,
     L"<read encoding=\"\" length=\"11\"/><utf8_detection/><converted_to encoding=\"UTF-16\" length=\"11\"/>"},
    {"passed_test_reads_utf8", " <a x=\"\xC3\xA9\"/>", 0, L" <a x=\"\u00E9\"/>", 0,
     L"<read encoding=\"UTF-8\" length=\"12\"/><utf8_detection/><converted_to encoding=\"UTF-16\" length=\"11\"/>"},
    {"declared_in_capitals", "<?xml version=\"1.0\" encoding=\"GB2312\"?><a x=\"\xD6\xD0\xCE\xC4\"/>", 0,
     L"<?xml version=\"1.0\" encoding=\"GB2312\"?><a x=\"\u4E2D\u6587\"/>", 0,
     L"<read encoding=\"GB2312\" length=\"52\"/><converted_to encoding=\"UTF-16\" length=\"50\"/>"},
    {"unknown_name_reads_ansi", "<?xml version='1.0' encoding='x-unknown'?><a x='\xE9'/>", 0, nullptr, 0,
     L"<read encoding=\"x-unknown\" length=\"52\"/><converted_to encoding=\"UTF-16\" length=\"52\"/>"},
    {"utf16le_without_mark", std::string(" \0<\0a\0/\0>\0", 10), 0, L" <a/>", 0,
     L"<read encoding=\"UTF-8\" length=\"10\"/><nulls_removed count=\"5\"/><utf8_detection/>"
     L"<converted_to encoding=\"UTF-16\" length=\"5\"/>"},
    {"utf16be_mark", std::string("\xFE\xFF\0<\0a\0/\0>", 10), 0, L"<a/>", XmlDocument::kBomUtf16Be,
     L"<bom/><read encoding=\"UTF-16BE\" length=\"4\"/><endian_swap/>"},
    {"utf16le_mark", std::string("\xFF\xFE<\0a\0 \0x\0=\0\"\0\x2D\x4E\"\0/\0>\0", 22), 0, L"<a x=\"\u4E2D\"/>",
     XmlDocument::kBomUtf16Le, L"<bom/><read encoding=\"UTF-16LE\" length=\"10\"/>"},
    {"html_meta_charset",
     "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=gb2312\"></head>"
     "<body x=\"\xD6\xD0\"/></html>",
     0,
     L"<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=gb2312\"></head>"
     L"<body x=\"\u4E2D\"/></html>",
     0, L"<read encoding=\"gb2312\" length=\"108\"/><converted_to encoding=\"UTF-16\" length=\"107\"/>"},
    {"old_mark_flags_cleared", "<a/>", XmlDocument::kBomUtf16Be | XmlDocument::kBomUtf8, L"<a/>", 0,
     L"<read encoding=\"UTF-8\" length=\"4\"/><converted_to encoding=\"UTF-16\" length=\"4\"/>"},
    {"empty_file", "", XmlDocument::kBomUtf8 | XmlDocument::kAppend, L"", XmlDocument::kBomUtf8,
     L"<read encoding=\"\" length=\"0\"/>"},
};

class XmlReadCases : public ::testing::TestWithParam<ReadCase>
{
};

// Reads each file twice: once with all the arguments, once with null for the result and the flags,
// and expects the same text both times.
TEST_P(XmlReadCases, TextFlagsAndEvents)
{
    const ReadCase& c = GetParam();
    TempDir dir;
    std::wstring path = dir.File(L"in.xml");
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    // Both strings start with old content so that a read which appended to them, or left them
    // alone, would fail the comparisons below.
    std::wstring text = L"left over", result = L"<old/>";
    int flags = c.flagsIn;
    ASSERT_TRUE(XmlDocument::ReadDocumentFile(text, &result, path.c_str(), &flags));
    // Without a declared or detected encoding the reader falls back to the ANSI code page, which
    // differs between machines, so the expected text is converted here with the same code page.
    std::wstring expected = c.text ? std::wstring(c.text) : xmltest::Wide(c.bytes, CP_ACP);
    EXPECT_EQ(Utf8(text), Utf8(expected));
    EXPECT_EQ(flags, c.flagsOut);
    EXPECT_EQ(Utf8(result), Utf8(c.events));
    // The optional arguments may be left out.
    std::wstring bare;
    EXPECT_TRUE(XmlDocument::ReadDocumentFile(bare, nullptr, path.c_str(), nullptr));
    EXPECT_EQ(bare, text);
}

INSTANTIATE_TEST_SUITE_P(Table, XmlReadCases, ::testing::ValuesIn(kReads),
                         [](const ::testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.name); });

// A failed open clears the text, leaves the flags untouched and reports one file_error event.
TEST(XmlReadFile, MissingFileFailsWithTheSystemMessage)
{
    TempDir dir;
    std::wstring path = dir.File(L"missing.xml");
    std::wstring text = L"left over", result;
    int flags = XmlDocument::kBomUtf8;
    EXPECT_FALSE(XmlDocument::ReadDocumentFile(text, &result, path.c_str(), &flags));
    EXPECT_EQ(text, L"");
    EXPECT_EQ(flags, XmlDocument::kBomUtf8);
    // The expected event is built with XmlDocument itself because the message is not known in
    // advance. The order of the two calls matters, since the comparison is on the exact text with
    // msg before n; the value 2 is ERROR_FILE_NOT_FOUND.
    XmlDocument expected;
    expected.SetText(L"<file_error/>");
    expected.FindElement(L"file_error");
    expected.SetAttributeAt(1, L"msg", SystemMessage(ERROR_FILE_NOT_FOUND).c_str());
    expected.SetAttributeAt(1, L"n", 2);
    EXPECT_EQ(Utf8(result), Utf8(expected.GetText()));
    // Guards the comparison above, which would also hold if both messages were empty.
    EXPECT_FALSE(SystemMessage(ERROR_FILE_NOT_FOUND).empty());
}

// The document is first moved inside config, so that a position kept from the old tree would show
// up. After the failed load there is nothing to find, no level to leave and no attribute to read.
TEST(XmlReadFile, FailedLoadLeavesAnEmptyDocument)
{
    TempDir dir;
    XmlDocument doc(L"<config><device.info/></config>");
    ASSERT_TRUE(doc.FindElement(L"config") && doc.EnterElement());
    EXPECT_FALSE(doc.Load(dir.File(L"missing.xml").c_str()));
    EXPECT_STREQ(doc.GetText(), L"");
    EXPECT_FALSE(doc.FindElement(nullptr));
    EXPECT_FALSE(doc.LeaveElement());
    EXPECT_EQ(doc.GetAttribute(L"x"), L"");
}

// The file is read without trouble, yet Load returns false because the text has two roots. The
// result list joins both stages: the events of the read come first, then that of the parse.
TEST(XmlReadFile, LoadFailsOnAFileThatDoesNotParse)
{
    TempDir dir;
    std::wstring path = dir.File(L"two.xml");
    ASSERT_TRUE(WriteBytes(path, "<a/><b/>"));
    XmlDocument doc;
    EXPECT_FALSE(doc.Load(path.c_str()));
    EXPECT_EQ(Utf8(doc.GetResult()), "<read encoding=\"UTF-8\" length=\"8\"/><converted_to encoding=\"UTF-16\" "
                                     "length=\"8\"/><root_has_sibling/>");
}

// In either piecewise mode both calls are refused without side effects: the document keeps its
// text and the file its bytes.
TEST(XmlReadFile, PiecewiseModesRefuseLoadAndSave)
{
    TempDir dir;
    std::wstring path = dir.File(L"doc.xml");
    ASSERT_TRUE(WriteBytes(path, "<a/>"));
    for (int mode : {XmlDocument::kPiecewiseRead, XmlDocument::kPiecewiseWrite}) {
        XmlDocument doc(L"<b/>");
        doc.SetFlags(mode);
        EXPECT_FALSE(doc.Load(path.c_str()));
        EXPECT_STREQ(doc.GetText(), L"<b/>");
        EXPECT_FALSE(doc.Save(path.c_str()));
        EXPECT_EQ(ReadBytes(path), "<a/>");
    }
}

// One text with the flags to write it under, and the answer, file content, events and flags
// expected afterwards.
struct WriteCase
{
    const char* name;
    const wchar_t* text;
    int flagsIn;
    bool ok;
    std::string bytes;  // the whole file afterwards
    const wchar_t* events;
    int flagsOut;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

// In four_byte_utf8, 49 units become 51 bytes, because the surrogate pair counts as two units and
// takes four bytes. A character the code page lacks is written as a question mark and reported as
// conversion_loss, but the write still succeeds. A mark flag wins over the declared name. For
// UTF-16 the length counts units without the mark, so utf16be_swapped reports 4 for a file of ten
// bytes. The append flag is cleared on return while the mark flag stays.
const WriteCase kWrites[] = {
    {"four_byte_utf8", L"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a x=\"\U0001F600\"/>", 0, true,
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a x=\"\xF0\x9F\x98\x80\"/>",
     L"<converted_from encoding=\"UTF-16\" length=\"49\"/><write encoding=\"UTF-8\" length=\"51\"/>", 0},
    {"loss_in_windows1252", L"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a x=\"\u4E2D\u00E9\"/>", 0, true,
     "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a x=\"?\xE9\"/>",
     L"<converted_from encoding=\"UTF-16\" length=\"56\"/><conversion_loss/><write encoding=\"windows-1252\" length=\"56\"/>",
     0},
    {"undeclared_is_utf8", L"<a x=\"\u00E9\"/>", 0, true, "<a x=\"\xC3\xA9\"/>",
     L"<converted_from encoding=\"UTF-16\" length=\"10\"/><write encoding=\"UTF-8\" length=\"11\"/>", 0},
    {"mark_decides_the_encoding", L"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a/>", XmlDocument::kBomUtf8, true,
     "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?><a/>",
     L"<bom/><converted_from encoding=\"UTF-16\" length=\"49\"/><write encoding=\"UTF-8\" length=\"49\"/>",
     XmlDocument::kBomUtf8},
    {"utf16be_swapped", L"<a/>", XmlDocument::kBomUtf16Be, true, std::string("\xFE\xFF\0<\0a\0/\0>", 10),
     L"<bom/><endian_swap/><write encoding=\"UTF-16BE\" length=\"4\"/>", XmlDocument::kBomUtf16Be},
    {"empty_text_empties_the_file", L"", 0, true, "", L"<write encoding=\"\" length=\"0\"/>", 0},
    {"append_adds_no_second_mark", L"<b/>", XmlDocument::kBomUtf8 | XmlDocument::kAppend, true, "old<b/>",
     L"<converted_from encoding=\"UTF-16\" length=\"4\"/><write encoding=\"UTF-8\" length=\"4\"/>",
     XmlDocument::kBomUtf8},
    // A text that converts to nothing is refused and the old file stays.
    {"nothing_to_write_fails", L"<?xml version=\"1.0\" encoding=\"utf-32\"?><a/>", 0, false, "old",
     L"<conversion_error encoding=\"utf-32\"/>", 0},
};

class XmlWriteCases : public ::testing::TestWithParam<WriteCase>
{
};

// Covers replacing, appending and refusing with one starting state.
TEST_P(XmlWriteCases, BytesAndEvents)
{
    const WriteCase& c = GetParam();
    TempDir dir;
    std::wstring path = dir.File(L"out.xml");
    // The old content tells the outcomes apart: a plain write replaces it, an append keeps it in
    // front, and a refused write leaves it alone.
    ASSERT_TRUE(WriteBytes(path, "old"));
    std::wstring result = L"<old/>";
    int flags = c.flagsIn;
    EXPECT_EQ(XmlDocument::WriteDocumentFile(c.text, &result, path.c_str(), &flags), c.ok);
    EXPECT_EQ(ReadBytes(path), c.bytes);
    EXPECT_EQ(Utf8(result), Utf8(c.events));
    EXPECT_EQ(flags, c.flagsOut);
}

INSTANTIATE_TEST_SUITE_P(Table, XmlWriteCases, ::testing::ValuesIn(kWrites),
                         [](const ::testing::TestParamInfo<WriteCase>& i) { return std::string(i.param.name); });

// An empty text is a valid thing to write: the file is created with no bytes, and null is accepted
// for both the result and the flags.
TEST(XmlWriteFile, EmptyTextCreatesAnEmptyFile)
{
    TempDir dir;
    std::wstring path = dir.File(L"new.xml");
    EXPECT_TRUE(XmlDocument::WriteDocumentFile(L"", nullptr, path.c_str(), nullptr));
    EXPECT_TRUE(xmltest::FileExists(path));
    EXPECT_EQ(ReadBytes(path), "");
}

// A missing folder gives code 3, ERROR_PATH_NOT_FOUND, unlike the 2 of a missing file. Only the
// parts around the message are compared, since its wording depends on the system.
TEST(XmlWriteFile, FolderThatIsMissingFails)
{
    TempDir dir;
    std::wstring path = dir.File(L"no\\such\\folder.xml");
    std::wstring result;
    EXPECT_FALSE(XmlDocument::WriteDocumentFile(L"<a/>", &result, path.c_str(), nullptr));
    EXPECT_NE(Utf8(result).find("<file_error msg="), std::string::npos);
    EXPECT_NE(Utf8(result).find(" n=\"3\"/>"), std::string::npos) << Utf8(result);
}

}  // namespace
