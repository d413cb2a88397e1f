/*
 * Plain data for one window's settings and their defaults; nothing here acts on them. In the code
 * shown, the web view reads label, url, focus, drag_drop_enabled, javascript_disabled,
 * zoom_hotkeys_enabled and general_autofill, and the application reads create.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace velmorant::shell {

// Sizes and positions are logical pixels.
struct MonitorMargin {
    // Each side defaults to no margin.
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct RgbaColour {
    // Each channel runs from 0 to 255; all at zero is fully transparent black.
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

enum class Theme { Light, Dark };
enum class TitleBarStyle { Standard, Transparent, Overlay };
enum class ScrollBarStyle { Default, Overlay };
enum class BackgroundThrottling { Disabled, Suspend, Throttle };

struct LogicalPosition {
    double x = 0, y = 0;
};

struct WindowEffects {
    std::optional<std::string> effect;
};

// Every setting of one window, with the shell's defaults; the values are
// numbered in the order the shell documents them.
struct WindowSettings {
    // Handed to every bridge call that comes from this window's web view.
    std::string label = "main";                                         // 1
    // When false, open_windows skips this entry; if every entry is false, run reports Ready and
    // Exit and returns 0.
    bool create = true;                                                 // 2
    // Turned into the first navigation by start_address with the local origin.
    std::string url = "index.html";                                     // 3, on the local origin
    std::optional<std::string> user_agent;                              // 4
    // Only when true does the web view turn off drops from other programs, and only if the
    // engine's controller offers that switch.
    bool drag_drop_enabled = true;                                      // 5
    bool center = false;                                                // 6
    std::optional<double> x;                                            // 7
    std::optional<double> y;                                            // 8
    // Inner size at the window's DPI: at 150% scaling, 800 logical pixels become 1200 device
    // pixels.
    double width = 800.0;                                               // 9
    double height = 600.0;                                              // 10
    // Minimum inner size, also in logical pixels.
    std::optional<double> min_width;                                    // 11
    std::optional<double> min_height;                                   // 12
    std::optional<double> max_width;                                    // 13
    std::optional<double> max_height;                                   // 14
    std::optional<MonitorMargin> prevent_overflow;                      // 15
    bool resizable = true;                                              // 16
    bool maximizable = true;                                            // 17
    bool minimizable = true;                                            // 18
    bool closable = true;                                               // 19
    // Shown as the window's title.
    std::string title;                                                  // 20
    bool fullscreen = false;                                            // 21
    // When true, the web view moves keyboard focus into the page once it is made.
    bool focus = true;                                                  // 22
    bool focusable = true;                                              // 23
    bool transparent = false;                                           // 24
    bool maximized = false;                                             // 25
    bool visible = true;                                                // 26
    bool decorations = true;                                            // 27
    bool always_on_bottom = false;                                      // 28
    bool always_on_top = false;                                         // 29
    bool visible_on_all_workspaces = false;                             // 30
    bool content_protected = false;                                     // 31
    bool skip_taskbar = false;                                          // 32
    std::optional<std::string> window_classname;                        // 33
    bool no_redirection_bitmap = false;                                 // 34
    std::optional<Theme> theme;                                         // 35
    TitleBarStyle title_bar_style = TitleBarStyle::Standard;            // 36
    std::optional<LogicalPosition> traffic_light_position;              // 37
    bool hidden_title = false;                                          // 38
    bool accept_first_mouse = false;                                    // 39
    std::optional<std::string> tabbing_identifier;                      // 40
    std::optional<std::string> additional_browser_args;                 // 41
    bool shadow = true;                                                 // 42
    std::optional<WindowEffects> window_effects;                        // 43
    bool incognito = false;                                             // 44
    std::optional<std::string> parent;                                  // 45
    std::optional<std::string> proxy_url;                               // 46
    // Sets the engine's zoom control, so by default Ctrl with the wheel or plus and minus does not
    // zoom.
    bool zoom_hotkeys_enabled = false;                                  // 47
    bool browser_extensions_enabled = false;                            // 48
    bool use_https_scheme = false;                                      // 49
    std::optional<bool> devtools;                                       // 50
    std::optional<RgbaColour> background_color;                         // 51
    std::optional<BackgroundThrottling> background_throttling;          // 52
    // Inverted into the engine's script switch: true turns scripts off.
    bool javascript_disabled = false;                                   // 53
    bool allow_link_preview = true;                                     // 54
    bool disable_input_accessory_view = false;                          // 55
    std::optional<std::string> data_directory;                          // 56
    // A 16-byte value when given.
    std::optional<std::array<std::uint8_t, 16>> data_store_identifier;  // 57
    ScrollBarStyle scroll_bar_style = ScrollBarStyle::Default;          // 58
    bool limit_navigations_to_app_bound_domains = false;                // 59
    std::optional<std::string> activity_name;                           // 60
    std::optional<std::string> created_by_activity_name;                // 61
    std::optional<std::string> requested_by_scene_identifier;           // 62
    // Applied only when the engine exposes the settings interface that carries autofill.
    bool general_autofill = true;                                       // 63
};

}  // namespace velmorant::shell
