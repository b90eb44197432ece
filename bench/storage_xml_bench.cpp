// Times XmlDocument against the platform's own XML parser (the MSXML 3 DOM
// document through COM) on the same 2 MB layout-like file: load, walk every
// element a layout reader reads with its attributes, and save. Prints both
// figures side by side. Not a test: it never fails on speed.

#include <windows.h>
#include <msxml2.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "XmlDocument.h"

namespace {

// An odd count gives Median a real middle: 9 / 2 = 4 picks the fifth of nine sorted times.
const int kRuns = 9;

// Attributes that the walk reads, per element kind.
const wchar_t* const kFunctionAttributes[] = {L"dpi", L"light", L"macro", L"report_rate"};
const wchar_t* const kFirmwareAttributes[] = {L"url", L"file", L"version"};
const wchar_t* const kModeAttributes[] = {L"index", L"name", L"color", L"speed"};
const wchar_t* const kKeyboardAttributes[] = {L"x", L"y", L"width", L"height", L"image"};
// LayoutText also writes fn and led on each KeyItem; both sides have to parse them, but the walk
// does not read them.
const wchar_t* const kKeyAttributes[] = {L"index", L"value", L"name", L"x", L"y", L"w", L"h"};

// What the walk saw: elements and the total length of the values read, so
// that both sides can be shown to have done the same work.
struct Walked
{
    long long elements = 0;
    // Counted in UTF-16 units after entities are resolved: the escaped ampersand in a key's name
    // counts as one, so the name of key 7 adds 7.
    long long valueUnits = 0;
};

// Builds the text as UTF-8 bytes with CRLF line ends, so main has to write it in binary mode, or
// each line feed would gain a second carriage return.
std::string LayoutText()
{
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<device.info>\r\n";
    s += "  <function dpi=\"1\" light=\"1\" macro=\"1\" report_rate=\"1\"/>\r\n";
    s += "  <firmware url=\"https://example.invalid/fw\" file=\"q770_fw.exe\" version=\"1.2.3\"/>\r\n";
    s += "  <light default_mode=\"1\" brightness_max=\"4\" speed_max=\"4\">\r\n";
    char line[512];
    for (int i = 0; i < 24; ++i) {
        snprintf(line, sizeof line, "    <mode index=\"%d\" name=\"\xE6\xA8\xA1\xE5\xBC\x8F %d\" color=\"%d\" speed=\"%d\"/>\r\n", i,
                 i, i * 65793, i % 5);
        s += line;
    }
    s += "  </light>\r\n  <Keyboard x=\"10\" y=\"20\" width=\"900\" height=\"300\" image=\"keyboard\\q770.png\">\r\n";
    s += "    <KeyItems>\r\n";
    // The size is tested before each line, so the last KeyItem may run past 2097152 - 64 = 2097088
    // bytes by less than its own length, and the closing tags follow. The number of keys comes
    // from this limit and is not fixed.
    for (int i = 0; s.size() < (2u << 20) - 64; ++i) {
        // The remainders keep the fields in range however many keys are written: i = 250 gives
        // value 4 + 20 = 24, x = 9250 % 900 = 250, y = 3250 % 300 = 250 and led = 122.
        snprintf(line, sizeof line,
                 "      <KeyItem index=\"%d\" value=\"%d\" name=\"Key &amp; %d\" x=\"%d\" y=\"%d\" w=\"40\" h=\"40\" "
                 "fn=\"0\" led=\"%d\"/>\r\n",
                 i, 4 + i % 230, i, (i * 37) % 900, (i * 13) % 300, i % 128);
        s += line;
    }
    s += "    </KeyItems>\r\n  </Keyboard>\r\n</device.info>\r\n";
    return s;
}

// ---- XmlDocument ----

void ReadAll(XmlDocument& doc, const wchar_t* const* names, size_t count, Walked& w)
{
    // Reads from the element the last FindElement stopped at, so the caller has to find it first.
    ++w.elements;
    for (size_t i = 0; i < count; ++i)
        w.valueUnits += doc.GetAttribute(names[i]).GetLength();
}

// The document works as a cursor: FindElement moves along one level, EnterElement goes down and
// LeaveElement comes back up. A missing element is skipped without failing the round; it then
// shows as a lower count in w, which main compares with the other side.
bool OursRound(const wchar_t* in, const wchar_t* out, Walked& w)
{
    XmlDocument doc;
    if (!doc.Load(in) || !doc.FindElement(L"device.info") || !doc.EnterElement())
        return false;
    if (doc.FindElement(L"function"))
        ReadAll(doc, kFunctionAttributes, std::size(kFunctionAttributes), w);
    if (doc.FindElement(L"firmware"))
        ReadAll(doc, kFirmwareAttributes, std::size(kFirmwareAttributes), w);
    if (doc.FindElement(L"light") && doc.EnterElement()) {
        while (doc.FindElement(L"mode"))
            ReadAll(doc, kModeAttributes, std::size(kModeAttributes), w);
        // Back to the children of device.info; without this the search for Keyboard would run
        // among the modes.
        doc.LeaveElement();
    }
    if (doc.FindElement(L"Keyboard")) {
        ReadAll(doc, kKeyboardAttributes, std::size(kKeyboardAttributes), w);
        if (doc.EnterElement() && doc.FindElement(L"KeyItems") && doc.EnterElement()) {
            while (doc.FindElement(L"KeyItem"))
                ReadAll(doc, kKeyAttributes, std::size(kKeyAttributes), w);
        }
    }
    return doc.Save(out);
}

// ---- MSXML through COM ----

// oleaut32 is reached at run time, so that the benchmark links only the storage layer.
struct OleAut
{
    BSTR(WINAPI* alloc)(const OLECHAR*) = nullptr;
    void(WINAPI* free)(BSTR) = nullptr;
    UINT(WINAPI* length)(BSTR) = nullptr;
    HRESULT(WINAPI* clear)(VARIANTARG*) = nullptr;

