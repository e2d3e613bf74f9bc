/*
 * Prints an in-memory PDF through a GTK print operation and reports the outcome through `done`.
 * print_pdf_document loads the document with poppler, connects three handlers and runs the
 * operation; GTK then asks begin_print for the page count, and request_page_setup and draw_page
 * for each sheet's size and content. The handlers share one Job on the caller's stack, so the
 * operation has to end before print_pdf_document returns. `done` is called once on each path, also
 * before the return.
 */
#include "shell/gtk/pdf_print.h"

#include <poppler.h>

#include "shell/gtk/gobject_ptr.h"

namespace vesk {

namespace {

struct Job {
  PopplerDocument* doc;
};

void begin_print(GtkPrintOperation* op, GtkPrintContext*, gpointer data) {
  gtk_print_operation_set_n_pages(op, poppler_document_get_n_pages(static_cast<Job*>(data)->doc));
}

// Each sheet takes the size of its PDF page, so an A4 document prints as A4 whatever was set.
void request_page_setup(GtkPrintOperation*, GtkPrintContext*, gint page_nr, GtkPageSetup* setup, gpointer data) {
  GObjectPtr<PopplerPage> page(poppler_document_get_page(static_cast<Job*>(data)->doc, page_nr));
  if (!page) return;
  double w = 0, h = 0;
  poppler_page_get_size(page.get(), &w, &h);
  GtkPaperSize* paper = gtk_paper_size_new_custom("vesk-pdf", "PDF page", w, h, GTK_UNIT_POINTS);
  gtk_page_setup_set_paper_size(setup, paper);
  gtk_paper_size_free(paper);
  // The paper already has the page's width and height, so a wide page of 842 x 595 pt stays 842 pt
  // wide; landscape would swap the two.
  gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
  for (auto set : {gtk_page_setup_set_top_margin, gtk_page_setup_set_bottom_margin, gtk_page_setup_set_left_margin,
                   gtk_page_setup_set_right_margin})
    set(setup, 0, GTK_UNIT_POINTS);
}

void draw_page(GtkPrintOperation*, GtkPrintContext* context, gint page_nr, gpointer data) {
  GObjectPtr<PopplerPage> page(poppler_document_get_page(static_cast<Job*>(data)->doc, page_nr));
  if (!page) return;
  double w = 0, h = 0;
  poppler_page_get_size(page.get(), &w, &h);
  cairo_t* cr = gtk_print_context_get_cairo_context(context);
  const double sx = gtk_print_context_get_width(context) / w, sy = gtk_print_context_get_height(context) / h;
  cairo_save(cr);
  // One factor for both axes keeps the proportions, and the smaller one keeps the page inside the
  // sheet: 600 x 800 pt on a 300 x 600 pt area gives 0.5 and 0.75, so 0.5 is used.
  cairo_scale(cr, sx < sy ? sx : sy, sx < sy ? sx : sy);
  poppler_page_render_for_printing(page.get(), cr);
  cairo_restore(cr);
}

}  // namespace

void print_pdf_document(const std::string& pdf, GtkWindow* parent, const std::optional<std::string>& printer,
                        const std::function<void(Result<void>)>& done) {
  GBytes* bytes = g_bytes_new(pdf.data(), pdf.size());
  GError* raw = nullptr;
  GObjectPtr<PopplerDocument> doc(poppler_document_new_from_bytes(bytes, nullptr, &raw));
  g_bytes_unref(bytes);
  GErrorPtr error(raw);
  if (!doc) return done(make_error("The PDF document could not be read: " + std::string(error ? error->message : "")));
  if (poppler_document_get_n_pages(doc.get()) < 1) return done(make_error("The PDF document has no pages"));

  Job job{doc.get()};
  GObjectPtr<GtkPrintOperation> op(gtk_print_operation_new());
  // With the full page the origin is the sheet's corner, whatever the margins, and points as the
  // unit match poppler's sizes, so draw_page's scale is 1 when the sheet has the page's size.
  gtk_print_operation_set_use_full_page(op.get(), TRUE);
  gtk_print_operation_set_unit(op.get(), GTK_UNIT_POINTS);
  gtk_print_operation_set_job_name(op.get(), "Vesk document");
  GObjectPtr<GtkPrintSettings> settings(gtk_print_settings_new());
  gtk_print_settings_set_n_copies(settings.get(), 1);
  gtk_print_settings_set_number_up(settings.get(), 1);
  if (printer) gtk_print_settings_set_printer(settings.get(), printer->c_str());
  gtk_print_operation_set_print_settings(op.get(), settings.get());
  g_signal_connect(op.get(), "begin-print", G_CALLBACK(begin_print), &job);
  g_signal_connect(op.get(), "request-page-setup", G_CALLBACK(request_page_setup), &job);
  g_signal_connect(op.get(), "draw-page", G_CALLBACK(draw_page), &job);

  // Runs to its end here (the dialog is modal), so `job` outlives every signal.
  GError* run_raw = nullptr;
  GtkPrintOperationResult result = gtk_print_operation_run(
      op.get(), printer ? GTK_PRINT_OPERATION_ACTION_PRINT : GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG, parent, &run_raw);
  GErrorPtr run_error(run_raw);
  if (result == GTK_PRINT_OPERATION_RESULT_ERROR)
    return done(make_error(run_error && run_error->message ? run_error->message : "The document could not be printed"));
  // A cancelled dialog gets here too, since only the error result counts as a failure.
  done({});
}

}  // namespace vesk
