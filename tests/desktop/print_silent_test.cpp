// Silent printing through the real WebKit print path into a private CUPS queue that writes
// each job as a PDF; the job file is measured with poppler-utils. Runs under xvfb-run.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/printers.h"
#include "support/command_output.h"
#include "printing/silent_print.h"
#include "shell/gtk/silent_print.h"

namespace fs = std::filesystem;
using namespace vesk;

namespace {

std::string run(const std::string& cmd) { return vesk::testing::command_output(cmd); }

// There are 72 points and 25.4 mm to an inch, so 178 mm is about 504.6 points.
constexpr double kPtPerMm = 72.0 / 25.4;
constexpr const char* kQueue = "VeskTest";

// A 178 x 90 mm leaf: a 100 x 5 mm bar at (20 mm, 30 mm) and a word whose left edge is 40 mm.
const char* kTestPage = R"(<!doctype html><html><head><style>
@page { size: 178mm 90mm; margin: 0 }
html, body { margin: 0; padding: 0 }
#bar { position: absolute; left: 20mm; top: 30mm; width: 100mm; height: 5mm; background: #000;
       -webkit-print-color-adjust: exact; print-color-adjust: exact }
#mark { position: absolute; left: 40mm; top: 50mm; font: 16px sans-serif; line-height: 1 }
</style></head><body><div id="bar"></div><div id="mark">MARKHERE</div></body></html>)";

// Holds the one print queue and the one web view that all tests share. The members are static
// because the tests have no pointer to the environment object. SetUp must start the scheduler and
// set CUPS_SERVER before a test uses a printer, and it installs silent printing only after the
// page has loaded.
class PrintEnv : public ::testing::Environment {
 public:
  static inline fs::path dir;
  static inline std::string queue = kQueue;
  static inline fs::path job_file;
  static inline WebKitWebView* view = nullptr;

