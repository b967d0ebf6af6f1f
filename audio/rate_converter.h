#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Changes the rate of one channel of 16-bit samples. Each input sample is held for its length, and each
// output sample is the average of the input that overlaps it.
template <unsigned FractionBits>
class rate_converter {
public:
    static constexpr int32_t unity = 1 << FractionBits;

    // `step` is the length of an input sample, in which `unity` is that of an output sample.
    explicit rate_converter(int32_t step = unity) : step_(step) {}

    // Appends the output samples that `input` completes.
    void feed(int32_t input, std::vector<int16_t>& output) {
        for (int32_t left = step_; left > 0;) {
            const int32_t share = std::min(left, unity - filled_);
            left -= share;
            filled_ += share;
            sum_ += input * share;
            if (filled_ == unity) flush(output);
        }
    }

    // Appends the output sample that is begun, if any, as though silence followed.
    void flush(std::vector<int16_t>& output) {
        if (filled_ != 0) output.push_back(static_cast<int16_t>(sum_ >> FractionBits));
        filled_ = sum_ = 0;
    }

private:
    int32_t step_;
    int32_t filled_ = 0;
    int32_t sum_ = 0;
};
