/*
 * Does one small step for each call of pass: a frame, a short sleep or the end of a group. The
 * frame time counter tells how many frame periods have gone by, and is compared with the frames
 * run in the group. The automatic mode adapts the group's length to the host.
 */
#include "frontend/logic/pacing.h"

#include "frontend/logic/frontend_config.h"
#include "machine/core/frametime.h"

namespace {

// Also the backlog, in frames, that is given up rather than caught up with.
constexpr uint32_t longest_group = 12;

}  // namespace

void frame_pacer::pass() {
    const unsigned group_size = frontend_config.SkpFrame;
    if (frontend_config.s_NOWAIT) {
        pass_without_waiting(group_size);
    } else if (group_size != 0) {
        pass_with_fixed_skip(group_size);
    } else if (pending_frames == 0) {
        run_with_automatic_skip();
    } else {
        wait_for_pending_frames();
    }
}

// Without a group size, one frame is drawn in each frame period of real time.
void frame_pacer::pass_without_waiting(unsigned group_size) {
    step();
    if (group_size == 0) group_frames = 1;
    const uint32_t periods = frametime_count();
    if (group_size == 0 ? periods == 0 : group_frames < group_size) return;
    frametime_set_count(0);
    end_group(0);
    actions_.poll_sound();
}

void frame_pacer::pass_with_fixed_skip(unsigned group_size) {
    // With a group size of 3, three passes run a frame each; later ones sleep until three periods
    // have passed, and then the group ends.
    if (group_frames < group_size) return step();
    if (frametime_count() < group_size) {
        actions_.sleep();
    } else {
        frametime_set_count(0);
        end_group(group_size);
    }
    actions_.poll_sound();
}

void frame_pacer::run_with_automatic_skip() {
    step();
    const uint32_t periods = frametime_count();
    // The host is ahead, so the group closes here and waits, and the next may be shorter.
    if (periods < group_frames) {
        pending_frames = group_frames;
        if (auto_skip_limit > 1) --auto_skip_limit;
    } else if (group_frames >= auto_skip_limit) {
        if (auto_skip_limit < longest_group) ++auto_skip_limit;
        // Time not yet made up is carried over: 5 periods after 2 frames leave 3 on the counter.
        // From 12 periods on, the backlog is dropped.
        periods >= longest_group ? frametime_reset() : frametime_set_count(periods - group_frames);
        end_group(0);
    }
}

void frame_pacer::wait_for_pending_frames() {
    if (frametime_count() < pending_frames) {
        actions_.sleep();
    } else {
        frametime_set_count(0);
        end_group(pending_frames);
    }
    actions_.poll_sound();
    // While waiting, this changes nothing; after end_group it is 0, which sends the next pass back
    // to running frames.
    pending_frames = group_frames;
}

void frame_pacer::step() {
    actions_.run_frame(group_frames++ == 0);
}

void frame_pacer::end_group(unsigned frames_waited) {
    group_frames = 0;
    actions_.end_group(frames_waited);
}
