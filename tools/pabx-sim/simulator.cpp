/*
 * Plays the telephone system on a pseudo-terminal, with one serving thread doing all the traffic.
 * Bytes read from the master wait in rx until their time on the line has passed, then form
 * requests that are answered from the image, with scheduled or random faults. Answers go through
 * send and put into tx, byte by byte into out, and from there to the device. That line state
 * belongs to the serving thread; results for callers sit behind a mutex or in atomics. stop and
 * release reach the thread through event descriptors that interrupt its wait.
 */
#include "simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <tuple>

#include "line_clock.h"

namespace pabx_sim {
namespace {

constexpr Nanos MS = 1'000'000;
constexpr Nanos ABSENT_POLL = 10 * MS;  // how often a closed slave side is looked at again
// Caps a single sleep; serve works out its deadlines afresh on each turn, so a longer wait is just
// split up.
constexpr Nanos LONGEST_WAIT = 1000 * MS;
constexpr Nanos ANSWER_AFTER_LATE = 2 * MS;  // random faults: the answer after a held reply

// Reads errno, so call it before anything else can overwrite that value.
[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// A pseudo-terminal master whose slave side is a raw 8-bit line.
int open_master(std::string& slave) {
    int fd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail("cannot open a pseudo-terminal (posix_openpt)");
    char name[128];
    termios tio{};
    if (grantpt(fd) != 0 || unlockpt(fd) != 0 || ptsname_r(fd, name, sizeof name) != 0 ||
        tcgetattr(fd, &tio) != 0) {
        // close may change errno, so the cause is saved and put back for fail.
        int e = errno;
        close(fd);
        errno = e;
        fail("cannot set up the pseudo-terminal");
    }
    // Settings made on the master apply to the slave: no echo, no translation.
    cfmakeraw(&tio);
    // CLOCAL ignores modem control lines and CREAD enables receiving.
    tio.c_cflag |= CLOCAL | CREAD;
    // The master must not block: take_input reads until EAGAIN, and a blocking read would stall
    // the serving thread there.
    if (tcsetattr(fd, TCSANOW, &tio) != 0 ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        int e = errno;
        close(fd);
        errno = e;
        fail("cannot set up the pseudo-terminal");
    }
    slave = name;
    return fd;
}

timespec to_timespec(Nanos ns) {
    // A deadline already past gives a negative wait, which becomes 0 because ppoll refuses
    // negative times.
    ns = std::clamp<Nanos>(ns, 0, LONGEST_WAIT);
    return timespec{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
}

struct Incoming {
    uint8_t byte;
    Nanos due;  // when it has crossed the line
};

struct Outgoing {
    std::vector<uint8_t> bytes;
    Nanos not_before;
    std::size_t pos = 0;
};

}  // namespace

struct Simulator::State {
    State(Image img, Options opt)
        : image(std::move(img)), options(std::move(opt)), rx_pacer(options.baud),
          tx_pacer(options.baud), draw(options.random) {}

    // The thread must be joined by now, since it uses these handles. The -1 and null defaults mark
    // what was never opened, so this also cleans up when the Simulator constructor throws halfway.
    ~State() {
        if (master >= 0) close(master);
        if (wake >= 0) close(wake);
        if (poke >= 0) close(poke);
        if (log) std::fclose(log);
        if (transcript) std::fclose(transcript);
    }

    void run();
    void serve();
    void take_input(Nanos now, bool& slave_open);
    void handle(const Request& r, Nanos at);
    void finish(End how, std::string why = {});
    void send(std::vector<uint8_t> reply, Nanos at, int request_no, int sending_no, const std::string& faults);
    void put(std::vector<uint8_t> reply, Nanos at, int request_no, int sending_no, const std::string& faults);

    // Image and options are const, so the thread and callers can read them without the lock.
    const Image image;
    const Options options;
    std::string slave;
    int master = -1;
    int wake = -1;
    int poke = -1;  // release() was called
    FILE* log = nullptr;
    FILE* transcript = nullptr;
    std::thread thread;

    // Line state, touched by the serving thread only.
    RequestHunter hunter;
    LinePacer rx_pacer, tx_pacer;
    std::deque<Incoming> rx;
    std::deque<Outgoing> tx;
    std::optional<Nanos> tx_due;   // when the next byte of tx has crossed the line
    std::vector<uint8_t> out;      // bytes due, not yet taken by the device
    std::optional<std::vector<uint8_t>> held;  // a reply kept back until the next request
    int held_request = 0, held_sending = 0;
    std::string held_faults;
    FaultDraw draw;
    // One entry of the waiting line in kept, with the request and sending numbers of its own time,
    // since the current ones will have moved on when it leaves.
    struct Kept {
        std::vector<uint8_t> reply;
        Nanos at;
        int request, sending;
        std::string faults;
        bool held;         // waits for its release; the others wait only for those before them
        long release_at;   // held: the request frame whose coming releases it; 0: release()
    };
    std::deque<Kept> kept;   // from the first held reply on, every reply in line order
    uint64_t sent_kept = 0;  // replies released by release() so far
    // Either enough request frames have come, or release() has been called more often than it has
    // been used up. A release() made before a reply is held is therefore not lost: with releases =
    // 1 and sent_kept = 0 the next such reply goes straight through.
    bool releasable(const Kept& k) const {
        if (!k.held) return true;
        return k.release_at > 0 ? frames >= k.release_at : sent_kept < releases.load();
    }
    // Takes the current request and sending numbers, so call it while handling that request. With
    // frames = 4 and requests_later = 2 the reply waits for frame 6; 0 leaves it to release().
    void keep(std::vector<uint8_t> reply, Nanos at, const std::string& faults, int requests_later) {
        kept.push_back({std::move(reply), at, request_number, sending, faults, true,
                        requests_later > 0 ? frames + requests_later : 0});
    }
    Request last_request{};
    int request_number = 0, sending = 0;
    long frames = 0;  // request frames received
    bool present = false;          // the slave side is open
    Nanos last_activity = 0;

    // Seen from other threads.
    mutable std::mutex mutex;
    std::condition_variable ended;
    End how = End::running;
    std::string error;
    std::vector<Request> requests;
    std::atomic<uint64_t> received{0}, sent{0};
    std::atomic<uint64_t> releases{0};
};

// The first reason to end wins; later calls change nothing.
void Simulator::State::finish(End end, std::string why) {
    std::lock_guard lock(mutex);
    if (how != End::running) return;
    how = end;
    error = std::move(why);
    ended.notify_all();
}

void Simulator::State::run() {
    prctl(PR_SET_TIMERSLACK, 1000UL);  // wake within a microsecond of a byte's time
    // An exception leaving a thread function would terminate the program, so it is turned into
    // End::failed with its text.
    try {
        serve();
    } catch (const std::exception& e) {
        finish(End::failed, e.what());
    }
}

void Simulator::State::send(std::vector<uint8_t> reply, Nanos at, int request_no, int sending_no,
                            const std::string& faults) {
    // Once a reply is kept, later ones line up behind it even when they are ready, so that none
    // overtakes it.
    if (!kept.empty()) {
        kept.push_back({std::move(reply), at, request_no, sending_no, faults, false, 0});
        return;
    }
    put(std::move(reply), at, request_no, sending_no, faults);
}

void Simulator::State::put(std::vector<uint8_t> reply, Nanos at, int request_no, int sending_no,
                           const std::string& faults) {
    // Written when the reply joins tx, not when it is made, so the transcript shows replies in
    // line order.
    if (transcript) {
        std::fprintf(transcript, "< %d %d %s %s\n", request_no, sending_no, faults.c_str(), hex_line(reply).c_str());
        std::fflush(transcript);
    }
    // A drop fault can leave nothing. Such a reply is logged but not queued, because serve reads a
    // byte from each entry in tx.
    if (!reply.empty()) tx.push_back({std::move(reply), at});
}

void Simulator::State::handle(const Request& r, Nanos at) {
    {
        std::lock_guard lock(mutex);
        requests.push_back(r);
    }
    if (log) {
        std::fprintf(log, "%s\n", hex_line(r).c_str());
        std::fflush(log);
    }
    // Counts repeats and frames with a wrong checksum too, as the hunter hands those out as well.
    ++frames;
    // Only a frame equal to the one just before it is a repeat: A, A, B, A gives request and
    // sending 1/1, 1/2, 2/1 and 3/1.
    if (request_number > 0 && r == last_request) {
        ++sending;
    } else {
        ++request_number;
        sending = 1;
        last_request = r;
    }
    if (transcript) {
        std::fprintf(transcript, "> %d %d %s\n", request_number, sending, hex_line(r).c_str());
        std::fflush(transcript);
    }
    // A reply held back goes out first; with random faults the answer to this
    // request follows a moment later, as the telephone system takes its time.
    const bool after_late = held.has_value();
    if (held) {
        send(std::move(*held), at, held_request, held_sending, held_faults);
        held.reset();
    }

    std::optional<std::span<const uint8_t>> block;
    if (checksum_ok(r)) block = image.block(first_address(r), last_address(r));
    // A wrong checksum, addresses without a block and a block above 255 bytes all get a NAK. The
    // size test also keeps make_reply from throwing, which would end the simulation.
    if (!block || block->size() > 255) {
        send({NAK}, at, request_number, sending, "-");
        return;
    }
    std::vector<uint8_t> reply = make_reply(*block);
    // A scheduled fault takes this sending over completely; each path below returns before the
    // random draw.
    if (const Fault* f = fault_for(options.faults, request_number, sending)) {
        switch (f->kind) {
        case FaultKind::nak: reply = {NAK}; break;
        case FaultKind::silent: return;
        case FaultKind::late: at += f->amount * MS; break;
        case FaultKind::bad_checksum: reply.back() += 1; break;
        // Limited to the reply's length: dropping 10 of 8 bytes leaves an empty reply instead of
        // wrapping the size.
        case FaultKind::drop: reply.resize(reply.size() - std::min<std::size_t>(f->amount, reply.size())); break;
        case FaultKind::add: reply.insert(reply.end(), f->amount, 0xFF); break;
        case FaultKind::late_twice: held = std::move(reply); break;
        case FaultKind::held: keep(std::move(reply), at, "held", f->amount); return;
        }
        // held was emptied above, so it is set here only if the late_twice case just filled it.
        if (held) {
            std::tie(held_request, held_sending, held_faults) = std::tuple(request_number, sending, name_of(f->kind));
            return;
        }
        send(std::move(reply), at, request_number, sending, name_of(f->kind));
        return;
    }
    if (options.random.any()) {
        // If this request ended at time T, the held reply may start at T and this answer not
        // before T + 2 ms.
        if (after_late) at += ANSWER_AFTER_LATE;
        bool hold = false;
        int queued = 0;
        const std::string faults = names_of(draw.apply(reply, hold, queued));
        if (queued > 0) return keep(std::move(reply), at, faults, queued);
        if (hold) {
            held = std::move(reply);
            std::tie(held_request, held_sending, held_faults) = std::tuple(request_number, sending, faults);
            return;
        }
        send(std::move(reply), at, request_number, sending, faults);
        return;
    }
    send(std::move(reply), at, request_number, sending, "-");
}

void Simulator::State::take_input(Nanos now, bool& slave_open) {
    uint8_t buf[4096];
    for (;;) {
        ssize_t n = read(master, buf, sizeof buf);
        if (n > 0) {
            // One read can return many bytes at once; the pacer gives each its own time, as if
            // they had come singly over the line.
            for (ssize_t i = 0; i < n; ++i) rx.push_back({buf[i], rx_pacer.next(now)});
            received += n;
            last_activity = now;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Linux reports EIO on the master when no slave side is open, so this is a hangup and not
        // a failure.
        if (n < 0 && errno == EIO) slave_open = false;
        else if (n < 0 && errno != EAGAIN) fail("cannot read the pseudo-terminal");
        return;
    }
}

// Each turn handles the input that is due, releases kept replies, moves due output to the device
// and then sleeps until the next deadline or event. Input comes first because a request can
// release a reply that then goes out in the same turn.
void Simulator::State::serve() {
    last_activity = monotonic_now();
    for (;;) {
        Nanos now = monotonic_now();
        while (!rx.empty() && rx.front().due <= now) {
            Incoming in = rx.front();
            rx.pop_front();
            // Passes the time the last byte crossed the line, not the time the thread woke, so a
            // late wakeup does not shift the answer.
            if (std::optional<Request> r = hunter.feed(in.byte)) handle(*r, in.due);
        }
        // Only the front may leave, which keeps line order; replies queued behind a held one
        // follow in the same turn up to the next that must wait.
        while (!kept.empty() && releasable(kept.front())) {
            Kept& k = kept.front();
            if (k.held && k.release_at == 0) ++sent_kept;
            // A held reply starts now, while those behind it keep their own earliest time, which
            // may still lie ahead.
            put(std::move(k.reply), k.held ? now : k.at, k.request, k.sending, k.faults);
            kept.pop_front();
        }
        while (!tx.empty()) {
            Outgoing& o = tx.front();
            // The pacer is asked once per byte; tx_due keeps its answer over turns until the byte
            // is due.
            if (!tx_due) tx_due = tx_pacer.next(o.not_before);
            if (*tx_due > now) break;
            tx_due.reset();
            // Without a baud rate the rest of the reply moves in one piece.
            if (options.baud > 0) {
                out.push_back(o.bytes[o.pos++]);
            } else {
                out.insert(out.end(), o.bytes.begin() + o.pos, o.bytes.end());
                o.pos = o.bytes.size();
            }
            if (o.pos == o.bytes.size()) tx.pop_front();
        }
        bool blocked = false;
        // Bytes that fall due while the slave side is closed stay in out and are written once it
        // opens.
        if (!out.empty() && present) {
            ssize_t n = write(master, out.data(), out.size());
            if (n > 0) {
                out.erase(out.begin(), out.begin() + n);
                sent += n;
                last_activity = now;
            } else if (n < 0 && errno == EAGAIN) {
                // Makes the poll below wait for room with POLLOUT; a wait of 0 would spin instead.
                blocked = true;
            } else if (n < 0 && errno != EINTR && errno != EIO) {
                fail("cannot write the pseudo-terminal");
            }
        }

        Nanos wait = LONGEST_WAIT;
        if (!rx.empty()) wait = std::min(wait, rx.front().due - now);
        if (tx_due) wait = std::min(wait, *tx_due - now);
        if (!out.empty() && !blocked && present) wait = 0;
        // The idle limit counts from the last byte read or written and only while these queues are
        // empty; a reply in held or kept does not stop it. With idle = 500 it ends 500 ms after
        // that byte, and 0 turns it off.
        if (options.idle.count() > 0 && rx.empty() && tx.empty() && out.empty()) {
            Nanos idle_end = last_activity + Nanos(options.idle.count()) * MS;
            if (now >= idle_end) return finish(End::idle);
            wait = std::min(wait, idle_end - now);
        }

        pollfd fds[3] = {{wake, POLLIN, 0},
                         {master, short(POLLIN | (blocked ? POLLOUT : 0)), 0},
                         {poke, POLLIN, 0}};
        if (!present) {
            // A closed slave side reports POLLHUP at once: look again a little later.
            timespec ts = to_timespec(std::min(wait, ABSENT_POLL));
            // Watches only the stop descriptor, so stop() is noticed at once. The second ppoll
            // then has a wait of 0 and just checks whether the slave has opened.
            if (ppoll(fds, 1, &ts, nullptr) < 0 && errno != EINTR) fail("cannot wait (ppoll)");
            if (fds[0].revents) return finish(End::stopped);
            wait = 0;
        }
        timespec ts = to_timespec(wait);
        if (ppoll(fds, 3, &ts, nullptr) < 0) {
            if (errno == EINTR) continue;
            fail("cannot wait (ppoll)");
        }
        if (fds[0].revents) return finish(End::stopped);
        if (fds[2].revents) {
            uint64_t count;
            // Reading resets the event descriptor, or ppoll would keep returning at once. The
            // value is not needed, as releases holds the count.
            [[maybe_unused]] ssize_t n = read(poke, &count, sizeof count);
        }
        bool slave_open = !(fds[1].revents & (POLLHUP | POLLERR));
        // Input is read even if a hangup came with it, so the last bytes still count as received.
        if (fds[1].revents & POLLIN) take_input(monotonic_now(), slave_open);
        // Being closed ends the run only after the slave was open once; before that the simulator
        // keeps waiting for it.
        if (present && !slave_open) return finish(End::hangup);
        present = slave_open;
    }
}

// The thread starts last, because it uses the descriptors and log files without a lock and needs
// them all in place.
Simulator::Simulator(Image image, Options options)
    : s_(std::make_unique<State>(std::move(image), std::move(options))) {
    s_->master = open_master(s_->slave);
    s_->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    s_->poke = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (s_->wake < 0 || s_->poke < 0) fail("cannot create an event descriptor");
    if (!s_->options.log_path.empty()) {
        s_->log = std::fopen(s_->options.log_path.c_str(), "w");
        if (!s_->log)
            throw std::runtime_error("cannot create request log " + s_->options.log_path + ": " +
                                     std::strerror(errno));
    }
    if (!s_->options.transcript_path.empty()) {
        s_->transcript = std::fopen(s_->options.transcript_path.c_str(), "w");
        if (!s_->transcript)
            throw std::runtime_error("cannot create transcript " + s_->options.transcript_path + ": " +
                                     std::strerror(errno));
    }
    s_->thread = std::thread([s = s_.get()] { s->run(); });
}

Simulator::~Simulator() { stop(); }

// Joins even a thread that has already ended by itself. A second call finds nothing to join and
// returns.
void Simulator::stop() {
    if (!s_->thread.joinable()) return;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(s_->wake, &one, sizeof one);  // an eventfd this new never fills
    s_->thread.join();
}

void Simulator::release() {
    // The count goes up before the poke, or the thread could wake, see the old count and go back
    // to sleep.
    ++s_->releases;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(s_->poke, &one, sizeof one);
}

bool Simulator::wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(s_->mutex);
    // The condition is checked before sleeping too, so an end that came earlier returns true at
    // once; false means the time ran out.
    return s_->ended.wait_for(lock, timeout, [&] { return s_->how != End::running; });
}

// Set before the thread starts and left alone afterwards, so it needs no lock.
const std::string& Simulator::device() const { return s_->slave; }
const Image& Simulator::image() const { return s_->image; }

End Simulator::end() const {
    std::lock_guard lock(s_->mutex);
    return s_->how;
}

std::string Simulator::error() const {
    std::lock_guard lock(s_->mutex);
    return s_->error;
}

std::vector<Request> Simulator::requests() const {
    std::lock_guard lock(s_->mutex);
    // Returns a copy made under the lock, since the serving thread may still be adding requests.
    return s_->requests;
}

uint64_t Simulator::bytes_received() const { return s_->received; }
uint64_t Simulator::bytes_sent() const { return s_->sent; }

const char* to_string(End end) {
    switch (end) {
    case End::running: return "running";
    case End::stopped: return "stopped";
    case End::hangup: return "the other side closed the device";
    case End::idle: return "idle limit reached";
    case End::failed: return "failed";
    }
    return "?";
}

}  // namespace pabx_sim
