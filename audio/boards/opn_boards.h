// The boards that are built round an OPN or OPNA.
//
//   board        ports           FM  PSG  rhythm  ADPCM  PCM
//   PC-9801-26   088h or 188h     3   1
//   PC-9801-86   188h or 288h     6   1     x            FIFO
//   Chibi-oto    an -86 with memory   1     x       x    FIFO
//   -26 + -86    088h and 188h    9   2     x            FIFO
//   PC-9801-118  188h             6   1     x            CS4231
//   Speak board  088h or 188h     6   1     x       x
//   Spark board  also 400h on    12   1     x       x
//
// The -86 and the -118 pass for a -26 until bit 0 of port A460h switches their extension on.
#pragma once

#include <cstdint>

// Jumpers of the -26, the Speak and the Spark board.
inline constexpr uint8_t jumpers_rom_slot = 0x07;
inline constexpr uint8_t jumpers_usual_ports = 0x10;
inline constexpr uint8_t jumpers_irq = 0xC0;

// Switches of the -86.
inline constexpr uint8_t switch_usual_ports = 0x01;
inline constexpr uint8_t switch_rom = 0x02;
inline constexpr uint8_t switch_irq_high_bit = 0x04;
inline constexpr uint8_t switch_irq_low_bit = 0x08;
inline constexpr uint8_t switch_interrupts = 0x10;
inline constexpr uint8_t switch_sound_id = 0xE0;  // inverted

inline constexpr uint16_t extension_port = 0xA460;
inline constexpr uint8_t extension_port_on = 0x01;

void soundboard_set_ext_hook(void (*hook)(bool on));
void soundboard_call_ext_hook(uint8_t extension_port_value);

void pc9801_26_reset();
void pc9801_26_bind();
void pc9801_86_reset();
void pc9801_86_bind();
void chibi_oto_bind();
void pc9801_26_86_reset();
void pc9801_26_86_bind();
void pc9801_118_reset();
void pc9801_118_bind();
void speak_reset();
void speak_bind();
void spark_reset();
void spark_bind();
