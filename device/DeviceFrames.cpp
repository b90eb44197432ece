/*
 * Builds each device command as a DeviceFrame and hands it to the HidDeviceManager sender that
 * fits it. The Make functions only fill a zeroed buffer and set its form, so they touch no device
 * and keep no state; SendDeviceFrame turns the form into a sender call. The factory reset, macro
 * and key-function senders chain several frames or pauses on top of it and block the calling
 * thread while they sleep. They carry on after a failed frame and report the failure at the end.
 */
#include "DeviceFrames.h"

#include "DeviceClock.h"
#include "HidDeviceManager.h"

#include <algorithm>
#include <cstring>

namespace {

// Last buffer byte that a 61-byte report sends: buffer[61] for feature
// commands, buffer[60] for feature data; output data ends at buffer[63].
constexpr size_t kFeatureCommandEnd = 62;
constexpr size_t kFeatureDataEnd = 61;
constexpr size_t kOutputDataEnd = 64;

// The length comes from the array type, so a header cannot be sent with a wrong size. Nothing
// checks at + N against the buffer; callers pass fixed offsets that fit.
template <size_t N>
void Put(DeviceFrame& frame, size_t at, const unsigned char (&bytes)[N])
{
    memcpy(frame.buffer + at, bytes, N);
}

// Copies as much content as fits below end, which is one past the last byte sent. Null content
// leaves the zeros of the fresh frame in place.
void PutContent(DeviceFrame& frame, size_t at, size_t end, const unsigned char* content, size_t size)
{
    if (!content || at >= end)
        return;
    memcpy(frame.buffer + at, content, std::min(size, end - at));
}

DeviceFrame MouseCommand(MouseSubCommand sub, bool readBack)
{
    DeviceFrame frame;
    frame.form = FrameForm::FeatureCommand;
    frame.readBack = readBack;
    // A feature command is sent from buffer[1], so buffer[0] stays unused. The five header bytes
    // fill 1 to 5, the sub-command is byte 6 and the arguments start at byte 7.
    Put(frame, 1, kMouseCommandHeader);
    frame.buffer[6] = sub;
    return frame;
}

// A feature-data frame that begins with these bytes.
template <size_t N>
DeviceFrame FeatureData(const unsigned char (&header)[N])
{
    DeviceFrame frame;
    frame.form = FrameForm::FeatureData;
    // This form is sent from buffer[0], so the first header byte doubles as the report id.
    Put(frame, 0, header);
    return frame;
}

} // namespace

// Example: 0x112233 is written as 33 22 11. Bits above the low 24 are ignored.
void WriteFrameColour(unsigned char* at, unsigned int colour)
{
    at[0] = static_cast<unsigned char>(colour & 0xFF);
    at[1] = static_cast<unsigned char>((colour >> 8) & 0xFF);
    at[2] = static_cast<unsigned char>((colour >> 16) & 0xFF);
}

DeviceFrame MakeDpiStageFrame(int stageIndex, int dpi, unsigned int colour)
{
    DeviceFrame frame = MouseCommand(kMouseDpiStage, false);
    // Steps of 50 counted from zero: 800 gives 15, and 16000 gives 319, sent as 3F 01. The
    // division truncates, so 820 gives the same step as 800.
    const int step = dpi / 50 - 1;
    frame.buffer[7] = static_cast<unsigned char>(stageIndex + 1);
    WriteFrameColour(frame.buffer + 8, colour);
    frame.buffer[11] = static_cast<unsigned char>(step & 0xFF);
    frame.buffer[12] = static_cast<unsigned char>((step >> 8) & 0xFF);
    frame.buffer[13] = 0x01;
    return frame;
}

DeviceFrame MakeReportRateFrame(int rateIndex)
{
    // With read-back on, sending may overwrite the buffer with the reply, so a frame should be
    // built anew for each send.
    DeviceFrame frame = MouseCommand(kMouseReportRate, true);
    frame.buffer[7] = static_cast<unsigned char>(rateIndex);
    frame.buffer[8] = 0x01;
    return frame;
}

DeviceFrame MakeAntiShakeFrame(int value)
{
    DeviceFrame frame = MouseCommand(kMouseAntiShake, true);
    frame.buffer[7] = static_cast<unsigned char>(value);
    frame.buffer[8] = 0x01;
    return frame;
}

DeviceFrame MakeMouseFactoryResetFrame(int deviceType)
{
    DeviceFrame frame = MouseCommand(kMouseFactoryReset, false);
    // From type 700 on, byte 7 keeps the zero of the fresh buffer.
    if (deviceType < 700)
        frame.buffer[7] = 0x01;
    return frame;
}

