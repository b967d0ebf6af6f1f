#pragma once

#include <array>
#include <cstddef>

// A first-in, first-out queue of fixed capacity.
template <typename T, size_t Capacity>
class ring {
public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    void clear() { count_ = 0; }

    // False, and the item is lost, when the queue is full.
    bool push(const T& item) {
        if (count_ == Capacity) return false;
        items_[(first_ + count_++) % Capacity] = item;
        return true;
    }

    // The queue must not be empty.
    T pop() {
        const T item = items_[first_];
        first_ = (first_ + 1) % Capacity;
        --count_;
        return item;
    }

private:
    std::array<T, Capacity> items_{};
    size_t first_ = 0;
    size_t count_ = 0;
};
