#pragma once
// Unicode text on the clipboard, and pasting a text into the focused window
// of whatever program has it.

#include "CString.h"

// Empties the clipboard and puts the text on it (an empty text leaves it
// empty). Does nothing when the clipboard cannot be opened.
void SetClipboardText(const CString& text);

// The Unicode text on the clipboard; false, with the text emptied, when there
// is none or the clipboard cannot be opened.
bool GetClipboardText(CString& text);

// Pastes the text into the focused window: puts it on the clipboard and
// presses Ctrl+V with synthesized key events. Afterwards the text that the
// user had on the clipboard is put back (or the clipboard is emptied when it
// held no text).
void PasteText(const CString& text);
