/*
 * Works out from rectangles alone which windows hang together and where they go when one of them
 * moves. wingroup_build records the attachments, wingroup_snap_frame corrects the frame of a
 * dragged window and keeps the snaps it holds in the group, and wingroup_follow derives the frames
 * of the attached windows from that of the reference window. The axes are handled one at a time,
 * though attachments and snaps to windows also look at the other axis. The functions at the end
 * place single frames and need no group.
 */
#include "frontend/logic/wingroup.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int snap_reach = 11;
// Larger than the reach, so that an edge that lets go at a drift of 16 does not catch the frame
// again at once.
constexpr int snap_release = 16;

attachment level_with(interval own, interval other) {
    // When both ends are level, the start wins.
    if (own.start == other.start) return attachment::starts_level;
    return own.end == other.end ? attachment::ends_level : attachment::none;
}

attachment attachment_along(axis direction, const rect& frame, const rect& parent) {
    const axis side = across(direction);
    if (!frame[side].meets(parent[side])) return attachment::none;
    if (frame[direction].end == parent[direction].start) return attachment::before;
    if (frame[direction].start == parent[direction].end) return attachment::after;
    // Level edges count only for windows that touch on the other axis. With a parent at x 0..640,
    // y 0..400 and a frame at x 0..200, y 400..500, the vertical axis gives `after` and the
    // horizontal one `starts_level`.
    return frame[side].abuts(parent[side]) ? level_with(frame[direction], parent[direction])
                                           : attachment::none;
}

interval attach_interval(interval own, attachment attached, interval parent) {
    switch (attached) {
    case attachment::before: return own.ending_at(parent.start);
    case attachment::after: return own.starting_at(parent.end);
    case attachment::starts_level: return own.starting_at(parent.start);
    case attachment::ends_level: return own.ending_at(parent.end);
    default: return own;
    }
}

// Takes the candidates that touch `frame` into the group.
void adopt_attached(wingroup& group, std::vector<placed_window>& candidates, const rect frame,
                    std::optional<size_t> parent) {
    // `frame` is a copy because wingroup_build passes the frame of an entry, and push_back may
    // move the entries in memory. An adopted window leaves the candidates, so it gets one parent,
    // the first that it is found to touch.
    std::erase_if(candidates, [&](const placed_window& window) {
        wingroup_entry entry{window, {}, parent};
        for (const axis direction : both_axes)
            entry.attached[direction] = attachment_along(direction, window.frame, frame);
        if (entry.is_attached()) group.entries.push_back(entry);
        return entry.is_attached();
    });
}

std::optional<int> first_in_reach(int first, int second) {
    // The first distance wins whenever it is in reach, even if the second is shorter: 10 and 2
    // give 10.
    if (std::abs(first) <= snap_reach) return first;
    return std::abs(second) <= snap_reach ? std::optional(second) : std::nullopt;
}

std::optional<int> distance_to_level(interval own, interval other) {
    return first_in_reach(own.start - other.start, own.end - other.end);
}

std::optional<int> distance_to_window(axis direction, const rect& frame, const rect& target) {
    const axis side = across(direction);
    const interval own = frame[direction];
    const interval other = target[direction];
    if (!frame[side].meets(target[side])) return {};
    if (const auto distance = first_in_reach(own.start - other.end, own.end - other.start)) return distance;
    return frame[side].abuts(target[side]) ? distance_to_level(own, other) : std::nullopt;
}

// The windows that will follow count before the dragged one itself.
std::optional<int> distance_to_work_area(const wingroup& group, axis direction, interval own) {
    for (const wingroup_entry& entry : group.entries) {
        if (!entry.is_attached()) continue;
        // `reference` is set here, since wingroup_build attaches entries only when it has a
        // reference to start from.
        const int travelled = own.start - group.reference->frame[direction].start;
        const interval follower = entry.window.frame[direction].moved(travelled);
        if (const auto distance = distance_to_level(follower, group.work_area[direction])) return distance;
    }
    return distance_to_level(own, group.work_area[direction]);
}

bool try_snap(wingroup& group, axis direction, rect& frame) {
    const auto snap_by = [&](std::optional<int> distance, std::optional<rect> target) {
        if (!distance) return false;
        // The distance is own edge minus other edge. A start of 648 against an end of 640 gives 8,
        // so the frame goes back to 640 and the 8 is kept as drift.
        frame[direction] = frame[direction].moved(-*distance);
        group.snap[direction] = {target, *distance, frame[direction].start};
        return true;
    };

    // One snap per axis. This also ends the loop in wingroup_snap_frame after two successes at
    // most.
    if (group.snap[direction]) return false;
    for (const wingroup_entry& entry : group.entries) {
        const rect& target = entry.window.frame;
        // Attached windows are no targets, because they travel with the dragged one.
        if (!entry.is_attached() && snap_by(distance_to_window(direction, frame, target), target))
            return true;
    }
    return snap_by(distance_to_work_area(group, direction, frame[direction]), {});
}

