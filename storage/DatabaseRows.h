#pragma once

// Plain records of the database rows, one per table, members in the order the
// callers know them. Numbers start at 0 and texts empty. The list reads hand
// out newly allocated records that the caller deletes.

#include "CString.h"

#include <vector>

// t_profile_data. status is 1 on the current profile.
struct ProfileRow
{
    int profile = 0;
    CString name;
    CString app;
    int type = 0;
    int status = 0;
};

// t_key_macro_data (keyboard) and t_mousekey_macro_data (mouse), in column
// order. macro_type 3 names a macro by its id in macro_value.
struct KeyMacroRow
{
    int key_id = 0;
    int profile = 0;
    int fn_layer = 0;
    int key_code = 0;
    int layout_value = 0;
    CString layout_desc;
    int macro_type = 0;
    int macro_value = 0;
    int macro_value2 = 0;
    int macro_value3 = 0;
    CString macro_desc;
};

// t_light_data, in column order. status is 1 on the active mode.
struct LightRow
{
    int light_id = 0;
    int profile = 0;
    CString name;
    int mode = 0;
    int brightness = 0;
    int speed = 0;
    int direction = 0;
    int colorful = 0;
    int colorindex = 0;
    int color_value = 0;
    int config_func = 0;
    int reserved = 0;
    int status = 0;
};

// t_key_light_data: the colour of one key in one light-mode row.
struct KeyLightRow
{
    int keylight_id = 0;
    int profile = 0;
    int light_id = 0;
    int key_code = 0;
    int key_rgb = 0;
};

// t_macro_data. The member order differs from the column order (macro_id,
// play_times, delay_type, delay_time, link_count, loop_type, name).
struct MacroRow
{
    int macro_id = 0;
    CString name;
    int link_count = 0;
    int play_times = 0;
    int delay_type = 0;
    int delay_time = 0;
    int loop_type = 0;
};

// t_macrorecord: one step of a macro. Column order: record_id, macro_id,
// type, record_index, desc, value, delay_time.
struct MacroRecordRow
{
    int record_id = 0;
    int macro_id = 0;
    int type = 0;           // 2 key down, 3 key up
    int extra = 0;          // not stored; 0 in records read back
    int record_index = 0;
    int value = 0;
    int delay_time = 0;
    CString desc;
};

// t_musiclayer_data; its sel column is never read.
struct MusicLayerRow
{
    int layer_id = 0;
    int profile = 0;
    CString name;
    int deviceindex = 0;
    int foremode = 0;
    int fore_amplitude = 0;
    int backmode = 0;
    int backb_right = 0;
};

// t_light_frames of the light-frame database, in column order.
struct LightFrameRow
{
    int frames_id = 0;
    int light_id = 0;
    int frameIndex = 0;
    int key_value = 0;
    int rgb_value = 0;
};

// Deletes the records a list read handed out and empties the list.
template <class Row>
void DeleteRows(std::vector<Row*>& rows)
{
    for (Row* row : rows)
        delete row;
    rows.clear();
}