  void SetUp() override {
    // The process id keeps the folders of parallel runs apart.
    dir = fs::temp_directory_path() / ("vesk-print-test-" + std::to_string(getpid()));
    std::string script = std::string(VESK_SOURCE_DIR) + "/tests/e2e/cups/test_printer.sh";
    // The scheduler ends with this process even when the test is killed before TearDown.
    std::string out = run("VESK_CUPS_OWNER_PID=" + std::to_string(getpid()) + " '" + script + "' start '" +
                          dir.string() + "' " + queue + " 2>&1");
    // The "env" file is taken as the sign that the script has started the printer; if it is
    // missing, the script's output explains why.
    ASSERT_TRUE(fs::exists(dir / "env")) << out;
    // Child processes inherit this variable, so the command-line tools reach the same private
    // scheduler as the code under test.
    setenv("CUPS_SERVER", (dir / "cups.sock").c_str(), 1);
    job_file = dir / "out" / "job.pdf";

    // An offscreen window lets the web view be shown and laid out without opening a visible
    // window.
    GtkWidget* window = gtk_offscreen_window_new();
    view = WEBKIT_WEB_VIEW(webkit_web_view_new());
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show_all(window);
    bool loaded = false;
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer d) {
                       if (e == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(d) = true;
                     }), &loaded);
    webkit_web_view_load_html(view, kTestPage, "about:blank");
    while (!loaded) g_main_context_iteration(nullptr, TRUE);
    install_silent_printing(view);
  }

  void TearDown() override {
    std::string script = std::string(VESK_SOURCE_DIR) + "/tests/e2e/cups/test_printer.sh";
    run("'" + script + "' stop '" + dir.string() + "'");
    // With an error code, a failed clean-up doesn't throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// Runs the task body on a worker, as the dispatcher does, while the main loop serves it.
Result<std::string> print_from_worker(const SilentPrintRequest& r,
                                      std::chrono::milliseconds deadline = std::chrono::seconds(120)) {
  // The worker sets this flag while the main thread reads it, hence the atomic.
  std::atomic<bool> done = false;
  std::optional<Result<std::string>> out;
  std::thread worker([&] {
    // print_silent gets a function that posts steps to the main thread, where GTK and WebKit calls
    // belong. Each step is moved to the heap because it must outlive this call; GLib runs it once
    // and then deletes it through the destroy callback. Returning true reports that the step was
    // accepted.
    out.emplace(print_silent(r, [](std::function<void()> step) {
      auto* heap = new std::function<void()>(std::move(step));
      g_idle_add_full(G_PRIORITY_DEFAULT, +[](gpointer d) -> gboolean {
        (*static_cast<std::function<void()>*>(d))();
        return G_SOURCE_REMOVE;
      }, heap, +[](gpointer d) { delete static_cast<std::function<void()>*>(d); });
      return true;
    }, deadline));
    // The flag must be set before the wakeup. In the other order the main loop could wake, still
    // see false and block again with nothing left to wake it.
    done = true;
    g_main_context_wakeup(nullptr);
  });
  while (!done) g_main_context_iteration(nullptr, TRUE);
  // After the join the worker can no longer touch the result, so it can be moved out.
  worker.join();
  return std::move(*out);
}

// lpstat prints one line per job, so the line breaks give the count, and empty output gives 0.
int completed_jobs() {
  std::string out = run("lpstat -W completed -o " + PrintEnv::queue + " 2>/dev/null");
  return static_cast<int>(std::count(out.begin(), out.end(), '\n'));
}

struct Box {
  double x0 = -1, y0 = -1, x1 = -1, y1 = -1;
};

// Dark pixels' bounding box in mm, from a 254 dpi grey rendering (10 pixels per mm).
Box dark_box_mm(const fs::path& pdf) {
  // With -singlefile pdftoppm adds no page number, so the output is exactly "render.pgm".
  fs::path base = pdf.parent_path() / "render";
  run("pdftoppm -r 254 -gray -singlefile '" + pdf.string() + "' '" + base.string() + "'");
  std::ifstream in(base.string() + ".pgm", std::ios::binary);
  std::string magic;
  int w = 0, h = 0, maxv = 0;
  in >> magic >> w >> h >> maxv;
  // Skips the single whitespace byte that separates the PGM header from the pixels. Reading it as
  // a pixel would shift the whole image by one.
  in.get();
  std::string px((std::istreambuf_iterator<char>(in)), {});
  Box b;
  // P5 is the binary grey format. A missing, different or truncated rendering gives the box of -1
  // values, which fails the caller's checks.
  if (magic != "P5" || px.size() < static_cast<size_t>(w) * h) return b;
  // Only the bar: its rows are the first dark rows from the top.
  int top = -1, bottom = -1, left = w, right = -1;
  // The scan ends at the first light row below the bar, or at the latest 80 rows (8 mm) after its
  // top. The bar is 50 rows high and the word starts 200 rows below the bar's top, so the word
  // can't widen the box.
  for (int y = 0; y < h && (top < 0 || y <= top + 80); ++y) {
    bool dark_row = false;
    for (int x = 0; x < w; ++x) {
      // Without the unsigned cast, light pixels above 127 could become negative and count as dark.
      if (static_cast<unsigned char>(px[static_cast<size_t>(y) * w + x]) < 128) {
        dark_row = true;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    if (dark_row) {
      if (top < 0) top = y;
      bottom = y;
    } else if (top >= 0) {
      break;
    }
  }
  if (top < 0) return b;
  // Adding 1 gives the far edge of the last dark pixel: columns 200 to 1199 become 20.0 to 120.0
  // mm, a width of 100 mm.
  return {left / 10.0, top / 10.0, (right + 1) / 10.0, (bottom + 1) / 10.0};
}

class SilentPrintLeaf : public ::testing::TestWithParam<SilentPrintRequest> {};

// The leaf itself, the same leaf asked for as a turned 90 x 178 mm paper, and a size the
// queue has no name for.
INSTANTIATE_TEST_SUITE_P(Papers, SilentPrintLeaf,
                         ::testing::Values(SilentPrintRequest{kQueue, 178, 90, false},
                                           SilentPrintRequest{kQueue, 90, 178, true},
                                           SilentPrintRequest{kQueue, 200, 100, false}));

TEST_P(SilentPrintLeaf, ArrivesAsOneJobAtItsSizeWithMarksWhereTheyBelong) {
  std::error_code ec;
  // Removes the file of an earlier job, so that the file found afterwards must come from this one.
  fs::remove(PrintEnv::job_file, ec);
  int before = completed_jobs();

  auto r = print_from_worker(GetParam());
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value(), "SUCCEEDED");
  EXPECT_EQ(completed_jobs(), before + 1);
  ASSERT_TRUE(fs::exists(PrintEnv::job_file));

  std::string info = run("pdfinfo '" + PrintEnv::job_file.string() + "'");
  // The match refers into the searched string, so the command output is kept in a named variable
  // while the match is read.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Page rot:\s+(\d+))"))) << info;
  EXPECT_EQ(m[1], "0");
  ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))"))) << info;
  EXPECT_EQ(m[1], "1");
  ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"))) << info;
  const auto& asked = GetParam();
  // A landscape request swaps the sides: 90 x 178 mm turned must arrive as a page of 178 x 90 mm
  // with no rotation flag, just like the plain leaf.
  EXPECT_NEAR(std::stod(m[1]) / kPtPerMm, asked.landscape ? asked.page_height_mm : asked.page_width_mm, 0.5);
  EXPECT_NEAR(std::stod(m[2]) / kPtPerMm, asked.landscape ? asked.page_width_mm : asked.page_height_mm, 0.5);

  // The bar measures the scale: 100 mm long, starting 20 mm from the left, 30 mm down.
  Box bar = dark_box_mm(PrintEnv::job_file);
  EXPECT_NEAR(bar.x0, 20.0, 0.5);
  EXPECT_NEAR(bar.x1 - bar.x0, 100.0, 0.5);
  EXPECT_NEAR(bar.y0, 30.0, 0.5);
  EXPECT_NEAR(bar.y1 - bar.y0, 5.0, 0.5);

  // The -bbox output gives each word's position in points, so an xMin near 113.4 is the expected
  // 40 mm.
  std::string words = run("pdftotext -bbox '" + PrintEnv::job_file.string() + "' -");
  ASSERT_TRUE(std::regex_search(words, m, std::regex(R"re(xMin="([\d.]+)"[^>]*>MARKHERE<)re"))) << words;
  EXPECT_NEAR(std::stod(m[1]) / kPtPerMm, 40.0, 0.5);
}

