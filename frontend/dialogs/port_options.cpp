// The serial option sheet and the MPU-PC98II dialog. A new connection is made when its device next needs one;
// only the instrument map reaches a port that is open.
#include "frontend/resources/dialogs/port_options.h"

#include "audio/midi/mpu98ii.h"
#include "frontend/dialogs/board_binding.h"
#include "frontend/dialogs/dialogs.h"
#include "frontend/dialogs/framework/dialog.h"
#include "frontend/dialogs/framework/file_dialogs.h"
#include "frontend/dialogs/logic/board_pictures.h"
#include "frontend/host/ports/logic/midi_modules.h"
#include "frontend/host/ports/logic/serial_line.h"
#include "frontend/logic/frontend_config.h"
#include "frontend/resources/ids.h"
#include "machine/board/serial/pc9861k.h"
#include "machine/board/serial/rs232c.h"
#include "support/path.h"
#include "support/strings.h"

namespace {

constexpr uint32_t serial_change = changed::window | changed::serial;
constexpr uint32_t midi_change = changed::window | changed::midi_device;

std::vector<std::string> texts_of(std::span<const uint32_t> numbers) {
    std::vector<std::string> texts;
    for (const uint32_t number : numbers) texts.push_back(std::to_string(number));
    return texts;
}

// ---- What every MIDI connection has

control_binding bind_module(int id, comm_port_config& port) {
    std::vector<std::string> names;
    for (const midi_module& module : midi_modules) names.emplace_back(module.name);
    return bind_text(id, port.module, midi_module_name_capacity, names);
}

control_binding bind_use_define_file(int id, comm_port_config& port, comm_link& link) {
    // Both names are references, so the callback still points at the caller's port and link after
    // this function returns, and they have to outlive the dialog. No change is flagged here, as
    // the message itself carries the new state.
    const auto tell_port = [&] { link.message(comm_message::set_map_enabled, &port.use_define_file); };
    return bind_check(id, port.use_define_file).marks(0).then(tell_port);
}

control_binding bind_define_file(int id, comm_port_config& port, comm_link& link) {
    const auto tell_port = [&] { link.message(comm_message::set_map_file, port.define_file.data()); };
    return bind_text(id, port.define_file, path_capacity).marks(changed::window).then(tell_port);
}

control_binding bind_browse(int id, int define_file_id) {
    return bind_button(id, [=](HWND dialog) { dialog_choose_define_file(dialog, define_file_id); });
}

// ---- A port's page, whose controls are numbered from `first`

control_binding bind_connection(int id, uint8_t& connection) {
    // The list position is stored as the connection itself, so the names have to stay in the order
    // of the comm_connect values. A stored value past MIDI shows as NONE.
    return bind_choice(
        id, {"NONE", "COM1", "COM2", "COM3", "COM4", "MIDI"},
        [&] { return connection <= comm_connect_midi ? connection : comm_connect_none; },
        [&](size_t position) { return setting_field(connection).set(position); });
}

control_binding bind_speed(int id, uint32_t& speed) {
    // Needs the speeds in ascending order. A speed between two entries shows the higher one. The
    // last entry is left out of the search, which makes it the answer for anything faster and
    // keeps the position inside the list.
    const auto first_that_is_enough = [&] {
        return std::lower_bound(serial_speeds.begin(), serial_speeds.end() - 1, speed) -
               serial_speeds.begin();
    };
    return bind_choice(id, texts_of(serial_speeds), first_that_is_enough,
                       [&](size_t position) { return setting_field(speed).set(serial_speeds[position]); });
}

// Three lists make up the mode byte.
control_binding bind_line_format(int first, comm_port_config& port) {
    // The lists edit the fields of this unpacked copy, not the mode byte. It is shared because the
    // bindings outlive this function: `store` holds the pointer, while the lists only refer to the
    // fields.
    const auto line = std::make_shared<serial_line>(serial_line_of(port.mode, port.speed));
    const std::vector<control_binding> lists{
        bind_list(first + PORT_DATA_BITS, line->data_bits, {"5", "6", "7", "8"}, {5, 6, 7, 8}).marks(0),
        bind_list(first + PORT_PARITY, line->parity, {"NONE", "ODD", "EVEN"}).marks(0),
        bind_list(first + PORT_STOP_BITS, line->stop_bits, {"1", "1.5", "2"}).marks(0),
    };
    // The lists have to be stored first, as the mode byte is put together from the fields they
    // fill. They flag nothing themselves; the result for the whole byte is what the caller's marks
    // apply to.
    const auto store = [=, &port](HWND page) {
        bindings_store(page, lists);
        return setting_field(port.mode).set(serial_mode_of(*line));
    };
    return {.prepare = [=](HWND page) { bindings_prepare(page, lists); },
            .show = [=](HWND page) { bindings_show(page, lists); },
            .store = store};
}

// Reads the list on the page, not the setting, so the groups follow a choice that is not stored
// yet. NONE, or no selection, hides both groups.
void show_connection_group(HWND page, int first) {
    const size_t connection = combo_selection(page, first + PORT_CONNECTION).value_or(comm_connect_none);
    const bool is_midi = connection == comm_connect_midi;
    const bool is_serial = connection != comm_connect_none && !is_midi;
    // Relies on consecutive ids: from PORT_SERIAL_LABELS up to PORT_MIDI_LABELS lies the serial
    // group, and from there to PORT_BROWSE the MIDI group.
    for (int control = PORT_SERIAL_LABELS; control <= PORT_BROWSE; ++control)
        control_show(page, first + control, control < PORT_MIDI_LABELS ? is_serial : is_midi);
}

// Serves COM1 and both channels alike. A control's id is `first` plus its PORT_ offset, so the
// templates have to keep the same offsets.
dialog_form port_page(int template_id, int first, comm_port_config& port, comm_link& link) {
    return {
        .template_id = template_id,
        .bindings =
            {
                bind_connection(first + PORT_CONNECTION, port.port).marks(serial_change),
                bind_speed(first + PORT_SPEED, port.speed).marks(serial_change),
                bind_line_format(first, port).marks(serial_change),
                bind_midi_out(first + PORT_MIDI_OUT, port.midi_out).marks(serial_change),
                bind_module(first + PORT_MODULE, port).marks(serial_change),
                bind_use_define_file(first + PORT_USE_DEFINE_FILE, port, link),
                bind_define_file(first + PORT_DEFINE_FILE, port, link),
                bind_browse(first + PORT_BROWSE, first + PORT_DEFINE_FILE),
            },
        .on_open = [=](HWND page) { show_connection_group(page, first); },
        .on_command =
            [=](HWND page, int id, int) {
                if (id == first + PORT_CONNECTION) show_connection_group(page, first);
            },
    };
}

// ---- PC-9861K

control_binding bind_channel_speed(int id, uint8_t& switches) {
    return bind_choice(
        id, texts_of(pc9861k_speeds), [&] { return pc9861k_speed_index(switches); },
        [&](size_t position) {
            // The old byte goes in as well, because the channel's mode is held in the same byte.
            return setting_field(switches).set(pc9861k_switch_for_speed(switches, position));
        });
}

control_binding bind_channel_mode(int id, uint8_t& switches) {
    // The numbers are the stored values in the order of the names: Start-Stop is 3, ST1 is 0.
    return bind_list(id, {switches, pc9861k_switch_mode}, {"Start-Stop", "ST1", "ST2", "RD-Sync"},
                     {3, 0, 1, 2});
}

// Each channel has two switches of the middle bank, the lower of which counts more.
control_binding bind_channel_interrupt(int id, uint8_t& switches, unsigned channel,
                                       std::vector<std::string> lines) {
    // Channel 0 has bits 0 and 1, channel 1 bits 2 and 3. The second choice for channel 1, "4",
    // puts 0b10 there, which is 0x08 in the byte.
    return bind_list(id, {switches, 0b11u << 2 * channel}, lines, {0b00, 0b10, 0b01, 0b11});
}

dialog_form pc9861k_page(machine_settings& draft) {
    // These are references into the draft, so the controls write to the same bytes that the
    // picture shows and the copies below read.
    auto& [channel1, interrupts, channel2] = draft.pc9861_s;
    const std::vector<control_binding> controls{
        bind_channel_speed(IDC_CHANNEL1_SPEED, channel1),
        bind_channel_interrupt(IDC_CHANNEL1_INTERRUPT, interrupts, 0, {"0", "1", "2", "3"}),
        bind_channel_mode(IDC_CHANNEL1_MODE, channel1),
        bind_channel_speed(IDC_CHANNEL2_SPEED, channel2),
        bind_channel_interrupt(IDC_CHANNEL2_INTERRUPT, interrupts, 1, {"0", "4", "5", "6"}),
        bind_channel_mode(IDC_CHANNEL2_MODE, channel2),
    };
    // The enable box is bound to machine_config directly, while switches and jumpers are edited in
    // the draft and get there through the copies.
    return {
        .template_id = IDD_SERIAL_PC9861K,
        .bindings =
            {
                bind_check(IDC_PC9861K_ENABLE, machine_config.pc9861_e),
                bind_board(IDC_PC9861K_PICTURE, picture_pc9861k(draft.pc9861_s, draft.pc9861_j), controls),
                bind_copy(draft.pc9861_s, machine_config.pc9861_s),
                bind_copy(draft.pc9861_j, machine_config.pc9861_j),
            },
    };
}

// ---- MPU-PC98II

control_binding bind_mpu_board(uint8_t& switches) {
    // The position in this list is the value of the port bits, so the addresses have to stay in
    // the order of the choice numbers.
    std::vector<std::string> ports;
    for (unsigned choice = 0; choice < 16; ++choice)
        ports.push_back(str_format("%.4X", mpu_base_port(choice)));
    // The default button replaces the caller's byte only; the copy in mpu_dialog carries it on to
    // machine_config.
    return bind_board(
        IDC_MPU_PICTURE, picture_mpu98_dipsw(switches),
        {
            bind_list(IDC_MPU_PORT, {switches, mpu_switches_port}, ports),
            bind_list(IDC_MPU_INTERRUPT, {switches, mpu_switches_irq}, {"INT0", "INT1", "INT2", "INT5"}),
            bind_button(IDC_MPU_DEFAULT, [&](HWND) { switches = machine_settings().optMPU98; }),
        });
}

}  // namespace

