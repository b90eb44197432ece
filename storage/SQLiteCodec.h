#pragma once

// The engine's page-encryption entry points. The engine as we build it has no
// codec, so these come from SQLiteCodec.cpp and refuse every key: the program
// never sets a passphrase and its database files are plain SQLite files.

struct sqlite3;

extern "C" int sqlite3_key(sqlite3* db, const void* key, int length);
extern "C" int sqlite3_rekey(sqlite3* db, const void* key, int length);
