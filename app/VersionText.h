#pragma once
// Dotted version texts ("1.2.10") as the update check compares them.

#include <vector>

#include "CString.h"

// The pieces between the separators, in order, empty ones included; a text
// without the separator is one piece.
std::vector<CString> SplitText(const CString& text, wchar_t separator);

// Compares the dotted versions piece by piece as decimal numbers, a piece
// that one side lacks counting as 0 (1.2 equals 1.2.0): -1 when a is newer,
// 1 when b is newer, 0 when they are equal.
int CompareVersions(const CString& a, const CString& b);

// Whether a version text fetched from the upgrade address names a version
// newer than the running one. Texts of more than 10 characters, and empty
// ones, are not version texts.
bool OffersNewerVersion(const CString& running, const CString& fetched);
