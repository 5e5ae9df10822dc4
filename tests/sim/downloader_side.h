// The downloader's side of the simulator's line: the slave end of its
// pseudo-terminal, with the requests the downloader makes.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "protocol.h"
#include "support/pty_line.h"

namespace pabx_sim::test {

class DownloaderSide : public pty_line {
public:
    explicit DownloaderSide(const std::string& device) : pty_line(device) {}

    void send(const bytes& b) { write(b); }
    void send(const Request& r) { write(bytes(r.begin(), r.end())); }

    // Sends a request and reads `expected` bytes of answer, then anything more
    // that arrives within a short while.
    bytes ask(const Request& r, std::size_t expected, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        send(r);
        bytes got = read(expected, timeout);
        const bytes more = drain(std::chrono::milliseconds(50));
        got.insert(got.end(), more.begin(), more.end());
        return got;
    }
};

}  // namespace pabx_sim::test
