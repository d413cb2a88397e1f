/*
 * Connects back to a test over loopback TCP and answers its commands for as long as the connection
 * lasts. `start_control_channel` reads the port from the environment once per process and starts a
 * detached thread running `serve`. That thread connects, gathers received chunks in a pending
 * buffer, and hands each complete newline-ended line to `answer_line`. Each line is parsed as JSON
 * and answered by `answer_command`, or with an {"error"} object when it does not parse, and the
 * answer goes back as one line. The buffer is the only state, and it belongs to the serving thread
 * alone.
 */
#include "control_channel.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>
#include <string>
#include <thread>

#include "control_commands.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"

namespace velmorant::testing::stand_in {

namespace {

// Returns INVALID_SOCKET when Winsock fails to start, the socket cannot be made, or the connect
// fails; a socket whose connect failed is closed before returning.
SOCKET connect_to_test(unsigned short port) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        return INVALID_SOCKET;
    }
    SOCKET channel = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in test{};
    test.sin_family = AF_INET;
    test.sin_port = htons(port);
    test.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (channel != INVALID_SOCKET &&
        connect(channel, reinterpret_cast<sockaddr*>(&test), sizeof test) != 0) {
        closesocket(channel);
        channel = INVALID_SOCKET;
    }
    return channel;
}

// Loops because send may take only part of the buffer; a zero or negative count stops the loop and
// returns false.
bool send_line(SOCKET channel, std::string line) {
    line += '\n';
    std::size_t sent = 0;
    while (sent < line.size()) {
        int n = send(channel, line.data() + sent, static_cast<int>(line.size() - sent), 0);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string answer_line(const std::string& line) {
    auto command = json::read(line);
    if (!command) {
        return json::write(json::Object{{"error", command.error().to_string()}});
    }
    return json::write(answer_command(*command));
}

// Answers the lines that `pending` holds whole; false once an answer
// cannot be sent.
bool answer_lines(SOCKET channel, std::string& pending) {
    // Each pass takes the text before the first newline and erases it together with the newline,
    // so a partial line waits in `pending` for later chunks; e.g. "a\nb" answers "a" and leaves
    // "b".
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (!send_line(channel, answer_line(line))) {
            return false;
        }
    }
    return true;
}

// Serves until the test closes the connection or the process ends.
void serve(unsigned short port) {
    SOCKET channel = connect_to_test(port);
    if (channel == INVALID_SOCKET) {
        return;
    }
    std::string pending;
    char chunk[4096];
    int n = 0;
    // recv returns 0 when the test closes the connection and a negative value on error; either
    // ends the loop.
    while ((n = recv(channel, chunk, sizeof chunk, 0)) > 0) {
        pending.append(chunk, static_cast<std::size_t>(n));
        if (!answer_lines(channel, pending)) {
            break;
        }
    }
    closesocket(channel);
}

unsigned short control_port() {
    wchar_t value[16] = {};
    DWORD length = GetEnvironmentVariableW(CONTROL_PORT_VARIABLE, value, 16);
    // Zero means the variable is absent or empty; 16 or more means the value did not fit the
    // buffer, so both give port 0.
    if (length == 0 || length >= 16) {
        return 0;
    }
    // Text that is not a number parses as 0, and values above 65535 also give 0, which
    // start_control_channel takes as no channel.
    unsigned long port = wcstoul(value, nullptr, 10);
    return port <= 65535 ? static_cast<unsigned short>(port) : 0;
}

}  // namespace

void start_control_channel() {
    static std::once_flag started;
    // call_once keeps later entry calls from opening a second connection or a second serving
    // thread.
    std::call_once(started, [] {
        if (unsigned short port = control_port()) {
            std::thread(serve, port).detach();
        }
    });
}

}  // namespace velmorant::testing::stand_in
