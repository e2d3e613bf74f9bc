#pragma once
// The system print dialog for the main page, preset to the printer profile's paper, so that a
// print through the dialog lands where a silent one would. Main thread only.
#include <webkit2/webkit2.h>

#include <functional>

#include "common/result.h"

namespace vesk {

// `done` runs once: after a cancelled dialog, or when WebKit has handed the print on.
void run_print_dialog(WebKitWebView* view, GtkWindow* parent, double width_mm, double height_mm,
                      std::function<void(Result<void>)> done);

}  // namespace vesk
