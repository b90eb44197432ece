/*
 * Reads a whole file into UTF-16 text and writes UTF-16 text back in a chosen encoding. Read and
 * Write each build a temporary XmlFile that carries the flags, the open handle, the encoding and
 * the log of the operation. The encoding comes from a byte order mark first, then from a
 * declaration in the text, then from a fallback. Each step adds a record to m_result; the first
 * part is stored in the caller's result and HandBack appends the rest. Failures are recorded there
 * too, along with the system's message and code.
 */
#include "XmlFile.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "XmlDocument.h"
#include "XmlEncoding.h"
#include "XmlTokenizer.h"

namespace {

// Read clears these before looking for a mark.
constexpr int kBomFlags = XmlDocument::kBomUtf16Le | XmlDocument::kBomUtf8 | XmlDocument::kBomUtf16Be;
// Flags that describe one operation; HandBack removes them from what the caller gets back.
constexpr int kModeFlags = XmlDocument::kPiecewiseRead | XmlDocument::kPiecewiseWrite | XmlDocument::kAppend;

struct ByteOrderMark
{
    // Two-byte marks are padded with a zero that is neither compared nor written; `length`
    // decides.
    unsigned char bytes[3];
    int length;
    // Becomes m_encoding, and so the name shown in the records.
    const wchar_t* encoding;
    int flag;
};

// In the order they are tried.
const ByteOrderMark kMarks[] = {
    {{0xEF, 0xBB, 0xBF}, 3, L"UTF-8", XmlDocument::kBomUtf8},
    {{0xFF, 0xFE, 0}, 2, L"UTF-16LE", XmlDocument::kBomUtf16Le},
    {{0xFE, 0xFF, 0}, 2, L"UTF-16BE", XmlDocument::kBomUtf16Be},
};

// The lengths must agree first, so a name that merely begins with `word` does not match.
bool EqualsCaseless(const wchar_t* text, int length, const wchar_t* word)
{
    int n = static_cast<int>(std::wcslen(word));
    return length == n && XmlTokenizer::NameMatches(text, length, word, n, true);
}

// The item after "charset" "=" in a meta content value; empty when none.
std::wstring CharsetOf(const wchar_t* text, int from, int to)
{
    struct Item
    {
        int start, end;
    };
    // Splits the value into words, with each '=' as an item of its own, so that spaces around it
    // make no difference: "charset=utf-8" becomes "charset", "=", "utf-8".
    std::vector<Item> items;
    for (int i = from; i < to;) {
        if (text[i] == L'=') {
            items.push_back({i, i + 1});
            ++i;
        } else if (XmlTokenizer::IsItemStop(text[i])) {
            ++i;
        } else {
            int s = i;
            while (i < to && !XmlTokenizer::IsItemStop(text[i]))
                ++i;
            items.push_back({s, i});
        }
    }
    // Written as k + 2 < size() because size() - 2 would wrap around for fewer than two items.
    for (size_t k = 0; k + 2 < items.size(); ++k) {
        if (EqualsCaseless(text + items[k].start, items[k].end - items[k].start, L"charset") &&
            items[k + 1].end - items[k + 1].start == 1 && text[items[k + 1].start] == L'=')
            return std::wstring(text + items[k + 2].start, static_cast<size_t>(items[k + 2].end - items[k + 2].start));
    }
    return std::wstring();
}

// Works in place and is its own inverse, so it serves both reading and writing: 0x3C00 becomes
// 0x003C and back.
void SwapBytes(wchar_t* units, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        units[i] = static_cast<wchar_t>(((units[i] & 0xFF) << 8) | ((units[i] >> 8) & 0xFF));
}

// A C runtime call can fail without setting the Windows error code. Callers set it to 0
// beforehand, so a stale code from earlier work is not reported and `fallback` is used instead.
unsigned long LastErrorOr(unsigned long fallback)
{
    DWORD code = GetLastError();
    return code ? code : fallback;
}

}  // namespace

XmlFile::XmlFile(int flags) : m_flags(flags) {}

// Closes the file when Read or Write is left by an exception, for instance when memory for a large
// text runs out. After Close the pointer is null and nothing happens here.
XmlFile::~XmlFile()
{
    if (m_file)
        std::fclose(m_file);
}

