#pragma once

// The light-frame database: the frames of the animated light modes, in the
// file "db\lightlayer_v1.data" of the program folder. The program only reads
// it; a missing file is created empty with its two tables. One object for the
// program's life, reached through GetLightLayerDB; opened once before the
// worker thread starts, so only GetLightFrames locks.

#include <string>
#include <vector>

#include "CritSection.h"
#include "DatabaseRows.h"
#include "SQLiteDB.h"

class LightLayerDB
{
public:
    LightLayerDB();
    ~LightLayerDB();
    LightLayerDB(const LightLayerDB&) = delete;
    LightLayerDB& operator=(const LightLayerDB&) = delete;

    // Opens folder + "db\lightlayer_v1.data", creating it when missing; a
    // connection already open is kept. The result is stored in m_opened.
    bool Open(const wchar_t* folder);
    // Creates and opens the file at m_path; true at once while open.
    bool CreateSchema();
    // The frames of a light mode in table order, as new records the caller
    // deletes; the records the vector held are deleted first.
    int GetLightFrames(int light_id, std::vector<LightFrameRow*>& rows);

    SQLiteDB m_db;
    CritSection m_lock;
    std::string m_path;         // UTF-8 path of the file
    std::string m_passphrase1;  // unused
    std::string m_passphrase2;  // handed to SQLiteDB::Open; empty
    bool m_opened;
};

// The one light-frame database, constructed on first use and destroyed at exit.
LightLayerDB* GetLightLayerDB();
