// Any code, in every mode of each processor. Code of that sort soon loses its way, so an input holds many
// short pieces, and a launcher in tests/guests/fuzz/ starts each afresh.
#include "cpu/cpu.h"
#include "display/hardware/gdc/gdc.h"
#include "machine/core/memory.h"
#include "machine/system/pccore.h"
#include "tests/fuzz/hostile_guest.h"

namespace {

// As in launcher.inc.
constexpr uint32_t plan_address = guest_address + 0x7F00;
constexpr uint32_t code_address = guest_address + 0x8000;
constexpr unsigned plan_size = 24;  // in double words
constexpr size_t longest_program = 4 * kilobyte;

enum launcher : uint8_t { whole_program, real_mode, protected_mode, endless_pattern };

byte_vector guest_program(std::string_view name) {
    return read_file(build_path("guests/" + std::string(name) + ".bin"));
}

// Runs of bytes behind the prefixes and opcodes that lead furthest, and then HLT.
byte_vector chosen_code(fuzz_input& input) {
    byte_vector code;
    for (unsigned runs = 1 + input.byte() % 8; runs > 0; --runs) {
        const std::string_view start = input.one_of<std::string_view>(
            {"", "", "", "\x0F", "\x0F", "\x66", "\x67", "\x66\x0F", "\xF3", "\x0F\x01", "\xCD"});
        append_bytes(code, bytes_of_text(start));
        append_bytes(code, input.bytes(1 + input.byte() % 6));
        if (input.byte() < 0xE0) continue;

        // A far call or jump, with 16 or 32 bits of offset, to one of the first selectors.
        code.push_back(input.one_of({0x9A, 0xEA}));
        append_le<uint16_t>(code, code_address + input.byte());
        if (input.flag()) append_le<uint16_t>(code, 0);
        append_le<uint16_t>(code, input.byte() % 0x60);
    }
    code.resize(512, 0xF4);
    return code;
}

void run_piece(fuzz_input& input) {
    static const byte_vector real_launcher = guest_program("fuzz/real_mode");
    static const byte_vector protected_launcher =
        guest_program(is_pc9821 ? "fuzz/protected_ia32" : "fuzz/protected_286");

    cpu_reset_keep_clock();
    const launcher chosen = input.one_of({whole_program, real_mode, protected_mode, protected_mode,
                                          endless_pattern, real_mode, protected_mode, protected_mode});
    if (chosen == whole_program) {
        test_machine::load_code(input.bytes(input.word() % longest_program));
    } else if (chosen == endless_pattern) {
        // Prefixes, and instructions that hold off interrupts, all the way round the segment.
        const uint16_t pattern = input.word();
        const std::vector<uint16_t> code(32 * kilobyte, input.flag() ? pattern : make_word(pattern, pattern));
        test_machine::load_code({reinterpret_cast<const uint8_t*>(code.data()), 64 * kilobyte});
    } else {
        test_machine::load_code(chosen == real_mode ? real_launcher : protected_launcher);
        phys_write32(plan_address, input.byte());
        for (unsigned index = 1; index < plan_size; ++index)
            phys_write32(plan_address + 4 * index, input.number());
        phys_write_block(code_address, chosen_code(input));
    }
    // A short piece is over in a fraction of a frame, unless it is lost in faults.
    if (chosen != whole_program)
        cpu_clocks_left = std::min<int32_t>(cpu_clocks_left, -int32_t(gdc.display_clocks) * 3 / 4);
    pccore_run_frame(false);
}

void run(fuzz_input& input) {
    start_chosen_machine(input);
    const uint16_t seed = input.word();
    repeat(input, 16, run_piece);
    improvise(seed, 16, run_piece);
    require_sound_machine();
}

// Noise, and the programs that test the processor, which know their way into its corners.
seed_list seeds() {
    seed_list all = seeds_for_kinds(4, 1500);
    const auto add = [&](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const byte_vector program = guest_program(name);
            byte_vector& seed = all.emplace_back(machine_choices_size + sizeof(uint16_t) + sizeof(launcher));
            append_le<uint16_t>(seed, program.size());
            append_bytes(seed, program);
        }
    };
    if constexpr (is_pc9821) {
        add({"ia32/big_real_mode", "ia32/call_gate", "ia32/monitor", "ia32/paging", "ia32/segments",
             "ia32/single_step", "ia32/tasks"});
    } else {
        add({"i286/extended_memory", "i286/identify", "i286/interrupted_copy", "i286/trace"});
    }
    add({"bios/picture", "midi/mpu_track", "sound/fifo_stream"});
    return all;
}

const fuzz_subject subject("code", run, seeds);

}  // namespace
