#pragma once
// What the simulated device has understood of the commands it received: the
// settings as the device would hold them. A test reads it through
// SimHidDevice::State() to check that a command had its effect on the device
// rather than only its bytes.

#include <array>
#include <map>
#include <vector>

struct SimDpiStage {
    int dpi = 0;              // (step value + 1) * 50
    unsigned int colour = 0;  // red in the low byte
};

struct SimDeviceState {
    // Mouse settings (2B AA 55 CC 33 commands); -1 until first set.
    int reportRate = -1;
    int antiShake = -1;
    std::map<int, SimDpiStage> dpiStages;  // by stage number (index + 1)
    std::map<int, int> buttonFunctions;    // key code -> function code
    std::array<unsigned char, 216> macroRecord{};  // the staged mouse macro record
    unsigned int macroPartsReceived = 0;   // bit k: part k arrived

    // Mouse lighting: mode number (1-based, 0 before any) and the bytes
    // behind the mode byte, as far as the report went.
    int mouseLightMode = 0;
    std::vector<unsigned char> mouseLightContent;
    int lightStreamFrames = 0;
    std::array<unsigned int, 7> streamColours{};

    // Keyboard lighting.
    int keyboardLightMode = 0;
    std::vector<unsigned char> keyboardLightContent;
    std::map<int, bool> keyLights;  // per key code, since the last start frame
    int keyLightEnds = 0;

    // Key and macro tables: the 63 bytes of each block that arrived between a
    // start and an end frame; complete once the end frame came.
    std::vector<std::vector<unsigned char>> keyTableBlocks;
    bool keyTableComplete = false;
    std::vector<std::vector<unsigned char>> macroTableBlocks;
    bool macroTableComplete = false;
    int strayBlocks = 0;  // blocks outside a table upload

    int factoryResets = 0;     // mouse reset, keyboard reset or a whole reset pulse
    int unknownReports = 0;    // reports that match no family

    // Decoders; report[0] is the report id.
    void ApplyFeatureReport(const unsigned char* report, int length);
    void ApplyOutputReport(const unsigned char* report, int length);

private:
    enum class Upload { None, KeyTable, MacroTable };
    Upload m_upload = Upload::None;
    bool m_resetPulseOn = false;
};