DeviceFrame MakeMouseMacroDataFrame(int part, const unsigned char* record)
{
    DeviceFrame frame = MouseCommand(kMouseMacroData, true);
    frame.buffer[7] = static_cast<unsigned char>(part);
    // Part 3 copies record bytes 162 to 215 into buffer[8..61], which ends exactly at the last
    // byte a feature command sends; a larger part size would be cut off. A part outside the range
    // still yields a frame, with its number but zeros for data.
    if (part >= 0 && part < kMouseMacroParts)
        memcpy(frame.buffer + 8, record + part * kMouseMacroPartSize, kMouseMacroPartSize);
    return frame;
}

DeviceFrame MakeKeyFunctionFrame(int keyCode, int functionCode)
{
    DeviceFrame frame = MouseCommand(kMouseKeyFunction, true);
    frame.buffer[7] = 0x01;
    frame.buffer[8] = static_cast<unsigned char>(keyCode);
    frame.buffer[9] = static_cast<unsigned char>(functionCode);
    return frame;
}

DeviceFrame MakeLightStreamFrame(const unsigned int* colours)
{
    DeviceFrame frame;
    frame.form = FrameForm::FeatureCommand;
    Put(frame, 1, kLightFrameHeader);
    frame.buffer[3] = kLightStreamTag;
    // Colours take bytes 4 to 24, three each; the last one starts at 22. The caller's array must
    // hold all seven.
    for (int i = 0; i < kLightStreamColours; ++i)
        WriteFrameColour(frame.buffer + 4 + 3 * i, colours[i]);
    return frame;
}

DeviceFrame MakeMouseLightModeFrame(int deviceType, int mode, const unsigned char* content, size_t size)
{
    DeviceFrame frame;
    frame.form = FrameForm::FeatureCommand;
    size_t at = 1;
    // The longer header costs content room: the mode lands at byte 7 and 54 content bytes fit,
    // against byte 3 and 58 bytes with the short header.
    if (deviceType > 699) {
        Put(frame, at, kWideHeader);
        at += sizeof(kWideHeader);
        Put(frame, at, kWideMouseLightTag);
        at += sizeof(kWideMouseLightTag);
    } else {
        Put(frame, at, kLightFrameHeader);
        at += sizeof(kLightFrameHeader);
    }
    // Modes count from 1 in the program and from 0 on the wire.
    frame.buffer[at++] = static_cast<unsigned char>(mode - 1);
    PutContent(frame, at, kFeatureCommandEnd, content, size);
    return frame;
}

DeviceFrame MakeKeyboardLightModeFrame(int deviceType, int mode, const unsigned char* content, size_t size)
{
    DeviceFrame frame;
    // The two families differ in sender as well as header, so form and layout must change
    // together. The output report has room for 58 content bytes, the feature report for 57.
    if (deviceType > 199) {
        frame.form = FrameForm::OutputReport;
        Put(frame, 0, kWideHeader);
        frame.buffer[4] = kWideKeyboardLightTag;
        frame.buffer[5] = static_cast<unsigned char>(mode - 1);
        PutContent(frame, 6, kOutputDataEnd, content, size);
    } else {
        frame.form = FrameForm::FeatureData;
        Put(frame, 0, kKeyboardLightHeader);
        frame.buffer[3] = static_cast<unsigned char>(mode - 1);
        PutContent(frame, 4, kFeatureDataEnd, content, size);
    }
    return frame;
}

DeviceFrame MakeKeyLightStartFrame()
{
    return FeatureData(kKeyLightHeader);
}

DeviceFrame MakeKeyLightItemFrame(int keyCode, bool lit)
{
    // Start, item and end frames share one header and differ from byte 5 on: zero, the key code,
    // or the end tag. Key code 0xFE with lit false would therefore equal the end frame.
    DeviceFrame frame = MakeKeyLightStartFrame();
    frame.buffer[5] = static_cast<unsigned char>(keyCode);
    frame.buffer[6] = lit ? 0x01 : 0x00;
    return frame;
}

DeviceFrame MakeKeyLightEndFrame()
{
    DeviceFrame frame = MakeKeyLightStartFrame();
    frame.buffer[5] = kKeyLightEndTag;
    return frame;
}

DeviceFrame MakeKeyTableStartFrame()
{
    return FeatureData(kKeyTableStart);
}

DeviceFrame MakeKeyTableEndFrame()
{
    return FeatureData(kKeyTableEnd);
}

DeviceFrame MakeMacroTableStartFrame()
{
    return FeatureData(kMacroTableStart);
}

