// A board's switches in a dialog: their picture, and the lists and boxes that say the same in words. Using
// either moves the other.
#pragma once

#include "frontend/dialogs/framework/bindings.h"
#include "frontend/dialogs/logic/switch_picture.h"

// The picture and the controls are all bound to one working copy, which a `bind_copy` stores. So are the
// actions of buttons among the controls.
control_binding bind_board(int picture_id, switch_picture picture, std::vector<control_binding> controls);
