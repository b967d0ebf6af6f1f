// The fixed orders in which devices are reset and bound. A reset sets a device's state and attaches nothing;
// a bind attaches its ports and streams, and also follows a state load.
#pragma once

// The on-board devices, the C-bus boards, then the sound board.
void devices_reset_all();

// The ROM's pages and fresh port pages, then the devices in the same three groups.
void devices_bind_all();
