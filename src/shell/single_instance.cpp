/*
 * Elects one process through an exclusive lock on a file and carries JSON messages from later
 * starts to it. A caller takes a folder from instance_runtime_dir and passes it to
 * SingleInstance::acquire, which returns either an object holding the lock and a listening socket,
 * or one with both descriptors at -1 once the message was acknowledged. The lock is taken before
 * the socket path is touched, so only its holder replaces the socket file. InstanceServer then
 * polls that socket on its own thread, collects a line from each peer, answers "ok" and passes the
 * parsed object on. Both ends share the framing: one JSON object ended by a newline, one message
 * per connection.
 */
#include "shell/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vesk {

namespace fs = std::filesystem;

namespace {

std::string errno_text(const std::string& what) { return what + ": " + std::strerror(errno); }

// Refuses a path that would not fit with its terminating zero, as a cut path would name another
// socket. With the 108-byte sun_path of Linux, 107 characters fit and 108 do not.
bool fill_address(const fs::path& socket, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const std::string s = socket.string();
  if (s.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, s.c_str(), s.size() + 1);
  return true;
}

// A folder only we may use: a real directory (no link), owned by us, no access for others.
bool private_dir(const fs::path& dir) {
  // lstat looks at the link itself, so a symbolic link fails S_ISDIR even when its target is a
  // suitable folder. The mask 077 covers all group and other bits: 0700 passes, 0750 does not.
  struct stat st{};
  if (lstat(dir.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

bool wait_readable(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, timeout_ms) == 1;
}

// The timeout applies to each wait, not to the whole line. Bytes after the newline are dropped, an
// end of stream returns what came before it, and 64 KiB without a newline gives nothing.
std::optional<std::string> read_line(int fd, int timeout_ms) {
  std::string line;
  char buf[512];
  while (line.size() < 64 * 1024) {
    if (!wait_readable(fd, timeout_ms)) return std::nullopt;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
    line.append(buf, static_cast<std::size_t>(n));
    if (auto nl = line.find('\n'); nl != std::string::npos) {
      line.resize(nl);
      return line;
    }
  }
  return std::nullopt;
}

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // send may take only part of the text, hence the offset. MSG_NOSIGNAL turns a closed peer into
    // an error return; without it SIGPIPE could end the process.
    ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Result<fs::path> instance_runtime_dir() {
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg && fs::path(xdg).is_absolute()) {
    if (private_dir(xdg)) return fs::path(xdg);
  }
  fs::path dir = fs::temp_directory_path() / ("vesk-" + std::to_string(getuid()));
  // An existing folder is accepted here because the private_dir check that follows decides whether
  // it may be used.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return make_error(errno_text("cannot create " + dir.string()));
  if (!private_dir(dir)) return make_error("the folder " + dir.string() + " is not private to this user");
  return dir;
}

nlohmann::json second_start_message(int argc, char** argv) {
  nlohmann::json args = nlohmann::json::array();
  for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
  // With an error code, a working directory that was deleted gives an empty "cwd" instead of an
  // exception.
  std::error_code ec;
  auto cwd = fs::current_path(ec);
  return {{"kind", "second-start"}, {"args", args}, {"cwd", ec ? std::string() : cwd.string()}};
}

SingleInstance::SingleInstance(SingleInstance&& o) noexcept
    : lock_fd_(o.lock_fd_), listen_fd_(o.listen_fd_), socket_(std::move(o.socket_)) {
  // The source must forget its descriptors, or its destructor would close them and release the
  // lock under the new owner.
  o.lock_fd_ = o.listen_fd_ = -1;
}

SingleInstance::~SingleInstance() {
  if (listen_fd_ >= 0) close(listen_fd_);
  // Closing the descriptor releases the lock. The lock and socket files stay on disk; the next
  // acquire reuses the first and unlinks the second.
  if (lock_fd_ >= 0) close(lock_fd_);
}

Result<SingleInstance> SingleInstance::acquire(const fs::path& dir, const std::string& name,
                                               const nlohmann::json& message) {
  const fs::path lock_path = dir / (name + ".lock");
  const fs::path socket = dir / (name + ".sock");
  // O_CLOEXEC keeps the descriptor out of programs started later, which would otherwise hold the
  // lock after this process ends.
  int lock_fd = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_fd < 0) return make_error(errno_text("cannot open " + lock_path.string()));

  if (flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
    close(lock_fd);
    if (errno != EWOULDBLOCK) return make_error(errno_text("cannot lock " + lock_path.string()));
    // The running instance may still be starting: give its socket a few seconds to appear.
    Result<void> sent = make_error("no answer");
    // The pauses add up to 50 x 100 ms = 5 s; a send that connects but gets no answer adds its own
    // wait.
    for (int i = 0; i < 50; ++i) {
      sent = send(socket, message);
      if (sent) return SingleInstance(-1, -1, socket);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return make_error("the running instance did not answer: " + sent.error());
  }

  sockaddr_un addr{};
  if (!fill_address(socket, addr)) {
    close(lock_fd);
    return make_error("the socket path is too long: " + socket.string());
  }
  // We hold the lock, so a socket file left behind is stale.
  unlink(socket.c_str());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    close(lock_fd);
    return make_error(errno_text("cannot create the instance socket"));
  }
  // The mask makes bind create the socket file without group or other access. umask is
  // process-wide, so files that other threads create in this moment get the same mask.
  mode_t old_mask = umask(077);
  int bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  umask(old_mask);
  if (bound != 0 || listen(fd, 8) != 0) {
    // The text is built before the close calls, since they may change errno.
    std::string err = errno_text("cannot listen on " + socket.string());
    close(fd);
    close(lock_fd);
    return make_error(err);
  }
  return SingleInstance(lock_fd, fd, socket);
}

Result<void> SingleInstance::send(const fs::path& socket, const nlohmann::json& message) {
  sockaddr_un addr{};
  if (!fill_address(socket, addr)) return make_error("the socket path is too long: " + socket.string());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return make_error(errno_text("cannot create a socket"));
  Result<void> result;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    result = make_error(errno_text("cannot connect to " + socket.string()));
  } else if (!write_all(fd, message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n")) {
    result = make_error(errno_text("cannot send to the running instance"));
  } else {
    // "ok" means the message parsed as an object; the server sends it before calling its deliver
    // function, so it does not say the message was acted on.
    auto answer = read_line(fd, 5000);
    if (!answer || *answer != "ok") result = make_error("the running instance did not acknowledge");
  }
  close(fd);
  return result;
}

}  // namespace vesk

