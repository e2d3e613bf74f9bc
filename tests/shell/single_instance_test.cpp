/*
 * Runs the single-instance hand-over against real Unix sockets in a folder of the test's own. The
 * first acquire() for a folder and name becomes the listener, and its listen_fd() goes to an
 * InstanceServer; a later acquire() with the same pair passes its JSON message to that server,
 * which delivers it into an Inbox from its own thread. Peers that stall or send bad lines are raw
 * sockets from connect_to(), watched by closed_within(). Each Inbox is declared before its server,
 * so it is destroyed after the server whose callback points into it.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "shell/single_instance.h"

namespace fs = std::filesystem;

namespace vesk {
namespace {

class SingleInstanceTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side apart. Tests within one process reuse
  // the same path, so TearDown has to empty it.
  fs::path dir = fs::temp_directory_path() / ("vesk-instance-" + std::to_string(::getpid()));
  void SetUp() override {
    fs::create_directories(dir);
    // create_directories leaves the mode to the umask, so access for the owner alone is set
    // explicitly.
    fs::permissions(dir, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir); }
};

// Messages the server delivered, as its thread hands them over.
struct Inbox {
  std::mutex m;
  std::condition_variable cv;
  std::vector<nlohmann::json> messages;
  // The callback captures a bare `this`: the Inbox must stay in place and outlive the server that
  // holds it.
  InstanceServer::Deliver deliver() {
    return [this](nlohmann::json j) {
      std::lock_guard lock(m);
      messages.push_back(std::move(j));
      cv.notify_all();
    };
  }
  // True once at least `n` messages are in, false after `limit`. The predicate is tested before
  // sleeping, so a message that came before the call counts too.
  bool wait_for(std::size_t n, std::chrono::milliseconds limit) {
    std::unique_lock lock(m);
    return cv.wait_for(lock, limit, [&] { return messages.size() >= n; });
  }
};

// A bare connection that sends nothing by itself, unlike SingleInstance::send. Returns a
// descriptor the caller must close, or -1 when the connection is refused.
int connect_to(const fs::path& socket) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socket.c_str(), sizeof addr.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// True when the server closed `fd` within `limit`.
bool closed_within(int fd, std::chrono::milliseconds limit) {
  pollfd p{fd, POLLIN, 0};
  // A closed or reset connection wakes poll just as data does, so the recv below has to tell them
  // apart; 0 here means the limit passed.
  if (poll(&p, 1, static_cast<int>(limit.count())) != 1) return false;
  char c;
  // Bytes the server left unread make the end a reset instead of an end of file.
  const ssize_t n = recv(fd, &c, 1, MSG_DONTWAIT);
  // If the server had sent a byte, n would be 1 and the result false, so a true result also means
  // that no answer was waiting.
  return n == 0 || (n < 0 && errno == ECONNRESET);
}

TEST_F(SingleInstanceTest, ALaterStartHandsItsMessageToTheFirst) {
  // Nobody is listening yet, so this message goes nowhere: entry 0 of the inbox is later the
  // second start's.
  auto first = SingleInstance::acquire(dir, "com.vesk.cheques", {{"kind", "first"}});
  ASSERT_TRUE(first) << first.error();
  ASSERT_FALSE(first.value().handed_over());
  Inbox inbox;
  InstanceServer server(first.value().listen_fd(), inbox.deliver());

  // Writable arrays, because argv takes `char*` and string literals are const.
  char arg0[] = "/usr/bin/vesk", arg1[] = "--minimized";
  char* argv[] = {arg0, arg1};
  auto second = SingleInstance::acquire(dir, "com.vesk.cheques", second_start_message(2, argv));
  ASSERT_TRUE(second) << second.error();
  EXPECT_TRUE(second.value().handed_over());
  ASSERT_TRUE(inbox.wait_for(1, std::chrono::seconds(5)));
  EXPECT_EQ(inbox.messages[0]["kind"], "second-start");
  EXPECT_EQ(inbox.messages[0]["args"], nlohmann::json({"/usr/bin/vesk", "--minimized"}));
}

TEST_F(SingleInstanceTest, IdleAndTricklingPeersNeitherHoldUpOthersNorStay) {
  using namespace std::chrono;
  auto first = SingleInstance::acquire(dir, "app", {});
  ASSERT_TRUE(first);
  Inbox inbox;
  // With 1500 ms, the hand-over must arrive in under 750 ms, while each slow peer gets up to 4500
  // ms to be dropped.
  const auto deadline = milliseconds(1500);
  InstanceServer server(first.value().listen_fd(), inbox.deliver(), deadline);
  const fs::path socket = first.value().socket_path();

  std::vector<int> idle;
  for (int i = 0; i < 5; ++i) idle.push_back(connect_to(socket));
  const int trickle = connect_to(socket);
  for (int fd : idle) ASSERT_GE(fd, 0);
  ASSERT_GE(trickle, 0);
  std::atomic<bool> stop{false};
  // Once the server closes the connection, MSG_NOSIGNAL makes send fail instead of raising
  // SIGPIPE, and the loop ends without `stop`.
  std::thread trickler([&] {
    // One byte at a time, never a line end: activity does not extend the deadline.
    while (!stop && send(trickle, "{", 1, MSG_NOSIGNAL) == 1) std::this_thread::sleep_for(milliseconds(50));
  });

  // The hand-over is served at once, well before the slow peers' deadline.
  const auto started = steady_clock::now();
  ASSERT_TRUE(SingleInstance::send(socket, {{"kind", "second-start"}}));
  ASSERT_TRUE(inbox.wait_for(1, seconds(5)));
  EXPECT_LT(steady_clock::now() - started, deadline / 2);

  // And each slow peer is dropped at its own deadline.
  EXPECT_TRUE(closed_within(trickle, deadline * 3));
  for (int fd : idle) EXPECT_TRUE(closed_within(fd, deadline * 3));
  // The thread is joined before `trickle` is closed; otherwise it could send on a descriptor
  // number already given to something else.
  stop = true;
  trickler.join();
  for (int fd : idle) close(fd);
  close(trickle);
  EXPECT_EQ(inbox.messages.size(), 1u);
}

TEST_F(SingleInstanceTest, SilentPeersNeverKeepASecondStartOut) {
  using namespace std::chrono;
  auto first = SingleInstance::acquire(dir, "app", {});
  ASSERT_TRUE(first);
  Inbox inbox;
  // Deadlines far longer than a second start waits: only room in the table can let it in.
  InstanceServer server(first.value().listen_fd(), inbox.deliver(), seconds(30));
  const fs::path socket = first.value().socket_path();
  std::vector<int> silent;
  // Eight connections more than the table holds, so it is full before the second start arrives.
  for (std::size_t i = 0; i < InstanceServer::kMaxPeers + 8; ++i) {
    silent.push_back(connect_to(socket));
    ASSERT_GE(silent.back(), 0);
  }
  std::this_thread::sleep_for(milliseconds(200));  // all of them taken in by the server

  char arg0[] = "/usr/bin/vesk";
  char* argv[] = {arg0};
  const auto started = steady_clock::now();
  auto second = SingleInstance::acquire(dir, "app", second_start_message(1, argv));
  ASSERT_TRUE(second) << second.error();
  EXPECT_TRUE(second.value().handed_over());
  ASSERT_TRUE(inbox.wait_for(1, seconds(5)));
  EXPECT_EQ(inbox.messages[0]["kind"], "second-start");
  // Two seconds is far below the 30 s deadline, so an expired peer cannot be what let the second
  // start in.
  EXPECT_LT(steady_clock::now() - started, seconds(2));
  for (int fd : silent) close(fd);
}

TEST_F(SingleInstanceTest, AnOverlongOrMalformedLineIsDroppedUnanswered) {
  auto first = SingleInstance::acquire(dir, "app", {});
  ASSERT_TRUE(first);
  Inbox inbox;
  InstanceServer server(first.value().listen_fd(), inbox.deliver());
  // Three ways to be refused: too long with no line end, a full line that is not JSON, and valid
  // JSON that is an array instead of an object.
  for (const std::string& line : {std::string(InstanceServer::kMaxLine + 10, ' '), std::string("not json\n"),
                                 std::string("[1,2]\n")}) {
    int fd = connect_to(first.value().socket_path());
    ASSERT_GE(fd, 0);
    (void)send(fd, line.data(), line.size(), MSG_NOSIGNAL);
    EXPECT_TRUE(closed_within(fd, std::chrono::seconds(5)));
    close(fd);
  }
  // Shows that the server still works after the bad lines; the count of 1 shows that none of them
  // was delivered.
  ASSERT_TRUE(SingleInstance::send(first.value().socket_path(), {{"kind", "after"}}));
  ASSERT_TRUE(inbox.wait_for(1, std::chrono::seconds(5)));
  EXPECT_EQ(inbox.messages.size(), 1u);
  EXPECT_EQ(inbox.messages[0]["kind"], "after");
}

TEST_F(SingleInstanceTest, AStaleSocketFromAnEndedRunIsReplaced) {
  {
    auto first = SingleInstance::acquire(dir, "app", {});
    ASSERT_TRUE(first);
  }  // ended without clean-up of its socket file
  ASSERT_TRUE(fs::exists(dir / "app.sock"));
  // The file alone must not pass for a running instance: this start has to become the first
  // itself, not hand over.
  auto next = SingleInstance::acquire(dir, "app", {});
  ASSERT_TRUE(next) << next.error();
  EXPECT_FALSE(next.value().handed_over());
}

TEST_F(SingleInstanceTest, NoAnswerFromTheRunningInstanceIsAnError) {
  auto first = SingleInstance::acquire(dir, "app", {});
  ASSERT_TRUE(first);
  fs::remove(dir / "app.sock");  // holds the lock but cannot be reached
  auto second = SingleInstance::acquire(dir, "app", {});
  ASSERT_FALSE(second);
  EXPECT_NE(second.error().find("did not answer"), std::string::npos);
}

TEST(InstanceRuntimeDir, UsesAPrivateRuntimeFolder) {
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // Copied before setenv, which may invalidate the text getenv returned. Afterwards `old` only
  // tells whether the variable was set.
  std::string saved = old ? old : "";
  fs::path d = fs::temp_directory_path() / ("vesk-rt-" + std::to_string(::getpid()));
  fs::create_directories(d);
  fs::permissions(d, fs::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", d.c_str(), 1);
  EXPECT_EQ(instance_runtime_dir().value(), d);
  // Others may enter it: not ours to use, so the private fallback is taken.
  fs::permissions(d, fs::perms::owner_all | fs::perms::others_exec);
  auto fallback = instance_runtime_dir();
  ASSERT_TRUE(fallback) << fallback.error();
  EXPECT_NE(fallback.value(), d);
  struct stat st{};
  ASSERT_EQ(stat(fallback.value().c_str(), &st), 0);
  // The mask keeps the group and other bits: 0700 gives 0, while the 0701 set on `d` above would
  // give 1.
  EXPECT_EQ(st.st_mode & 077, 0u);
  if (old) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
  fs::remove_all(d);
}

}  // namespace
}  // namespace vesk
