// The Configure and Calendar dialogs.
#include "frontend/resources/dialogs/configure.h"

#include <algorithm>

#include "frontend/dialogs/dialogs.h"
#include "frontend/dialogs/framework/dialog.h"
#include "frontend/dialogs/logic/calendar_fields.h"
#include "frontend/logic/frontend_config.h"
#include "frontend/resources/ids.h"
#include "machine/system/pccore.h"
#include "support/sjis.h"
#include "support/strings.h"

namespace {

// ---- Configure

const std::vector<uint32_t> base_clocks{base_clock_8mhz_family, base_clock_10mhz_family};
const std::vector<uint32_t> usual_multiples{1, 2, 4, 5, 6, 8, 10, 12, 16, 20};
constexpr value_range multiples{1, max_clock_multiple};

// While a combo box reports a new selection, its text is still the old one.
void show_cpu_clock(HWND dialog, bool multiple_just_selected) {
    const std::optional<size_t> selection = combo_selection(dialog, IDC_MULTIPLE);
    const int32_t multiple = multiple_just_selected && selection
                                 ? usual_multiples[*selection]
                                 : str_parse_decimal(control_text(dialog, IDC_MULTIPLE));
    const uint32_t hz = base_clocks[combo_selection(dialog, IDC_BASE_CLOCK).value_or(0)] *
                        std::clamp(multiple, multiples.min, multiples.max);
    control_set_text(dialog, IDC_CPU_CLOCK, str_format("%2u.%.4u", hz / 1'000'000, hz % 1'000'000 / 100));
}

control_binding bind_model(std::string& model) {
    static constexpr const char* names[] = {"VM", "VX", "EPSON"};
    const auto is_model = [&](int id) { return sjis_equal_nocase(model, names[id - IDC_MODEL_VM]); };
    const auto chosen = [](auto is_it) {
        return is_it(IDC_MODEL_VM) ? IDC_MODEL_VM : is_it(IDC_MODEL_EPSON) ? IDC_MODEL_EPSON : IDC_MODEL_VX;
    };
    const auto store = [=, &model](HWND dialog) {
        const int checked = chosen([&](int id) { return control_is_checked(dialog, id); });
        if (is_model(checked)) return false;
        model = names[checked - IDC_MODEL_VM];
        return true;
    };
    return {.show = [=](HWND dialog) { control_set_checked(dialog, chosen(is_model), true); },
            .store = store};
}

void renew_sound_at_reset() {
    pccore_sound_rebuild = true;
}

// ---- Calendar

void show_time(HWND dialog, const calendar_bcd& time) {
    for (int id = IDC_YEAR; const std::string& text : calendar_fields_of(time))
        control_set_text(dialog, id++, text);
}

calendar_fields typed_time(HWND dialog) {
    calendar_fields fields;
    for (int id = IDC_YEAR; id <= IDC_SECOND; ++id) fields[id - IDC_YEAR] = control_text(dialog, id);
    return fields;
}

void enable_time_controls(HWND dialog) {
    for (int id = IDC_YEAR; id <= IDC_NOW; ++id)
        control_enable(dialog, id, control_is_checked(dialog, IDC_VIRTUAL_CALENDAR));
}

}  // namespace

void configure_dialog(HWND owner) {
    using namespace changed;
    machine_settings& machine = machine_config;
    const dialog_form form{
        .template_id = IDD_CONFIGURE,
        .bindings =
            {
                bind_list(IDC_BASE_CLOCK, machine.clk_base, {"1.9968MHz", "2.4576MHz"}, base_clocks)
                    .marks(setting | changed::clock),
                bind_number(IDC_MULTIPLE, machine.clk_mult, multiples, usual_multiples)
                    .marks(setting | changed::clock),
                bind_model(machine.pc_model),
                bind_radios(IDC_RATE_11KHZ, machine.SampleHz, {11025, 22050, 44100})
                    .marks(setting | sampling_rate)
                    .then(renew_sound_at_reset),
                bind_number(IDC_SOUND_BUFFER, machine.Latencys, {40, 1000})
                    .marks(setting | sound_buffer)
                    .then(renew_sound_at_reset),
                bind_check(IDC_ALLOW_RESIZE, frontend_config.thickfrm).marks(window),
                bind_check(IDC_CONFIRM, frontend_config.comfirm_).marks(window),
                bind_check(IDC_RESUME, frontend_config.e_resume).marks(window),
            },
        .on_open = [](HWND dialog) { show_cpu_clock(dialog, false); },
        .on_command =
            [](HWND dialog, int id, int notification) {
                if (id != IDC_BASE_CLOCK && id != IDC_MULTIPLE) return;
                if (notification == CBN_SELCHANGE || notification == CBN_EDITCHANGE)
                    show_cpu_clock(dialog, id == IDC_MULTIPLE && notification == CBN_SELCHANGE);
            },
    };
    dialog_run(owner, form);
}

void calendar_dialog(HWND owner) {
    calendar_bcd shown = calendar_get_virtual_bcd();
    const dialog_form form{
        .template_id = IDD_CALENDAR,
        .bindings =
            {
                bind_radios(IDC_REAL_CALENDAR, machine_config.calendar, {true, false}),
                bind_button(IDC_REAL_CALENDAR, enable_time_controls),
                bind_button(IDC_VIRTUAL_CALENDAR, enable_time_controls),
                bind_button(IDC_NOW,
                            [&](HWND dialog) { show_time(dialog, shown = calendar_get_host_bcd()); }),
            },
        .first_focus = machine_config.calendar ? IDC_REAL_CALENDAR : IDC_VIRTUAL_CALENDAR,
        .on_open =
            [&](HWND dialog) {
                show_time(dialog, shown);
                enable_time_controls(dialog);
            },
        .on_apply = [&](HWND dialog,
                        bool) { calendar_set_bcd(calendar_with_fields(shown, typed_time(dialog))); },
    };
    dialog_run(owner, form);
}
