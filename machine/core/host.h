// All that the emulation asks of its host. frontend/ implements it with Win32, tests/harness/ in memory.
#pragma once

#include <cstdint>

#include "machine/core/comm_port.h"
#include "machine/core/settings.h"
#include "support/date_time.h"

// ---- Screen

// The locked picture. The first pixel and the steps already allow for a rotated display.
struct screen_surface {
    uint8_t* first_pixel;  // of the extend column, where there is one
    int32_t x_step;        // bytes to the pixel on the right
    int32_t y_step;        // bytes to the pixel below
    int32_t width;
    int32_t height;
    int32_t bits_per_pixel;  // 8, 16, 24 or 32
    int32_t extend;          // 1: a column left of the picture is drawn too
};

// What the renderer needs to know of the screen, and what it asks of the next present.
struct screen_mode_state {
    bool full_screen;
    bool extend_allowed;
    uint8_t bits_per_pixel;
    bool clear_borders;
    bool palette_changed;  // 8 bits only: `host_palette` is to be loaded into the slots from 16 on
};
extern screen_mode_state screen_mode_bytes;

const screen_surface* screen_lock();  // null when there is nothing to draw on
void screen_unlock();                 // presents the picture
void screen_set_width(int width);
void screen_set_height(int height);
void screen_set_extend(int columns);
uint16_t screen_pack_colour(uint32_t rgb);  // 0x00RRGGBB as a 16-bit pixel

// ---- Sound stream: a double buffer, whose free half the host fills from the mixer when it is polled

unsigned audioout_create_stream(unsigned rate, unsigned latency_ms);  // frames in a half; 0 for no sound
void audioout_release_stream();
void audioout_clear();
void audioout_play();
void audioout_stop();
void audioout_poll();
void audioout_set_swap_lr(bool swapped);

enum class seek_wave { long_seek, single_step };
bool audioout_wave_play(seek_wave wave, bool loop);  // true when it plays
void audioout_wave_stop(seek_wave wave);

// ---- Serial, MIDI and printer connections

comm_port* port_create(port_slot slot);  // never null

// ---- Mouse and joystick. A bit is 0 while its button or direction is pressed.

inline constexpr uint8_t mouse_left_up = 0x80;
inline constexpr uint8_t mouse_right_up = 0x20;

struct mouse_sample {
    int16_t dx = 0;
    int16_t dy = 0;
    uint8_t buttons = mouse_left_up | mouse_right_up;
};
mouse_sample mousecap_read();  // the motion since the last call

uint8_t joystick_read();

// ---- Lamps

inline constexpr uint8_t lamp_caps = 0x04;
inline constexpr uint8_t lamp_kana = 0x08;
void softkey_set_lamps(uint8_t lamps);

void toolwin_fdd_lamp(unsigned drive);
void toolwin_hdd_lamp();

// ---- Key display. Channels and chips are counted in the order of the board's layout.

void keyview_set_layout(soundboard_type board);
void keyview_fm_keyon(unsigned channel, uint8_t value);
void keyview_psg_mixer(unsigned chip);
void keyview_psg_volume(unsigned chip, unsigned channel);
void keyview_midi(uint8_t status, uint8_t data1, uint8_t data2);

// ---- Title bar

inline constexpr unsigned title_drives = 1;
inline constexpr unsigned title_speed = 2;
void titlebar_update(unsigned parts);
void titlebar_reset_rate();

// ---- Time and the program itself

uint32_t host_tick_ms();
date_time host_local_time();
void host_quit();
void cpu_message_box(const char* caption, const char* text);
[[noreturn]] void host_abort();  // ends the program with exit code 1, from inside an instruction
