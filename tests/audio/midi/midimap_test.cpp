#include "audio/midi/midimap.h"

#include <gtest/gtest.h>

#include "tests/harness/files.h"

namespace {

TEST(midimap, lines_map_a_program_or_are_ignored) {
    const struct {
        const char* text;
        unsigned channel;
        uint8_t program_4_becomes;
    } cases[] = {
        {"0 5 10", 0, 9},
        {"0 5 10", 9, 4},  // rhythm
        {" 0\t5 10: 20 ; comment", 0, 19},
        {"0 5 10 :20", 0, 9},
        {"0 5 10:0\n0 5 10:\n0,5,2\n3 5 1\n0 5 129\n0 4294967301 7", 0, 4},
        {"@ 3 gs\n2 5 128", 2, 127},
        {"@10PCM\n1 5 50", 9, 49},
        {"@17 GS\n@0 GS\n@1 XG\n2 5 50", 0, 4},
        {"@1 Rhythm\n0 5 50", 0, 4},
    };
    const temp_folder folder;
    midi_program_map map;
    for (const auto& each : cases) {
        // One map serves every case, so a text whose lines are all ignored also shows that the
        // previous mapping is gone.
        ASSERT_TRUE(midimap_load(map, folder.write("map.def", each.text)));
        EXPECT_EQ(midimap_translate(map, each.channel, 4), each.program_4_becomes) << each.text;
    }
    EXPECT_FALSE(midimap_load(map, ""));
    EXPECT_EQ(midimap_translate(map, 1, 4), 4);
}

}  // namespace
