/*
 * Lets upload tests run against real sockets while deciding how each request ends. One background
 * thread accepts connections and handles them one after the other, from reading the request to
 * sending the reply, so a delayed reply also holds up the next client. The test thread sets the
 * replies and reads copies of what was recorded; a mutex guards that shared data, and an atomic
 * flag ends the thread.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the upload tests. Each request is answered by the next reply
// of its script (then by Ack): acknowledge, refuse (400), fail (503), hold the connection without an
// answer (slow), or read the request and close without one (dropped).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackServer {
  public:
    // The three Ack kinds all count as acknowledged: AckLarge pads its body with 200 KiB, and
    // AckLate waits 300 ms before answering.
    enum class Reply { Ack, AckLarge, AckLate, Refuse, Fail, Slow, Drop };

    LoopbackServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so servers can run side by side; getsockname
        // then reads back the choice for url().
        addr.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_, 16) != 0)
            throw std::runtime_error("cannot listen on the loopback address");
        socklen_t length = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length);
        port_ = ntohs(addr.sin_port);
        // Started last, once the listener and port are set and all members exist, because Serve
        // uses them at once.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // The thread must end before the descriptors close. After the join nothing else touches
        // held_, so it is read without the lock. The join waits for a request in progress.
        stop_ = true;
        thread_.join();
        for (int fd : held_) ::close(fd);
        ::close(listener_);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/batch/"; }
    void Script(std::vector<Reply> replies) {
        std::lock_guard lock(mutex_);
        // Replaces whatever replies were still waiting instead of adding to them.
        script_.assign(replies.begin(), replies.end());
    }
    // Bodies of every request received, and of those answered 2xx.
    std::vector<nlohmann::json> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::vector<nlohmann::json> acknowledged() {
        std::lock_guard lock(mutex_);
        return acknowledged_;
    }
    std::vector<std::string> headers() {
        std::lock_guard lock(mutex_);
        return headers_;
    }

  private:
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The 20 ms timeout brings the loop back to check stop_ even when no client connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) Handle(fd);
        }
    }

    void Handle(int fd) {
        std::string data;
        std::size_t bodyStart = std::string::npos, length = 0;
        char buffer[65536];
        while (true) {
            // The request is complete once the head and the announced body are in. With bodyStart
            // at 104 and a length of 20, reading stops at 124 bytes; without a Content-Length the
            // length stays 0 and the head alone is enough.
            if (bodyStart != std::string::npos && data.size() >= bodyStart + length) break;
            pollfd p{fd, POLLIN, 0};
            // Two seconds of silence end the reading, and what has arrived so far is handled as
            // the request.
            if (::poll(&p, 1, 2000) <= 0) break;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            data.append(buffer, std::size_t(n));
            if (bodyStart == std::string::npos) {
                // Searched from the start each time, since the blank line may be split between two
                // reads.
                const std::size_t end = data.find("\r\n\r\n");
                if (end == std::string::npos) continue;
                bodyStart = end + 4;
                const std::string head = data.substr(0, end);
                const std::size_t at = Lower(head).find("content-length:");
                // Lowercasing keeps every position, so an offset found in the lowered copy fits
                // the original. 15 is the length of "content-length:", and stoul skips the space
                // after it.
                if (at != std::string::npos) length = std::stoul(head.substr(at + 15));
                std::lock_guard lock(mutex_);
                headers_.push_back(head);
            }
        }
        Reply reply = Reply::Ack;
        // With exceptions turned off, a malformed body becomes a discarded JSON value. A throw
        // here would leave the thread function and end the whole test program.
        const auto body = bodyStart == std::string::npos
                              ? nlohmann::json()
                              : nlohmann::json::parse(data.substr(bodyStart), nullptr, false);
        {
            // The request is recorded before its reply is sent, so a client that has its answer
            // can already find the request in received().
            std::lock_guard lock(mutex_);
            if (!script_.empty()) {
                reply = script_.front();
                script_.pop_front();
            }
            received_.push_back(body);
            if (reply == Reply::Ack || reply == Reply::AckLarge || reply == Reply::AckLate)
                acknowledged_.push_back(body);
        }
        auto answer = [&](const char* status, const char* text) {
            const std::string r = std::string("HTTP/1.1 ") + status +
                                  "\r\nContent-Type: application/json\r\n" +
                                  "Content-Length: " + std::to_string(std::strlen(text)) +
                                  "\r\nConnection: close\r\n\r\n" + text;
            // MSG_NOSIGNAL: a client that stops reading a large answer must not kill the test.
            for (std::size_t sent = 0; sent < r.size();) {
                const ssize_t n = ::send(fd, r.data() + sent, r.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += std::size_t(n);
            }
        };
        switch (reply) {
            case Reply::Ack:
                answer("200 OK", "{\"status\": 1}");
                break;
            case Reply::AckLarge:
                answer("200 OK",
                       ("{\"status\": 1, \"padding\": \"" + std::string(200 * 1024, 'x') + "\"}").c_str());
                break;
            case Reply::AckLate:
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                answer("200 OK", "{\"status\": 1}");
                break;
            case Reply::Refuse:
                answer("400 Bad Request", "{\"error\": \"invalid\"}");
                break;
            case Reply::Fail:
                answer("503 Service Unavailable", "{}");
                break;
            case Reply::Slow:
                // Returning here skips the close below; the destructor closes the descriptor
                // instead.
                held_.push_back(fd);  // never answered; closed when the server goes
                return;
            case Reply::Drop:
                break;
        }
        ::close(fd);
    }

    static std::string Lower(std::string s) {
        // tolower is undefined for negative values other than EOF, hence the cast to unsigned
        // char.
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<int> held_;
    std::mutex mutex_;
    std::deque<Reply> script_;
    std::vector<nlohmann::json> received_, acknowledged_;
    std::vector<std::string> headers_;
};

}  // namespace testsupport
