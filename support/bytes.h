// Little-endian values and plain records inside runs of bytes.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

static_assert(std::endian::native == std::endian::little, "records are stored as they lie in memory");

using byte_span = std::span<uint8_t>;
using byte_view = std::span<const uint8_t>;
using byte_vector = std::vector<uint8_t>;

template <typename T>
concept plain_record = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>;

template <plain_record T>
byte_span bytes_of(T& record) {
    return {reinterpret_cast<uint8_t*>(&record), sizeof(T)};
}

template <plain_record T>
byte_view bytes_of(const T& record) {
    return {reinterpret_cast<const uint8_t*>(&record), sizeof(T)};
}

inline byte_view bytes_of_text(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view text_of_bytes(byte_view bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Unchecked access, for places whose bounds are known.
template <plain_record T>
T load_le(const uint8_t* from) {
    T value;
    std::memcpy(&value, from, sizeof(T));
    return value;
}

template <plain_record T>
void store_le(uint8_t* to, std::type_identity_t<T> value) {
    std::memcpy(to, &value, sizeof(T));
}

// Whether `length` bytes at `offset` lie inside `size` bytes. Cannot overflow.
constexpr bool range_fits(uint64_t offset, uint64_t length, uint64_t size) {
    return offset <= size && length <= size - offset;
}

// As much of the given range as lies inside `items`.
template <typename T>
constexpr std::span<T> clipped(std::span<T> items, uint64_t offset, uint64_t length = UINT64_MAX) {
    offset = std::min<uint64_t>(offset, items.size());
    return items.subspan(offset, std::min<uint64_t>(length, items.size() - offset));
}

// Checked access, for files: what lies outside `bytes` reads as zero and is not written.
template <plain_record T>
T read_le(byte_view bytes, uint64_t offset) {
    return range_fits(offset, sizeof(T), bytes.size()) ? load_le<T>(bytes.data() + offset) : T{};
}

template <plain_record T>
void write_le(byte_span bytes, uint64_t offset, std::type_identity_t<T> value) {
    if (range_fits(offset, sizeof(T), bytes.size())) store_le<T>(bytes.data() + offset, value);
}

inline void append_bytes(byte_vector& to, byte_view bytes) {
    const size_t start = to.size();
    to.resize(start + bytes.size());
    std::ranges::copy(bytes, to.begin() + start);
}

template <plain_record T>
void append_le(byte_vector& to, const std::type_identity_t<T>& value) {
    append_bytes(to, bytes_of(value));
}

// Reads a format front to back. Past the end it gives zeros and short runs, and `ok` turns false for good.
class byte_reader {
public:
    explicit byte_reader(byte_view bytes) : rest_(bytes) {}

    byte_view take(uint64_t length) {
        const byte_view taken = clipped(rest_, 0, length);
        ok_ = ok_ && taken.size() == length;
        rest_ = rest_.subspan(taken.size());
        return taken;
    }

    template <plain_record T>
    T read() {
        return read_le<T>(take(sizeof(T)), 0);
    }

    size_t left() const { return rest_.size(); }
    bool ok() const { return ok_; }

private:
    byte_view rest_;
    bool ok_ = true;
};
