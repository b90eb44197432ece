#pragma once
// The control pointers of the main window's frame and pages: plain, non-owning
// pointers to controls that the window's PaintManager or a panel owns, all
// null until the window builds its controls. A plain block without virtual
// operations; each page adds the pointers of its controls here.

struct KeyboardDef
{
};
