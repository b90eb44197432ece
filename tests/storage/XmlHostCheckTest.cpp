// Halves of the host check in xml_host_checks.sh, which hands folders over
// in environment variables; without them these tests are skipped.
//   XML_HOST_OUT: write our files there, with expected.txt for the host parser.
//   XML_HOST_IN:  load the files that the host's writer left there, as listed in its manifest.txt.
// Manifest lines: "file <name>", then per element in document order
// "e <depth> <name> <attribute count> (<attribute> <value>)...", optionally
// followed by "t <text>"; names, values and texts are hex of their UTF-8.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "XmlDocument.h"
#include "XmlTestSupport.h"

namespace {

using xmltest::Utf8;
using xmltest::Wide;

// An unset variable and an empty one both give an empty string, which the tests take as the signal
// to skip.
std::wstring EnvFolder(const wchar_t* name)
{
    const wchar_t* v = _wgetenv(name);
    return v ? std::wstring(v) : std::wstring();
}

// Hex keeps spaces and line breaks out of the manifest, whose fields are split at white space. An
// empty string becomes "-", because an empty field would vanish and shift those after it.
std::string Hex(const std::wstring& s)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // The bytes must be unsigned: C3 >> 4 is then 12, giving 'c', where a negative char would
    // index before the table.
    for (unsigned char c : Utf8(s)) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

// Reverses Hex, including "-" for empty. A last odd digit is ignored, and a pair that does not
// start with a hex digit makes std::stoi throw.
std::wstring Unhex(const std::string& s)
{
    if (s == "-")
        return std::wstring();
    std::string bytes;
    for (size_t i = 0; i + 1 < s.size(); i += 2)
        bytes += static_cast<char>(std::stoi(s.substr(i, 2), nullptr, 16));
    return Wide(bytes);
}

// An element to be written, with its subtree. Empty `text` means no text, and `options` go to
// AddElement for this element alone, not for its children.
struct Node
{
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
    std::wstring text;
    int options = 0;
    std::vector<Node> children;
};

// Adds the element to the document and its lines to the manifest in the same step, parent before
// children, so both keep document order. It must be void because the ASSERT macros return from it.
void Build(XmlDocument& doc, const Node& n, int depth, std::ostringstream& manifest)
{
    ASSERT_TRUE(doc.AddElement(n.name.c_str(), n.text.empty() ? nullptr : n.text.c_str(), n.options));
    manifest << "e " << depth << " " << Hex(n.name) << " " << n.attributes.size();
    for (const auto& [k, v] : n.attributes) {
        // The attributes go to the current element, so they are set while the new element is still
        // current, before the children are added.
        ASSERT_TRUE(doc.SetAttributeAt(doc.GetCurrentPosition(), k.c_str(), v.c_str()));
        manifest << " " << Hex(k) << " " << Hex(v);
    }
    manifest << "\n";
    if (!n.text.empty())
        manifest << "t " << Hex(n.text) << "\n";
    if (n.children.empty())
        return;
    // The children are added one level down. LeaveElement has to match this call, or the next
    // sibling would end up inside this element.
    ASSERT_TRUE(doc.EnterElement());
    for (const Node& c : n.children)
        Build(doc, c, depth + 1, manifest);
    ASSERT_TRUE(doc.LeaveElement());
}

// `wide` is text beyond ASCII that the file's encoding can hold.
Node ProfileTree(const std::wstring& wide, bool nonAsciiNames)
{
    Node keys{L"keyitems", {}, L"", 0, {}};
    // The third key has an empty value, so an empty attribute is checked too; the manifest shows
    // it as "-".
    for (int i = 0; i < 3; ++i)
        keys.children.push_back({L"key", {{L"index", std::to_wstring(i)}, {L"value", i == 2 ? L"" : L"65"}}, L"", 0, {}});
    Node root{L"profile", {{L"version", L"1"}}, L"", 0, {}};
    root.children.push_back({L"profileinfo", {{L"name", L"<>&'\" " + wide}, {L"app", L"C:\\x y\\z.exe"}}, L"", 0, {}});
    root.children.push_back(keys);
    root.children.push_back({L"note", {}, L"a<b & c > d \"'" + wide, 0, {}});
    // A literal ]]> would end a CDATA section early, so this text cannot be written into one
    // section as it stands.
    root.children.push_back({L"raw", {}, L"x]]>y<z>&", XmlDocument::kAddCData, {}});
    root.children.push_back({L"spaced", {{L"k", L"v"}}, L"", XmlDocument::kAddSpaceBeforeSlash, {}});
    // Unlike text, an XML name cannot fall back on character references, so these names are used
    // only where the encoding holds the characters.
    if (nonAsciiNames)
        root.children.push_back({L"\u6570\u636E", {{L"\u952E", L"\u503C"}}, L"", 0, {}});
    return root;
}

// Covers UTF-8 lengths of two, three and four bytes; the last character takes a surrogate pair in
// UTF-16.
const wchar_t kUnicodeText[] = L"\u4E2D\u6587 \u00E9 \U0001F600";

struct OurFile
{
    const wchar_t* name;
    const wchar_t* encoding;
    int flags;
    const wchar_t* wide;
    bool nonAsciiNames;
};

TEST(XmlHostCheck, WriteFilesForHostParser)
{
    std::wstring out = EnvFolder(L"XML_HOST_OUT");
    if (out.empty())
        GTEST_SKIP() << "run by xml_host_checks.sh";
    const OurFile files[] = {
        {L"ours_utf8.xml", L"UTF-8", 0, kUnicodeText, true},
        {L"ours_utf8_bom.xml", L"UTF-8", XmlDocument::kBomUtf8, kUnicodeText, true},
        {L"ours_utf16le.xml", L"UTF-16", XmlDocument::kBomUtf16Le, kUnicodeText, true},
        {L"ours_utf16be.xml", L"UTF-16", XmlDocument::kBomUtf16Be, kUnicodeText, true},
        {L"ours_gbk.xml", L"GBK", 0, L"\u4E2D\u6587", true},
        {L"ours_1252.xml", L"windows-1252", 0, L"caf\u00E9 na\u00EFve \u20AC", false},
    };
    std::ostringstream manifest;
    for (const OurFile& f : files) {
        XmlDocument doc;
        std::wstring start = std::wstring(L"<?xml version=\"1.0\" encoding=\"") + f.encoding + L"\"?>\r\n" +
                             L"<!-- written by the test -->\r\n<?app setting=\"1\"?>\r\n";
        // SetText replaces the whole text, so the declaration, comment and processing instruction
        // must be in place before Build adds the root.
        doc.SetText(start.c_str());
        manifest << "file " << Utf8(f.name) << "\n";
        Build(doc, ProfileTree(f.wide, f.nonAsciiNames), 0, manifest);
        doc.SetFlags(f.flags);
        std::wstring path = out + L"\\" + f.name;
        ASSERT_TRUE(doc.Save(path.c_str())) << Utf8(doc.GetResult());
        // Our own loader has to give back the identical text, prolog included, before the host
        // parser gets to see the file.
        XmlDocument back;
        ASSERT_TRUE(back.Load(path.c_str())) << Utf8(back.GetResult());
        EXPECT_EQ(Utf8(back.GetText()), Utf8(doc.GetText()));
    }
    // Written after the loop, since a fatal failure above returns first and this run then writes
    // no list for an incomplete set of files.
    ASSERT_TRUE(xmltest::WriteBytes(out + L"\\expected.txt", manifest.str()));
}

struct ListedElement
{
    int depth = 0;
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
};

struct ListedFile
{
    std::string name;
    std::vector<ListedElement> elements;
};

// Example: "e 1 6b 1 69 30" gives depth 1, name "k" and one attribute i="0". Other line kinds, "t"
// among them, are passed over, as is an "e" line before the first "file".
std::vector<ListedFile> ReadManifest(const std::string& text)
{
    std::vector<ListedFile> files;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Splitting at white space also drops the '\r' that getline leaves on lines ending in CR
        // LF.
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "file") {
            files.emplace_back();
            words >> files.back().name;
        } else if (kind == "e" && !files.empty()) {
            ListedElement e;
            std::string name;
            size_t count = 0;
            words >> e.depth >> name >> count;
            e.name = Unhex(name);
            for (size_t i = 0; i < count; ++i) {
                std::string k, v;
                words >> k >> v;
                e.attributes.emplace_back(Unhex(k), Unhex(v));
            }
            files.back().elements.push_back(e);
        }
    }
    return files;
}

