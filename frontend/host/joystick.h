// The host's first joystick, asked at most once in a frame.
#pragma once

void joystick_init();  // looks for the device
bool joystick_is_present();
void joystick_frame_start();
