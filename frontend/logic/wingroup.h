// The main window and the utility windows as a family. A window that touches the main window, directly or
// through others, moves with it; a dragged window snaps to the others and to the edges of the work area.
//
// A group records the family for the length of one move, resize or change of frame.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "frontend/logic/rect.h"

// How a window lies against another along one axis.
enum class attachment { none, before, after, starts_level, ends_level };

struct placed_window {
    void* handle;
    rect frame;
};

struct wingroup_entry {
    placed_window window;
    per_axis<attachment> attached{};
    std::optional<size_t> parent{};  // the entry it is attached to; nothing for the reference window

    bool is_attached() const { return attached != per_axis<attachment>{}; }
};

// A snap in one direction.
struct wingroup_snap {
    std::optional<rect> target;  // the other window; nothing for an edge of the work area
    int drift;                   // from where the window is held to where the user has dragged it
    int position;                // where it is held
};

struct wingroup {
    rect work_area;
    std::optional<placed_window> reference;  // the window that the attached ones follow
    std::vector<wingroup_entry> entries{};   // parents before their children; the rest are snap targets
    per_axis<std::optional<wingroup_snap>> snap{};

    void* remembered = nullptr;  // a window that is to keep to the edges of the work area that it touched
    per_axis<attachment> remembered_edges{};
};

wingroup wingroup_build(const rect& work_area, std::optional<placed_window> reference,
                        std::vector<placed_window> candidates);

// Snaps the frame of the window being dragged.
void wingroup_snap_frame(wingroup& group, rect& frame);

// Which edges of the work area a frame lies on, and the frame put back on them.
per_axis<attachment> edges_touched(const rect& frame, const rect& work_area);
rect attach_frame(rect frame, per_axis<attachment> attached, const rect& parent);

// Brings the frames of the attached entries along to where the reference window is now.
void wingroup_follow(wingroup& group, const rect& reference_frame);

// Where a window that has no place of its own opens: against the bottom of `leader` with its left edge level,
// or below the windows that already lie there one under the other.
point stacked_below(const rect& leader, std::span<const rect> others);

// Moved into the work area. The left and top edges win when it does not fit.
rect keep_in_work_area(rect frame, const rect& work_area);

// The same, but centred in a direction in which it is larger than the screen.
rect keep_on_screen(rect frame, const rect& work_area, extent screen);
