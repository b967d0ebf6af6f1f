// The menu items that stand for settings. One table gives both what choosing an item does and when it is
// shown checked.
#pragma once

#include <optional>
#include <span>

#include "frontend/logic/setting_field.h"

struct menu_option {
    unsigned command;
    setting_field field;
    std::optional<uint32_t> value;  // nothing for an item that toggles its field
    uint32_t change_bits;
    void (*apply)();  // what follows from the change; may be null
    bool checked_when_clear = false;

    bool is_checked() const;
    void choose() const;
};

std::span<const menu_option> main_menu_options();
std::span<const menu_option> system_menu_options();

// Brings values from the profile into the ranges that the menus offer.
void menu_options_normalise();