TEST(SilentPrint, UnknownPrinterIsUnavailableAndNothingPrints) {
  int before = completed_jobs();
  auto r = print_from_worker({"No Such Printer", 178, 90, false});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "ERR_PRINTER_UNAVAILABLE");
  EXPECT_EQ(completed_jobs(), before);
}

TEST(SilentPrint, StoppedOrRefusingQueueIsUnavailable) {
  for (const auto& [off, on] : {std::pair<std::string, std::string>{"cupsdisable ", "cupsenable "},
                                {"cupsreject ", "cupsaccept "}}) {
    run(off + PrintEnv::queue);
    int before = completed_jobs();
    auto r = print_from_worker({PrintEnv::queue, 178, 90, false});
    // The queue is restored before the checks, because a failing ASSERT would leave it off for the
    // tests that follow.
    run(on + PrintEnv::queue);
    ASSERT_FALSE(r.ok()) << off;
    EXPECT_EQ(r.error(), "ERR_PRINTER_UNAVAILABLE") << off;
    EXPECT_EQ(completed_jobs(), before) << off;
  }
}

TEST(SilentPrint, QueueThatStopsOnTheJobIsUnavailableAndKeepsNoJob) {
  // A device that cannot be opened stops its queue with the job still in it.
  const std::string ppd = std::string(VESK_SOURCE_DIR) + "/tests/e2e/cups/test_printer.ppd";
  // The stop-printer policy makes the failed job stop the queue instead of being dropped, which is
  // the state this test needs.
  run("lpadmin -p Broken -E -v file:///nonexistent-vesk-dir/job.pdf -P '" + ppd +
      "' -o printer-error-policy=stop-printer 2>/dev/null");
  auto r = print_from_worker({"Broken", 178, 90, false}, std::chrono::seconds(60));
  // The remaining jobs must be listed before the queue is deleted, and the deletion comes before
  // the checks so that a failure doesn't leave the queue behind for later tests.
  std::string left = run("lpstat -o Broken 2>/dev/null");
  run("lpadmin -x Broken");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "ERR_PRINTER_UNAVAILABLE");
  EXPECT_EQ(left, "") << "the job stays queued and would print once the queue resumes";
}

TEST(SilentPrint, OversizedPageIsRefusedBeforeAnythingPrints) {
  int before = completed_jobs();
  auto r = print_from_worker({PrintEnv::queue, 1000.5, 90, false});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "ERR_PRINT_BAD_PAGE_SIZE");
  EXPECT_EQ(completed_jobs(), before);
}

TEST(SilentPrint, JobThatTheSchedulerCancelsIsAFailure) {
  // A queue that holds every job; canceling it there is what a printer refusing the size does.
  run("lpadmin -p " + PrintEnv::queue +
      " -o job-hold-until-default=indefinite 2>/dev/null");
  std::atomic<bool> stop = false;
  // Cancels again and again because the moment the job reaches the queue isn't known; a cancel
  // that comes too early finds nothing to do.
  std::thread canceler([&] {
    while (!stop) {
      run("cancel -a " + PrintEnv::queue + " 2>/dev/null");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  auto r = print_from_worker({PrintEnv::queue, 178, 90, false});
  // The thread must be joined before any ASSERT can return, since destroying a running std::thread
  // ends the program. The hold is lifted next, or later jobs would wait forever.
  stop = true;
  canceler.join();
  run("lpadmin -p " + PrintEnv::queue + " -o job-hold-until-default=no-hold 2>/dev/null");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "ERR_PRINT_FAILED: the print job was canceled");
}

TEST(SilentPrint, ListsTheSchedulersQueuesDefaultFirst) {
  const std::string ppd = std::string(VESK_SOURCE_DIR) + "/tests/e2e/cups/test_printer.ppd";
  run("lpadmin -p Alpha -E -v file:///dev/null -P '" + ppd + "' 2>/dev/null");
  auto printers = list_windows_printers();
  run("lpadmin -x Alpha");
  ASSERT_TRUE(printers.ok()) << printers.error();
  // "Alpha" would come first by name, so finding it second shows that the default queue is put in
  // front.
  EXPECT_EQ(printers.value(), (std::vector<PrinterInfo>{{PrintEnv::queue, true}, {"Alpha", false}}));
}

}  // namespace

int main(int argc, char** argv) {
  // GTK must be initialised before PrintEnv creates its widgets, which happens inside
  // RUN_ALL_TESTS. It also takes its own options out of the arguments before googletest reads
  // them.
  gtk_init(&argc, &argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new PrintEnv);
  return RUN_ALL_TESTS();
}
