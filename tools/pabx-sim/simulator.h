// The telephone system's end of the serial link, on a pseudo-terminal pair.
//
// The simulator holds the master side and answers read requests from its
// image; the downloader (or a test) opens the slave side, device(), as its
// serial port. Serving runs on a thread of its own from construction until
// stop(), the other side closing the device, or the idle limit.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "faults.h"
#include "image.h"
#include "protocol.h"
#include "random_faults.h"

namespace pabx_sim {

struct Options {
    std::vector<Fault> faults;  // the first fault that hits a sending applies
    long baud = 0;              // > 0: every byte either way takes 10 bits at this rate
    std::string log_path;       // every request received, one hex line each; empty: none
    std::chrono::milliseconds idle{0};  // > 0: end after this long without a byte either way
    RandomFaults random;        // drawn for every sending that no fault of `faults` hits
    // Every request and every reply in line order, one line each: "> K S <hex>"
    // for sending S of request K, "< K S <faults> <hex>" for its reply (when it is
    // made: a late one goes out later); empty: none.
    std::string transcript_path;
};

enum class End {
    running,
    stopped,  // stop() was called
    hangup,   // the other side closed the device after having opened it
    idle,     // the idle limit passed
    failed,   // the device failed; error() says how
};

class Simulator {
public:
    // Opens the pseudo-terminal (raw, like a serial line) and the log and starts
    // serving. Throws std::system_error or std::runtime_error naming what failed.
    Simulator(Image image, Options options);
    ~Simulator();  // stops
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    const std::string& device() const;  // the slave side, e.g. /dev/pts/7
    const Image& image() const;

    // Ends serving (at once; nothing pending is sent) and waits for the thread.
    void stop();
    // The oldest reply kept by a held fault without a request count goes out
    // now, behind what is already on its way, and the replies queued behind it
    // up to the next held one; with none kept, the next such reply goes out at once.
    void release();
    // Waits at most `timeout` for serving to end by itself; true if it has.
    bool wait(std::chrono::milliseconds timeout);
    End end() const;
    std::string error() const;

    // Every request frame received so far, in order, checksum good or not.
    std::vector<Request> requests() const;
    // Bytes taken from and handed to the line so far.
    uint64_t bytes_received() const;
    uint64_t bytes_sent() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

const char* to_string(End end);

}  // namespace pabx_sim
