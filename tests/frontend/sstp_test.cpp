/*
 * Checks the text sent to and received from a desktop mascot over SSTP. Scripts are wrapped into a
 * request of limited size, replies are searched for consent, and the questions are tied to both by
 * feeding their own choices back as replies. The sentences about changed settings take their
 * figures from the machine, so those cases switch it on first.
 */
#include <set>

#include "frontend/sstp/logic/sstp_protocol.h"
#include "frontend/sstp/logic/sstp_scripts.h"
#include "support/textcode.h"
#include "tests/harness/machine_test.h"

namespace {

using sstp = machine_test;
using testing::EndsWith;
constexpr auto sjis = textcode_sjis_from_utf8;

const std::string request_end = "\\e\r\nOption: notranslate\r\nCharset: Shift_JIS\r\n\r\n";

TEST_F(sstp, a_long_script_is_shortened_between_characters_and_the_request_stays_whole) {
    EXPECT_EQ(sstp_request("Hi"),
              "SEND SSTP/1.2\r\nSender: Veskamorenta II\r\nScript: \\h\\s0Hi" + request_end);

    // The second byte of 表 is a backslash.
    for (const std::string& unit : {sjis("表"), std::string("\\n")}) {
        // Both units are two bytes long, so the leading x moves every cut by one byte and tries
        // the other alignment.
        for (std::string script : {"", "x"}) {
            while (script.size() < 2000) script += unit;
            const std::string request = sstp_request(script);
            // A whole two-byte unit is dropped when only one byte is left, which gives 1023
            // instead of 1024.
            EXPECT_THAT(request.size(), testing::AnyOf(1023u, 1024u));
            EXPECT_THAT(request, EndsWith(unit + unit + request_end));
        }
    }
}

TEST_F(sstp, only_a_successful_reply_with_the_consent_agrees) {
    EXPECT_TRUE(sstp_reply_agrees(sjis("SSTP/1.1 200 OK\r\nいいよ\r\n")));
    // Each reply fails in one respect: no SSTP at the start, a status other than 200, consent that
    // is absent or incomplete, or parts in the wrong place.
    for (const char* reply :
         {"", "SSTP", "SSTP/1.1 200", "SSTP/1.1 200 OK\r\n", "SSTP/1.1 200 OK\r\nい",
          "SSTP/1.1 204 No Content\r\nいいよ", "HTTP/1.1 200 OK\r\nいいよ", "SSTP\nいい 200"})
        EXPECT_FALSE(sstp_reply_agrees(sjis(reply))) << reply;
}

TEST_F(sstp, each_question_offers_one_choice_that_agrees_and_one_that_does_not) {
    for (const std::string& script : {sstp_script_reset_question(), sstp_script_exit_question()}) {
        // Cuts the script just behind the marker, so that the label of that choice opens the body
        // of the reply. A missing marker makes substr throw, which fails the test.
        const auto choose = [&](const std::string& choice) {
            return sstp_reply_agrees("SSTP/1.1 200 OK\r\n" +
                                     script.substr(script.find(choice)).substr(choice.size()));
        };
        EXPECT_TRUE(choose("\\q0["));
        EXPECT_FALSE(choose("\\q1["));
    }
}

TEST_F(sstp, changed_settings_are_put_into_one_sentence) {
    power_on();
    // Changes that have nothing to say give an empty script. Clock, memory and sound board are
    // named with their new values, the others only by name.
    const std::pair<uint32_t, const char*> cases[] = {
        {changed::setting | changed::title, ""},
        {changed::clock | changed::serial,
         R"(ＣＰＵクロックを 9.8MHzに\nあと…\w5シリアルの設定を変更しました。)"},
        {changed::memory | changed::sound_board, R"(メモリを 1.6MBに\n音源を 86音源に変更しました。)"},
        {changed::midi_device | changed::sound_buffer | changed::sampling_rate | changed::hard_disk,
         "MIDI サウンド設定 ハードディスクの設定を変更しました。"},
    };
    for (const auto& [changes, expected] : cases) EXPECT_EQ(sstp_script_changes(changes), sjis(expected));
}

TEST_F(sstp, every_text_can_be_drawn_is_shift_jis_and_fits_a_request) {
    power_on();
    std::set<std::string> scripts{sstp_script_no_screen()};
    // The scripts vary from call to call; 200 rounds bring out all the variants, and the set drops
    // repeats until 25 remain.
    for (size_t round = 0; round < 200; ++round) {
        scripts.insert({sstp_script_greeting({}), sstp_script_greeting(round % sstp_mascot_classes.size()),
                        sstp_script_about(), sstp_script_config(), sstp_script_second_start()});
    }
    EXPECT_EQ(scripts.size(), 1u + 6 + 6 + 4 + 4 + 4);
    for (const std::string& script : scripts) {
        // A line break would end the Script header early, and a percent sign would be a
        // placeholder left unfilled.
        EXPECT_EQ(script.find_first_of("?%\r\n"), script.npos) << textcode_utf8_from_ansi(script);
        EXPECT_THAT(sstp_request(script), EndsWith(script + request_end));
    }
}

}  // namespace
