#pragma once
// PDF documents through GTK printing: poppler draws each page at its own size. The web view
// cannot print a PDF shown in a frame, so the page hands the bytes here. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include <gtk/gtk.h>

#include "common/result.h"

namespace vesk {

// With `printer` set, prints there without the dialog; otherwise shows the system print dialog
// over `parent`. A cancelled dialog is no failure.
void print_pdf_document(const std::string& pdf, GtkWindow* parent, const std::optional<std::string>& printer,
                        const std::function<void(Result<void>)>& done);

}  // namespace vesk
