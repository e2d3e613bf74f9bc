#pragma once
// Silent printing of the main web view: WebKit renders the page to a PDF of the asked size,
// which goes to the CUPS queue as a job we can follow to its end.
#include <webkit2/webkit2.h>

namespace vesk {

// Main thread, once at start: installs the CUPS printer list and the silent printer for `view`.
void install_silent_printing(WebKitWebView* view);

}  // namespace vesk
