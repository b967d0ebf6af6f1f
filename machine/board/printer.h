// uPD8255 printer port. Its status byte also tells software what machine it runs on.
//
//   40h  write  data
//   42h  read   ------x-  V30 mode
//               -----x--  ready
//               ----x---  DIP switch 1-8
//               ---x----  DIP switch 1-3
//               --x-----  8 MHz system clock
//               x-------  always set
#pragma once

void printer_reset();  // also lets go of the host's port
void printer_bind();
