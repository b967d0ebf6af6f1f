// ZIP archives, read as streams and as text.
#include <zlib.h>

#include "support/bits.h"
#include "support/stream.h"
#include "support/textio.h"
#include "tests/fuzz/fuzzer.h"

namespace {

// ZIP wants bare deflate data, but compress() wraps it in zlib's 2-byte header and 4-byte
// checksum, so both are cut off. size goes in as the room available and comes back as the length
// used. Even empty contents leave 2 bytes of deflate data.
byte_vector deflated(byte_view contents) {
    constexpr size_t header_size = 2, checksum_size = 4;
    byte_vector packed(compressBound(contents.size()));
    uLongf size = packed.size();
    compress(packed.data(), &size, contents.data(), contents.size());
    return {packed.begin() + header_size, packed.begin() + size - checksum_size};
}

// Of one member, "a".
byte_vector archive_of(byte_view contents, bool deflates) {
    const byte_vector data = deflates ? deflated(contents) : byte_vector(contents.begin(), contents.end());
    // Both kinds of header share this run of fields. 0x80000 covers two 16-bit fields, flags 0 and
    // method 8, which is deflate. The time and date and the checksum are 0, and the last value is
    // a name length of 1 with no extra field.
    const auto append_fields = [&](byte_vector& to, std::string_view signature) {
        append_bytes(to, bytes_of_text(signature));
        append_le<uint16_t>(to, 20);
        for (const size_t field :
             {size_t{deflates ? 0x80000u : 0}, {}, {}, data.size(), contents.size(), {1}})
            append_le<uint32_t>(to, field);
    };
    byte_vector file;
    append_fields(file, "PK\3\4");
    file.push_back('a');
    append_bytes(file, data);

    const size_t directory = file.size();
    append_fields(file, "PK\1\2\24\3");
    // 32 bytes are written so far, and the zeros fill the entry to its fixed 46. The last four of
    // them are the offset of the member's header, which is indeed 0.
    file.resize(directory + 46);
    file.push_back('a');
    const size_t directory_size = file.size() - directory;
    append_bytes(file, bytes_of_text("PK\5\6"));
    // 0x10001 is two 16-bit counts of 1: the entries on this disk and in all.
    for (const size_t field : {size_t{0}, {0x10001}, directory_size, directory})
        append_le<uint32_t>(file, field);
    append_le<uint16_t>(file, 0);
    return file;
}

void run(fuzz_input& input) {
    const bool deflates = input.flag();
    byte_vector contents;
    const byte_view pattern = input.piece();
    // Repeats the pattern 1 to 256 times, so a short input still gives up to 65,280 bytes that
    // compress well.
    for (unsigned repeats = 1 + input.byte(); repeats > 0; --repeats) append_bytes(contents, pattern);
    const byte_vector sound = archive_of(contents, deflates);
    const byte_vector archive = input.damaged(sound);
    const std::string member = program_folder().write("archive.zip", archive) + "#a";

    std::optional<stream> opened = stream_open_read(member);
    // The spare byte shows up a member that reads longer than its contents.
    byte_vector loaded(contents.size() + 1);
    loaded.resize(opened ? stream_read(*opened, loaded) : 0);
    // Only an archive that the edits left as it was must read back exactly. A damaged one may fail
    // to open or give anything.
    require(archive != sound || loaded == contents, "a sound archive gives its member");
    if (std::optional<textio> text = textio_open_read(member)) {
        while (textio_read_line(*text, 80)) {
        }
    }
    for (int seeks = 0; opened && seeks < 8; ++seeks) {
        // number() often gives inverted small values, which turn into short negative distances
        // here.
        const int32_t distance = input.number();
        stream_seek(*opened, distance, input.one_of({seek_from::begin, seek_from::current, seek_from::end}));
        byte_vector buffer(input.word());
        stream_read(*opened, buffer);
    }
}

const fuzz_subject subject("zip", run, [] { return seeds_for_kinds(2, 400); });

}  // namespace
