// A number, flag or enumeration among the settings, or some of its bits, for tables of menu items and
// dialog controls.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <typename T>
concept setting_value = (std::is_integral_v<T> || std::is_enum_v<T>)&&sizeof(T) <= sizeof(uint32_t);

class setting_field {
public:
    // With a mask, the field's value is those bits shifted down.
    template <setting_value T>
    constexpr setting_field(T& setting, uint32_t mask = std::is_same_v<T, bool> ? 1 : UINT32_MAX)
        : address_(&setting), size_(sizeof(T)), mask_(mask) {}

    uint32_t get() const { return (whole() & mask_) >> std::countr_zero(mask_); }

    // True when that changed it.
    bool set(uint32_t value) const {
        const uint32_t before = whole();
        const uint32_t after = (before & ~mask_) | (value << std::countr_zero(mask_) & mask_);
        std::memcpy(address_, &after, size_);
        return whole() != before;
    }

private:
    uint32_t whole() const {
        uint32_t value = 0;
        std::memcpy(&value, address_, size_);
        return value;
    }

    void* address_;
    uint32_t size_;
    uint32_t mask_;
};
