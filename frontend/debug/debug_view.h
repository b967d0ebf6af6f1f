// The debug utility: up to eight windows on the processor's registers, memory and the sound registers.
#pragma once

void debugview_register_class();
void debugview_open();
void debugview_close_all();
void debugview_refresh();  // at the end of each frame group
