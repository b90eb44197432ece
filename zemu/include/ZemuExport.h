#pragma once

// Every exported class and function of the library carries ZEMU_API.
#ifdef ZEMU_EXPORTS
#define ZEMU_API __declspec(dllexport)
#else
#define ZEMU_API __declspec(dllimport)
#endif
