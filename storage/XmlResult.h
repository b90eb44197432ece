#pragma once

// The result list of an XmlDocument: an XML fragment of empty elements, one
// per event that a load, save or parse met, kept for diagnosis.

#include <string>

struct XmlResultEvent
{
    const wchar_t* token;                  // element name of the event
    const wchar_t* textName = nullptr;     // "type", "encoding", "msg" or "tagname"
    const wchar_t* text = nullptr;
    int textLength = -1;                   // -1: up to the NUL
    const wchar_t* numberName = nullptr;   // "n", "count" or "length"; null: a goes under "offset"
    int a = -1;
    int b = -1;                            // "offset2" when not -1
    bool update = false;                   // set the values on the first earlier event of this name
};

// Appends the event to `result` (or updates an earlier one); does nothing
// once the list is longer than 999 units, so it stays small.
void AppendXmlResult(std::wstring& result, const XmlResultEvent& event);
