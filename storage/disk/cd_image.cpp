/*
 * Opens a CD-ROM image and describes it in a unit. A CUE sheet is first read for its image file
 * and tracks; a bare image starts with no tracks, and both then go through cdimg_open_image. That
 * function finds the frame size by looking for the volume descriptor at each of the two possible
 * places, and fills the unit only once it is found. Afterwards cdimg_data_position turns sector
 * numbers into file offsets using the frame size that was settled.
 */
#include "storage/disk/cd_image.h"

#include "storage/disk/sxsi.h"
#include "support/bits.h"
#include "support/files.h"
#include "support/path.h"
#include "support/sjis.h"
#include "support/strings.h"
#include "support/textio.h"

namespace {

constexpr uint16_t data_size = 2048;
constexpr uint16_t raw_frame_size = 2352;
constexpr uint32_t raw_frame_header = 16;  // synchronisation, address and mode
constexpr size_t most_tracks = 99;
constexpr uint8_t lead_out_number = 0xAA;
// Stands in when an image comes without tracks, and is also the state in which the CUE parser
// begins.
constexpr cd_track only_track{cd_data_track, 1, 0};

// Whether the file is whole frames of the image's size, with an ISO 9660 primary volume descriptor in them.
bool holds_a_volume(const hostfile& file, const cdimg_record& image) {
    constexpr uint32_t descriptor_sector = 16;
    constexpr std::string_view signature = "\1CD001\1";
    constexpr size_t block_size_field = 0x80;
    std::array<uint8_t, data_size> descriptor;
    // The descriptor's position depends on the frame size, so a wrong guess looks in the wrong
    // place and fails. The block size is read from the descriptor itself and must be 2,048 even in
    // a raw image.
    return hostfile_size(file) % image.frame_size == 0 &&
           hostfile_read_at(file, cdimg_data_position(image, descriptor_sector), descriptor) &&
           text_of_bytes(descriptor).starts_with(signature) &&
           read_le<uint16_t>(descriptor, block_size_field) == data_size;
}

bool cdimg_open_image(sxsi_unit& unit, std::string_view path, std::vector<cd_track> tracks) {
    hostfile file = hostfile_open_read(path);
    cdimg_record image{std::string(path), data_size, std::move(tracks)};
    // Plain sectors are tried first, then raw frames. If neither fits, the unit has not been
    // changed yet.
    if (!holds_a_volume(file, image)) image.frame_size = raw_frame_size;
    if (!holds_a_volume(file, image)) return false;

    if (image.tracks.empty()) image.tracks = {only_track};
    for (const cd_track& track : image.tracks)
        unit.drive_type |= track.control == cd_data_track ? cd_has_data : cd_has_audio;
    unit.total_sectors = hostfile_size(file) / image.frame_size;
    // Starts just past the last sector. It is added after the loop above because its control byte
    // is that of an audio track and would mark a pure data disc as having audio.
    image.tracks.push_back({cd_audio_track, lead_out_number, unit.total_sectors});

    unit.sector_size = data_size;
    unit.sectors = unit.heads = 1;
    unit.file = std::move(file);
    unit.cd = std::move(image);
    return true;
}

// A time of exactly the form mm:ss:ff; any other is sector 0.
uint32_t cdimg_msf_to_lba(std::string_view time) {
    // For example, 00:02:16 gives 2 * 75 + 16 = 166.
    constexpr uint32_t frames_per_second = 75;
    // A colon must meet a colon, and each letter of the form stands for one digit. The comparison
    // also fails when the lengths differ.
    const auto fits = [](char c, char form) { return form == ':' ? c == ':' : ascii_is_digit(c); };
    if (!std::ranges::equal(time, std::string_view("mm:ss:ff"), fits)) return 0;
    const auto number_at = [&](size_t position) { return str_parse_decimal(time.substr(position)); };
    return (number_at(0) * 60 + number_at(3)) * frames_per_second + number_at(6);
}

bool cdimg_parse_cue(sxsi_unit& unit, std::string_view path) {
    constexpr size_t longest_line = 511;
    constexpr size_t most_words = 8;
    std::optional<textio> sheet = textio_open_read(path);
    if (!sheet) return false;

    std::string image_path;
    std::vector<cd_track> tracks;
    // Carried from line to line: TRACK sets the number and kind, and INDEX adds the start and
    // stores a copy.
    cd_track track = only_track;
    while (const std::optional<std::string> line = textio_read_line(*sheet, longest_line)) {
        const std::vector<std::string> words = str_split_args(*line, most_words);
        if (words.size() < 3) continue;
        if (sjis_equal_nocase(words[0], "FILE")) {
            // The sheet names its image relative to its own folder.
            image_path = path_cut_file_name(path) + words[1];
        } else if (sjis_equal_nocase(words[0], "TRACK")) {
            track.number = str_parse_decimal(words[1]);
            if (sjis_equal_nocase(words[2], "MODE1/2352")) track.control = cd_data_track;
            if (sjis_equal_nocase(words[2], "AUDIO")) track.control = cd_audio_track;
        } else if (sjis_equal_nocase(words[0], "INDEX") && tracks.size() < most_tracks) {
            track.start = cdimg_msf_to_lba(words[2]);
            tracks.push_back(track);
        }
    }
    // The image is opened only after the last line, when the tracks are all known.
    return cdimg_open_image(unit, image_path, std::move(tracks));
}

}  // namespace

bool cdimg_open(sxsi_unit& unit, std::string_view path) {
    return path_has_extension(path, "cue") ? cdimg_parse_cue(unit, path) : cdimg_open_image(unit, path, {});
}

uint64_t cdimg_data_position(const cdimg_record& image, uint64_t sector) {
    // Sector 16 lies at 32,768 in a plain image and at 16 * 2,352 + 16 = 37,648 in a raw one.
    return sector * image.frame_size + (image.frame_size == raw_frame_size ? raw_frame_header : 0);
}
