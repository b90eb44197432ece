/*
 * Checks CString's formatting, buffer access, slicing, searching, editing, tokenizing and
 * conversion. The table of conversions goes through Fmt, which passes its variable arguments to
 * FormatV; the other tests call the methods directly. Many of them change one string step by step,
 * so an expectation holds only after the lines before it, and reordering them changes the results.
 */
#include "CString.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The result is held as a CString that owns its text, so the outcomes of all rows exist side by
// side until the loop compares them.
struct FormatCase {
    const wchar_t* expected;
    CString actual;
};

// Arguments pass through unconverted, so each must have the type its conversion expects. The list
// is used up by FormatV and may only be ended afterwards.
CString Fmt(const wchar_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    CString s;
    s.FormatV(fmt, ap);
    va_end(ap);
    return s;
}

TEST(CStringFormat, ConversionsKeepTheWindowsMeaning)
{
    // Standard C reads %s in a wide format as narrow text, so the rows with wide %s arguments
    // would fail on a formatter that follows it.
    const FormatCase cases[] = {
        {L"abc", Fmt(L"%s", L"abc")},                       // %s is wide in a wide format
        {L"[  ab]", Fmt(L"[%4s]", L"ab")},
        {L"[ab  ]", Fmt(L"[%-4s]", L"ab")},
        {L"narrow", Fmt(L"%S", "narrow")},                  // %S is the narrow one
        {L"-42", Fmt(L"%d", -42)},
        {L"00042", Fmt(L"%05d", 42)},
        {L"4294967295", Fmt(L"%u", 0xFFFFFFFFu)},
        {L"ff", Fmt(L"%x", 255)},
        {L"00FF", Fmt(L"%04X", 255)},
        {L"VID_1A2C&PID_7002", Fmt(L"VID_%04X&PID_%04X", 0x1A2C, 0x7002)},
        {L"12345", Fmt(L"%04X", 0x12345)},                  // a width is a minimum
        {L"x", Fmt(L"%c", L'x')},
        {L"100%", Fmt(L"%d%%", 100)},
        {L"9223372036854775807", Fmt(L"%lld", 9223372036854775807LL)},
        {L"1.50", Fmt(L"%.2f", 1.5)},
        {L"\x4e2d\x6587", Fmt(L"%s", L"\x4e2d\x6587")},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, c.actual.GetString());
}

TEST(CStringFormat, LongOutputGrowsTheBuffer)
{
    std::wstring big(5000, L'q');
    CString s;
    s.Format(L"<%s>", big.c_str());
    // 5000 letters and two brackets make 5002, with the last at index 5001; the appended digit
    // then lands at 5002.
    ASSERT_EQ(5002, s.GetLength());
    EXPECT_EQ(L'<', s[0]);
    EXPECT_EQ(L'>', s[5001]);
    s.AppendFormat(L"%d", 7);
    EXPECT_EQ(L'7', s[5002]);
}

TEST(CStringBuffer, WriteThenReleaseTakesTextUpToTheNul)
{
    CString s(L"old");
    // The text written through the pointer counts only after ReleaseBuffer, which measures it up
    // to the terminator, here 17 characters.
    wchar_t* p = s.GetBuffer(64);
    wcscpy(p, L"written by an API");
    s.ReleaseBuffer();
    EXPECT_STREQ(L"written by an API", s);
    EXPECT_EQ(17, s.GetLength());

    // Asking for 0 characters must keep the existing text: a terminator at index 3 then cuts it to
    // "wri".
    p = s.GetBuffer(0);
    p[3] = L'\0';
    s.ReleaseBuffer();
    EXPECT_STREQ(L"wri", s);

    s.GetBuffer(10);
    // A given length takes the place of the search for the terminator.
    s.ReleaseBuffer(2);
    EXPECT_STREQ(L"wr", s);
}

