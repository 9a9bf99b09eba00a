/*
 * Serves canned HTTP on the loopback address from a background thread. The constructor binds a
 * port the kernel picks, starts listening and then starts the thread; Serve takes one connection
 * at a time, reads up to the end of the headers, counts the request, keeps its path and then
 * replies or holds the connection open. The destructor raises the stop flag and joins the thread
 * before closing the listening socket.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for tests that fetch from the network: it answers every
// request with one fixed response (or never answers, to test time-outs) until destroyed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace qy::test {

class HttpServer {
 public:
  // `status` 0 accepts connections and never answers.
  HttpServer(int status, std::string body) : status_(status), body_(std::move(body)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname reads the chosen one back into port_.
    a.sin_port = 0;
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 8);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // The thread starts last, so the socket and port are already set when Serve first runs.
    thread_ = std::thread([this] { Serve(); });
  }
  ~HttpServer() {
    stop_ = true;
    // Joining before close keeps Serve from polling a closed socket; every wait polls for at most
    // 20 ms or sleeps 10 ms, so the stop flag is seen soon.
    thread_.join();
    close(fd_);
  }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int Requests() const { return requests_; }
  const std::string& LastPath() const { return lastPath_; }

  // An address where nothing listens (the port was free a moment ago).
  static std::string Unreachable() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/";
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The short time-out is what lets the loop notice the stop flag while idle.
      if (poll(&p, 1, 20) <= 0) continue;
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      std::string request;
      char buf[1024];
      // Only the headers are read; a request body is ignored. A closed or failed read ends the
      // loop.
      while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd q{c, POLLIN, 0};
        if (poll(&q, 1, 20) <= 0) {
          if (stop_) break;
          continue;
        }
        const ssize_t n = recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<std::size_t>(n));
      }
      // Counted even when the client closed early or a stop cut the read short.
      ++requests_;
      const std::size_t sp = request.find(' ');
      if (sp != std::string::npos)
        lastPath_ = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
      if (status_ == 0) {
        while (!stop_) usleep(10000);  // hold the connection without answering
      } else {
        const std::string reply =
            "HTTP/1.1 " + std::to_string(status_) + (status_ == 200 ? " OK" : " Error") +
            "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body_.size()) +
            "\r\nConnection: close\r\n\r\n" + body_;
        // MSG_NOSIGNAL makes a send to a client that already left fail instead of raising SIGPIPE.
        send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
      }
      close(c);
    }
  }

  int fd_ = -1;
  int port_ = 0;
  int status_;
  std::string body_;
  // Written by the destructor and read by the server thread, hence atomic.
  std::atomic<bool> stop_ = false;
  std::atomic<int> requests_ = 0;
  std::string lastPath_;
  std::thread thread_;
};

}  // namespace qy::test