DeviceFrame MakeMacroTableEndFrame()
{
    return FeatureData(kMacroTableEnd);
}

DeviceFrame MakeTableBlockFrame(const unsigned char* block)
{
    DeviceFrame frame;
    frame.form = FrameForm::FeatureBlock;
    // The block must have 64 readable bytes; they fill the buffer from byte 0, and the sender adds
    // the report id.
    memcpy(frame.buffer, block, 64);
    return frame;
}

DeviceFrame MakeKeyboardFactoryResetFrame()
{
    return FeatureData(kKeyboardFactoryReset);
}

DeviceFrame MakeResetPulseFrame(bool on)
{
    DeviceFrame frame;
    frame.form = FrameForm::OutputReport;
    // Both pulse reports have the same four-byte header and differ only in the six bytes after it.
    if (on)
        Put(frame, 0, kResetPulseOn);
    else
        Put(frame, 0, kResetPulseOff);
    return frame;
}

// The frame is not const because a read-back writes into its buffer.
bool SendDeviceFrame(HidDeviceManager& manager, DeviceFrame& frame, int deviceIndex)
{
    switch (frame.form) {
    case FrameForm::FeatureCommand:
        return manager.SendCommand(frame.buffer, deviceIndex, frame.readBack);
    case FrameForm::FeatureData:
        return manager.SendFeatureData(frame.buffer, 61, deviceIndex);
    case FrameForm::FeatureBlock:
        // The count selects the path inside SendFeatureData: 64 is above its 61-byte limit, so the
        // data goes out as a block behind report id 0 instead of as a report starting with its own
        // id.
        return manager.SendFeatureData(frame.buffer, 64, deviceIndex);
    case FrameForm::OutputReport:
        return manager.SendOutputReport(frame.buffer, deviceIndex);
    }
    return false;
}

bool SendFactoryReset(HidDeviceManager& manager, int deviceType, int deviceIndex)
{
    if (deviceType < 200) {
        DeviceFrame frame = MakeKeyboardFactoryResetFrame();
        const bool sent = SendDeviceFrame(manager, frame, deviceIndex);
        // The pause is kept even when the send failed.
        DeviceSleep(kKeyboardFactoryResetPauseMs);
        return sent;
    }
    if (deviceType <= 600) {
        DeviceFrame on = MakeResetPulseFrame(true);
        const bool sentOn = SendDeviceFrame(manager, on, deviceIndex);
        DeviceSleep(kResetPulseMs);
        DeviceFrame off = MakeResetPulseFrame(false);
        // The off report is sent whether or not the on report succeeded; the result is true only
        // when both went out.
        const bool sentOff = SendDeviceFrame(manager, off, deviceIndex);
        return sentOn && sentOff;
    }
    DeviceFrame frame = MakeMouseFactoryResetFrame(deviceType);
    return SendDeviceFrame(manager, frame, deviceIndex);
}

bool SendMouseMacroRecord(HidDeviceManager& manager, const unsigned char* record, int deviceIndex)
{
    bool sent = true;
    for (int part = 0; part < kMouseMacroParts; ++part) {
        // Pauses fall between parts only, so four parts have three of them.
        if (part > 0)
            DeviceSleep(kMacroDataPauseMs);
        DeviceFrame frame = MakeMouseMacroDataFrame(part, record);
        // The send stands left of the && so that it still runs after an earlier failure; swapping
        // the operands would skip the remaining parts.
        sent = SendDeviceFrame(manager, frame, deviceIndex) && sent;
    }
    return sent;
}

bool SendMouseKeyFunctions(HidDeviceManager& manager, const MouseKeyFunction* functions,
                           size_t count, int deviceIndex)
{
    bool sent = true;
    // The resets must come first, since a reset sent after a stored function would replace it with
    // the key's own code. Five keys at 100 ms each cost at least half a second.
    for (int key = kFirstMouseKey; key <= kLastMouseKey; ++key) {
        DeviceFrame frame = MakeKeyFunctionFrame(key, key);
        sent = SendDeviceFrame(manager, frame, deviceIndex) && sent;
        DeviceSleep(kKeyResetPauseMs);
    }
    // With a count of 0 the array is not touched and the keys keep their own codes.
    for (size_t i = 0; i < count; ++i) {
        DeviceFrame frame = MakeKeyFunctionFrame(functions[i].keyCode, functions[i].functionCode);
        sent = SendDeviceFrame(manager, frame, deviceIndex) && sent;
        DeviceSleep(kKeyFunctionPauseMs);
    }
    return sent;
}
