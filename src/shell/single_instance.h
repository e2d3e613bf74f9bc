#pragma once
// One running instance per user: a lock file elects the first process, which listens on a Unix
// socket beside it; a later start hands its message over through the socket and exits.
// POSIX only, no desktop API.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace vesk {

// $XDG_RUNTIME_DIR when usable, else a private folder (0700, ours) under the temp folder.
Result<std::filesystem::path> instance_runtime_dir();

// The second start's message: {"kind":"second-start","args":[...],"cwd":"..."}.
nlohmann::json second_start_message(int argc, char** argv);

class SingleInstance {
 public:
  SingleInstance(SingleInstance&&) noexcept;
  SingleInstance& operator=(SingleInstance&&) = delete;
  ~SingleInstance();

  // Becomes the running instance, or, when one runs already, hands `message` over to it.
  // `handed_over()` then tells the caller to exit.
  static Result<SingleInstance> acquire(const std::filesystem::path& dir, const std::string& name,
                                        const nlohmann::json& message);

  bool handed_over() const { return listen_fd_ < 0; }
  int listen_fd() const { return listen_fd_; }
  const std::filesystem::path& socket_path() const { return socket_; }

  // Sends one message to the running instance at `socket` and waits for its acknowledgement.
  static Result<void> send(const std::filesystem::path& socket, const nlohmann::json& message);

 private:
  SingleInstance(int lock_fd, int listen_fd, std::filesystem::path socket)
      : lock_fd_(lock_fd), listen_fd_(listen_fd), socket_(std::move(socket)) {}
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  std::filesystem::path socket_;
};

// Serves the running instance's socket on a thread of its own, so no peer can hold up the window:
// every peer of our own user has one overall deadline to send its line (64 KiB at most) and is
// dropped when it misses it; a line that comes with the connection is served at once, and when
// kMaxPeers wait, the one that has waited longest makes room. Each complete message goes to
// `deliver`, called on that thread.
class InstanceServer {
 public:
  using Deliver = std::function<void(nlohmann::json)>;
  static constexpr std::chrono::milliseconds kPeerDeadline{2000};
  static constexpr std::size_t kMaxPeers = 32;
  static constexpr std::size_t kMaxLine = 64 * 1024;

  // `listen_fd` stays the caller's and must outlive the server.
  InstanceServer(int listen_fd, Deliver deliver, std::chrono::milliseconds peer_deadline = kPeerDeadline);
  InstanceServer(const InstanceServer&) = delete;
  InstanceServer& operator=(const InstanceServer&) = delete;
  ~InstanceServer();  // stops the thread and drops the peers still waiting

 private:
  void serve();

  int listen_fd_;
  int wake_[2] = {-1, -1};
  Deliver deliver_;
  std::chrono::milliseconds deadline_;
  std::thread thread_;
};

}  // namespace vesk
