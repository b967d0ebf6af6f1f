/*
 * Carries scripts to the mascot over a local TCP connection and turns its replies into messages
 * for the owner window, which `sstp_init` must set first. `start_request` opens the connection
 * without waiting, and `sstp_on_socket_event` then sends the request, gathers the reply and judges
 * it once the mascot closes. The shared `notifier` holds the one request under way and what the
 * user wanted with it, so that a failed connection can hand the command back to the window.
 */
#include "frontend/sstp/sstp.h"

#include <optional>
#include <utility>

#include "frontend/host/screen.h"
#include "frontend/logic/frontend_config.h"
#include "frontend/resources/commands.h"
#include "frontend/sstp/logic/sstp_protocol.h"
#include "frontend/sstp/logic/sstp_scripts.h"

namespace {

// A TCP socket for one request. Windows sockets are started for just as long as it lives.
class connection {
public:
    // Failure is not reported here. The socket then stays INVALID_SOCKET, and the first call that
    // uses it fails.
    explicit connection(std::string_view script) : request_(sstp_request(script)) {
        WSADATA details;
        started_ = WSAStartup(MAKEWORD(1, 1), &details) == 0;
        if (started_) socket_ = socket(AF_INET, SOCK_STREAM, 0);
    }
    connection(const connection&) = delete;
    ~connection() {
        // The socket must be closed before WSACleanup ends the use of the library.
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
        if (started_) WSACleanup();
    }

    // From then on nothing blocks.
    bool report_events_to(HWND window) {
        return WSAAsyncSelect(socket_, window, wm_sstp_socket, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) ==
               0;
    }

    // After `report_events_to` the socket no longer blocks, so WSAEWOULDBLOCK is the normal result
    // and the outcome follows as FD_CONNECT.
    bool connect_to_mascot() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(frontend_config.sstpport);
        return connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 ||
               WSAGetLastError() == WSAEWOULDBLOCK;
    }

    bool send_request() { return send(socket_, request_.data(), request_.size(), 0) != SOCKET_ERROR; }

    // All that has come so far.
    const std::string& receive_reply() {
        char piece[256];
        // Ends at 0, when the other side has closed, or below 0, when nothing more is waiting.
        // Bytes beyond the limit are read but dropped: with 4000 held, a piece of 256 adds 95.
        for (int length; (length = recv(socket_, piece, sizeof(piece), 0)) > 0;)
            reply_.append(piece, std::min<size_t>(length, sstp_longest_reply - reply_.size()));
        return reply_;
    }

private:
    bool started_ = false;
    SOCKET socket_ = INVALID_SOCKET;
    std::string request_;
    std::string reply_;
};

// What hangs on a request that stands in for a box or a dialog.
struct errand {
    // WM_NULL marks a plain notice, for which `fall_back` repeats nothing.
    UINT message = WM_NULL;  // with which the user asked for it
    WPARAM wparam = 0;
    std::optional<sstp_answer> on_consent = {};
};

struct {
    HWND owner;
    sstp_status status;
    std::optional<connection> link;  // while a request is under way
    errand purpose;
    // Set while `fall_back` repeats a command, so that the same question is not sent to the mascot
    // again.
    bool standing_aside;
} notifier;

bool mascot_listens() {
    // Only the existence of the mutex counts; its handle is closed again at once.
    return frontend_config.use_sstp &&
           owned_handle<HANDLE, CloseHandle>(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "sakura"));
}

sstp_status start_request(std::string_view script, const errand& purpose) {
    // A refusal leaves the running request and its purpose alone, though `sstp_send` still records
    // it as the latest status.
    if (notifier.link) return sstp_status::busy;
    if (notifier.standing_aside || screen_is_full() || !mascot_listens()) return sstp_status::not_sent;

    connection& link = notifier.link.emplace(script);
    // Events must be asked for before connecting, or the connect would block.
    if (!link.report_events_to(notifier.owner) || !link.connect_to_mascot()) {
        notifier.link.reset();
        return sstp_status::failed;
    }
    notifier.purpose = purpose;
    return sstp_status::under_way;
}

