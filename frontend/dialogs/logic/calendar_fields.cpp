/*
 * Turns a calendar's BCD bytes into six two-digit texts for a dialog, and puts edited texts back.
 * One table of rules serves both directions, in the order of the texts, and gives each part its
 * byte, range and coding. On the way back a number out of range is skipped, and the weekday is
 * worked out last, from the date that results.
 */
#include "frontend/dialogs/logic/calendar_fields.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "frontend/logic/setting_field.h"
#include "support/bits.h"
#include "support/strings.h"

namespace {

constexpr uint8_t month_bits = 0xF0;
constexpr uint8_t weekday_bits = 0x0F;

struct field_rule {
    uint8_t calendar_bcd::*byte;
    int least;
    int most;
    uint8_t bits = 0xFF;

    // The month shares its byte with the weekday and is plain binary: December is 0xC there, while
    // a day of 12 is 0x12.
    bool is_bcd() const { return bits != month_bits; }
    setting_field in(calendar_bcd& time) const { return {time.*byte, bits}; }
};

constexpr field_rule rules[] = {
    {&calendar_bcd::year, 0, 99},   {&calendar_bcd::month_weekday, 1, 12, month_bits},
    {&calendar_bcd::day, 1, 31},    {&calendar_bcd::hour, 0, 23},
    {&calendar_bcd::minute, 0, 59}, {&calendar_bcd::second, 0, 59},
};

std::optional<int> first_two_digits(std::string_view text) {
    text = text.substr(0, 2);
    return std::ranges::all_of(text, ascii_is_digit) ? std::optional(str_parse_decimal(text)) : std::nullopt;
}

void derive_weekday(calendar_bcd& time) {
    using namespace std::chrono;
    const year_month_day date{year(calendar_full_year(time.year)), month(time.month_weekday >> 4),
                              day(bcd_to_bin(time.day))};
    // A day past the month's end runs on into the next month, so 31 February gets the weekday of a
    // day in early March. With a month out of range the old weekday stays.
    if (date.month().ok()) copy_bits(time.month_weekday, weekday_bits, weekday(sys_days(date)).c_encoding());
}

}  // namespace

calendar_fields calendar_fields_of(const calendar_bcd& time) {
    calendar_fields fields;
    std::ranges::transform(rules, fields.begin(), [shown = time](const field_rule& rule) mutable {
        return str_format(rule.is_bcd() ? "%.2x" : "%.2d", rule.in(shown).get());
    });
    return fields;
}

calendar_bcd calendar_with_fields(calendar_bcd time, const calendar_fields& fields) {
    for (size_t index = 0; const field_rule& rule : rules) {
        const std::optional<int> number = first_two_digits(fields[index++]);
        if (number && within(*number, rule.least, rule.most))
            rule.in(time).set(rule.is_bcd() ? bin_to_bcd(*number) : *number);
    }
    derive_weekday(time);
    return time;
}
