/*
 * Decodes reports into the settings a device would hold. Each decoder compares the report with the
 * known headers in turn, and the first branch that fits updates its fields and returns; what
 * reaches the end counts as unknown. Table uploads and the reset pulse span several reports, so
 * the open upload and the pulse state are kept between calls and the result depends on report
 * order.
 */
#include "SimDeviceState.h"

#include "DeviceFrames.h"

#include <cstring>

namespace {

template <size_t N>
bool Starts(const unsigned char* report, int length, const unsigned char (&prefix)[N])
{
    // The length is tested first, so memcmp never reads past a report shorter than the prefix.
    return length >= static_cast<int>(N) && memcmp(report, prefix, N) == 0;
}

unsigned int Colour(const unsigned char* at)
{
    // Bytes 10 20 30 (hex) give 0x302010.
    return at[0] | (at[1] << 8) | (at[2] << 16);
}

std::vector<unsigned char> Tail(const unsigned char* report, int length, int from)
{
    if (length <= from)
        return {};
    return std::vector<unsigned char>(report + from, report + length);
}

} // namespace

void SimDeviceState::ApplyFeatureReport(const unsigned char* r, int length)
{
    if (Starts(r, length, kMouseCommandHeader) && length >= 7) {
        switch (r[5]) {
        case kMouseDpiStage:
            // The step is little-endian in r[10] and r[11]: 1F 00 is 31, so (31 + 1) * 50 = 1600
            // dpi. A report too short to hold it changes nothing and is not counted as unknown.
            if (length >= 12)
                dpiStages[r[6]] = SimDpiStage{((r[10] | (r[11] << 8)) + 1) * 50, Colour(r + 7)};
            return;
        case kMouseReportRate:
            reportRate = r[6];
            return;
        case kMouseAntiShake:
            antiShake = r[6];
            return;
        case kMouseFactoryReset:
            ++factoryResets;
            return;
        case kMouseMacroData:
            // Parts may come in any order, as each goes to its own offset; part 2 sets bit value
            // 4. An index out of range or a short part leaves the switch and counts as unknown.
            if (r[6] < kMouseMacroParts && length >= 7 + kMouseMacroPartSize) {
                memcpy(macroRecord.data() + r[6] * kMouseMacroPartSize, r + 7, kMouseMacroPartSize);
                macroPartsReceived |= 1u << r[6];
                return;
            }
            break;
        case kMouseKeyFunction:
            if (r[6] == 0x01 && length >= 9) {
                buttonFunctions[r[7]] = r[8];
                return;
            }
            break;
        }
        ++unknownReports;
        return;
    }
    if (Starts(r, length, kLightFrameHeader) && length >= 3) {
        // r[2] is either the stream tag or a zero-based mode byte. Colour i starts at 3 + 3 * i,
        // so colour 2 takes bytes 9 to 11. In the other branch, mode byte 0 is stored as mode 1,
        // because 0 means that no mode was set yet.
        if (r[2] == kLightStreamTag && length >= 3 + 3 * kLightStreamColours) {
            ++lightStreamFrames;
            for (int i = 0; i < kLightStreamColours; ++i)
                streamColours[i] = Colour(r + 3 + 3 * i);
        } else {
            mouseLightMode = r[2] + 1;
            mouseLightContent = Tail(r, length, 3);
        }
        return;
    }
    // The wide header alone does not settle the meaning: keyboard lighting uses it too, in output
    // reports, so the tag bytes must match as well.
    if (Starts(r, length, kWideHeader) && length >= 7 && r[4] == kWideMouseLightTag[0] &&
        r[5] == kWideMouseLightTag[1]) {
        mouseLightMode = r[6] + 1;
        mouseLightContent = Tail(r, length, 7);
        return;
    }
    if (Starts(r, length, kKeyboardLightHeader) && length >= 4) {
        keyboardLightMode = r[3] + 1;
        keyboardLightContent = Tail(r, length, 4);
        return;
    }
    if (Starts(r, length, kKeyLightHeader) && length >= 7) {
        // The end tag is tested before the others so that it is not stored as a key code.
        if (r[5] == kKeyLightEndTag)
            ++keyLightEnds;
        else if (r[5] == 0 && r[6] == 0)
            keyLights.clear();  // the start frame
        else
            keyLights[r[5]] = r[6] != 0;
        return;
    }
    if (Starts(r, length, kKeyTableStart)) {
        m_upload = Upload::KeyTable;
        keyTableBlocks.clear();
        keyTableComplete = false;
        return;
    }
    if (Starts(r, length, kMacroTableStart)) {
        m_upload = Upload::MacroTable;
        macroTableBlocks.clear();
        macroTableComplete = false;
        return;
    }
    if (Starts(r, length, kKeyTableEnd)) {
        // Complete only if this table's own upload was open. An end frame without its start, or
        // after the other table's start, gives false.
        keyTableComplete = m_upload == Upload::KeyTable;
        m_upload = Upload::None;
        return;
    }
    if (Starts(r, length, kMacroTableEnd)) {
        macroTableComplete = m_upload == Upload::MacroTable;
        m_upload = Upload::None;
        return;
    }
    if (Starts(r, length, kKeyboardFactoryReset)) {
        ++factoryResets;
        return;
    }
    if (length == 64 && r[0] == 0) {
        // A block carries no sign of its table, so only the last start frame decides where it
        // goes. The leading 0 is dropped, leaving 63 bytes.
        std::vector<unsigned char> block(r + 1, r + 64);
        if (m_upload == Upload::KeyTable)
            keyTableBlocks.push_back(std::move(block));
        else if (m_upload == Upload::MacroTable)
            macroTableBlocks.push_back(std::move(block));
        else
            ++strayBlocks;
        return;
    }
    ++unknownReports;
}

void SimDeviceState::ApplyOutputReport(const unsigned char* r, int length)
{
    // r[0] is the report id 0; the data follows.
    const unsigned char* data = r + 1;
    const int size = length - 1;
    if (Starts(data, size, kResetPulseOn)) {
        m_resetPulseOn = true;
        return;
    }
    if (Starts(data, size, kResetPulseOff)) {
        // A reset counts once, at the off report, and only when an on report came before; a second
        // off adds nothing.
        if (m_resetPulseOn)
            ++factoryResets;
        m_resetPulseOn = false;
        return;
    }
    if (Starts(data, size, kWideHeader) && size >= 6 && data[4] == kWideKeyboardLightTag) {
        keyboardLightMode = data[5] + 1;
        keyboardLightContent = Tail(data, size, 6);
        return;
    }
    ++unknownReports;
}
