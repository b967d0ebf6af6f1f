%include "tests/guests/guest.inc"
%include "tests/guests/fuzz/launcher.inc"

    set_vector 0, step_over
    set_vector 5, step_over
    set_vector 6, step_over
    launch_16_bits
