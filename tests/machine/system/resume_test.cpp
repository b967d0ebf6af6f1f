// A state file carries all that matters: another process goes on from it exactly as the saving one does.
#include <sys/wait.h>

#include <map>

#include "machine/core/pic.h"
#include "storage/floppy/fdd.h"
#include "tests/harness/disk_images.h"
#include "tests/harness/machine_test.h"
#include "tests/resume/outcome.h"

namespace {

// Each board type is a run of its own. The fixture's file is saved by this process and loaded by a
// second program, whose results are compared with those of this one.
struct resume : machine_test, testing::WithParamInterface<soundboard_type> {
    // The exit code of tests/resume/resume.cpp, as built for one of the machines.
    int resume_as(bool pc9821) const {
        // The quotes keep a path with spaces together as one argument.
        const std::string command = "'" + build_path(pc9821 ? "tests/resume_pc9821" : "tests/resume_pc9801") +
                                    "' '" + saved + "' '" + folder.path("there") + "'";
        return WEXITSTATUS(std::system(command.c_str()));
    }

    static uint16_t interrupts_on(unsigned line) { return phys_read16(guest_address + 4 + 2 * line); }

    // Can use `folder` because the base class is constructed first.
    const std::string saved = folder.path("saved");
};

TEST_P(resume, a_busy_guest_runs_on_alike_in_a_new_process) {
    machine_config.SNDboard = static_cast<uint8_t>(GetParam());
    machine_config.ITF_WORK = false;
    machine_config.Seek_Snd = false;
    machine_config.HDDFILE[0] = folder.write("disk.hdi", hdi_image(noise_bytes(256 * 512)));
    ASSERT_FALSE(boot_guest("system/busy", 0));
    fdd_insert_image(1, folder.write("data.d88", d88_image(noise_bytes(floppy_2hd.size(), 2))));
    run_frames(30);

    const unsigned board_line = GetParam() == soundboard_type::amd98 ? 13 : 12;
    constexpr unsigned midi_line = 6;
    std::map<unsigned, uint16_t> counts_at_save;
    // Taken before the save, so that the rise over the next 100 frames shows the devices were
    // really busy. Without that, equal states would prove little.
    for (const unsigned line :
         {irq_timer, irq_retrace, irq_rs232c, midi_line, irq_floppy_1m, irq_mouse, board_line})
        counts_at_save[line] = interrupts_on(line);
    ASSERT_EQ(statefile_save(saved), statefile_ok);
    // Goes on for the same 100 frames that the other process will run.
    ASSERT_TRUE(run_on_and_record(folder.path("here")));
    for (const auto& [line, count] : counts_at_save) EXPECT_GT(interrupts_on(line), count + 3) << line;

    ASSERT_EQ(resume_as(is_pc9821), 0);
    // Compared as a plain truth, so that a mismatch does not print whole files.
    EXPECT_TRUE(read_file(folder.path("here.bmp")) == read_file(folder.path("there.bmp")));
    // The sections found below are views into these two vectors, which must therefore outlive
    // them.
    const byte_vector here = read_file(folder.path("here.state"));
    const byte_vector there = read_file(folder.path("there.state"));
    const auto expected = statefile_split(here).value();
    const auto found = statefile_split(there).value();
    ASSERT_EQ(found.size(), expected.size());
    // Comparing section by section lets a failure name the device that differs.
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_TRUE(std::ranges::equal(found[i].data, expected[i].data)) << found[i].name;
}

using enum soundboard_type;
INSTANTIATE_TEST_SUITE_P(boards, resume,
                         testing::Values(pc9801_14, pc9801_26, pc9801_86, pc9801_26_86, pc9801_118, chibi_oto,
                                         speak, spark, amd98));

TEST_F(resume, the_other_program_refuses_the_file) {
    power_on();
    ASSERT_EQ(statefile_save(saved), statefile_ok);
    // Code 1 means that the load was refused; a run that failed later would give 2.
    EXPECT_EQ(resume_as(!is_pc9821), 1);
}

}  // namespace
