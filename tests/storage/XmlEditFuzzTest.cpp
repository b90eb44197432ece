// Entries that an edit took out of the document, and random sequences of the
// documented calls: no call may throw, act on an entry that no longer
// belongs to the document, or leave a table that differs from what parsing
// the text again builds.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "XmlDocument.h"
#include "XmlTestSupport.h"

namespace {

using xmltest::TreeDump;
using xmltest::Utf8;

// The entries reachable from the document entry: the live elements.
std::set<int> LiveEntries(const XmlDocument& doc)
{
    std::set<int> live;
    std::vector<int> pending;
    if (const ElementEntry* root = doc.GetEntry(0))
        pending.push_back(root->firstChild);
    while (!pending.empty()) {
        int e = pending.back();
        pending.pop_back();
        for (; e; e = doc.GetEntry(e)->nextSibling) {
            if (!live.insert(e).second)
                return live;  // a ring: TreeDump reports it
            if (doc.GetEntry(e)->firstChild)
                pending.push_back(doc.GetEntry(e)->firstChild);
        }
    }
    return live;
}

// An element whose content was replaced takes its old children out of the
// document; their entries must not be edited any more.
TEST(XmlEdit, EntriesOfReplacedContentAreRefused)
{
    struct Case { const char* name; const wchar_t* text; };
    const Case cases[] = {
        // The old children lay beyond the new, shorter text.
        {"past the text", L"<r><old><deep a=\"1\"/></old><b/><c/><d/></r>"},
        // The old children's positions now lie inside another element.
        {"inside another element", L"<r><x/><y/><z/></r>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlDocument doc(c.text);
        ASSERT_TRUE(doc.FindElement(L"r") && doc.EnterElement());
        ASSERT_TRUE(doc.AddElement(L"n", nullptr, XmlDocument::kAddReplaceContent));
        ASSERT_TRUE(doc.AddElement(L"m", L"a longer text than the one it replaced"));
        const std::wstring before = doc.GetText();
        const std::set<int> live = LiveEntries(doc);
        for (int e = 1; e < doc.GetEntryCount(); ++e) {
            if (live.count(e))
                continue;
            SCOPED_TRACE(e);
            EXPECT_FALSE(doc.SetAttributeAt(e, L"k", L"v"));
            EXPECT_FALSE(doc.SetAttributeAt(e, L"k", 7));
            EXPECT_EQ(doc.GetEntry(e), nullptr);
        }
        EXPECT_EQ(Utf8(doc.GetText()), Utf8(before));
        XmlDocument reparsed(doc.GetText());
        EXPECT_EQ(TreeDump(doc), TreeDump(reparsed));
    }
}

// ---- random edits ----------------------------------------------------------------

const wchar_t* const kNames[] = {L"a", L"b", L"item", L"k"};
const wchar_t* const kTexts[] = {nullptr, L"", L"t", L"a<b&c>'\"", L"x]]>y", L"&amp; &x;", L"\u4e2d\u6587"};
const wchar_t* const kStarts[] = {
    L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n",
    L"<r/>",
    L"<r>\r\n  <a x=\"1\"/>\r\n  <b>text</b>\r\n</r>\r\n",
    L"<r><a><b/><c k='v'/></a><d></d></r>",
    L"",
};
const int kOptions[] = {
    0,
    XmlDocument::kAddNoLineBreak,
    XmlDocument::kAddCData,
    XmlDocument::kAddSpaceBeforeSlash,
    XmlDocument::kAddKeepReferences,
    XmlDocument::kAddEscapeQuotes,
    XmlDocument::kAddReplaceContent,
    XmlDocument::kAddBefore,
    XmlDocument::kAddInside,
    XmlDocument::kAddInside | XmlDocument::kAddBefore,
    XmlDocument::kAddReplaceContent | XmlDocument::kAddNoLineBreak,
    XmlDocument::kAddInside | XmlDocument::kAddReplaceContent,
};

class XmlEditFuzz
{
public:
    explicit XmlEditFuzz(unsigned seed) : m_random(seed) {}

    // One random call; the description of every call made so far is kept
    // for the failure message.
    void Step(XmlDocument& doc)
    {
        switch (Pick(10)) {
        case 0:
            if (Pick(6) == 0) {
                const wchar_t* start = kStarts[Pick(std::size(kStarts))];
                Note(L"SetText " + std::wstring(start));
                doc.SetText(start);
            }
            break;
        case 1:
        case 2: {
            const wchar_t* name = Pick(3) ? kNames[Pick(std::size(kNames))] : nullptr;
            Note(L"FindElement " + std::wstring(name ? name : L"(any)"));
            doc.FindElement(name);
            break;
        }
        case 3:
            Note(L"EnterElement");
            doc.EnterElement();
            break;
        case 4:
            Note(L"LeaveElement");
            doc.LeaveElement();
            break;
        case 5:
        case 6:
        case 7: {
            const wchar_t* name = kNames[Pick(std::size(kNames))];
            const wchar_t* text = kTexts[Pick(std::size(kTexts))];
            const int options = kOptions[Pick(std::size(kOptions))];
            Note(L"AddElement " + std::wstring(name) + L" \"" + (text ? text : L"(null)") + L"\" " +
                 std::to_wstring(options));
            doc.AddElement(name, text, options);
            break;
        }
        default: {
            // Any index, the current element's most often: live, removed and
            // out of range ones alike.
            const int count = doc.GetEntryCount();
            const int entry = Pick(2) ? doc.GetCurrentPosition() : static_cast<int>(Pick(count + 2)) - 1;
            const wchar_t* name = kNames[Pick(std::size(kNames))];
            const std::wstring value = kTexts[1 + Pick(std::size(kTexts) - 1)];
            const bool live = LiveEntries(doc).count(entry) != 0;
            const std::wstring before = doc.GetText();
            Note(L"SetAttributeAt " + std::to_wstring(entry) + L" " + name + L"=" + value);
            const bool set = Pick(4) ? doc.SetAttributeAt(entry, name, value.c_str())
                                     : doc.SetAttributeAt(entry, name, static_cast<int>(Pick(1000)));
            if (!live) {
                EXPECT_FALSE(set) << "an entry that is not in the document was edited\n" << Calls();
                EXPECT_EQ(Utf8(doc.GetText()), Utf8(before)) << Calls();
            }
            break;
        }
        }
    }

    std::string Calls() const { return Utf8(m_calls); }

private:
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_random); }
    void Note(const std::wstring& call) { m_calls += call + L"\n"; }

    std::mt19937 m_random;
    std::wstring m_calls;
};

TEST(XmlEdit, RandomEditsKeepTheTableAsAParseBuildsIt)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        XmlEditFuzz fuzz(seed);
        XmlDocument doc(kStarts[seed % std::size(kStarts)]);
        for (int step = 0; step < 40; ++step) {
            ASSERT_NO_THROW(fuzz.Step(doc)) << fuzz.Calls();
            if (HasFatalFailure() || HasNonfatalFailure())
                return;
            ASSERT_TRUE(xmltest::TableIsSound(doc)) << TreeDump(doc) << fuzz.Calls();
            ASSERT_EQ(doc.GetEntry(0)->length, doc.GetTextLength()) << fuzz.Calls();
            XmlDocument reparsed(doc.GetText());
            ASSERT_EQ(TreeDump(doc), TreeDump(reparsed)) << Utf8(doc.GetText()) << "\n" << fuzz.Calls();
        }
    }
}

}  // namespace
