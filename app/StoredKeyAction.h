#pragma once
// The "other" actions that a key assignment can point to (rows of
// t_key_otherdata): run a program, open a web page, paste a text, switch
// the profile. These helpers decide what such a row may do on the PC.

#include "CString.h"

// The action types of a row.
enum : int {
    kKeyActionRunProgram = 8,   // parameter: the program's path
    kKeyActionOpenWebPage = 9,  // description: the address
    kKeyActionPasteText = 10,   // description: the text
    kKeyActionSwitchProfile = 11,  // parameter: the profile id, decimal
};

// The address that a stored web page action opens: the text itself when it
// begins with http:// or https://, "http://" + the text when it names no
// scheme, and empty (nothing is opened) for an empty text, any other scheme
// or an address without a host.
CString WebPageActionAddress(const CString& description);
