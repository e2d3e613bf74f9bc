/*
 * Runs CurlFetcher against a real socket on the loopback address. OneShotServer listens on a port
 * of its own, answers a single connection from a thread and keeps the request text, which the test
 * reads once the fetch has returned. The failure cases cover an error status, a body over the
 * limit, a refused connection and a scheme other than HTTP.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "shell/https_fetch.h"

namespace vesk {
namespace {

// Answers one request on 127.0.0.1 with `status` and `body`, then closes.
class OneShotServer {
 public:
  OneShotServer(int status, std::string body) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    // The port stays 0, so the system picks a free one; getsockname below reads back which.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns and waits in the queue until accept.
    listen(fd_, 1);
    thread_ = std::thread([this, status, body] {
      int c = accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char buf[4096];
      std::string request;
      // The request may arrive in several pieces; the blank line marks the end of its headers.
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = read(c, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, static_cast<std::size_t>(n));
      }
      // Stored before the answer is sent, so it is filled in by the time the client has its body.
      this->request = request;
      std::string answer = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\nConnection: close\r\n\r\n" + body;
      (void)!write(c, answer.data(), answer.size());
      close(c);
    });
  }
  ~OneShotServer() {
    // Wakes an accept that is still blocked; without it join would wait forever when no client
    // came.
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/latest.json"; }
  std::string request;

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST(CurlFetcher, ReturnsTheBodyOfASuccessWithProgress) {
  OneShotServer server(200, std::string(70000, 'x'));
  CurlFetcher fetcher("Vesk/2.1.0", 10);
  std::optional<std::uint64_t> announced;
  std::size_t received = 0;
  // The announced size comes from Content-Length, while the received count is the sum of the
  // pieces reported.
  FetchProgress progress{[&](std::optional<std::uint64_t> n) { announced = n; }, [&](std::size_t n) { received += n; }};
  auto r = fetcher.get(server.url(), 1 << 20, &progress);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value().size(), 70000u);
  EXPECT_EQ(announced, std::optional<std::uint64_t>(70000));
  EXPECT_EQ(received, 70000u);
  EXPECT_NE(server.request.find("User-Agent: Vesk/2.1.0"), std::string::npos);
}

TEST(CurlFetcher, FailuresAreErrors) {
  {
    OneShotServer server(404, "missing");
    auto r = CurlFetcher("Vesk/2.1.0", 10).get(server.url(), 1 << 20);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Download request failed with status: 404");
  }
  {
    OneShotServer server(200, std::string(2048, 'x'));
    // The body is 2048 bytes against a limit of 1024, so a 200 status alone does not make a
    // success.
    auto r = CurlFetcher("Vesk/2.1.0", 10).get(server.url(), 1024);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("larger than 1024 bytes"), std::string::npos);
  }
  auto unreachable = CurlFetcher("Vesk/2.1.0", 5).get("http://127.0.0.1:1/latest.json", 1024);
  ASSERT_FALSE(unreachable);
  // rfind at position 0 tests for a prefix, leaving the reason that follows the address open.
  EXPECT_EQ(unreachable.error().rfind("error sending request for url (http://127.0.0.1:1/latest.json)", 0), 0u);
  // libcurl can read local files, so this scheme has to be refused explicitly.
  EXPECT_FALSE(CurlFetcher("Vesk/2.1.0", 5).get("file:///etc/hostname", 1024));
}

}  // namespace
}  // namespace vesk