void XmlFile::FileError(unsigned long code)
{
    std::wstring msg;
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function stores a pointer to its own buffer through
    // this argument, hence the cast, and LocalFree must release it. Inserts are ignored because no
    // arguments for them are passed.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                                 FORMAT_MESSAGE_ALLOCATE_BUFFER,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (n && buffer) {
        // Keeps at most 100 characters and only the first line, as system messages usually end in
        // a line break. If there is no message, the record is still made with an empty text and
        // the code.
        msg.assign(buffer, std::min<DWORD>(n, 100));
        size_t cut = msg.find_first_of(L"\r\n");
        if (cut != std::wstring::npos)
            msg.resize(cut);
    }
    if (buffer)
        LocalFree(buffer);
    Record({L"file_error", L"msg", msg.c_str(), -1, L"n", static_cast<int>(code)});
}

bool XmlFile::Open(const wchar_t* path)
{
    m_result.clear();
    if (!path) {
        FileError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Append wins over write, and read is what remains. The "b" matters: without it the runtime
    // would translate line ends and falsify byte counts and UTF-16 data.
    const wchar_t* mode = (m_flags & XmlDocument::kAppend) ? L"ab" : (m_flags & XmlDocument::kPiecewiseWrite) ? L"wb" : L"rb";
    SetLastError(0);
    m_file = _wfopen(path, mode);
    if (!m_file) {
        FileError(LastErrorOr(ERROR_OPEN_FAILED));
        return false;
    }
    return true;
}

void XmlFile::Close()
{
    if (!m_file)
        return;
    SetLastError(0);
    int rc = std::fclose(m_file);
    // Cleared even when fclose fails, since the stream must not be used or closed again by the
    // destructor.
    m_file = nullptr;
    // Buffered data may reach the disk only in fclose, so a full disk can show up first here.
    if (rc != 0)
        FileError(LastErrorOr(ERROR_WRITE_FAULT));
}

void XmlFile::HandBack(std::wstring* result, int* flags)
{
    // Without this a caller that reuses its flags variable would carry kAppend into the next call,
    // where Open would act on it. Append must therefore be requested anew for each write.
    m_flags &= ~kModeFlags;
    // Appends, because the caller already stored the first part. That part has to be cleared from
    // m_result beforehand or it would appear twice.
    if (result)
        *result += m_result;
    if (flags)
        *flags = m_flags;
}

bool XmlFile::Read(std::wstring& text, std::wstring* result, const wchar_t* path, int* flags)
{
    XmlFile f((flags ? *flags : 0) | XmlDocument::kPiecewiseRead);
    // When opening fails, the text is emptied and the caller's flags stay untouched.
    if (!f.Open(path)) {
        text.clear();
        if (result)
            *result = f.m_result;
        return false;
    }

    bool ok = true;
    long long length = 0;
    SetLastError(0);
    // The length is found by seeking to the end, and the position goes back to the start for the
    // head. The 64-bit calls let a file too large for an int be measured and refused instead of
    // wrapping.
    if (_fseeki64(f.m_file, 0, SEEK_END) != 0 || (length = _ftelli64(f.m_file)) < 0 ||
        _fseeki64(f.m_file, 0, SEEK_SET) != 0) {
        f.FileError(LastErrorOr(ERROR_READ_FAULT));
        ok = false;
    } else if (length > kMaxFileBytes) {
        f.FileError(ERROR_FILE_TOO_LARGE);
        ok = false;
    }
    f.m_fileLength = static_cast<int>(ok ? length : 0);

    int skip = 0;
    if (ok && length > 0) {
        // Only the first 1024 bytes are searched for a mark or a declaration.
        char head[1024];
        size_t headLength = static_cast<size_t>(std::min<long long>(length, sizeof(head)));
        SetLastError(0);
        if (std::fread(head, 1, headLength, f.m_file) != headLength) {
            f.FileError(LastErrorOr(ERROR_READ_FAULT));
            ok = false;
        } else {
            // From here the flags describe this file rather than what the caller passed in, so a
            // later Write with the same flags repeats the mark that was found.
            f.m_flags &= ~kBomFlags;
            for (const ByteOrderMark& mark : kMarks) {
                if (headLength >= static_cast<size_t>(mark.length) &&
                    std::memcmp(head, mark.bytes, static_cast<size_t>(mark.length)) == 0) {
                    f.m_flags |= mark.flag;
                    f.m_unitWidth = mark.length == 2 ? 2 : 1;
                    f.m_encoding = mark.encoding;
                    skip = mark.length;
                    f.Record({L"bom"});
                    break;
                }
            }
            if (!skip) {
                // A provisional conversion, good enough to find a declaration written in ASCII;
                // its text is then dropped. UTF-16 never needs more units than UTF-8 has bytes, so
                // headLength units suffice.
                EncodingConverter fromUtf8(L"UTF-16", L"UTF-8");
                std::vector<wchar_t> wide(headLength);
                int n = fromUtf8.Convert(head, static_cast<int>(headLength), wide.data(), static_cast<int>(wide.size()));
                f.m_encoding = DeclaredEncoding(wide.data(), n);
                // Content that begins with '<' but declares nothing is taken as UTF-8, the default
                // of XML. Anything else leaves the name empty, and the whole content is tested
                // further down.
                if (f.m_encoding.empty() && head[0] == '<')
                    f.m_encoding = L"UTF-8";
            }
        }
    }

    text.clear();
    if (result)
        *result = f.m_result;
    f.m_result.clear();

    if (ok) {
        long long rest = length - skip;
        // True for an empty file and for one that holds just a mark.
        if (rest <= 0) {
            f.Record({L"read", L"encoding", f.m_encoding.c_str(), -1, L"length", 0});
        } else {
            std::string bytes(static_cast<size_t>(rest), '\0');
            SetLastError(0);
            // Goes back to just after the mark, since reading the head moved the position.
            if (_fseeki64(f.m_file, skip, SEEK_SET) != 0 ||
                std::fread(bytes.data(), 1, bytes.size(), f.m_file) != bytes.size()) {
                f.FileError(LastErrorOr(ERROR_READ_FAULT));
                ok = false;
            }
            f.m_filePosition = static_cast<int>(length);
            if (ok && f.m_unitWidth == 2) {
                // An odd last byte is left out: 7 bytes give 3 units.
                std::wstring units(bytes.size() / 2, L'\0');
                std::memcpy(units.data(), bytes.data(), units.size() * 2);
                bytes = std::string();
                // Counted before nulls are removed, so the "read" record gives the length in the
                // file and not that of the resulting text.
                f.m_units = static_cast<int>(units.size());
                f.Record({L"read", L"encoding", f.m_encoding.c_str(), -1, L"length", f.m_units});
                size_t before = units.size();
                // Can be done before the swap because a zero unit is zero in either byte order.
                std::erase(units, L'\0');
                if (units.size() != before)
                    f.Record({L"nulls_removed", nullptr, nullptr, -1, L"count", static_cast<int>(before - units.size())});
                if (f.m_flags & XmlDocument::kBomUtf16Be) {
                    SwapBytes(units.data(), units.size());
                    f.Record({L"endian_swap"});
                }
                text.swap(units);
            } else if (ok) {
                f.m_units = static_cast<int>(bytes.size());
                f.Record({L"read", L"encoding", f.m_encoding.c_str(), -1, L"length", f.m_units});
                size_t before = bytes.size();
                std::erase(bytes, '\0');
                if (bytes.size() != before)
                    f.Record({L"nulls_removed", nullptr, nullptr, -1, L"count", static_cast<int>(before - bytes.size())});
                if (f.m_encoding.empty()) {
                    // If the test fails the name stays empty, which XmlCodePageFromName maps to
                    // the ANSI code page. The "utf8_detection" record is made in both cases.
                    if (XmlUtf8Test(bytes.data(), static_cast<int>(bytes.size())).pass) {
                        f.m_encoding = L"UTF-8";
                        f.Record({L"read", L"encoding", L"UTF-8", -1, L"length", f.m_units, -1, true});
                    }
                    f.Record({L"utf8_detection"});
                }
                EncodingConverter toUtf16(L"UTF-16", f.m_encoding.c_str());
                int sourceUnit = EncodingConverter::UnitSize(XmlCodePageFromName(f.m_encoding.c_str()));
                // Convert counts in units of the source encoding, not in bytes: 400 bytes of
                // UTF-32 are 100 units.
                int inUnits = static_cast<int>(bytes.size()) / sourceUnit;
                // The first pass only counts, the second one fills the buffer. A count of 0 leaves
                // the text empty.
                int count = toUtf16.Convert(bytes.data(), inUnits, nullptr, 0);
                int produced = 0;
                if (count > 0) {
                    // One percent of slack over the count, so 250 units get room for 252; below
                    // 100 units there is none. The resize after the conversion cuts the text to
                    // what was produced.
                    int room = count + count / 100;
                    text.resize(static_cast<size_t>(room));
                    produced = toUtf16.Convert(bytes.data(), inUnits, text.data(), room);
                    text.resize(static_cast<size_t>(produced));
                }
                f.Record({L"converted_to", L"encoding", L"UTF-16", -1, L"length", produced});
            }
        }
    }
    // Closing comes before HandBack so that an error from fclose still gets into the caller's
    // result.
    f.Close();
    f.HandBack(result, flags);
    return ok;
}

bool XmlFile::Write(const std::wstring& text, std::wstring* result, const wchar_t* path, int* flags)
{
    XmlFile f((flags ? *flags : 0) | XmlDocument::kPiecewiseWrite);
    const ByteOrderMark* mark = nullptr;
    // If several mark flags are set, the first in this order wins, UTF-8 before the UTF-16 ones.
    for (int flag : {XmlDocument::kBomUtf8, XmlDocument::kBomUtf16Le, XmlDocument::kBomUtf16Be}) {
        if (f.m_flags & flag) {
            for (const ByteOrderMark& m : kMarks)
                if (m.flag == flag)
                    mark = &m;
            break;
        }
    }
    if (mark) {
        f.m_encoding = mark->encoding;
        f.m_unitWidth = mark->length == 2 ? 2 : 1;
    }

    // Converted before the file is opened: a text that converts to nothing
    // fails and leaves the file as it was.
    std::string bytes;
    bool loss = false;
    if (f.m_unitWidth == 1 && !text.empty()) {
        // Without a mark, the text's own declaration decides how it is stored, so the bytes agree
        // with what the file says about itself.
        if (f.m_encoding.empty()) {
            f.m_encoding = DeclaredEncoding(text.data(), static_cast<int>(text.size()));
            if (f.m_encoding.empty())
                f.m_encoding = L"UTF-8";
        }
        EncodingConverter fromUtf16(f.m_encoding.c_str(), L"UTF-16");
        size_t unit = static_cast<size_t>(EncodingConverter::UnitSize(XmlCodePageFromName(f.m_encoding.c_str())));
        int count = fromUtf16.Convert(text.data(), static_cast<int>(text.size()), nullptr, 0);
        if (count > 0) {
            // Convert answers units while the string holds bytes, hence the factor: 10 units of
            // UTF-32 need 40 bytes.
            bytes.resize(static_cast<size_t>(count) * unit);
            count = fromUtf16.Convert(text.data(), static_cast<int>(text.size()), bytes.data(), count);
            bytes.resize(static_cast<size_t>(count) * unit);
        }
        loss = fromUtf16.Loss();
        if (bytes.empty()) {
            f.Record({L"conversion_error", L"encoding", f.m_encoding.c_str()});
            if (result)
                *result = f.m_result;
            // HandBack appends m_result, so without this the error would be listed twice.
            f.m_result.clear();
            f.HandBack(result, flags);
            return false;
        }
    }

    if (!f.Open(path)) {
        if (result)
            *result = f.m_result;
        return false;
    }
    bool ok = true;
    if (f.m_flags & XmlDocument::kAppend) {
        SetLastError(0);
        // Finds the existing length, on which the mark below depends.
        long long length = _fseeki64(f.m_file, 0, SEEK_END) == 0 ? _ftelli64(f.m_file) : -1;
        if (length < 0) {
            f.FileError(LastErrorOr(ERROR_WRITE_FAULT));
            ok = false;
        }
        // Clamped between 0 and kMaxFileBytes before the cast, so a failed or very large length
        // does not turn into a meaningless int.
        f.m_fileLength = static_cast<int>(std::min<long long>(std::max<long long>(length, 0), kMaxFileBytes));
    }
    // A mark belongs at the very start, so an append writes one only while the file is still
    // empty.
    if (ok && mark && !((f.m_flags & XmlDocument::kAppend) && f.m_fileLength > 0)) {
        SetLastError(0);
        if (std::fwrite(mark->bytes, 1, static_cast<size_t>(mark->length), f.m_file) != static_cast<size_t>(mark->length)) {
            f.FileError(LastErrorOr(ERROR_WRITE_FAULT));
            ok = false;
        } else {
            f.m_filePosition = mark->length;
            f.Record({L"bom"});
        }
    }
    if (result)
        *result = f.m_result;
    f.m_result.clear();

    if (ok) {
        size_t written = 0, expected = 0;
        SetLastError(0);
        // Nothing is written, but the file has been opened, so it now exists, and a "write" record
        // with length 0 follows.
        if (text.empty()) {
            f.m_units = 0;
        } else if (f.m_unitWidth == 2) {
            // A copy, because the swap works in place and the caller's text is const.
            std::wstring units(text);
            if (f.m_flags & XmlDocument::kBomUtf16Be) {
                SwapBytes(units.data(), units.size());
                f.Record({L"endian_swap"});
            }
            expected = units.size();
            written = std::fwrite(units.data(), 2, units.size(), f.m_file);
            f.m_units = static_cast<int>(written);
        } else {
            f.Record({L"converted_from", L"encoding", L"UTF-16", -1, L"length", static_cast<int>(text.size())});
            if (loss)
                f.Record({L"conversion_loss"});
            expected = bytes.size();
            written = std::fwrite(bytes.data(), 1, bytes.size(), f.m_file);
            f.m_units = static_cast<int>(written);
        }
        // fwrite counted items of m_unitWidth bytes: after a 2-byte mark, 10 UTF-16 units take the
        // position to 22.
        f.m_filePosition += static_cast<int>(written) * f.m_unitWidth;
        if (written != expected) {
            f.FileError(LastErrorOr(ERROR_WRITE_FAULT));
            ok = false;
        } else {
            f.Record({L"write", L"encoding", f.m_encoding.c_str(), -1, L"length", f.m_units});
        }
    }
    f.Close();
    f.HandBack(result, flags);
    return ok;
}

// Looks for an encoding name in the XML declaration or, for HTML, in a meta element of the head.
// An empty string means none was found, and the caller picks the fallback. Works on any prefix of
// a document, as Read passes just the head.
std::wstring XmlFile::DeclaredEncoding(const wchar_t* text, int length)
{
    XmlTokenizer tokenizer(text, length);
    XmlToken tok;
    bool html = false;
    while (tokenizer.Next(tok)) {
        const wchar_t* name = text + tok.nameStart;
        int nameLength = tok.nameEnd - tok.nameStart;
        switch (tok.kind) {
        case XmlTokenKind::ProcessingInstruction:
            // Counts only at offset 0, where XML requires the declaration. Once it is met the
            // search ends, with or without an encoding in it.
            if (tok.start == 0 && EqualsCaseless(name, nameLength, L"xml")) {
                XmlAttributeSpan span = XmlTokenizer::ScanAttribute(text, tok.start + 2, tok.end, L"encoding", true);
                if (!span.found)
                    return std::wstring();
                return std::wstring(text + span.valueStart, static_cast<size_t>(span.valueEnd - span.valueStart));
            }
            break;
        case XmlTokenKind::StartTag:
            if (!html) {
                // The first start tag decides: if the root is not html, meta elements have no such
                // meaning and the search stops.
                if (!EqualsCaseless(name, nameLength, L"html"))
                    return std::wstring();
                html = true;
            } else if (EqualsCaseless(name, nameLength, L"meta")) {
                XmlAttributeSpan equiv = XmlTokenizer::ScanAttribute(text, tok.start + 1, tok.end, L"http-equiv", true);
                // The break leaves the switch, not the loop, so the search goes on with the next
                // token. Looking up both attributes by name makes their order irrelevant.
                if (!equiv.found || !EqualsCaseless(text + equiv.valueStart, equiv.valueEnd - equiv.valueStart, L"Content-Type"))
                    break;
                XmlAttributeSpan content = XmlTokenizer::ScanAttribute(text, tok.start + 1, tok.end, L"content", true);
                if (!content.found)
                    break;
                std::wstring charset = CharsetOf(text, content.valueStart, content.valueEnd);
                if (!charset.empty())
                    return charset;
            }
            break;
        case XmlTokenKind::EndTag:
            // Ends the search with the head, so the body of a long page is not tokenized.
            if (EqualsCaseless(name, nameLength, L"head"))
                return std::wstring();
            break;
        case XmlTokenKind::Error:
            return std::wstring();
        default:
            break;
        }
    }
    return std::wstring();
}
