// open_printer_preferences for real: the command, started in a private session bus, must make
// the printer settings service open a properties window for the test queue. Shares the CUPS
// queue and display of the silent-print tests (same binary).
#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "commands/invoke.h"
#include "platform/printers.h"
#include "support/command_output.h"

using namespace vesk;

namespace {

std::string capture(const std::string& cmd) { return vesk::testing::command_output(cmd); }

// A session bus of our own; the services it starts inherit this process's display and
// CUPS_SERVER, and end with it.
struct SessionBus {
  pid_t pid = 0;
  std::string old_address;
  SessionBus() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS")) old_address = a;
    std::string out = capture("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null");
    auto nl = out.find('\n');
    if (nl == std::string::npos) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", out.substr(0, nl).c_str(), 1);
    pid = static_cast<pid_t>(std::atoi(out.c_str() + nl + 1));
  }
  ~SessionBus() {
    if (pid > 0) kill(pid, SIGTERM);
    if (old_address.empty()) unsetenv("DBUS_SESSION_BUS_ADDRESS");
    else setenv("DBUS_SESSION_BUS_ADDRESS", old_address.c_str(), 1);
  }
};

Json call_inline(const std::string& command, const Json& args) {
  std::promise<CommandResult> answer;
  EXPECT_TRUE(invoke_handler(command, args, [&](CommandResult r) { answer.set_value(std::move(r)); }));
  auto r = answer.get_future().get();
  return r.ok() ? Json{{"ok", r.value()}} : Json{{"error", r.error()}};
}

TEST(PrinterPreferences, OpensThePropertiesWindowOfTheNamedQueue) {
  auto printers = list_windows_printers();
  ASSERT_TRUE(printers.ok()) << printers.error();
  ASSERT_FALSE(printers.value().empty());
  const std::string queue = printers.value().front().name;

  SessionBus bus;
  ASSERT_GT(bus.pid, 0) << "no session bus";
  EXPECT_EQ(call_inline("open_printer_preferences", {{"printerName", queue}}), (Json{{"ok", nullptr}}));

  // The service publishes a child object for each properties window it has opened.
  const std::string introspect =
      "dbus-send --session --print-reply=literal --dest=org.fedoraproject.Config.Printing "
      "/org/fedoraproject/Config/Printing org.freedesktop.DBus.Introspectable.Introspect 2>/dev/null";
  bool opened = false;
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
       !opened && std::chrono::steady_clock::now() < until;
       std::this_thread::sleep_for(std::chrono::milliseconds(250)))
    opened = capture(introspect).find("<node name=\"PrinterPropertiesDialog\"") != std::string::npos;
  EXPECT_TRUE(opened) << "no properties window was opened for " << queue;

  EXPECT_EQ(call_inline("open_printer_preferences", {{"printerName", queue + " "}}),
            (Json{{"error", "ERR_PRINTER_NOT_FOUND"}}));
}

}  // namespace
