// Dotted version texts: splitting, the piece-by-piece compare and the rule
// that decides whether the update button is marked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VersionText.h"

namespace {

TEST(SplitText, KeepsEmptyPiecesAndTheRest)
{
    struct Case {
        const wchar_t* text;
        std::vector<CString> pieces;
    };
    const Case cases[] = {
        {L"1.2.10", {L"1", L"2", L"10"}},
        {L"7", {L"7"}},
        {L"", {L""}},
        {L"1..2.", {L"1", L"", L"2", L""}},
        {L".", {L"", L""}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> expected, actual;
        for (const CString& piece : c.pieces) expected.push_back(piece.str());
        for (const CString& piece : SplitText(c.text, L'.')) actual.push_back(piece.str());
        EXPECT_EQ(expected, actual) << std::wstring(c.text);
    }
}

TEST(CompareVersions, ComparesPiecesAsNumbersWithMissingPiecesZero)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int expected;
    };
    const Case cases[] = {
        {L"1.2.10", L"1.2.9", -1},   // numbers, not texts
        {L"1.2.9", L"1.2.10", 1},
        {L"1.2", L"1.3", 1},
        {L"1.2", L"1.2.1", 1},       // the longer one is newer only by its extra piece
        {L"1.2.1", L"1.2", -1},
        {L"1.2", L"1.2.0", 0},
        {L"1.2.0.0", L"1.2", 0},
        {L"2.0", L"1.9.9.9", -1},
        {L"1.0.0", L"1.0.0", 0},
        {L"01.2", L"1.02", 0},
        {L"", L"0", 0},
        {L"1.0", L"99999999999999999999", 1},   // a huge piece does not wrap round
        {L"1.0.0", L"1.0.0\r\n", 0},             // a line end after the last piece
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CompareVersions(c.a, c.b)) << std::wstring(c.a) << L" vs " << std::wstring(c.b);
}

TEST(OffersNewerVersion, MarksOnlyANewerVersionTextOfUpToTenCharacters)
{
    struct Case {
        const wchar_t* running;
        const wchar_t* fetched;
        bool newer;
    };
    const Case cases[] = {
        {L"1.0.5", L"1.0.5", false},
        {L"1.0.5", L"1.0.5.1", true},
        {L"1.0.5", L"1.0.6", true},
        {L"1.0.5", L"1.0.4", false},
        {L"1.0.5", L"1.0.5.0", false},
        {L"1.0.5", L"", false},
        {L"1.0.5", L"1.0.10.000", true},    // ten characters
        {L"1.0.5", L"1.0.10.0000", false},  // eleven: not a version text
        {L"1.0.5", L"<html>404", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.newer, OffersNewerVersion(c.running, c.fetched)) << std::wstring(c.fetched);
}

} // namespace
