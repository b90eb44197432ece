/*
 * Edits the result list as a small XML document and swaps the new text in only at the end, so an
 * early return leaves the caller's string unchanged.
 */
#include "XmlResult.h"

#include "XmlDocument.h"

void AppendXmlResult(std::wstring& result, const XmlResultEvent& event)
{
    if (result.size() > 999)
        return;
    XmlDocument doc(result.c_str(), XmlDocument::Quiet());
    if (event.update) {
        if (!doc.FindElement(event.token))
            return;
    } else if (!doc.AddElement(event.token, nullptr, XmlDocument::kAddNoLineBreak)) {
        return;
    }
    int at = doc.m_currentPosition;
    if (event.textName && event.text) {
        // A counted text need not end in a NUL, so it is copied into a string that does.
        if (event.textLength < 0)
            doc.SetAttributeAt(at, event.textName, event.text);
        else
            doc.SetAttributeAt(at, event.textName, std::wstring(event.text, static_cast<size_t>(event.textLength)).c_str());
    }
    // Under a given name, a is written even when it is -1.
    if (event.numberName)
        doc.SetAttributeAt(at, event.numberName, event.a);
    else if (event.a != -1)
        doc.SetAttributeAt(at, L"offset", event.a);
    if (event.b != -1)
        doc.SetAttributeAt(at, L"offset2", event.b);
    result.swap(doc.m_text);
}