TEST(XmlHostCheck, LoadFilesFromHostWriter)
{
    std::wstring in = EnvFolder(L"XML_HOST_IN");
    if (in.empty())
        GTEST_SKIP() << "run by xml_host_checks.sh";
    std::vector<ListedFile> files = ReadManifest(xmltest::ReadBytes(in + L"\\manifest.txt"));
    // ReadBytes gives an empty string for a manifest it cannot open; without this check the loop
    // would run zero times and the test would pass.
    ASSERT_FALSE(files.empty()) << "the manifest lists no files";
    for (const ListedFile& f : files) {
        XmlDocument doc;
        std::wstring path = in + L"\\" + Wide(f.name);
        EXPECT_TRUE(doc.Load(path.c_str())) << f.name << ": " << Utf8(doc.GetResult());
        // Counts the visited elements, also those beyond the list, which are not compared. With 3
        // listed and 5 found, the check after the walk reports 5 against 3 once.
        size_t k = 0;
        xmltest::WalkElements(doc, [&](int depth, int position) {
            size_t at = k++;
            if (at >= f.elements.size())
                return;
            const ListedElement& e = f.elements[at];
            EXPECT_EQ(depth, e.depth) << f.name << " element " << at;
            EXPECT_EQ(Utf8(xmltest::EntryName(doc, position)), Utf8(e.name)) << f.name << " element " << at;
            // GetAttribute reads the current element, which the walk has just placed at
            // `position`, so the visit must not move the document.
            for (const auto& [name, value] : e.attributes)
                EXPECT_EQ(Utf8(doc.GetAttribute(name.c_str()).GetString()), Utf8(value))
                    << f.name << " element " << at << " attribute " << Utf8(name);
        });
        EXPECT_EQ(k, f.elements.size()) << f.name;
    }
}

}  // namespace