namespace vesk {

namespace {

// The descriptor is a plain number with no destructor behind it: whoever drops a Peer closes it,
// and a moved Peer must be closed only at its new place.
struct Peer {
  int fd;
  std::chrono::steady_clock::time_point deadline;
  std::string line;
};

bool own_user(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

// Reads what the peer has sent so far. True while the peer may still send more.
bool read_some(Peer& peer, std::optional<std::string>& complete) {
  char buf[4096];
  for (;;) {
    // Reads until the socket is empty, so an EAGAIN is the normal way out and means the peer may
    // still send.
    ssize_t n = recv(peer.fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    if (n == 0) {
      // The peer closed without a line end: what it sent is its message.
      if (!peer.line.empty()) complete = peer.line;
      return false;
    }
    peer.line.append(buf, static_cast<std::size_t>(n));
    if (auto nl = peer.line.find('\n'); nl != std::string::npos) {
      complete = peer.line.substr(0, nl);
      return false;
    }
    // Returning false without a complete line makes the caller close the peer, which bounds the
    // memory one peer can take.
    if (peer.line.size() >= InstanceServer::kMaxLine) return false;
  }
}

}  // namespace

InstanceServer::InstanceServer(int listen_fd, Deliver deliver, std::chrono::milliseconds peer_deadline)
    : listen_fd_(listen_fd), deliver_(std::move(deliver)), deadline_(peer_deadline) {
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error(errno_text("cannot create a pipe"));
  // The thread starts last, as serve polls the pipe and uses the other members at once.
  thread_ = std::thread([this] { serve(); });
}

InstanceServer::~InstanceServer() {
  if (thread_.joinable()) {
    (void)!write(wake_[1], "x", 1);
    // The join comes before the pipe is closed because the thread still polls it. It also waits
    // for a deliver call in progress, so the server must not be destroyed from inside deliver.
    thread_.join();
  }
  close(wake_[0]);
  close(wake_[1]);
}

void InstanceServer::serve() {
  using Clock = std::chrono::steady_clock;
  std::vector<Peer> peers;
  std::vector<pollfd> fds;
  for (;;) {
    const auto now = Clock::now();
    int timeout = -1;
    fds.assign({{wake_[0], POLLIN, 0}, {listen_fd_, POLLIN, 0}});
    for (const auto& p : peers) {
      fds.push_back({p.fd, POLLIN, 0});
      // The cast cuts fractions off, so 1 ms is added: 1999.4 ms left becomes 2000. Otherwise poll
      // would return just before the deadline and spin with a zero timeout. The smallest value
      // over the peers wins; without peers it stays -1 and poll waits for an event.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(p.deadline - now).count() + 1;
      timeout = timeout < 0 ? static_cast<int>(std::max<long long>(left, 0))
                            : std::min(timeout, static_cast<int>(std::max<long long>(left, 0)));
    }
    if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) return;
    if (fds[0].revents) return;

    // Reads what `p` sent so far and serves a complete line. True while it may still send more.
    auto serve_peer = [this](Peer& p, bool readable) {
      std::optional<std::string> complete;
      const bool waiting = readable ? read_some(p, complete) : true;
      if (complete) {
        // Parsing without exceptions yields a discarded value for bad JSON, which is not an
        // object: such a peer is closed without an "ok".
        auto parsed = nlohmann::json::parse(*complete, nullptr, false);
        if (parsed.is_object()) {
          (void)::send(p.fd, "ok\n", 3, MSG_DONTWAIT | MSG_NOSIGNAL);
          deliver_(std::move(parsed));
        }
      }
      return waiting && !complete;
    };

    // Peers first: their slots in `fds` follow the two fixed ones.
    std::vector<Peer> still;
    const auto after = Clock::now();
    for (std::size_t i = 0; i < peers.size(); ++i) {
      Peer& p = peers[i];
      // Any event counts, not just POLLIN, so a hang-up or error is read and the peer dropped.
      // serve_peer runs before the deadline test, so a line that arrived in time for this pass is
      // still delivered.
      if (serve_peer(p, fds[i + 2].revents != 0) && after < p.deadline) still.push_back(std::move(p));
      else close(p.fd);
    }
    // New peers are added only after this point, because the loop above pairs peers[i] with fds[i
    // + 2] as they were polled.
    peers = std::move(still);

    if (fds[1].revents & POLLIN) {
      for (;;) {
        int c = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        // The listening socket is non-blocking, so this ends the loop once no connection is
        // pending.
        if (c < 0) break;
        // Only our own user may hand anything over.
        if (!own_user(c)) {
          close(c);
          continue;
        }
        // A second start writes its line as it connects: served here, it never waits for a slot.
        Peer peer{c, Clock::now() + deadline_, {}};
        if (!serve_peer(peer, true)) {
          close(c);
          continue;
        }
        // A full table drops the peer that has waited longest, so silent peers cannot keep a
        // newcomer out.
        if (peers.size() >= kMaxPeers) {
          // Each peer gets the same allowance, so the earliest deadline marks the longest wait.
          // With 32 waiting, a 33rd replaces that one and the count stays at 32.
          auto oldest = std::min_element(peers.begin(), peers.end(),
                                         [](const Peer& a, const Peer& b) { return a.deadline < b.deadline; });
          close(oldest->fd);
          peers.erase(oldest);
        }
        peers.push_back(std::move(peer));
      }
    }
  }
}

}  // namespace vesk
