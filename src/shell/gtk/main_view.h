#pragma once
// The main window's web view, for the desktop code that needs it (silent printing).
// Main thread only. Nothing before the window "main" exists.
#include <webkit2/webkit2.h>

namespace vesk {

WebKitWebView* main_web_view();
GtkWindow* main_gtk_window();

}  // namespace vesk
