#pragma once

// The end of an in-place edit window that a control owns: the window is told
// first that its owner is going (so that it calls nothing back), then a live
// window is destroyed, which deletes its object, and an object that never got
// a window is deleted. The owner's pointer is cleared. Internal to the
// library.

#include <windows.h>

template <class Editor>
void DiscardEditor(Editor*& editor)
{
    Editor* window = editor;
    if (!window) return;
    editor = nullptr;
    window->Detach();
    if (window->GetSafeHwnd() && ::IsWindow(window->GetSafeHwnd()))
        window->DestroyWindow();
    else
        delete window;
}
