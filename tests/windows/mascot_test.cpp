// The SSTP notifier, with the test itself as the mascot.
#include "support/textcode.h"
#include "tests/windows/rig/program_test.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;
constexpr auto sjis = textcode_sjis_from_utf8;

class mascot : public program_test {
protected:
    // The port is taken, but refuses connections until `open_port`.
    mascot() {
        WSADATA details;
        WSAStartup(MAKEWORD(1, 1), &details);
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        address_.sin_family = AF_INET;
        address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof(address_);
        bind(listener_, reinterpret_cast<sockaddr*>(&address_), size);
        // The port was left at zero, so the system chose a free one at the bind. It is read back
        // here because `settings` has to tell the program its number.
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address_), &size);
    }
    ~mascot() override { WSACleanup(); }

    void open_port() const { listen(listener_, SOMAXCONN); }

    std::string settings(bool confirm) const {
        return "use_sstp=true\nsstpport=" + std::to_string(ntohs(address_.sin_port)) +
               (confirm ? "\ncomfirm_=true" : "");
    }

    // Takes a request and answers it. Gives the request, once the program has hung up.
    std::string serve(const std::string& reply = "SSTP/1.1 204 No Content\r\n\r\n") const {
        if (!await_input(listener_)) return "(nobody came)";
        const SOCKET caller = accept(listener_, nullptr, nullptr);
        std::string request;
        // Reads byte by byte until the program hangs up or stays silent for too long. The reply
        // goes out at the blank line that ends the request.
        for (char c; await_input(caller) && recv(caller, &c, 1, 0) == 1;) {
            request += c;
            if (!request.ends_with("\r\n\r\n")) continue;
            send(caller, reply.data(), reply.size(), 0);
            constexpr int sending_side = 1;
            // Ends the reply but leaves the other direction open, so the loop can go on reading
            // until the program closes its side.
            shutdown(caller, sending_side);
        }
        closesocket(caller);
        return request;
    }

    std::string choose(const std::string& choice) const {
        return serve("SSTP/1.1 200 OK\r\n" + sjis(choice) + "\r\n");
    }

    // The guest's log of keys lasts until a reset.
    bool await_key_codes(size_t count) {
        return await_panel([&](const panel_readings& now) { return now.keys.size() == count; });
    }

private:
    static bool await_input(SOCKET socket) {
        // Winsock's set is a count and an array of sockets, which is why it can be filled like
        // this, and its `select` ignores the first argument. A connection that was closed also
        // counts as input, and `recv` then gives 0.
        fd_set sockets{1, {socket}};
        timeval patience{usual_patience.count(), 0};
        return select(0, &sockets, nullptr, nullptr, &patience) == 1;
    }

    // The handle keeps the named mutex in being for as long as the fixture lives, from before the
    // program starts.
    owned_handle<HANDLE, CloseHandle> presence_{CreateMutexA(nullptr, FALSE, "sakura")};
    SOCKET listener_;
    sockaddr_in address_{};
};
INSTANTIATE_TEST_SUITE_P(, mascot, both_programs, program_label);

TEST_P(mascot, is_greeted_and_its_answers_decide_on_reset_and_exit) {
    open_port();
    ASSERT_TRUE(boot_panel(settings(true)));
    const std::string greeting = serve();
    ASSERT_THAT(greeting, StartsWith("SEND SSTP/1.2\r\nSender: Veskamorenta II\r\nScript: \\h\\s0"));
    EXPECT_THAT(greeting, EndsWith("Charset: Shift_JIS\r\n\r\n"));

    type_keys({'A'});
    ASSERT_TRUE(await_key_codes(2));
    command(CMD_RESET);
    ASSERT_THAT(choose("やめておく"), HasSubstr(sjis("リセットしてもいい？")));
    type_keys({'A'});
    // One key gives two codes. Four in the log mean that the first two survived, so the answer
    // before did prevent the reset.
    ASSERT_TRUE(await_key_codes(4));
    command(CMD_RESET);
    // The agreement is followed by 5000 more characters, so a long answer must still be understood
    // by its beginning.
    choose("いいよ" + std::string(5000, '!'));
    ASSERT_TRUE(await_key_codes(0));

    command(CMD_EXIT);
    ASSERT_THAT(choose("まだ続ける"), HasSubstr(GetParam().title));
    // That this second command is answered at all shows that the refusal before kept the program
    // running.
    command(CMD_EXIT);
    ASSERT_THAT(choose("いいよ"), HasSubstr(GetParam().title));
    EXPECT_EQ(program->await_exit(), 0u);
}

TEST_P(mascot, hears_of_new_settings_and_of_a_second_start) {
    open_port();
    ASSERT_TRUE(boot_panel(settings(false)));
    // Takes the greeting out of the way. Each call serves one connection, so without it the next
    // would get the greeting and not the news.
    serve();
    command(CMD_BOARD_SPEAK);
    command(CMD_RESET);
    EXPECT_THAT(serve(), HasSubstr(sjis("音源を スピークボードに変更しました。")));

    // The second process must end by itself with 0, and its start must still bring the mascot a
    // message.
    EXPECT_EQ(process(command_line(""), folder.path()).await_exit(), 0u);
    EXPECT_THAT(serve(), StartsWith("SEND"));
}

TEST_P(mascot, that_refuses_the_connection_leaves_the_question_to_a_box_and_is_tried_again) {
    ASSERT_TRUE(boot_panel(settings(true)));
    command(CMD_EXIT);
    ASSERT_TRUE(close_dialog(await_window("Exit"), IDNO));

    // Connections were refused up to here, at the start and at the question. The next message must
    // get through all the same, so a failure may not end the attempts for good.
    open_port();
    command(CMD_ABOUT);
    EXPECT_THAT(serve(), StartsWith("SEND"));
}

}  // namespace
