#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmorant::testing {

// A printer stand-in: a TCP server on a loopback address, started by the
// test that makes it and stopped with it. Builds on POSIX sockets and on
// Winsock alike.
class LoopbackSink {
  public:
    enum class Behaviour {
        ReadToEnd,        // keeps what each connection sends until it closes
        StopReading,      // accepts, then reads nothing until stopped
        CloseAfterFirst,  // reads once, then closes with data left unread
        StatusFirst,      // sends a status answer at once, then reads to the end
        KeepOpen,         // reads to the end, but keeps its side open until stopped
        ResetAfterEnd,    // reads to the end, then resets the connection
        ResetAfterCount,  // set by the Reset constructor, which gives the count
    };

    // A printer with a small embedded stack: it reads `after` bytes, without
    // waiting for the end of the data, then resets the connection. A
    // `receive_buffer` above 0 is its socket's receive buffer.
    struct Reset {
        std::size_t after = 0;
        int receive_buffer = 0;
    };

    // Listens on `address` ("127.0.0.1", "::1", ...) at `port`, any free one
    // for 0; `listening()` says whether that worked.
    explicit LoopbackSink(const std::string& address, std::uint16_t port = 0,
                          Behaviour behaviour = Behaviour::ReadToEnd);
    LoopbackSink(const std::string& address, Behaviour behaviour)
        : LoopbackSink(address, 0, behaviour) {}
    LoopbackSink(const std::string& address, Reset reset);
    ~LoopbackSink();
    LoopbackSink(const LoopbackSink&) = delete;
    LoopbackSink& operator=(const LoopbackSink&) = delete;

    bool listening() const { return listener_ != NONE; }
    std::uint16_t port() const { return port_; }

    // What each ended connection sent, in the order they ended, once `count`
    // have ended or `timeout` has passed.
    std::vector<std::string> wait_for(std::size_t count,
                                      std::chrono::seconds timeout = std::chrono::seconds(30));

  private:
    using Socket = std::uintptr_t;
    static constexpr Socket NONE = ~Socket{0};

    void accept_loop();
    void serve(Socket connection);

    void start(const std::string& address, std::uint16_t port, int receive_buffer);
    bool read_more(Socket connection, std::string& received);

    Behaviour behaviour_;
    std::size_t reset_after_ = 0;
    Socket listener_ = NONE;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::string> ended_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

// A listener with a backlog of one, filled by a connection that is never
// accepted, so that every later connect to it hangs.
class HangingListener {
  public:
    explicit HangingListener(const std::string& address);
    ~HangingListener();
    HangingListener(const HangingListener&) = delete;
    HangingListener& operator=(const HangingListener&) = delete;

    std::uint16_t port() const { return port_; }

  private:
    std::uintptr_t listener_;
    std::uintptr_t filler_;
    std::uint16_t port_ = 0;
};

}  // namespace velmorant::testing
