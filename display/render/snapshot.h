// Screenshots. They are taken from the line buffers, so the host's depth, scale and rotation play no part.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The smallest BMP that holds the colours. A GIF holds all but the last.
enum class snapshot_depth { bits_1, bits_4, bits_8, bits_24 };

struct snapshot_image {
    uint32_t width;
    uint32_t height;
    std::vector<uint32_t> colours;  // 0x00RRGGBB, all different, in order of appearance
    std::vector<uint16_t> pixels;   // indexes of `colours`, row after row from the top

    snapshot_depth depth_class() const;
};

// Nothing when the picture is empty.
std::optional<snapshot_image> snapshot_capture();

// A file is written whole or not at all.
[[nodiscard]] bool snapshot_write_bmp(const snapshot_image& image, std::string_view path);
[[nodiscard]] bool snapshot_write_gif(const snapshot_image& image, std::string_view path);
