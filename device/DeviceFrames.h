#pragma once
// The command frames of the devices. Every command is built in a zeroed
// 65-byte buffer and handed to one of the senders of HidDeviceManager; a
// frame records which one (its form) and whether a reply is read back.
// Header words are protocol constants, sent exactly as they stand.
//
// Device types choose families by range:
//   below 200    keyboards with the 07 feature family
//   200 to 600   keyboards with the BB AA 99 88 output family
//   601 to 699   mice with 2B AA 55 CC commands and 08 FC light frames
//   700 and up   mice with 2B AA 55 CC commands and BB AA 99 88 09 FC light
//
// Multi-byte numbers are little-endian; a colour goes out as red, green,
// blue from the program's 24-bit value (red in the low byte). Content bytes
// beyond the room of a frame are dropped.

#include <cstddef>

class HidDeviceManager;

inline constexpr int kCommandBufferSize = 65;

enum class FrameForm {
    FeatureCommand,  // buffer[1..61] as a 61-byte feature report, id buffer[1]
    FeatureData,     // buffer[0..60] as a 61-byte feature report, id buffer[0]
    FeatureBlock,    // buffer[0..63], a table block, behind report id 0
    OutputReport,    // buffer[0..63] behind output report id 0
};

struct DeviceFrame {
    unsigned char buffer[kCommandBufferSize] = {};
    FrameForm form = FrameForm::FeatureCommand;
    bool readBack = false;  // feature commands only: the reply paces the next
};

