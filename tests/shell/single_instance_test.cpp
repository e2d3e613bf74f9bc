#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "shell/single_instance.h"

namespace fs = std::filesystem;

namespace vesk {
namespace {

class SingleInstanceTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("vesk-instance-" + std::to_string(::getpid()));
  void SetUp() override {
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SingleInstanceTest, ALaterStartHandsItsMessageToTheFirst) {
  auto first = SingleInstance::acquire(dir, "com.vesk.cheques", {{"kind", "first"}});
  ASSERT_TRUE(first) << first.error();
  ASSERT_FALSE(first.value().handed_over());

  std::optional<nlohmann::json> received;
  std::thread running([&] {
    pollfd p{first.value().listen_fd(), POLLIN, 0};
    if (poll(&p, 1, 10000) == 1) received = first.value().accept_message();
  });
  char arg0[] = "/usr/bin/vesk", arg1[] = "--minimized";
  char* argv[] = {arg0, arg1};
  auto second = SingleInstance::acquire(dir, "com.vesk.cheques", second_start_message(2, argv));
  running.join();
  ASSERT_TRUE(second) << second.error();
  EXPECT_TRUE(second.value().handed_over());
  ASSERT_TRUE(received);
  EXPECT_EQ((*received)["kind"], "second-start");
  EXPECT_EQ((*received)["args"], nlohmann::json({"/usr/bin/vesk", "--minimized"}));
}

TEST_F(SingleInstanceTest, AStaleSocketFromAnEndedRunIsReplaced) {
  {
    auto first = SingleInstance::acquire(dir, "app", {});
    ASSERT_TRUE(first);
  }  // ended without clean-up of its socket file
  ASSERT_TRUE(fs::exists(dir / "app.sock"));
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
  EXPECT_EQ(st.st_mode & 077, 0u);
  if (old) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
  fs::remove_all(d);
}

}  // namespace
}  // namespace vesk