void serial_option_sheet(HWND owner) {
    // The PC-9861K page keeps references into this draft, so it has to live until the sheet
    // returns. The port pages do without one and are bound to frontend_config.
    machine_settings draft = machine_config;
    // The order of this array decides which settings meet which link below: COM1 goes with
    // rs232c_link, the channels with the two PC-9861K links.
    auto& [com1, channel1, channel2] = frontend_config.com;
    const dialog_form pages[] = {
        port_page(IDD_SERIAL_COM1, IDC_COM1_PAGE, com1, rs232c_link),
        pc9861k_page(draft),
        port_page(IDD_SERIAL_CHANNEL1, IDC_CHANNEL1_PAGE, channel1, pc9861k_links[0]),
        port_page(IDD_SERIAL_CHANNEL2, IDC_CHANNEL2_PAGE, channel2, pc9861k_links[1]),
    };
    dialog_run_sheet(owner, "Serial option", pages);
}

void mpu_dialog(HWND owner) {
    // A working copy for the picture and its controls, which has to live until the dialog returns.
    // The other controls are bound to the port's own settings.
    uint8_t switches = machine_config.optMPU98;
    comm_port_config& port = frontend_config.mpu;
    const dialog_form form{
        .template_id = IDD_MPU98,
        .bindings =
            {
                bind_mpu_board(switches),
                bind_copy(switches, machine_config.optMPU98).marks(changed::setting | changed::midi_device),
                bind_midi_out(IDC_MPU_MIDI_OUT, port.midi_out).marks(midi_change),
                bind_midi_in(IDC_MPU_MIDI_IN, port.midi_in).marks(midi_change),
                bind_module(IDC_MPU_MODULE, port).marks(midi_change),
                bind_use_define_file(IDC_MPU_USE_DEFINE_FILE, port, mpu98ii_link),
                bind_define_file(IDC_MPU_DEFINE_FILE, port, mpu98ii_link),
                bind_browse(IDC_MPU_BROWSE, IDC_MPU_DEFINE_FILE),
            },
    };
    dialog_run(owner, form);
}
