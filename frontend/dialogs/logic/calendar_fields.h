// The six fields of the Calendar dialog: year, month, day, hour, minute and second, of two digits each.
#pragma once

#include <array>
#include <string>

#include "machine/board/calendar.h"

using calendar_fields = std::array<std::string, 6>;

calendar_fields calendar_fields_of(const calendar_bcd& time);

// A field that holds no number of its range leaves that part of `time`. The weekday follows from the date.
calendar_bcd calendar_with_fields(calendar_bcd time, const calendar_fields& fields);
