/*
 * Checks the instruction decoder in two ways. A table of hand-picked encodings pins down the exact
 * text, the length and the refusal of input that is cut short. Then a generated set of
 * instructions is joined into one block of code, given to the ndisasm program, and compared by
 * address for length and mnemonic, in 16-bit and in 32-bit mode. The second part needs ndisasm on
 * the path and a shell to start it.
 */
#include "frontend/debug/logic/x86_decode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

#include "support/strings.h"
#include "tests/harness/files.h"

namespace {

byte_vector from_hex(const std::string& text) {
    byte_vector bytes;
    for (const std::string& word : str_split_args(text, 16)) bytes.push_back(str_parse_hex(word));
    return bytes;
}

TEST(x86_decode, writes_instructions_out_and_refuses_them_cut_short) {
    // Decoded as if at 100h, so jump targets can be worked out: EB FE ends at 102h and goes back
    // 2, to 0100; E8 00 FF gives 103h + FF00h, which wraps at 16 bits to 0003. Of two segment
    // prefixes the later one counts, as in 2E 26. With a repeat prefix the string instruction
    // moves into the operands.
    const struct {
        const char* bytes;
        const char* mnemonic;
        const char* operands;
        // Whether operands and addresses are 32 bits wide without a prefix; 66h and 67h then
        // select 16 bits instead.
        bool default_32 = false;
    } cases[] = {
        {"B8 34 12", "mov", "ax, 1234"},
        {"8B 46 80", "mov", "ax, [bp-80]"},
        {"2E 26 8A 87 00 F0", "mov", "al, es:[bx+f000]"},
        {"F3 A4", "repe", "movsb"},
        {"2E A4", "movsb", " cs:"},
        {"F2 66 64 A7", "repne", "cmpsd fs:"},
        {"F0 01 07", "add", "[bx], ax"},
        {"36 D7", "xlat", "ss:"},
        {"83 46 02 FF", "add", "word ptr [bp+02], -01"},
        {"80 3E 34 12 05", "cmp", "[1234], 05"},
        {"6B C3 FF", "imul", "ax, bx, ff"},
        {"C8 10 00 01", "enter", "0010, 01"},
        {"66 67 8B 04 8D 00 10 00 00", "mov", "eax, [ecx*4+00001000]"},
        {"67 FE 44 24 04", "inc", "byte ptr [esp+04]"},
        {"67 26 A2 78 56 34 12", "mov", "es:[12345678], al"},
        {"8C F0", "mov", "ax, hs"},
        {"D4 0A", "aam", ""},
        {"D4 10", "aam", "10"},
        {"66 66 99", "cdq", ""},
        {"EB FE", "jmp", "0100"},
        {"E8 00 FF", "call", "0003"},
        {"66 E8 00 00 00 00", "call", "00000106"},
        {"EA 00 00 00 F0", "jmp", "f000:0000"},
        {"66 9A 78 56 34 12 08 00", "call", "0008:12345678"},
        {"FF 1F", "call", "far [bx]"},
        {"66 E3 00", "jcxz", "0103"},
        {"67 E3 00", "jecxz", "0103"},
        {"0F 01 7F 02", "invlpg", "[bx+02]"},
        {"0F 20 C0", "mov", "eax, cr0"},
        {"0F 26 F3", "mov", "tr6, ebx"},
        {"0F A9", "pop", "gs"},
        {"0F B6 06 34 12", "movzx", "ax, byte ptr [1234]"},
        {"66 0F BF C3", "movsx", "eax, bx"},
        {"DC E1", "fsubr", "st(1), st"},
        {"DA C2", "fcmovb", "st, st(2)"},
        {"DB F1", "fcomi", "st, st(1)"},
        {"DF 2F", "fild", "qword ptr [bx]"},
        {"0F 0B", "unknown", ""},
        {"FF 3E", "unknown", ""},
        {"8B 03", "mov", "eax, [ebx]", true},
        {"66 67 8B 03", "mov", "ax, [bp+di]", true},
        {"74 FE", "jz", "00000100", true},
    };
    for (const auto& [hex, mnemonic, operands, default_32] : cases) {
        SCOPED_TRACE(hex);
        const byte_vector bytes = from_hex(hex);
        const x86_instruction decoded = x86_decode(bytes, default_32, 0x100);
        EXPECT_EQ(decoded.mnemonic, mnemonic);
        EXPECT_EQ(decoded.operands, operands);
        // Prefixes count towards the length. Even an unknown instruction has one: FF 3E is two
        // bytes, without the displacement that its ModRM byte would call for.
        EXPECT_EQ(decoded.length, bytes.size());
        // Cuts from nothing up to all but the last byte. A length of 0 is how the decoder reports
        // that the bytes ran out.
        for (size_t cut = 0; cut < bytes.size(); ++cut)
            EXPECT_EQ(x86_decode(byte_view(bytes).first(cut), default_32, 0x100).length, 0u);
    }
}

// ---- Against NASM's disassembler

constexpr uint8_t nop = 0x90;

// Every opcode that the decoder knows, under each size prefix, with each reg field and each way to address.
// Those behind 0Fh are numbered from 100h.
std::set<byte_vector> known_instructions(bool default_32) {
    // Prefixes are not instructions by themselves, and 0Fh leads to the opcodes from 100h on,
    // which have their own turn.
    const std::set<int> left_out = {
        0x0F,  0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65, 0x66, 0x67, 0xF0, 0xF2, 0xF3,
        0x9B,   // NASM takes WAIT for a prefix
        0x138,  // Cyrix's SMINT; an escape on later processors
    };
    const std::set<int> register_forms_reused = {0x8F, 0xC5, 0x101};  // by much later processors
    std::set<byte_vector> found;
    for (const byte_vector& prefix : {byte_vector{}, {0x66}, {0x67}}) {
        for (int opcode = 0; opcode < 0x200; ++opcode) {
            if (left_out.contains(opcode)) continue;
            // True for D8h to DFh, which share their upper five bits.
            const bool is_x87 = opcode >> 3 == 0xD8 >> 3;
            for (int modrm = 0; modrm < 0x100; ++modrm) {
                // Drops the reg field, so each chosen form is tried with all eight values of it.
                const int form = modrm & 0307;
                // In 32-bit addressing rm 4 brings a SIB byte and mod 0 with rm 5 a bare
                // displacement; in 16-bit addressing the bare displacement is mod 0 with rm 6. The
                // others add a short displacement, a full one and a register. That makes 6 * 8 =
                // 48 of the 256 ModRM values.
                const bool is_sample = form == 0004 || form == 0005 || form == 0006 || form == 0104 ||
                                       form == 0207 || form == 0301;
                // From C0h on, x87 opcodes use the whole ModRM byte to choose the instruction, so
                // samples would miss some.
                if (!is_sample && !(is_x87 && modrm >= 0300)) continue;
                if (modrm >= 0300 && register_forms_reused.contains(opcode)) continue;

                byte_vector code = prefix;
                if (opcode >= 0x100) code.push_back(0x0F);
                // The third byte serves as SIB where there is one. 90h has a base register; 95h
                // has base 5, which under mod 0 means a 32-bit displacement in its place.
                code.insert(code.end(), {uint8_t(opcode), uint8_t(modrm), uint8_t(modrm & 8 ? 0x95 : nop)});
                // Enough padding for the longest case: prefix, 0Fh, opcode, ModRM, SIB, and four
                // bytes each of displacement and immediate make 13.
                code.resize(16, nop);
                const x86_instruction decoded = x86_decode(code, default_32, 0);
                // Cut to its true length, an opcode that takes no ModRM byte comes out the same
                // for each modrm value, and the set keeps it once.
                code.resize(decoded.length);
                if (decoded.mnemonic != "unknown") found.insert(code);
            }
        }
    }
    return found;
}

// The first word of each instruction's text, past any size prefix, by address.
std::map<size_t, std::string> run_ndisasm(byte_view code, bool default_32) {
    const temp_folder folder;
    const std::string command =
        str_format("ndisasm -b %d '%s'", default_32 ? 32 : 16, folder.write("code", code).c_str());
    std::map<size_t, std::string> listing;
    FILE* const output = popen(command.c_str(), "r");
    for (char line[256]; std::fgets(line, sizeof(line), output);) {
        if (line[0] == ' ') continue;  // more of the bytes
        // Eight digits of address, two spaces, sixteen columns for the bytes and two more spaces.
        constexpr size_t text_column = 28;
        std::string_view text = line + text_column;
        for (const char* prefix : {"o16 ", "o32 ", "a16 ", "a32 "}) {
            if (text.starts_with(prefix)) text.remove_prefix(4);
        }
        // The listing goes up by address, so the end is the right hint.
        listing.emplace_hint(listing.end(), str_parse_hex(line), text.substr(0, text.find_first_of(" \n")));
    }
    // Also fails when ndisasm is not installed, as the shell then returns an error.
    EXPECT_EQ(pclose(output), 0);
    return listing;
}

// Not symmetric: the first name must be the decoder's and the second NASM's. Thus "pusha" accepts
// "pushaw" and "pushad", but a w on the decoder's side alone is a difference.
bool is_same_mnemonic(const std::string& ours, const std::string& theirs) {
    static const std::set<std::pair<std::string, std::string>> synonyms = {
        {"int", "int1"},  {"int", "int3"},   {"loopnz", "loopne"},   {"loopz", "loope"},    {"nop", "xchg"},
        {"ret", "retnw"}, {"xlat", "xlatb"}, {"loadall", "syscall"}, {"loadall", "sysret"},
    };
    constexpr std::pair<const char*, const char*> conditions[] = {{"b", "c"},  {"nb", "nc"}, {"be", "na"},
                                                                  {"p", "pe"}, {"ge", "nl"}, {"le", "ng"}};
    for (const std::string stem : {"j", "set", "cmov"}) {
        for (const auto& [our_name, their_name] : conditions) {
            // Settles the matter at once: for jb just jc will do, and jb itself would be refused.
            if (ours == stem + our_name) return theirs == stem + their_name;
        }
    }
    // NASM gives the operand size a letter only where it is not the default.
    return ours == theirs || ours + 'w' == theirs || ours + 'd' == theirs || ours == theirs + 'd' ||
           synonyms.contains({ours, theirs});
}

TEST(x86_decode, lengths_and_mnemonics_agree_with_ndisasm) {
    for (const bool default_32 : {false, true}) {
        const std::set<byte_vector> instructions = known_instructions(default_32);
        byte_vector code;
        std::vector<size_t> addresses;
        for (const byte_vector& instruction : instructions) {
            addresses.push_back(code.size());
            append_bytes(code, instruction);
            // The padding also gives the last instruction a line after it, from which its length
            // is measured below.
            code.resize(code.size() + 10, nop);  // to find its feet again after one that it rejects
        }
        const auto listing = run_ndisasm(code, default_32);

        size_t compared = 0;
        std::map<std::string, std::string> disagreements;  // with an example of each
        // The set is walked in the same order as when the code was put together, so the addresses
        // keep step with it.
        for (auto address = addresses.begin(); const byte_vector& instruction : instructions) {
            const auto line = listing.find(*address++);
            // Fails if ndisasm was still out of step after the padding and has no line that starts
            // here.
            ASSERT_NE(line, listing.end());
            // Such as LEA of a register, which the decoder shows as written.
            static const std::set<std::string> rejections = {"db", "o16", "o32", "a16", "a32"};
            if (rejections.contains(line->second)) continue;

            ++compared;
            const std::string ours = x86_decode(instruction, default_32, 0).mnemonic;
            // The distance to the next line is NASM's length of the instruction.
            const bool same_length = std::next(line)->first - line->first == instruction.size();
            // Keyed by the pair of names, so a mistake that hits hundreds of encodings is reported
            // once, with the last of them as the example.
            if (!same_length || !is_same_mnemonic(ours, line->second))
                disagreements[ours + (same_length ? " is " : " has another length as ") + line->second] =
                    testing::PrintToString(instruction);
        }
        for (const auto& [what, example] : disagreements) ADD_FAILURE() << what << ": " << example;
        // Without this, a run in which NASM rejected nearly everything would pass without having
        // compared much.
        EXPECT_GT(compared, instructions.size() * 4 / 5);
    }
}

}  // namespace
