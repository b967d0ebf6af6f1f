// resume STATE NAME: carries on from a state file in a process that knows nothing of the machine that saved
// it. The exit code is 1 when the file is refused.
#include "tests/resume/outcome.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    test_machine machine;
    machine.power_on();
    if (statefile_load(argv[1]) != statefile_ok) return 1;
    return run_on_and_record(argv[2]) ? 0 : 2;
}
