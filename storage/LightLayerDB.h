#pragma once

// The light-frame database: the frames of the animated light modes, in the
// file "db\lightlayer_v1.data" of the program folder. The program only reads
// it; a missing file is created empty with its two tables. One object for the
// program's life, reached through GetLightLayerDB; opened once before the
// worker thread starts, so only GetLightFrames locks.

#include <vector>

#include "DatabaseRows.h"
#include "SQLiteFileDB.h"

class LightLayerDB : public SQLiteFileDB
{
public:
    LightLayerDB();

    // Opens folder + "db\lightlayer_v1.data", creating it when missing; a
    // connection already open is kept. The result is stored in m_opened.
    bool Open(const wchar_t* folder);
    // The frames of a light mode in table order, as new records the caller
    // deletes; the records the vector held are deleted first.
    int GetLightFrames(int light_id, std::vector<LightFrameRow*>& rows);
};

// The one light-frame database, constructed on first use and destroyed at exit.
LightLayerDB* GetLightLayerDB();
