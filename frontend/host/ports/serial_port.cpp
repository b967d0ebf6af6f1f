/*
 * Connects a port slot to a serial port of the host, one byte at a time. Opening sets the line and
 * the timeouts, on which the other routines rely: a read takes only what has already arrived, and
 * a write gives up after a limit. The connection owns the device handle and closes it on release.
 */
#include "frontend/host/ports/serial_port.h"

#include "frontend/host/ports/logic/serial_line.h"
#include "frontend/win32.h"
#include "support/strings.h"

namespace {

// A line that takes nothing must not stop the program: a write gives up, and for a while bytes are lost
// without being tried.
constexpr DWORD longest_write_ms = 500;
constexpr DWORD rest_after_failure_ms = 2000;

struct serial_connection : comm_port {
    owned_handle<HANDLE, CloseHandle> device;
    // In milliseconds of GetTickCount64; 0 means that the line is not resting.
    ULONGLONG resting_until = 0;
};

serial_connection& connection_of(comm_port& port) {
    return static_cast<serial_connection&>(port);
}

bool read_byte(comm_port& port, uint8_t& byte) {
    const HANDLE device = connection_of(port).device.get();
    DWORD errors = 0;
    DWORD count = 0;
    COMSTAT queues{};
    // Asks for the length of the receive queue first, so ReadFile is called only when a byte is
    // waiting. The call also clears a line error.
    return ClearCommError(device, &errors, &queues) && queues.cbInQue != 0 &&
           ReadFile(device, &byte, 1, &count, nullptr) && count == 1;
}

unsigned write_byte(comm_port& port, uint8_t byte) {
    serial_connection& connection = connection_of(port);
    // The lost byte still counts as written. After a failure at 10000, bytes are dropped until
    // 12000.
    if (GetTickCount64() < connection.resting_until) return 1;
    DWORD count = 0;
    // A write that times out can succeed with no byte written, so the count is tested as well.
    if (!WriteFile(connection.device.get(), &byte, 1, &count, nullptr) || count == 0)
        connection.resting_until = GetTickCount64() + rest_after_failure_ms;
    return 1;
}

uint8_t read_lines(comm_port& port) {
    DWORD lines = 0;
    const bool has_dsr = GetCommModemStatus(connection_of(port).device.get(), &lines) && (lines & MS_DSR_ON);
    // A line whose state cannot be read is reported as having no DSR.
    return bits_if(!has_dsr, comm_status_no_dsr);
}

void configure(HANDLE device, const serial_line& line) {
    DCB settings{};
    settings.DCBlength = sizeof(settings);
    // Read first, so that the fields not set below keep the values of the port.
    GetCommState(device, &settings);
    // serial_line_of picks the next listed speed that is high enough: 5000 becomes 9600. Above
    // 115200 there is none, and the port's own speed stays.
    settings.BaudRate = line.speed.value_or(settings.BaudRate);
    settings.ByteSize = line.data_bits;
    settings.Parity = static_cast<BYTE>(line.parity);
    settings.StopBits = static_cast<BYTE>(line.stop_bits);
    SetCommState(device, &settings);

    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;  // a read never waits
    timeouts.WriteTotalTimeoutConstant = longest_write_ms;
    SetCommTimeouts(device, &timeouts);
}

}  // namespace

comm_port* serial_create(unsigned number, uint8_t mode, uint32_t speed) {
    // Opened without sharing, so this fails while another program has the port.
    const HANDLE device = CreateFileA(str_format("COM%u", number).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) return nullptr;
    configure(device, serial_line_of(mode, speed));

    const auto release = [](comm_port& port) { delete &connection_of(port); };
    return new serial_connection{
        {comm_kind::serial_or_midi, read_byte, write_byte, read_lines, comm_port_null.message, release},
        owned_handle<HANDLE, CloseHandle>(device)};
}