void release_snap(std::optional<wingroup_snap>& snap, interval& own) {
    own = own.moved(snap->drift);
    snap.reset();
}

void hold_snap(std::optional<wingroup_snap>& snap, interval& own) {
    // The new frame counts as a step from the held position. Held at 640 with a drift of 8, a
    // frame at 643 makes it 11 and is put back to 640; one at 648 makes it 16 and is released to
    // 656.
    snap->drift += own.start - snap->position;
    own = own.starting_at(snap->position);
    if (std::abs(snap->drift) >= snap_release) release_snap(snap, own);
}

interval keep_within(interval own, interval bounds) {
    return own.starting_at(std::max(std::min(own.start, bounds.end - own.length()), bounds.start));
}

}  // namespace

wingroup wingroup_build(const rect& work_area, std::optional<placed_window> reference,
                        std::vector<placed_window> candidates) {
    wingroup group{work_area, reference};
    if (reference) adopt_attached(group, candidates, reference->frame, {});
    // The size is read again on each pass, so windows adopted here become parents in their turn,
    // and a parent always has a lower index than its children.
    for (size_t parent = 0; parent < group.entries.size(); ++parent)
        adopt_attached(group, candidates, group.entries[parent].window.frame, parent);
    for (const placed_window& window : candidates) group.entries.push_back({window});
    return group;
}

void wingroup_snap_frame(wingroup& group, rect& frame) {
    for (const axis direction : both_axes) {
        if (group.snap[direction]) hold_snap(group.snap[direction], frame[direction]);
    }
    for (const axis direction : both_axes) {
        auto& snap = group.snap[direction];
        // A frame that has slid past its target window along the other axis is let go, whatever
        // the drift.
        if (snap && snap->target && !(frame.x.meets(snap->target->x) && frame.y.meets(snap->target->y)))
            release_snap(snap, frame[direction]);
    }
    // A snap in one direction can bring an edge within reach in the other.
    while (try_snap(group, horizontal, frame) || try_snap(group, vertical, frame)) {
    }
}

per_axis<attachment> edges_touched(const rect& frame, const rect& work_area) {
    return {level_with(frame.x, work_area.x), level_with(frame.y, work_area.y)};
}

rect attach_frame(rect frame, per_axis<attachment> attached, const rect& parent) {
    return {attach_interval(frame.x, attached.x, parent.x), attach_interval(frame.y, attached.y, parent.y)};
}

void wingroup_follow(wingroup& group, const rect& reference_frame) {
    const rect& before = group.reference->frame;
    const point travelled{reference_frame.x.start - before.x.start, reference_frame.y.start - before.y.start};
    for (wingroup_entry& entry : group.entries) {
        if (!entry.is_attached()) continue;
        // The parent's frame is already the new one, because parents come earlier in the entries.
        const rect& parent = entry.parent ? group.entries[*entry.parent].window.frame : reference_frame;
        // The travel settles an axis without attachment. On an attached axis the parent's edge
        // decides, so a resized parent takes the window along with that edge.
        entry.window.frame = attach_frame(rect_moved(entry.window.frame, travelled), entry.attached, parent);
    }
}

point stacked_below(const rect& leader, std::span<const rect> others) {
    point place{leader.x.start, leader.y.end};
    for (bool stacked = true; stacked;) {
        stacked = false;
        for (const rect& other : others) {
            // The scan repeats until nothing matches, as the windows come in any order. Requiring
            // an end below `place` makes each match move it down, so a window without height
            // cannot keep the loop going.
            if (origin_of(other) != place || other.y.end <= place.y) continue;
            place.y = other.y.end;
            stacked = true;
        }
    }
    return place;
}

rect keep_in_work_area(rect frame, const rect& work_area) {
    return {keep_within(frame.x, work_area.x), keep_within(frame.y, work_area.y)};
}

rect keep_on_screen(rect frame, const rect& work_area, extent screen) {
    frame = keep_in_work_area(frame, work_area);
    for (const axis direction : both_axes) {
        const int spare = screen[direction] - frame[direction].length();
        // A length of 1200 on a screen of 1000 leaves -200 to spare and starts at -100, with 100
        // cut off at either side.
        if (spare < 0) frame[direction] = frame[direction].starting_at(spare / 2);
    }
    return frame;
}
