// What the utility windows have in common. Each remembers its place in a profile section, may go without a
// caption, snaps to the others when it is dragged, silences the sound while it holds up the emulation, and
// hands the keyboard on to the main window.
#pragma once

#include <vector>

#include "frontend/desktop/placement.h"
#include "frontend/host/audioout.h"
#include "frontend/logic/profile_key.h"
#include "frontend/resources/ids.h"
#include "frontend/windows/util_surface.h"

struct utility_frame_spec {
    const char* class_name;
    const char* title;  // and the name of its profile section
    WNDPROC procedure;
    UINT class_style = CS_DBLCLKS;
    unsigned icon = IDI_UTILITY;
    unsigned menu = 0;
    silence_reason silence = silence_reason::utility_window;
    const char* bare_key = "windtype";
    bool bare_by_default = false;  // no caption and no menu bar
};

class utility_frame {
public:
    explicit utility_frame(const utility_frame_spec& spec) : spec_(spec), bare_(spec.bare_by_default) {}

    void register_class() const;
    void read_profile(std::vector<profile_key> own_keys = {});
    void write_profile(std::vector<profile_key> own_keys = {});

    HWND window() const { return window_; }

    [[nodiscard]] bool create(extent client_size);  // hidden
    void show() const;                              // the main window stays in front
    void resize(extent client_size) const;          // windows docked to this one keep touching it
    void destroy() const;

    // For the messages that the window's own procedure leaves over, and for WM_DESTROY.
    LRESULT handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    // The same for a window with no other use for the left button: a double click takes the caption off or
    // puts it back, and without one the window is dragged by any point.
    LRESULT handle_as_panel(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    // Ends `popup` with "Close", and shows it at the position of a mouse message.
    void track_context_menu(HMENU popup, unsigned close_command, LPARAM position) const;

private:
    std::vector<profile_key> with_frame_keys(std::vector<profile_key> own_keys);
    point opening_place() const;
    void apply_type() const;

    utility_frame_spec spec_;
    HWND window_ = nullptr;
    int32_t left_ = default_position;
    int32_t top_ = default_position;
    bool bare_;
    std::optional<wingroup> dragged_among_;
};

// A frame whose client area is one picture on a util_surface.
class picture_window {
public:
    // Answers whether it drew anything. With `force` it must draw everything.
    using painter = bool (*)(const pixel_buffer& buffer, const colour_converter& convert, bool force);

    picture_window(const utility_frame_spec& spec, painter paint) : frame(spec), paint_(paint) {}

    // True when the window is open afterwards.
    bool open(extent client_size, extent surface_size);
    bool open(extent size) { return open(size, size); }

    void refresh(bool force = false);

    // Answers WM_PAINT, and lets go of the surface at WM_DESTROY. False when the frame is to see the message.
    bool handle(HWND window, UINT message);

    utility_frame frame;

private:
    painter paint_;
    std::unique_ptr<util_surface> surface_;
    bool blank_ = true;
};
