// The user's settings for the front end. Those of the machine are in machine/core/settings.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "machine/core/variant.h"

inline constexpr const char* program_name = is_pc9821 ? "Veskamorenta 21 x64" : "Veskamorenta II x64";

// A window coordinate that leaves the place to Windows (CW_USEDEFAULT).
inline constexpr int32_t default_position = INT32_MIN;

// Values of `comm_port_config::port`. 1 to 4 are the host's COM1 to COM4.
inline constexpr uint8_t comm_connect_none = 0;
inline constexpr uint8_t comm_connect_midi = 5;

// With their terminators.
inline constexpr size_t midi_device_name_capacity = 32;
inline constexpr size_t midi_module_name_capacity = 64;

// What a port slot is connected to.
struct comm_port_config {
    uint8_t port = comm_connect_none;
    bool use_define_file = false;  // not kept in the profile
    uint8_t mode = 0x3E;           // an 8251 mode byte
    uint32_t speed = 19200;
    std::string midi_out{};
    std::string midi_in{};
    std::string module{};
    std::string define_file{};  // a MIDI instrument map
};

enum class host_keyboard : uint8_t { pc98, us101, at106, undetected = 0xFF };

// What F12 does.
enum class f12_mode : uint8_t { mouse, copy, stop, keypad_equals, keypad_comma, user1, user2 };

enum class window_type : uint8_t { normal, no_menu, bare };

// Bits of `backgrnd`: what happens while the main window is inactive.
inline constexpr uint8_t background_stop = 0x01;
inline constexpr uint8_t background_silence = 0x02;

// Bits of `DspClock`: what the title bar shows.
inline constexpr uint8_t show_clock = 0x01;
inline constexpr uint8_t show_frame_rate = 0x02;

// Bits of `shortcut`.
inline constexpr uint8_t shortcut_alt_enter = 0x01;
inline constexpr uint8_t shortcut_alt_f4 = 0x02;

// Fields are named as their profile keys, and start at their defaults.
struct frontend_settings {
    // Main window
    std::string vkztitle = program_name;
    std::array<char, 3> vkzwinid{'V', 'K', 'Z'};  // the start of the window's class name
    int32_t WindposX = default_position;
    int32_t WindposY = default_position;
    int32_t paddingx = 1;  // border around the picture
    int32_t paddingy = 1;
    bool Win_Snap = true;
    window_type windtype = window_type::normal;
    bool thickfrm = false;  // a sizing frame
    uint8_t DspClock = 0;
    bool comfirm_ = false;  // ask before reset and exit
    bool toolwind = false;  // the tool window is open
    bool keydispl = false;  // the key display is open
    bool STATSAVE = false;  // offer the state slots
    bool I286SAVE = false;  // offer the debugging commands

    // Full screen
    bool force400 = false;  // 640 x 400 rather than 640 x 480
    uint8_t fscrnbpp = 0;   // 0 for the default depth

    // Running
    bool s_NOWAIT = false;
    uint8_t SkpFrame = 0;  // draw every n-th frame; 0 for as many as the host can
    uint8_t backgrnd = 0;
    bool e_resume = false;

    // Input
    host_keyboard keyboard = host_keyboard::undetected;
    bool xrollkey = false;  // exchange ROLL UP and ROLL DOWN
    f12_mode F12_COPY = f12_mode::mouse;
    uint8_t shortcut = shortcut_alt_enter;
    bool Mouse_sw = false;
    bool Joystick = false;
    std::array<uint8_t, 4> Joy1_btn{1, 2, 2, 1};  // bit 0 trigger 1, bit 1 trigger 2, bit 2 rapid fire

    // Connections
    comm_port_config mpu{.port = comm_connect_midi};
    std::array<comm_port_config, 3> com{};  // RS-232C, then the two channels of the PC-9861K
    bool jast_snd = false;                  // a PCM device on the printer port
    bool useromeo = false;                  // a real FM sound card
    bool use_sstp = false;
    uint16_t sstpport = 9801;

    // Only carried through the profile
    uint8_t clocknow = 0;
    uint8_t clockfnt = 0;
    uint32_t clock_up = 0xFFFFFF;
    uint32_t clock_dn = 0xFFBF6A;
};
inline frontend_settings frontend_config;

// The files last chosen in the dialogs, which open in their folders the next time.
struct recent_paths {
    std::string FDfolder;
    std::string HDfolder;
    std::string bmap_Dir;  // screenshots and S98 logs
};
inline recent_paths frontend_folders;
