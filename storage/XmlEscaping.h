#pragma once

// The text form of XML values: entity decoding of attribute values as read,
// and escaping and CDATA sections for what is written.

#include <string>

// Options of XmlEscapeText (the same bits as AddElement's options).
constexpr int kXmlEscapeKeepReferences = 0x8;  // an '&' that begins a well-formed reference stays
constexpr int kXmlEscapeQuotes = 0x100;        // also apostrophes and quotation marks

// Decodes character references and the named references of HTML 4.01 (and
// "apos"); what is not a known reference is copied unchanged.
std::wstring XmlDecodeEntities(const wchar_t* text, int length);

// Appends `text` with '<', '&' and '>' (and with kXmlEscapeQuotes the quotes)
// written as references.
void XmlEscapeText(std::wstring& out, const wchar_t* text, int options);

// Appends `text` as CDATA; a "]]>" inside is split over two sections.
void XmlAppendCData(std::wstring& out, const wchar_t* text);
