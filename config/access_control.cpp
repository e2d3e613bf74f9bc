#include "config/access_control.h"

#include "config/app_config.h"

namespace vesk {

namespace {

// The grants of window "main", resolved into single commands of our shell's command sets.
constexpr const char* kGranted[] = {
    // application: the default queries and listeners
    "app|version", "app|name", "app|identifier", "app|package_kind", "app|shell_version",
    "app|supports_multiple_windows", "app|register_listener", "app|remove_listener",
    // events
    "event|listen", "event|unlisten", "event|emit", "event|emit_to",
    // images: the default set
    "image|new", "image|from_bytes", "image|from_path", "image|rgba", "image|size",
    // menus, tray, paths, resources: their whole default sets
    "menu|new", "menu|append", "menu|prepend", "menu|insert", "menu|remove", "menu|remove_at", "menu|items",
    "menu|get", "menu|popup", "menu|set_as_app_menu", "menu|set_as_window_menu", "menu|text", "menu|set_text",
    "menu|is_enabled", "menu|set_enabled", "menu|set_accelerator", "menu|is_checked", "menu|set_checked",
    "menu|set_icon",
    "tray|new", "tray|get_by_id", "tray|remove_by_id", "tray|set_icon", "tray|set_menu", "tray|set_tooltip",
    "tray|set_title", "tray|set_visible", "tray|set_temp_dir_path", "tray|set_icon_as_template",
    "tray|set_show_menu_on_left_click",
    "path|resolve_directory", "path|resolve", "path|normalize", "path|join", "path|dirname", "path|extname",
    "path|basename", "path|is_absolute", "path|document_dir",
    "resources|close",
    // web views: the default queries
    "webview|get_all_webviews", "webview|webview_position", "webview|webview_size",
    "webview|internal_toggle_devtools",
    // windows: the default queries and the six operations of the page's own title bar
    "window|get_all_windows", "window|scale_factor", "window|inner_position", "window|outer_position",
    "window|inner_size", "window|outer_size", "window|is_fullscreen", "window|is_minimized", "window|is_maximized",
    "window|is_focused", "window|is_decorated", "window|is_resizable", "window|is_maximizable",
    "window|is_minimizable", "window|is_closable", "window|is_visible", "window|title", "window|current_monitor",
    "window|primary_monitor", "window|monitor_from_point", "window|available_monitors", "window|cursor_position",
    "window|theme",
    "window|close", "window|minimize", "window|maximize", "window|unmaximize", "window|toggle_maximize",
    "window|start_dragging",
    // dialogs
    "dialog|message", "dialog|open", "dialog|save",
    // files: these five and no more
    "fs|open", "fs|read_text_file", "fs|write", "fs|write_file", "fs|write_text_file",
    // notifications: the whole set
    "notification|is_permission_granted", "notification|request_permission", "notification|notify",
    "notification|register_action_types", "notification|register_listener", "notification|cancel",
    "notification|get_pending", "notification|remove_active", "notification|get_active",
    "notification|check_permissions", "notification|show", "notification|batch", "notification|list_channels",
    "notification|delete_channel", "notification|create_channel", "notification|permission_state",
    // opener
    "opener|open_url", "opener|reveal_item_in_dir",
    // process: restart only, never exit
    "process|restart",
    // updater
    "updater|check", "updater|download", "updater|install", "updater|download_and_install",
    // the PIN and diagnostics dialogs copy codes and reports
    "clipboard|write_text",
    // the page's own print dialog, on the profile's paper
    "printing|print_dialog",
    // PDF documents (vouchers, reports) through the system print dialog
    "printing|print_pdf",
};

}  // namespace

AccessControlTables build_access_tables() {
  AccessControlTables t;
  for (const char* c : kGranted) t.allowed_commands.push_back({c, "main", true});
  t.global_scopes.files_deny = {std::string(kLocalDataVariable) + "/" + kIdentifier + "/EBWebView/**"};
  t.global_scopes.opener_allow = {"mailto:*", "tel:*", "http://*", "https://*"};
  return t;
}

}  // namespace vesk
