/*
 * Looks up the exclusive message that resets a sound module, given the module's name.
 */
#include "frontend/host/ports/logic/midi_modules.h"

#include "support/strings.h"

namespace {

constexpr uint8_t la_reset[] = {0xF0, 0x41, 0x10, 0x16, 0x12, 0x7F, 0x00, 0x00, 0x00, 0x01, 0xF7};
constexpr uint8_t gs_reset[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
constexpr uint8_t gm_system_on[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
constexpr uint8_t xg_system_on[] = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};

}  // namespace

// The views point to the constant arrays above, which last as long as the program, so a caller may
// keep what it gets.
constinit const std::array<midi_module, 12> midi_modules{{
    {"MT-32", la_reset},
    {"CM-32L", la_reset},
    {"CM-64", la_reset},
    {"CM-300", gs_reset},
    {"CM-500(LA)", la_reset},
    {"CM-500(GS)", gs_reset},
    {"SC-55", gs_reset},
    {"SC-88", gs_reset},
    {"LA", la_reset},
    {"GM", gm_system_on},
    {"GS", gs_reset},
    {"XG", xg_system_on},
}};

byte_view midi_module_reset_message(std::string_view name) {
    for (const midi_module& module : midi_modules) {
        // Punctuation does not count, so "CM500LA" finds "CM-500(LA)" and not "CM-500(GS)".
        if (str_compare_alnum(name, module.name) == 0) return module.reset_message;
    }
    return {};
}
