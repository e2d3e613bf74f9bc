/*
 * Prints a web view without a dialog: WebKit writes a temporary PDF, and CUPS prints that file.
 * GtkSilentPrinter::print sets up the operation on the main thread and hands a PrintJob to its
 * signal handlers; on_finished takes the job back and passes it to a detached thread, where
 * submit_to_cups waits for the queue. The PrintJob moves along as the owner of the reply, the file
 * and the operation, and `reply` is sent once on each path. WebKit's object stays on the main
 * thread, so it is taken out of the job before the thread starts.
 */
#include "shell/gtk/silent_print.h"

#include <glib/gstdio.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "config/app_config.h"
#include "platform/linux/cups_printers.h"
#include "printing/silent_print.h"
#include "shell/gtk/silent_print_scale.h"

namespace vesk {

namespace {

template <class T>
struct GObjectUnref {
  void operator()(T* p) const { g_object_unref(p); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

// One print under way: lives from the start of the WebKit operation until the job has ended.
struct PrintJob {
  SilentPrintRequest request;
  PrintReplySender reply;
  std::string pdf_path;
  std::string render_error;
  WebKitPrintOperation* operation = nullptr;

  PrintJob(SilentPrintRequest r, PrintReplySender s) : request(std::move(r)), reply(std::move(s)) {}
  // Deletes the temporary PDF wherever the job ends, so an early return needs no cleanup of its
  // own. `operation` is already null when the job ends on the worker thread.
  ~PrintJob() {
    if (operation) g_object_unref(operation);
    if (!pdf_path.empty()) g_unlink(pdf_path.c_str());
  }
};

// Runs off the main thread: the scheduler calls may wait.
void submit_to_cups(std::unique_ptr<PrintJob> job) {
  const auto& r = job->request;
  if (auto ready = cups_printer_ready(r.printer_name); !ready) {
    job->reply.send(make_error("ERR_PRINTER_UNAVAILABLE"));
    return;
  }
  // The file has to exist until this returns; the job, held by this function, deletes it
  // afterwards.
  auto done = cups_print_pdf_and_wait(r.printer_name, job->pdf_path, kProductWord,
                                      CupsPageSize{r.page_width_mm, r.page_height_mm, r.landscape});
  if (!done) {
    // A printer found stopped here gets the same code as one that was not ready; other failures
    // carry their own text.
    job->reply.send(make_error(done.error() == kCupsPrinterStopped ? std::string("ERR_PRINTER_UNAVAILABLE")
                                                                   : "ERR_PRINT_FAILED: " + done.error()));
    return;
  }
  job->reply.send(std::string(kPrintSucceeded));
}

// Only notes the text; the reply waits for on_finished, which takes over the job.
void on_failed(WebKitPrintOperation*, GError* error, gpointer data) {
  static_cast<PrintJob*>(data)->render_error = error && error->message ? error->message : "unknown error";
}

void on_finished(WebKitPrintOperation*, gpointer data) {
  std::unique_ptr<PrintJob> job(static_cast<PrintJob*>(data));
  // The handlers hold a plain pointer to the job, and the operation outlives this function, so
  // they are cut off before the job can be freed.
  g_signal_handlers_disconnect_by_data(job->operation, data);
  // The job ends on a worker thread; WebKit's object must be let go here, on the main thread,
  // once this signal has returned.
  g_idle_add(
      +[](gpointer op) -> gboolean {
        g_object_unref(op);
        return G_SOURCE_REMOVE;
      },
      std::exchange(job->operation, nullptr));
  if (!job->render_error.empty()) {
    job->reply.send(make_error("ERR_PRINT_FAILED: " + job->render_error));
    return;
  }
  std::thread(submit_to_cups, std::move(job)).detach();
}

// GTK's own file printer; its name is translated like the rest of GTK.
const char* file_printer_name() { return g_dgettext("gtk30", "Print to File"); }

class GtkSilentPrinter : public SilentPrinter {
 public:
  explicit GtkSilentPrinter(WebKitWebView* view) : view_(view) {
    // GObject sets `view_` to null when the view goes away, which print() tests. It keeps the
    // address of the field, so this object must stay where it is and withdraw the pointer in its
    // destructor.
    g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  }
  ~GtkSilentPrinter() override {
    if (view_) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  }

  void print(const SilentPrintRequest& request, PrintReplySender reply) override {
    if (view_ == nullptr) {
      reply.send(make_error("ERR_PRINT_FAILED: the window's web view is gone"));
      return;
    }
    auto job = std::make_unique<PrintJob>(request, std::move(reply));

    gchar* path = nullptr;
    GError* error = nullptr;
    int fd = g_file_open_tmp("vesk-print-XXXXXX.pdf", &path, &error);
    if (fd < 0) {
      job->reply.send(make_error(std::string("ERR_PRINT_FAILED: ") + (error ? error->message : "no temporary file")));
      if (error) g_error_free(error);
      return;
    }
    // Only the name is needed, as the print reaches the file by its URI.
    close(fd);
    // From here on the job removes the file.
    job->pdf_path = path;
    gchar* uri = g_filename_to_uri(path, nullptr, nullptr);
    g_free(path);

    GObjectPtr<GtkPrintSettings> settings(gtk_print_settings_new());
    gtk_print_settings_set_printer(settings.get(), file_printer_name());
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    g_free(uri);
    gtk_print_settings_set_n_copies(settings.get(), 1);
    gtk_print_settings_set_number_up(settings.get(), 1);
    gtk_print_settings_set_scale(settings.get(), kWebKitPrintScalePercent);

    // Setting the paper resets the margins, so the margins come after it.
    GObjectPtr<GtkPageSetup> page(gtk_page_setup_new());
    GtkPaperSize* paper = gtk_paper_size_new_custom("vesk-custom", "Custom", request.page_width_mm,
                                                    request.page_height_mm, GTK_UNIT_MM);
    gtk_page_setup_set_paper_size(page.get(), paper);
    gtk_paper_size_free(paper);
    // Landscape swaps the paper's sides: a request of 210 x 297 mm with `landscape` set gives a
    // page 297 mm wide.
    gtk_page_setup_set_orientation(page.get(), request.landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE
                                                                 : GTK_PAGE_ORIENTATION_PORTRAIT);
    gtk_page_setup_set_top_margin(page.get(), 0, GTK_UNIT_MM);
    gtk_page_setup_set_bottom_margin(page.get(), 0, GTK_UNIT_MM);
    gtk_page_setup_set_left_margin(page.get(), 0, GTK_UNIT_MM);
    gtk_page_setup_set_right_margin(page.get(), 0, GTK_UNIT_MM);

    job->operation = webkit_print_operation_new(view_);
    webkit_print_operation_set_print_settings(job->operation, settings.get());
    webkit_print_operation_set_page_setup(job->operation, page.get());
    PrintJob* raw = job.release();
    // `failed` always comes before `finished`; `finished` owns the job from here on.
    g_signal_connect(raw->operation, "failed", G_CALLBACK(on_failed), raw);
    g_signal_connect(raw->operation, "finished", G_CALLBACK(on_finished), raw);
    webkit_print_operation_print(raw->operation);
  }

 private:
  WebKitWebView* view_;
};

}  // namespace

void install_silent_printing(WebKitWebView* view) {
  // Without this WebKit leaves CSS background colours and images off the paper.
  webkit_settings_set_print_backgrounds(webkit_web_view_get_settings(view), TRUE);
  set_printer_lister(make_cups_printer_lister());
  set_silent_printer(std::make_shared<GtkSilentPrinter>(view));
}

}  // namespace vesk
