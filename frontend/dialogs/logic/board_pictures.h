// The five boards that have switches or jumpers. A picture shows the bytes it was given, and changes them.
#pragma once

#include <array>

#include "frontend/dialogs/logic/switch_picture.h"

switch_picture picture_pc9861k(std::array<uint8_t, 3>& switches, std::array<uint8_t, 6>& jumpers);
switch_picture picture_26_jumpers(uint8_t& jumpers);
switch_picture picture_86_dipsw(uint8_t& switches);
switch_picture picture_spb_jumpers(uint8_t& jumpers, uint8_t& cross_mix);
switch_picture picture_mpu98_dipsw(uint8_t& switches);
