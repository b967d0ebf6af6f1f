/*
 * Finds the MIDI devices of Windows by name and wraps each opened one in an object that closes it
 * when its last holder lets go. Short output messages go straight to the driver, while exclusive
 * ones are copied into a single buffer that is lent to it. Input devices that receive are kept in
 * a list, where the window's messages find them by handle. Their bytes go into the device's queue,
 * and the input buffer is lent again after each delivery.
 */
#include "frontend/host/ports/midi_devices.h"

#include "frontend/host/ports/logic/midi_parser.h"
#include "frontend/host/ports/outside.h"
#include "support/sjis.h"
#include "support/strings.h"

namespace {

template <typename Capabilities>
std::vector<std::string> device_names(UINT count, MMRESULT(WINAPI* ask)(UINT_PTR, Capabilities*, UINT)) {
    std::vector<std::string> names(count);
    for (UINT number = 0; number < count; ++number) {
        Capabilities device{};
        // A device that fails to answer keeps its place with an empty name, because device_number
        // takes the position in the list for the device's number.
        if (ask(number, &device, sizeof(device)) == MMSYSERR_NOERROR)
            names[number] = str_field(device.szPname);
    }
    return names;
}

std::optional<UINT> device_number(const std::vector<std::string>& names, std::string_view name) {
    // Without this test an empty name would match a device that could not be asked for its name.
    if (name.empty()) return {};
    for (UINT number = 0; number < names.size(); ++number) {
        if (sjis_equal_nocase(names[number], name)) return number;
    }
    if (sjis_equal_nocase(name, midi_name_mapper)) return MIDI_MAPPER;
    return {};
}

// An exclusive message, and the header under which the driver borrows it.
struct lent_buffer {
    MIDIHDR header{};
    // As long as the parser's own buffer, so an exclusive message that the parser passes on fits.
    std::array<char, longest_midi_message> bytes{};

    MIDIHDR* describe(size_t length) {
        // Clears the flags that the driver left from the previous use, before the header is
        // prepared again.
        header = {};
        header.lpData = bytes.data();
        header.dwBufferLength = length;
        return &header;
    }
};

// ---- Output

class output_device {
public:
    explicit output_device(HMIDIOUT handle) : handle_(handle) { midiOutReset(handle_); }
    output_device(const output_device&) = delete;

    ~output_device() {
        take_buffer_back();
        midiOutReset(handle_);
        midiOutClose(handle_);
        if (buffer_is_lent_) static_cast<void>(buffer_.release());  // the driver may still touch it
    }

    void send_short(uint32_t message) {
        // Keeps a short message from overtaking the exclusive message before it, unless the driver
        // has held that one past the time limit.
        take_buffer_back();
        midiOutShortMsg(handle_, message);
    }

    void send_long(byte_view message) {
        take_buffer_back();
        // While the driver holds the buffer it may still be reading it, so the new message is
        // dropped and not copied over the old one.
        if (buffer_is_lent_ || message.size() > buffer_->bytes.size()) return;
        std::ranges::copy(message, buffer_->bytes.begin());
        MIDIHDR* const header = buffer_->describe(message.size());
        // Only a header that was prepared is sent, and only then is there a buffer to wait for.
        buffer_is_lent_ = midiOutPrepareHeader(handle_, header, sizeof(MIDIHDR)) == MMSYSERR_NOERROR;
        if (buffer_is_lent_) midiOutLongMsg(handle_, header, sizeof(MIDIHDR));
    }

private:
    static constexpr DWORD longest_wait_ms = 1000;  // the longest message is on the cable for a third of this

    // A driver that is late is reset, which returns the buffer; it is not waited for again until it has.
    void take_buffer_back() {
        const auto is_back = [this] {
            // Unprepare doubles as the question: "still playing" means that the driver has the
            // buffer, and another answer ends the loan. Once the flag is false, the driver is not
            // asked again.
            buffer_is_lent_ =
                buffer_is_lent_ &&
                midiOutUnprepareHeader(handle_, &buffer_->header, sizeof(MIDIHDR)) == MIDIERR_STILLPLAYING;
            return !buffer_is_lent_;
        };
        if (!is_stuck_ && !wait_until(is_back, longest_wait_ms)) midiOutReset(handle_);
        // While this is set, a call asks once and goes on, so a dead driver costs one wait of a
        // second and not one for each message.
        is_stuck_ = !is_back();
    }

