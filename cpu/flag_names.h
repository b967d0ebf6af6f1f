// The names that debuggers give the flags, overflow first. DF clear counts upwards.
#pragma once

#include <algorithm>

#include "cpu/common.h"

struct flag_name_pair {
    uint32_t flag;
    const char* when_clear;
    const char* when_set;
};

inline constexpr flag_name_pair flag_names[] = {
    {flag_of, "NV", "OV"}, {flag_df, "UP", "DN"}, {flag_if, "DI", "EI"}, {flag_sf, "PL", "NG"},
    {flag_zf, "NZ", "ZR"}, {flag_af, "NA", "AC"}, {flag_pf, "PO", "PE"}, {flag_cf, "NC", "CY"},
};

// The name of one of those flags as it stands in `flags`.
constexpr const char* flag_name(uint32_t flags, uint32_t flag) {
    const flag_name_pair& names = *std::ranges::find(flag_names, flag, &flag_name_pair::flag);
    return flags & flag ? names.when_set : names.when_clear;
}