bool sstp_send(std::string_view script, const errand& purpose = {}) {
    notifier.status = start_request(script, purpose);
    return notifier.status == sstp_status::under_way;
}

// For when there is no main window to take the events. No reply is read.
bool sstp_send_now(std::string_view script) {
    // Uses a connection of its own and leaves `notifier` untouched. The socket stays in blocking
    // mode, so connecting and sending are finished on return.
    if (!mascot_listens()) return false;
    connection link(script);
    return link.connect_to_mascot() && link.send_request();
}

// Clears the link and the purpose before the caller acts on them, so a handler that it calls can
// start a new request.
errand end_request(sstp_status status) {
    notifier.link.reset();
    notifier.status = status;
    return std::exchange(notifier.purpose, {});
}

// The request never reached the mascot, so the user's command is carried out again without it. A wrong port
// would otherwise leave no way to end the program.
void fall_back() {
    const errand purpose = end_request(sstp_status::failed);
    if (purpose.message == WM_NULL) return;
    notifier.standing_aside = true;
    // SendMessage returns only after the command has been handled, so the flag covers all of it.
    SendMessageA(notifier.owner, purpose.message, purpose.wparam, 0);
    notifier.standing_aside = false;
}

void sstp_on_close() {
    // Reads what arrived with the close, and judges it before `end_request` destroys the reply.
    const bool agreed = sstp_reply_agrees(notifier.link->receive_reply());
    const std::optional<sstp_answer> answer = end_request(sstp_status::idle).on_consent;
    // The optional is tested for presence, since `sstp_answer::exit` is itself 0.
    if (agreed && answer) SendMessageA(notifier.owner, wm_sstp_answer, 0, static_cast<LPARAM>(*answer));
}

// With several mascots running, the earliest class in the list wins.
std::optional<size_t> running_mascot_class() {
    for (size_t i = 0; i < sstp_mascot_classes.size(); ++i) {
        if (FindWindowA(sstp_mascot_classes[i], nullptr)) return i;
    }
    return std::nullopt;
}

}  // namespace

void sstp_init(HWND owner) {
    notifier.owner = owner;
    sstp_close();
}

void sstp_close() {
    end_request(sstp_status::idle);
}

sstp_status sstp_state() {
    return notifier.status;
}

void sstp_on_socket_event(unsigned event, unsigned error) {
    // An event can still be in the message queue after its request has ended.
    if (!notifier.link) return;
    if (event == FD_CONNECT) {
        if (error || !notifier.link->send_request()) fall_back();
    } else if (error) {
        // The connection had been made by then, so the user's command is not repeated.
        end_request(sstp_status::failed);
    } else if (event == FD_READ) {
        notifier.link->receive_reply();
    } else if (event == FD_CLOSE) {
        sstp_on_close();
    }
}

void sstp_greet() {
    sstp_send(sstp_script_greeting(running_mascot_class()));
}

void sstp_notify_changes(uint32_t changes) {
    if (const std::string script = sstp_script_changes(changes); !script.empty()) sstp_send(script);
}

void sstp_notify_config() {
    sstp_send(sstp_script_config());
}

void sstp_notify_second() {
    sstp_send_now(sstp_script_second_start());
}

void sstp_notify_about() {
    // Without an `on_consent` the reply has no effect; the command is there only for `fall_back`.
    sstp_send(sstp_script_about(), {WM_COMMAND, CMD_ABOUT});
}

bool sstp_notify_ddraw() {
    return sstp_send_now(sstp_script_no_screen());
}

bool sstp_ask_reset() {
    return sstp_send(sstp_script_reset_question(), {WM_COMMAND, CMD_RESET, sstp_answer::reset});
}

bool sstp_ask_exit() {
    return sstp_send(sstp_script_exit_question(), {WM_CLOSE, 0, sstp_answer::exit});
}
