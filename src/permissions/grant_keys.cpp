/*
 * Holds two compiled-in tables and hands each out as a span over a static constexpr array: the
 * permission table keys that the core default set reaches, and the program's commands also granted
 * to application host pages. The spans point at static storage, so they stay valid for the whole
 * run and never allocate.
 */
#include "permissions/grant_keys.hpp"

#include <array>

namespace velmorant::permissions {
namespace {

using namespace std::string_view_literals;

// Each entry is "plugin:", the group, "|" and the operation, and the header promises key order, so
// a new entry goes in its byte-wise place; a key that is a prefix of another, such as "remove"
// before "remove_at", comes first. The element type is deduced from the sv literals, so every
// entry needs that suffix or the array's deduction fails.
constexpr std::array KEYS = {
    "plugin:app|bundle_type"sv,
    "plugin:app|identifier"sv,
    "plugin:app|name"sv,
    "plugin:app|register_listener"sv,
    "plugin:app|remove_listener"sv,
    "plugin:app|shell_version"sv,
    "plugin:app|supports_multiple_windows"sv,
    "plugin:app|version"sv,
    "plugin:event|emit"sv,
    "plugin:event|emit_to"sv,
    "plugin:event|listen"sv,
    "plugin:event|unlisten"sv,
    "plugin:image|from_bytes"sv,
    "plugin:image|from_path"sv,
    "plugin:image|new"sv,
    "plugin:image|rgba"sv,
    "plugin:image|size"sv,
    "plugin:menu|append"sv,
    "plugin:menu|create_default"sv,
    "plugin:menu|get"sv,
    "plugin:menu|insert"sv,
    "plugin:menu|is_checked"sv,
    "plugin:menu|is_enabled"sv,
    "plugin:menu|items"sv,
    "plugin:menu|new"sv,
    "plugin:menu|popup"sv,
    "plugin:menu|prepend"sv,
    "plugin:menu|remove"sv,
    "plugin:menu|remove_at"sv,
    "plugin:menu|set_accelerator"sv,
    "plugin:menu|set_as_app_menu"sv,
    "plugin:menu|set_as_help_menu_for_nsapp"sv,
    "plugin:menu|set_as_window_menu"sv,
    "plugin:menu|set_as_windows_menu_for_nsapp"sv,
    "plugin:menu|set_checked"sv,
    "plugin:menu|set_enabled"sv,
    "plugin:menu|set_icon"sv,
    "plugin:menu|set_text"sv,
    "plugin:menu|text"sv,
    "plugin:path|basename"sv,
    "plugin:path|dirname"sv,
    "plugin:path|extname"sv,
    "plugin:path|is_absolute"sv,
    "plugin:path|join"sv,
    "plugin:path|normalize"sv,
    "plugin:path|resolve"sv,
    "plugin:path|resolve_directory"sv,
    "plugin:resources|close"sv,
    "plugin:tray|get_by_id"sv,
    "plugin:tray|new"sv,
    "plugin:tray|remove_by_id"sv,
    "plugin:tray|set_icon"sv,
    "plugin:tray|set_icon_as_template"sv,
    "plugin:tray|set_icon_with_as_template"sv,
    "plugin:tray|set_menu"sv,
    "plugin:tray|set_show_menu_on_left_click"sv,
    "plugin:tray|set_temp_dir_path"sv,
    "plugin:tray|set_title"sv,
    "plugin:tray|set_tooltip"sv,
    "plugin:tray|set_visible"sv,
    "plugin:webview|get_all_webviews"sv,
    "plugin:webview|internal_toggle_devtools"sv,
    "plugin:webview|webview_position"sv,
    "plugin:webview|webview_size"sv,
    "plugin:window|activity_name"sv,
    "plugin:window|available_monitors"sv,
    "plugin:window|current_monitor"sv,
    "plugin:window|cursor_position"sv,
    "plugin:window|get_all_windows"sv,
    "plugin:window|inner_position"sv,
    "plugin:window|inner_size"sv,
    "plugin:window|internal_toggle_maximize"sv,
    "plugin:window|is_always_on_top"sv,
    "plugin:window|is_closable"sv,
    "plugin:window|is_decorated"sv,
    "plugin:window|is_enabled"sv,
    "plugin:window|is_focused"sv,
    "plugin:window|is_fullscreen"sv,
    "plugin:window|is_maximizable"sv,
    "plugin:window|is_maximized"sv,
    "plugin:window|is_minimizable"sv,
    "plugin:window|is_minimized"sv,
    "plugin:window|is_resizable"sv,
    "plugin:window|is_visible"sv,
    "plugin:window|monitor_from_point"sv,
    "plugin:window|outer_position"sv,
    "plugin:window|outer_size"sv,
    "plugin:window|primary_monitor"sv,
    "plugin:window|scale_factor"sv,
    "plugin:window|scene_identifier"sv,
    "plugin:window|theme"sv,
    "plugin:window|title"sv,
};

// Only these commands reach application host pages; any command left out of this list stays with
// the start page.
constexpr std::array APP_HOST_COMMANDS = {
    commands::CommandId::AppVersion,      commands::CommandId::IsOfflineReady,
    commands::CommandId::SetOfflineReady, commands::CommandId::ListPrinters,
    commands::CommandId::PrintRawPrinter, commands::CommandId::PrintRawTcp,
};

}  // namespace

// The array converts implicitly to a span of const elements over its whole length.
std::span<const std::string_view> granted_operation_keys() {
    return KEYS;
}

std::span<const commands::CommandId> commands_granted_to_app_host() {
    return APP_HOST_COMMANDS;
}

}  // namespace velmorant::permissions