    HMIDIOUT handle_;
    std::unique_ptr<lent_buffer> buffer_ = std::make_unique<lent_buffer>();
    bool buffer_is_lent_ = false;
    bool is_stuck_ = false;
};

// ---- Input

struct input_device;

// Those that receive. A further one stays open, and deaf.
constexpr size_t most_listening = 4;
// The pointers do not own. The constructor adds a device and the destructor takes it out.
std::vector<input_device*> listening;

struct input_device {
    explicit input_device(HMIDIIN opened) : handle(opened) {
        midiInReset(handle);
        if (listening.size() == most_listening) return;
        listening.push_back(this);
        // Lent before the start, so that an exclusive message finds a buffer from the first
        // moment.
        lend_buffer();
        midiInStart(handle);
    }
    input_device(const input_device&) = delete;

    // The buffer cannot be unprepared before the reset has returned it.
    ~input_device() {
        // Taken off the list first, so that late window messages no longer find this device. The
        // result also tells whether the constructor lent a buffer, which a deaf device never had.
        const bool was_listening = std::erase(listening, this) != 0;
        if (was_listening) midiInStop(handle);
        midiInReset(handle);
        if (was_listening) unprepare_buffer();
        midiInClose(handle);
    }

    void lend_buffer() {
        MIDIHDR* const header = buffer.describe(buffer.bytes.size());
        midiInPrepareHeader(handle, header, sizeof(MIDIHDR));
        midiInAddBuffer(handle, header, sizeof(MIDIHDR));
    }

    void unprepare_buffer() { midiInUnprepareHeader(handle, &buffer.header, sizeof(MIDIHDR)); }

    HMIDIIN handle;
    lent_buffer buffer;
    midi_input_queue queue;
};

input_device* find_listening(HMIDIIN handle) {
    const auto found = std::ranges::find(listening, handle, &input_device::handle);
    return found != listening.end() ? *found : nullptr;
}

}  // namespace

std::vector<std::string> midiport_output_names() {
    return device_names(midiOutGetNumDevs(), midiOutGetDevCapsA);
}

std::vector<std::string> midiport_input_names() {
    return device_names(midiInGetNumDevs(), midiInGetDevCapsA);
}

std::optional<midi_output> midi_device_open_output(std::string_view name) {
    const std::optional<UINT> number = device_number(midiport_output_names(), name);
    HMIDIOUT handle = nullptr;
    // The number is tested first, because it may be read only when a device was found.
    if (!number || midiOutOpen(&handle, *number, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return {};
    return midi_output_to(std::make_shared<output_device>(handle));
}

std::shared_ptr<midi_input_queue> midi_device_open_input(std::string_view name, HWND window) {
    const std::optional<UINT> number = device_number(midiport_input_names(), name);
    const auto callback = reinterpret_cast<DWORD_PTR>(window);
    HMIDIIN handle = nullptr;
    if (!number || midiInOpen(&handle, *number, callback, 0, CALLBACK_WINDOW) != MMSYSERR_NOERROR) return {};
    const auto device = std::make_shared<input_device>(handle);
    // Points to the queue but shares ownership of the whole device, so letting go of the queue
    // closes the device.
    return {device, &device->queue};
}

void midiport_input_data(HMIDIIN device, uint32_t message) {
    if (input_device* const input = find_listening(device)) midi_queue_short(input->queue, message);
}

// Closing a device posts its header one last time. When that arrives, the handle and even the address may be
// those of a new connection, whose own buffer is then not done.
void midiport_input_long(HMIDIIN device, const MIDIHDR* header) {
    input_device* const input = find_listening(device);
    if (!input || header != &input->buffer.header || !(header->dwFlags & MHDR_DONE)) return;

    const byte_view received = bytes_of(input->buffer.bytes);
    // Only the recorded part of the buffer is queued: of 1024 bytes with 20 recorded, the first
    // 20.
    midi_queue_long(input->queue, clipped(received, 0, header->dwBytesRecorded));
    // Follows the copying, since lend_buffer clears the header and lets the driver write over the
    // bytes. The old header has to be unprepared before it is cleared.
    input->unprepare_buffer();
    input->lend_buffer();
}