// Header words and fixed bytes.
inline constexpr unsigned char kMouseCommandHeader[] = {0x2B, 0xAA, 0x55, 0xCC, 0x33};
inline constexpr unsigned char kLightFrameHeader[] = {0x08, 0xFC};
inline constexpr unsigned char kLightStreamTag = 0x0B;
inline constexpr unsigned char kWideHeader[] = {0xBB, 0xAA, 0x99, 0x88};
inline constexpr unsigned char kWideMouseLightTag[] = {0x09, 0xFC};
inline constexpr unsigned char kWideKeyboardLightTag = 0xAA;
inline constexpr unsigned char kKeyboardLightHeader[] = {0x07, 0xFF, 0xFF};
inline constexpr unsigned char kKeyLightHeader[] = {0x07, 0x12, 0x34, 0x56, 0x78};
inline constexpr unsigned char kKeyLightEndTag = 0xFE;
inline constexpr unsigned char kKeyTableStart[] = {0x07, 0x76, 0x54, 0x32, 0x10};
inline constexpr unsigned char kKeyTableEntryTag[] = {0x07, 0x99};
inline constexpr unsigned char kKeyTableEnd[] = {0x07, 0xFE, 0xDC, 0xBA, 0x00};
inline constexpr unsigned char kMacroTableStart[] = {0x07, 0x01, 0x23, 0x45, 0x67};
inline constexpr unsigned char kMacroTableEntryTag[] = {0x07, 0x88};
inline constexpr unsigned char kMacroTableEnd[] = {0x07, 0xAB, 0xCD, 0xEF, 0x00};
inline constexpr unsigned char kKeyboardFactoryReset[] = {0x07, 0xF0, 0xAA, 0x00, 0x00, 0x00};
inline constexpr unsigned char kResetPulseOn[] = {0xBB, 0xAA, 0x99, 0x88, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
inline constexpr unsigned char kResetPulseOff[] = {0xBB, 0xAA, 0x99, 0x88, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
inline constexpr unsigned char kFirmwareVersionRequest[] = {0x07, 0xF9};

// Sub-commands of the 2B AA 55 CC 33 mouse commands.
enum MouseSubCommand : unsigned char {
    kMouseDpiStage = 0x01,
    kMouseReportRate = 0x02,
    kMouseAntiShake = 0x03,
    kMouseFactoryReset = 0x04,
    kMouseMacroData = 0x06,
    kMouseKeyFunction = 0x07,
};

// Pauses of the multi-frame commands.
inline constexpr unsigned int kMacroDataPauseMs = 20;
inline constexpr unsigned int kKeyResetPauseMs = 100;
inline constexpr unsigned int kKeyFunctionPauseMs = 200;
inline constexpr unsigned int kKeyboardFactoryResetPauseMs = 100;
inline constexpr unsigned int kResetPulseMs = 1600;

// The staged macro record of a mouse, sent in four parts.
inline constexpr int kMouseMacroRecordSize = 216;
inline constexpr int kMouseMacroPartSize = 54;
inline constexpr int kMouseMacroParts = 4;
// The mouse button codes that are reset before the stored functions go out.
inline constexpr int kFirstMouseKey = 208;
inline constexpr int kLastMouseKey = 212;
// The light stream frame carries seven colours.
inline constexpr int kLightStreamColours = 7;

// Writes red, green, blue of a colour (red in the low byte) at `at`.
void WriteFrameColour(unsigned char* at, unsigned int colour);

// Mouse commands (feature commands).
// step value = dpi / 50 - 1; stage number = stageIndex + 1.
DeviceFrame MakeDpiStageFrame(int stageIndex, int dpi, unsigned int colour);
DeviceFrame MakeReportRateFrame(int rateIndex);
DeviceFrame MakeAntiShakeFrame(int value);
// 33 04 01 for types below 700, 33 04 alone from 701 on.
DeviceFrame MakeMouseFactoryResetFrame(int deviceType);
// Piece `part` (0 to 3) of a 216-byte record: its bytes 54 * part to 54 * part + 53.
DeviceFrame MakeMouseMacroDataFrame(int part, const unsigned char* record);
DeviceFrame MakeKeyFunctionFrame(int keyCode, int functionCode);
// 08 FC 0B and seven colours.
DeviceFrame MakeLightStreamFrame(const unsigned int* colours);
// 08 FC up to type 699, BB AA 99 88 09 FC from 700; then mode - 1 and content.
DeviceFrame MakeMouseLightModeFrame(int deviceType, int mode, const unsigned char* content, size_t size);

// Keyboard frames.
// BB AA 99 88 AA output report from type 200 on, 07 FF FF feature data below.
DeviceFrame MakeKeyboardLightModeFrame(int deviceType, int mode, const unsigned char* content, size_t size);
DeviceFrame MakeKeyLightStartFrame();
DeviceFrame MakeKeyLightItemFrame(int keyCode, bool lit);
DeviceFrame MakeKeyLightEndFrame();
DeviceFrame MakeKeyTableStartFrame();
DeviceFrame MakeKeyTableEndFrame();
DeviceFrame MakeMacroTableStartFrame();
DeviceFrame MakeMacroTableEndFrame();
// One 64-byte block of the key or macro table.
DeviceFrame MakeTableBlockFrame(const unsigned char* block);
DeviceFrame MakeKeyboardFactoryResetFrame();
DeviceFrame MakeResetPulseFrame(bool on);

// Sends a frame through the sender of its form; the reply of a read-back is
// left in frame.buffer. True when the report was sent.
bool SendDeviceFrame(HidDeviceManager& manager, DeviceFrame& frame, int deviceIndex);

// The factory reset of a device type: below 200 the keyboard reset and a
// 100 ms pause; 200 to 600 the reset pulse (its two reports 1600 ms apart);
// every mouse (above 600, 700 included) the mouse reset command.
bool SendFactoryReset(HidDeviceManager& manager, int deviceType, int deviceIndex);
// The four parts of a staged mouse macro record, 20 ms apart.
bool SendMouseMacroRecord(HidDeviceManager& manager, const unsigned char* record, int deviceIndex);

// One button function of a mouse: the key code and its function code.
struct MouseKeyFunction {
    int keyCode;
    int functionCode;
};
// Resets the keys 208 to 212 to their own codes (100 ms after each), then
// sends each given function (200 ms after each). The caller leaves out the
// macro and shortcut assignments, which go as macro records.
bool SendMouseKeyFunctions(HidDeviceManager& manager, const MouseKeyFunction* functions,
                           size_t count, int deviceIndex);