TEST(CStringSlices, ClampToTheText)
{
    CString s(L"keyboard");
    EXPECT_STREQ(L"key", s.Left(3));
    EXPECT_STREQ(L"keyboard", s.Left(100));
    EXPECT_STREQ(L"", s.Left(-1));
    EXPECT_STREQ(L"board", s.Right(5));
    EXPECT_STREQ(L"keyboard", s.Right(50));
    EXPECT_STREQ(L"boa", s.Mid(3, 3));
    EXPECT_STREQ(L"board", s.Mid(3));
    EXPECT_STREQ(L"", s.Mid(8));
    EXPECT_STREQ(L"", s.Mid(20, 2));
    // A negative start counts as 0 and leaves the count at 2.
    EXPECT_STREQ(L"ke", s.Mid(-5, 2));
}

TEST(CStringSearch, FindAndReplace)
{
    CString s(L"a.b.c");
    EXPECT_EQ(1, s.Find(L'.'));
    // The start index is included in the search. The dots are at 1 and 3, so starting at 2 finds 3
    // and starting at 4 finds none.
    EXPECT_EQ(3, s.Find(L'.', 2));
    EXPECT_EQ(-1, s.Find(L'.', 4));
    EXPECT_EQ(-1, s.Find(L'.', 99));
    EXPECT_EQ(2, s.Find(L"b.c"));
    EXPECT_EQ(3, s.ReverseFind(L'.'));
    EXPECT_EQ(1, s.FindOneOf(L"x."));
    // Inserted text is not searched again; otherwise replacing a dot by two dots would never end.
    EXPECT_EQ(2, s.Replace(L".", L".."));
    EXPECT_STREQ(L"a..b..c", s);
    EXPECT_EQ(0, s.Replace(L"", L"x"));
    EXPECT_EQ(4, s.Replace(L'.', L'-'));
    EXPECT_EQ(4, s.Remove(L'-'));
    EXPECT_STREQ(L"abc", s);
}

TEST(CStringEdit, TrimCaseInsertDelete)
{
    CString s(L" \t padded \r\n");
    s.Trim();
    EXPECT_STREQ(L"padded", s);
    CString blank(L"   ");
    blank.Trim();
    EXPECT_TRUE(blank.IsEmpty());
    CString z(L"00120");
    z.TrimLeft(L'0');
    EXPECT_STREQ(L"120", z);

    CString c(L"MiXeD");
    // MakeUpper and MakeLower change the string itself, so they work on copies; c must stay mixed
    // for the lines below.
    EXPECT_STREQ(L"MIXED", CString(c).MakeUpper());
    EXPECT_STREQ(L"mixed", CString(c).MakeLower());
    EXPECT_EQ(0, c.CompareNoCase(L"mixed"));
    EXPECT_NE(0, c.Compare(L"mixed"));

    c.Insert(2, L"__");
    EXPECT_STREQ(L"Mi__XeD", c);
    c.Delete(2, 2);
    EXPECT_STREQ(L"MiXeD", c);
    c.Delete(4, 99);
    EXPECT_STREQ(L"MiXe", c);
}

TEST(CStringTokenize, SkipsDelimitersAndEnds)
{
    CString s(L",,one,two,,three,");
    // The position carries the state between calls and becomes -1 when no token is left. The loop
    // tests it before storing, so the final empty result is not added.
    int pos = 0;
    std::vector<std::wstring> got;
    for (CString t = s.Tokenize(L",", pos); pos != -1; t = s.Tokenize(L",", pos))
        got.push_back(t.GetString());
    EXPECT_EQ((std::vector<std::wstring>{L"one", L"two", L"three"}), got);
}

TEST(CStringConvert, NarrowTextAndConcatenation)
{
    CString s("plain ascii");
    EXPECT_STREQ(L"plain ascii", s);
    // The cast selects the narrow constructor, for which null means an empty string.
    CString n(static_cast<const char*>(nullptr));
    EXPECT_TRUE(n.IsEmpty());
    CString joined = CString(L"a") + L"b" + L'c' + CString(L"d");
    EXPECT_STREQ(L"abcd", joined);
    EXPECT_TRUE(joined == L"abcd");
    EXPECT_TRUE(CString(L"a") < CString(L"b"));
    EXPECT_EQ(3, CString(L'z', 3).GetLength());
}

}  // namespace
