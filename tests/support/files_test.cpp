/*
 * Tests the host file layer and the line reader for text, with real files in a temporary folder
 * that each test makes for itself. names_in and lines_of collect a whole listing or a whole text,
 * so a test sees surplus and missing entries alike. The hostfile tests go from plain handles to
 * the calls that are bound to a root folder, and then to saving. save_stopped_midway breaks off a
 * save by an exception, and the next save has to clear what it left.
 */
#include "support/files.h"

#include <gmock/gmock.h>

#include "support/host/folder.h"
#include "support/path.h"
#include "support/textcode.h"
#include "support/textio.h"
#include "tests/harness/files.h"

namespace {

using namespace std::literals;
using testing::ElementsAre;
using testing::StartsWith;
using testing::UnorderedElementsAre;

// An empty root makes the folder its own root. hostdir_first already fills in the first entry, so
// the loop has to push before it asks for the next. A folder that cannot be listed gives the same
// empty result as one without entries.
std::vector<std::string> names_in(const std::string& folder, const std::string& root = "") {
    std::vector<std::string> names;
    folder_entry entry;
    if (const hostdir listing = hostdir_first(root.empty() ? folder : root, folder, entry)) {
        do names.push_back(entry.name);
        while (hostdir_next(listing, entry));
    }
    return names;
}

// The text must exist, as the result of opening it is used untested. A line longer than max_length
// arrives cut, not in several pieces.
std::vector<std::string> lines_of(const std::string& path, size_t max_length = 255) {
    std::vector<std::string> lines;
    std::optional<textio> text = textio_open_read(path);
    while (const auto line = textio_read_line(*text, max_length)) lines.push_back(*line);
    return lines;
}

TEST(hostfile, only_a_plain_write_of_nothing_truncates) {
    const temp_folder folder;
    const hostfile file = hostfile_open(folder.write("a", noise_bytes(300)));
    // The empty write at 100 keeps all 300 bytes but leaves the position at 100, which is where
    // the empty plain write then cuts the file.
    EXPECT_TRUE(hostfile_write_at(file, 100, {}));
    EXPECT_EQ(hostfile_size(file), 300u);
    EXPECT_EQ(hostfile_write(file, {}), 0u);
    EXPECT_EQ(hostfile_size(file), 100u);

    byte_vector tail(2);
    // Only byte 99 is left, so a read of two bytes has to fail instead of filling half the buffer.
    EXPECT_FALSE(hostfile_read_at(file, 99, tail));
    EXPECT_GE(hostfile_datetime(file)->year, 2020);
}

TEST(hostfile, a_file_open_for_writing_is_not_shared) {
    const temp_folder folder;
    const std::string path = folder.write("a", "precious");
    hostfile writer = hostfile_open(path);
    // Creating has to be refused as well as opening, since it would empty the file under the
    // writer.
    EXPECT_FALSE(hostfile_open(path));
    EXPECT_FALSE(hostfile_open_read(path));
    EXPECT_FALSE(hostfile_create(path));
    hostfile_close(writer);

    const hostfile reader = hostfile_open_read(path);
    // The text is eight bytes long: a limit of 8 just admits it, and a limit of 7 gives no value
    // instead of the first seven bytes.
    EXPECT_EQ(hostfile_load(path, 8), read_file(path));
    EXPECT_EQ(hostfile_load(path, 7), std::nullopt);
    EXPECT_FALSE(hostfile_write_all(reader, noise_bytes(1)));
}

TEST(hostfile, a_path_is_never_cut_short) {
    const temp_folder folder;
    // The s suffix keeps the zero byte in the name. Taken as a C string, the path would end there
    // and a file named "a" would appear, which the listing below would show.
    EXPECT_FALSE(hostfile_create(folder.path("a\0b"s)));
    EXPECT_FALSE(hostfile_create(folder.path(std::string(path_capacity - folder.path().size(), 'a'))));
    EXPECT_THAT(names_in(folder.path()), ElementsAre());
}

TEST(hostfile, nothing_outside_a_folder_is_opened_emptied_created_or_listed_through_a_link) {
    const temp_folder folder;
    const std::string root = folder.path("root");
    folder.write("outside/secret", "outside");
    folder.write("root/inside", "inside");
    for (const auto& [name, target] : {std::pair{"to_secret", "../outside/secret"},
                                       {"to_outside", "../outside"},
                                       {"dangling", "../outside/new"},
                                       {"to_inside", "inside"},
                                       {"up", ".."}})
        folder.link("root/" + std::string(name), target);
    // Makes sure that the links lead somewhere on this host; if they did not, the refusals below
    // would prove nothing.
    ASSERT_EQ(read_file(folder.path("root/to_outside/secret")).size(), 7u);

    // What counts is where a path ends, not its way there: root/up/root/inside leaves the root and
    // comes back, and is opened.
    const std::pair<const char*, bool> paths[] = {
        {"root/inside", true},         {"root/to_inside", true},
        {"root/to_secret", false},     {"root/to_outside/secret", false},
        {"root/up/root/inside", true}, {"root/to_outside/new", false},
        {"root/dangling", false},      {"root/up/outside/secret", false},
    };
    // Three of the paths end at the same file, and a file open for writing is not shared, so each
    // handle must be gone before the next path is tried.
    for (const auto open : {hostfile_open_within, hostfile_open_read_within, hostfile_create_within}) {
        for (const auto& [name, opens] : paths) EXPECT_EQ(bool(open(root, folder.path(name))), opens) << name;
    }
    // Still seven bytes, so creating through to_secret did not empty the target; the listing that
    // follows shows that "new" was not made through either link.
    EXPECT_EQ(read_file(folder.path("outside/secret")).size(), 7u);
    EXPECT_THAT(names_in(folder.path("outside")), ElementsAre("secret"));
    // A listing leaves out the links that lead outside, among them "up", which points at the
    // parent of the root.
    EXPECT_THAT(names_in(root), UnorderedElementsAre("inside", "to_inside"));
    EXPECT_THAT(names_in(folder.path("root/to_outside"), root), ElementsAre());
}

TEST(hostfile, saving_replaces_the_file_and_leaves_nothing_behind) {
    const temp_folder folder;
    folder.write("a", "old");
    folder.write("folder/b", "");
    EXPECT_TRUE(hostfile_save(folder.path("a"), noise_bytes(5)));
    EXPECT_FALSE(hostfile_save(folder.path("folder"), noise_bytes(5)));
    EXPECT_EQ(read_file(folder.path("a")), noise_bytes(5));
    // Neither the save that worked nor the one refused by the folder may leave a temporary file.
    EXPECT_THAT(names_in(folder.path()), UnorderedElementsAre("a", "folder"));
    EXPECT_TRUE(*hostfile_attributes(folder.path("folder")) & file_attribute::directory);
    EXPECT_EQ(hostfile_attributes(folder.path("missing")), std::nullopt);
}

// As a program that is stopped while it writes the new file: the copy stays, and the file is not replaced.
void save_stopped_midway(const std::string& path) {
    // A type of its own, so that the handler swallows only this stop and other exceptions still
    // fail the test.
    struct stopped {};
    try {
        std::ignore = hostfile_save_with(path, [](const hostfile& file) -> bool {
            std::ignore = hostfile_write_all(file, noise_bytes(100));
            throw stopped{};
        });
    } catch (const stopped&) {
    }
}

TEST(hostfile, a_copy_left_by_a_stopped_save_is_known_for_its_files_and_goes_with_the_next_save) {
    const temp_folder folder;
    // These bytes have to differ from the noise_bytes(5) saved further down, or the checks could
    // not tell the old contents from the new.
    const byte_vector old = noise_bytes(5, 2);
    folder.write("a", old);
    // Files of the user's, named like copies.
    const std::string others[] = {"~vkz0.tmp", "a.tmp"};
    for (const std::string& name : others) folder.write(name, name);

    // Three stops for "a" and two for "b", which does not exist yet, may leave one copy each and
    // not five.
    for (const char* name : {"a", "a", "b", "b", "a"}) save_stopped_midway(folder.path(name));
    EXPECT_EQ(read_file(folder.path("a")), old);
    std::vector<std::string> copies = names_in(folder.path());
    // The user's a.tmp also starts with "a", so it has to be taken out by its exact name before
    // the copies are matched by their first letter.
    std::erase_if(copies,
                  [&](const std::string& name) { return name == "a" || std::ranges::count(others, name); });
    EXPECT_THAT(copies, UnorderedElementsAre(StartsWith("a"), StartsWith("b")));

    EXPECT_TRUE(hostfile_save(folder.path("a"), noise_bytes(5)));
    EXPECT_TRUE(hostfile_save(folder.path("b"), noise_bytes(6)));
    EXPECT_EQ(read_file(folder.path("a")), noise_bytes(5));
    EXPECT_THAT(names_in(folder.path()), UnorderedElementsAre("a", "b", others[0], others[1]));
    for (const std::string& name : others)
        EXPECT_EQ(read_file(folder.path(name)), slice(bytes_of_text(name), 0, name.size()));
}

TEST(textio, reads_every_encoding_and_line_end_alike) {
    const temp_folder folder;
    // The sv suffix keeps the zero bytes of the UTF-16 texts. A mark directly before an A stands
    // in a literal of its own, because a hex escape takes in every hex digit that follows.
    for (const std::string_view contents : {"A\r\n\rx\nend"sv,
                                            "\xEF\xBB\xBF"
                                            "A\r\n\rx\nend"sv,
                                            "\xFF\xFE"
                                            "A\0\r\0\n\0\r\0x\0\n\0e\0n\0d\0"sv,
                                            "\xFE\xFF\0A\0\r\0\n\0\r\0x\0\n\0e\0n\0d"sv}) {
        // CR LF ends "A" as one line end, the lone CR ends an empty line, the lone LF ends "x",
        // and "end" counts without any line end.
        EXPECT_THAT(lines_of(folder.write("a", contents)), ElementsAre("A", "", "x", "end"));
    }
    EXPECT_THAT(lines_of(folder.write("a", "\xEF\xBB\xBF±")), ElementsAre(textcode_ansi_from_utf16(u"±")));
}

TEST(textio, cuts_a_long_line_and_goes_on_with_the_next) {
    const temp_folder folder;
    // The CR and the LF fall into different buffers.
    const std::string path = folder.write("a", std::string(511, 'x') + "\r\nnext\n");
    // Four characters are kept and the other 507 dropped. The LF that comes after the buffer
    // boundary must still belong to the CR, or an empty line would stand between the two.
    EXPECT_THAT(lines_of(path, 4), ElementsAre("xxxx", "next"));
}

}  // namespace