    // Has to succeed before anything uses g_ole, Names included, whose constructor calls alloc.
    // The library is left loaded because the pointers are used until the last BSTR is freed.
    bool Load()
    {
        HMODULE m = LoadLibraryW(L"oleaut32.dll");
        if (!m)
            return false;
        alloc = reinterpret_cast<decltype(alloc)>(reinterpret_cast<void*>(GetProcAddress(m, "SysAllocString")));
        free = reinterpret_cast<decltype(free)>(reinterpret_cast<void*>(GetProcAddress(m, "SysFreeString")));
        length = reinterpret_cast<decltype(length)>(reinterpret_cast<void*>(GetProcAddress(m, "SysStringLen")));
        clear = reinterpret_cast<decltype(clear)>(reinterpret_cast<void*>(GetProcAddress(m, "VariantClear")));
        return alloc && free && length && clear;
    }
};
OleAut g_ole;

const IID kIidDocument = {0x2933bf81, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};
const IID kIidElement = {0x2933bf86, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

template <typename T>
void Release(T*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}

// The attribute names as BSTRs, made once as a caller would keep them.
struct Names
{
    std::vector<BSTR> function, firmware, mode, keyboard, key;

    static std::vector<BSTR> Make(const wchar_t* const* names, size_t count)
    {
        std::vector<BSTR> out;
        for (size_t i = 0; i < count; ++i)
            out.push_back(g_ole.alloc(names[i]));
        return out;
    }
    Names()
        : function(Make(kFunctionAttributes, std::size(kFunctionAttributes))),
          firmware(Make(kFirmwareAttributes, std::size(kFirmwareAttributes))),
          mode(Make(kModeAttributes, std::size(kModeAttributes))),
          keyboard(Make(kKeyboardAttributes, std::size(kKeyboardAttributes))),
          key(Make(kKeyAttributes, std::size(kKeyAttributes)))
    {
    }
    ~Names()
    {
        for (auto* list : {&function, &firmware, &mode, &keyboard, &key})
            for (BSTR b : *list)
                g_ole.free(b);
    }
};

// Text and comment nodes are ruled out by type first. get_nodeName hands over a new BSTR, so it is
// freed on both outcomes; SysFreeString accepts null. The comparison is case-sensitive, as XML
// names are.
bool IsElementNamed(IXMLDOMNode* node, const wchar_t* name)
{
    DOMNodeType type;
    if (FAILED(node->get_nodeType(&type)) || type != NODE_ELEMENT)
        return false;
    BSTR n = nullptr;
    bool same = SUCCEEDED(node->get_nodeName(&n)) && n && wcscmp(n, name) == 0;
    g_ole.free(n);
    return same;
}

void ReadAll(IXMLDOMNode* node, const std::vector<BSTR>& names, Walked& w)
{
    IXMLDOMElement* e = nullptr;
    if (FAILED(node->QueryInterface(kIidElement, reinterpret_cast<void**>(&e))))
        return;
    ++w.elements;
    for (BSTR name : names) {
        VARIANT v = {};
        // A missing attribute gives S_FALSE, which SUCCEEDED would let through, so the test is for
        // S_OK itself.
        if (e->getAttribute(name, &v) == S_OK && v.vt == VT_BSTR)
            w.valueUnits += g_ole.length(v.bstrVal);
        g_ole.clear(&v);
    }
    e->Release();
}

// Calls `visit` on each element child of `parent` named `name`, in order.
template <typename Visit>
void EachChild(IXMLDOMNode* parent, const wchar_t* name, Visit visit)
{
    IXMLDOMNode* child = nullptr;
    parent->get_firstChild(&child);
    while (child) {
        if (IsElementNamed(child, name))
            visit(child);
        // The next sibling is fetched while child is still held. The visitor only borrows the node
        // and must not release it.
        IXMLDOMNode* next = nullptr;
        child->get_nextSibling(&next);
        child->Release();
        child = next;
    }
}

// Does one full round with a new document: load, the same walk as OursRound, save. Each EachChild
// call on root starts again at the first child, so the result does not depend on the order of the
// sections.
bool MsxmlRound(const CLSID& clsid, const Names& n, const wchar_t* in, const wchar_t* out, Walked& w)
{
    IXMLDOMDocument* doc = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, kIidDocument, reinterpret_cast<void**>(&doc))))
        return false;
    // Without this, load could return before parsing is finished and the walk would meet a
    // half-built tree.
    doc->put_async(VARIANT_FALSE);
    VARIANT path = {};
    path.vt = VT_BSTR;
    path.bstrVal = g_ole.alloc(in);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    HRESULT hr = doc->load(path, &loaded);
    g_ole.clear(&path);
    IXMLDOMElement* root = nullptr;
    // A file that does not parse gives S_FALSE, not a failure code, so loaded is tested as well; a
    // document without a root element leaves root null.
    if (FAILED(hr) || loaded != VARIANT_TRUE || FAILED(doc->get_documentElement(&root)) || !root) {
        Release(doc);
        return false;
    }
    EachChild(root, L"function", [&](IXMLDOMNode* c) { ReadAll(c, n.function, w); });
    EachChild(root, L"firmware", [&](IXMLDOMNode* c) { ReadAll(c, n.firmware, w); });
    EachChild(root, L"light", [&](IXMLDOMNode* light) {
        EachChild(light, L"mode", [&](IXMLDOMNode* c) { ReadAll(c, n.mode, w); });
    });
    EachChild(root, L"Keyboard", [&](IXMLDOMNode* keyboard) {
        ReadAll(keyboard, n.keyboard, w);
        EachChild(keyboard, L"KeyItems", [&](IXMLDOMNode* items) {
            EachChild(items, L"KeyItem", [&](IXMLDOMNode* c) { ReadAll(c, n.key, w); });
        });
    });
    Release(root);
    VARIANT target = {};
    target.vt = VT_BSTR;
    target.bstrVal = g_ole.alloc(out);
    hr = doc->save(target);
    g_ole.clear(&target);
    Release(doc);
    return SUCCEEDED(hr);
}

