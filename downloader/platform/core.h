// The running machine: its parts, the CPU shared between the program and the
// interrupt handlers, and the waits of the program.
//
// The CPU is held by the program, except while it waits (idle, a child
// program). Interrupts pending at a service call run there, on the program's
// thread; while the program waits, the delivery thread runs them. A handler
// therefore runs between two service calls of the program, never beside its
// code, as on a PC with one CPU.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/pic.h"
#include "platform/terminal.h"
#include "platform/ticks.h"
#include "platform/uart.h"
#include "platform/video.h"

namespace pc::hw {

class core {
public:
    explicit core(const machine::settings& s);
    ~core();  // threads stopped, devices and terminal restored
    core(const core&) = delete;
    core& operator=(const core&) = delete;
    void start_delivery();

    // Service entry on the program's side: pending interrupts run, the tick
    // count is refreshed, the page is drawn when due. A passive service only
    // looks (a key or time poll) and does not count as the program doing something.
    void enter(bool passive);
    // Interrupts that can be delivered now run before the program goes on.
    void take_interrupts();
    void set_interrupt_flag(bool on);

    uint8_t port_in(uint16_t port);
    void port_out(uint16_t port, uint8_t value);
    const char* serial_fault(int com);

    // Keys: a poll (kbhit, DOS 0Bh, BIOS 16h/01h) idles when nothing has happened
    // since the previous poll. `end_counts` makes the end of input count as a key.
    bool key_poll(bool end_counts);
    // The next key, waiting for one; ESC once no more keys will come.
    pc_key wait_key();
    // The key a poll found, without taking it.
    pc_key peek_key();
    void push_key(pc_key k);
    void end_keys();
    int pending_scan = -1;  // getch's second half of a key without a character

    // The program waits for a child program; interrupts go on meanwhile.
    int run_child(const char* shell, const char* command);
    // Runs the handler on vector 24h, as DOS does for a failing disk operation.
    void critical_error();

    void draw();
    void bell();
    void console_write(uint8_t ch);  // DOS console output of one character
    void print(uint8_t printer, uint8_t ch, uint8_t& status);

    void advance_clock(long n);
    uint32_t tick_count() const { return clock_.now(); }

    machine::line_settings serial_line(int com);
    unsigned long interrupts_delivered(int com);
    unsigned long bells() const { return bells_; }

    const machine::settings cfg;
    video vid;

private:
    struct snapshot {
        uint64_t delivered, received, keys, activity;
        uint32_t tick;
        bool ended;
        bool operator==(const snapshot&) const = default;
    };
    struct com_port {
        uart8250 uart;
        bool opened = false;
        std::string fault;
        unsigned long delivered = 0;
    };

    void io_loop();
    bool run_handlers_locked(std::unique_lock<std::mutex>& l, bool delivery_thread);
    bool serve();
    void read_trickle(std::chrono::steady_clock::time_point now_time);
    int next_irq_locked() const;
    void open_com_locked(int com);
    snapshot now_locked() const;
    snapshot now();
    void wake(int fd);
    static void drain(int fd);
    void read_keys();
    // Blocks until an interrupt, a key, a tick or a byte, unless something has
    // happened since `before`.
    void wait_for_change(const snapshot& before);
    // The program lets go of the CPU, unless `unless_changed` is given and
    // something has happened since; whether it let go. With a snapshot the
    // program waits for a wake-up on main_wake_.
    bool release(const snapshot* unless_changed);
    void wake_idle_program();
    void reacquire();

    std::mutex m_;
    std::condition_variable cv_;
    // Under m_: the interrupt flag, who holds the CPU, the hardware and the keys.
    bool iflag_ = true;
    bool program_running_ = true, handler_running_ = false, main_waiting_ = false, stopping_ = false;
    bool main_polling_ = false;  // the program sleeps in its idle wait
    // Batches of a trickling line (see read_trickle).
    static constexpr std::chrono::microseconds batch_wait{3000};
    static constexpr size_t trickle = 8;
    bool program_reads_ = false;
    std::chrono::steady_clock::time_point last_pull_{};
    uint64_t delivered_total_ = 0, received_total_ = 0;
    pic8259 pic_;
    com_port com_[2];
    keyboard keys_;

    // The program's side only.
    terminal term_;
    ticks clock_;
    uint64_t activity_ = 0;
    std::optional<snapshot> last_poll_;  // none before the first poll
    static constexpr std::chrono::milliseconds key_read_interval{10};
    std::chrono::steady_clock::time_point keys_read_{};
    bool stdin_ended_ = false;
    int printer_fd_ = -1;
    bool printer_failed_ = false;
    unsigned long bells_ = 0;

    int io_wake_ = -1, main_wake_ = -1;
    std::thread io_;
};

// The machine, booted on first use.
core& booted();
// The machine if it runs, else nullptr.
core* running();
// True while a handler runs (on whichever thread runs it).
bool in_handler();

}  // namespace pc::hw
