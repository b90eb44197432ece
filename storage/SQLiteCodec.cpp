#include "SQLiteCodec.h"

#include <sqlite3.h>

// No codec is built in, so no key can be applied: answering success would
// let a caller believe a file is encrypted when it is not.
extern "C" int sqlite3_key(sqlite3*, const void*, int)
{
    return SQLITE_ERROR;
}

extern "C" int sqlite3_rekey(sqlite3*, const void*, int)
{
    return SQLITE_ERROR;
}
