// Port 7EFh: the guest's text channel to the emulator.
//
//   write  a character; a command is carried out when its last character arrives
//   read   the next character of the last answer, then 00h
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct vkzsysport_state {
    std::array<char, 16> ring;  // the last characters written
    std::array<char, 16> answer;
    uint32_t write_position;
    uint32_t read_position;
    uint32_t reserved[2];
};
static_assert(sizeof(vkzsysport_state) == 48);  // saved byte for byte
extern vkzsysport_state vkzsysport;

void vkzsysport_set_answer(std::string_view text);

void vkzsysport_reset();
void vkzsysport_bind();
[[nodiscard]] bool vkzsysport_state_is_valid();
