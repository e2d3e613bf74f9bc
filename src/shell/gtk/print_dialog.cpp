/*
 * Shows WebKit's print dialog for a web view with paper, scale and zero margins preset, and
 * reports the end through `done`. run_print_dialog builds the settings and a shared DialogPrint,
 * which keeps the operation alive after the call returns. on_failed only records the error text;
 * on_finished turns it into the result. The job owns the operation and the operation's handlers
 * own references to the job, so resetting `operation` is what breaks the cycle and lets both be
 * freed.
 */
#include "shell/gtk/print_dialog.h"

#include <memory>
#include <string>

#include "shell/gtk/gobject_ptr.h"
#include "shell/gtk/silent_print_scale.h"

namespace vesk {

namespace {

// Shared by the call and the operation's signal handlers, whichever ends it.
struct DialogPrint {
  std::function<void(Result<void>)> done;
  std::string error;
  GObjectPtr<WebKitPrintOperation> operation;

  // Empties `done` before calling it, so a second call, even one made from inside the callback,
  // does nothing.
  void finish(Result<void> r) {
    if (!done) return;
    auto d = std::move(done);
    done = nullptr;
    d(std::move(r));
  }
};
using DialogPrintRef = std::shared_ptr<DialogPrint>;

// Each handler has its own heap-allocated reference, deleted when GLib drops the closure.
void release_ref(gpointer data, GClosure*) { delete static_cast<DialogPrintRef*>(data); }

// The fallback text matters when there is no message: on_finished reads an empty `error` as
// success.
void on_failed(WebKitPrintOperation*, GError* e, gpointer data) {
  (*static_cast<DialogPrintRef*>(data))->error = e && e->message ? e->message : "unknown error";
}

// `failed` always comes before `finished`.
void on_finished(WebKitPrintOperation*, gpointer data) {
  // A copy, because the reset below can delete the reference `data` points to and with it the last
  // hold on the job.
  DialogPrintRef job = *static_cast<DialogPrintRef*>(data);
  if (job->error.empty()) job->finish({});
  else job->finish(make_error("the print failed: " + job->error));
  // Dropping the operation here also frees the handlers (the emission holds its own reference).
  job->operation.reset();
}

}  // namespace

void run_print_dialog(WebKitWebView* view, GtkWindow* parent, double width_mm, double height_mm,
                      std::function<void(Result<void>)> done) {
  if (view == nullptr) {
    done(make_error("the window's web view is gone"));
    return;
  }
  GObjectPtr<GtkPrintSettings> settings(gtk_print_settings_new());
  gtk_print_settings_set_n_copies(settings.get(), 1);
  gtk_print_settings_set_number_up(settings.get(), 1);
  gtk_print_settings_set_scale(settings.get(), kWebKitPrintScalePercent);

  // Setting the paper resets the margins, so the margins come after it.
  GObjectPtr<GtkPageSetup> page(gtk_page_setup_new());
  GtkPaperSize* paper = gtk_paper_size_new_custom("vesk-custom", "Cheque page", width_mm, height_mm, GTK_UNIT_MM);
  gtk_page_setup_set_paper_size(page.get(), paper);
  gtk_paper_size_free(paper);
  gtk_page_setup_set_orientation(page.get(), GTK_PAGE_ORIENTATION_PORTRAIT);
  gtk_page_setup_set_top_margin(page.get(), 0, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(page.get(), 0, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(page.get(), 0, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(page.get(), 0, GTK_UNIT_MM);

  auto job = std::make_shared<DialogPrint>();
  job->done = std::move(done);
  job->operation.reset(webkit_print_operation_new(view));
  WebKitPrintOperation* op = job->operation.get();
  webkit_print_operation_set_print_settings(op, settings.get());
  webkit_print_operation_set_page_setup(op, page.get());
  g_signal_connect_data(op, "failed", G_CALLBACK(on_failed), new DialogPrintRef(job), release_ref, GConnectFlags(0));
  g_signal_connect_data(op, "finished", G_CALLBACK(on_finished), new DialogPrintRef(job), release_ref,
                        GConnectFlags(0));
  if (webkit_print_operation_run_dialog(op, parent) == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
    // A cancelled dialog prints nothing.
    job->finish({});
    job->operation.reset();
  }
}

}  // namespace vesk
