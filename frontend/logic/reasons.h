// Independent reasons for holding something back. It is held while any of them stands.
#pragma once

#include <cstdint>

#include "support/bits.h"

template <typename Reason>
class reason_set {
public:
    constexpr reason_set() = default;
    constexpr explicit reason_set(Reason first) : mask_(mask_of(first)) {}

    bool any() const { return mask_ != 0; }

    // True when it is the first reason to stand.
    bool raise(Reason reason) {
        const bool was_free = !any();
        mask_ |= mask_of(reason);
        return was_free;
    }

    // True when it was the last one standing.
    bool lift(Reason reason) {
        const bool was_last = mask_ == mask_of(reason);
        mask_ &= ~mask_of(reason);
        return was_last;
    }

private:
    static constexpr uint32_t mask_of(Reason reason) { return bit(static_cast<unsigned>(reason)); }

    uint32_t mask_ = 0;
};
