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

// Pastes the text into the focused window: offers it on the clipboard and
// presses Ctrl+V with synthesized key events. Once the target has read it,
// the text that the user had on the clipboard is put back (or the clipboard
// is emptied when it held no text); a target that reads nothing within a
// few seconds leaves the pasted text on the clipboard, so that the user's
// own text is never pasted in its place. Only the user's Unicode text comes
// back: what else the clipboard held (pictures, files, formatted text) is
// gone. An empty text is pasted from an empty clipboard, which stays empty.
// Runs the calling thread's sent messages while it waits; its own windows
// do not see the Ctrl+V before it returns.
void PasteText(const CString& text);
