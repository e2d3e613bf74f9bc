#pragma once
// Starts tests/support/https_server.mjs for one test: 127.0.0.1 only, the throwaway certificate
// of tests/keys, files served from `root`. The server ends when this object goes (its standard
// input closes and it is ended by its process id).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "remote/http_client.h"

extern char** environ;

namespace vesk::test {

inline std::string test_certificate_pem() {
  std::ifstream in(VESK_SOURCE_DIR "/tests/keys/https_test.crt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A client that trusts only the test server's certificate.
inline HttpClient test_client(long timeout_seconds = 10) { return HttpClient(test_certificate_pem(), timeout_seconds); }

class HttpsServer {
 public:
  explicit HttpsServer(const std::filesystem::path& root) {
    int in_pipe[2], out_pipe[2];
    if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in_pipe[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out_pipe[1], 1);
    const std::string script = VESK_SOURCE_DIR "/tests/support/https_server.mjs";
    const std::string root_text = root.string();
    char* argv[] = {const_cast<char*>("node"), const_cast<char*>(script.c_str()), const_cast<char*>(root_text.c_str()),
                    nullptr};
    const int rc = posix_spawnp(&pid_, "node", &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(in_pipe[0]);
    close(out_pipe[1]);
    stdin_fd_ = in_pipe[1];
    if (rc != 0) throw std::runtime_error("cannot start node");
    std::string line;
    char c;
    while (read(out_pipe[0], &c, 1) == 1 && c != '\n') line += c;
    close(out_pipe[0]);
    port_ = number_after(line, "\"port\":");
    silent_port_ = number_after(line, "\"silentPort\":");
    if (port_ <= 0 || silent_port_ <= 0) throw std::runtime_error("the test HTTPS server did not start: " + line);
  }
  ~HttpsServer() {
    close(stdin_fd_);
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return "https://" + host() + path; }
  // An address whose server accepts the connection and never says anything.
  std::string silent_url() const { return "https://127.0.0.1:" + std::to_string(silent_port_) + "/x"; }

 private:
  static int number_after(const std::string& line, const std::string& key) {
    const auto at = line.find(key);
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size());
  }
  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  int port_ = -1;
  int silent_port_ = -1;
};

}  // namespace vesk::test
