// The stack.
//
// Pushes and pops move a private copy of the stack pointer, which becomes ESP only when nothing can fault any
// more. So a restarted instruction finds the stack as it was.
#pragma once

#include <cstdint>

#include "cpu/ia32/memory/segment.h"

namespace ia32_core {

// Whether a whole frame fits below or above `offset`; #SS(selector) if not.
void stack_check_push(uint16_t selector, const descriptor_cache& cache, uint32_t offset, uint32_t bytes);
void stack_check_pop(uint16_t selector, const descriptor_cache& cache, uint32_t offset, uint32_t bytes);

class stack_cursor {
public:
    // The top of the running stack.
    [[gnu::always_inline]] stack_cursor()
        : segment_(ia32.seg_cache[seg_ss]),
          selector_(ia32.sreg[seg_ss]),
          user_(ia32.user_access),
          mask_(offset_mask(ia32.ss_big)),
          esp_(reg<uint32_t>(reg_sp)) {}

    // A stack that is yet to be loaded into SS.
    stack_cursor(selector_record& stack, uint32_t esp)
        : segment_(stack.desc),
          selector_(stack.selector),
          user_(user_access_at(stack.rpl())),
          mask_(offset_mask(stack.desc.big)),
          esp_(esp) {}

    // SP or ESP. On a 16-bit stack the upper half of ESP never changes.
    [[gnu::always_inline]] uint32_t offset() const { return esp_ & mask_; }
    [[gnu::always_inline]] void move_to(uint32_t offset) { esp_ ^= (esp_ ^ offset) & mask_; }
    [[gnu::always_inline]] void move_by(uint32_t distance) { move_to(esp_ + distance); }

    template <operand T>
    [[gnu::always_inline]] void push(std::type_identity_t<T> value) {
        move_by(0 - uint32_t{sizeof(T)});
        linear_write<T>(checked_address<T>(segment_, true, offset(), for_writing), value, user_);
    }

    // The item `distance` bytes above the top.
    template <operand T>
    [[gnu::always_inline]] T peek(uint32_t distance) const {
        const uint32_t at = (esp_ + distance) & mask_;
        return linear_read<T>(checked_address<T>(segment_, true, at, for_reading), user_);
    }

    template <operand T>
    [[gnu::always_inline]] T pop() {
        const T value = peek<T>(0);
        move_by(sizeof(T));
        return value;
    }

    // For frames whose width a gate or a task decides.
    void push_sized(bool wide, uint32_t value);
    uint32_t pop_sized(bool wide);

    // Real mode does not look ahead; there each access is checked by itself.
    void require_room(uint32_t bytes) const {
        if (ia32.pe) stack_check_push(selector_, segment_, offset(), bytes);
    }
    void require_contents(uint32_t bytes) const {
        if (ia32.pe) stack_check_pop(selector_, segment_, offset(), bytes);
    }

    [[gnu::always_inline]] void commit() const { reg<uint32_t>(reg_sp) = esp_; }

private:
    descriptor_cache& segment_;
    uint16_t selector_;
    uint8_t user_;
    uint32_t mask_;
    uint32_t esp_;
};

constexpr uint32_t item_size(bool wide) {
    return wide ? sizeof(uint32_t) : sizeof(uint16_t);
}

// For an instruction that cannot fault afterwards.
template <operand T>
[[gnu::always_inline]] inline void push(std::type_identity_t<T> value) {
    stack_cursor stack;
    stack.push<T>(value);
    stack.commit();
}

template <operand T>
[[gnu::always_inline]] inline T pop() {
    stack_cursor stack;
    const T value = stack.pop<T>();
    stack.commit();
    return value;
}

}  // namespace ia32_core