// Each round counts into a fresh Walked, so walked ends up with the figures of the last round and
// not a sum over kRuns. round(w) stands before && ok, so the later rounds still run after a
// failure, and ok stays false from then on.
template <typename Round>
double Median(Round round, Walked& walked, bool& ok)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        Walked w;
        double t0 = NowMs();
        ok = round(w) && ok;
        times.push_back(NowMs() - t0);
        walked = w;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps two runs at the same time apart. GetTempPathW ends its path with a
    // backslash, so the name is added directly.
    std::wstring dir = std::wstring(temp) + L"xml-bench-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(dir.c_str(), nullptr);
    std::wstring in = dir + L"\\layout.xml", outOurs = dir + L"\\ours.xml", outTheirs = dir + L"\\msxml.xml";
    std::string text = LayoutText();
    FILE* f = _wfopen(in.c_str(), L"wb");
    if (!f)
        return 1;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    printf("layout file: %zu bytes, %d runs each, median per round (load, walk, save)\n", text.size(), kRuns);

    Walked ours, theirs;
    bool oursOk = true, theirsOk = true;
    double tOurs = Median([&](Walked& w) { return OursRound(in.c_str(), outOurs.c_str(), w); }, ours, oursOk);
    printf("XmlDocument : %8.2f ms  (%lld elements, %lld value units)%s\n", tOurs, ours.elements, ours.valueUnits,
           oursOk ? "" : "  FAILED");

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CLSID clsid;
    if (!g_ole.Load() || FAILED(CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &clsid))) {
        printf("MSXML 3     : not available\n");
    } else {
        // Lives inside this branch, so its strings are made outside the timed rounds and freed
        // before CoUninitialize.
        Names names;
        double tTheirs = Median([&](Walked& w) { return MsxmlRound(clsid, names, in.c_str(), outTheirs.c_str(), w); },
                                theirs, theirsOk);
        printf("MSXML 3 DOM : %8.2f ms  (%lld elements, %lld value units)%s\n", tTheirs, theirs.elements,
               theirs.valueUnits, theirsOk ? "" : "  FAILED");
        if (tOurs > 0)
            printf("ratio       : MSXML takes %.1f times as long\n", tTheirs / tOurs);
        // The times are comparable only if both sides counted the same elements and value lengths.
        if (ours.elements != theirs.elements || ours.valueUnits != theirs.valueUnits)
            printf("note        : the two walks saw different work\n");
    }
    CoUninitialize();
    // RemoveDirectoryW takes away only an empty folder, so the files go first; deleting an output
    // that was not written just fails.
    DeleteFileW(in.c_str());
    DeleteFileW(outOurs.c_str());
    DeleteFileW(outTheirs.c_str());
    RemoveDirectoryW(dir.c_str());
    return 0;
}
