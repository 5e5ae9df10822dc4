// The running machine: its parts, the program's service calls and its waits.
//
// Everything runs on the program's thread. Interrupts that can be delivered
// run at the program's service calls; a service call that finds nothing to
// do since the last poll waits in one wait over the serial devices, the
// keys, the wake-ups (other threads, signals) and a child program, until the
// next batch of received bytes, key, signal or tick.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/com_port.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/pic.h"
#include "platform/terminal.h"
#include "platform/ticks.h"
#include "platform/video.h"

namespace pc::hw {

// BIOS printer status (AH of interrupt 17h): not busy and selected, time-out, I/O error.
constexpr uint8_t printer_ready = 0x90, printer_time_out = 0x01, printer_io_error = 0x08;

class computer {
public:
    explicit computer(const machine::settings& s);
    ~computer();  // devices and terminal restored
    computer(const computer&) = delete;
    computer& operator=(const computer&) = delete;

    // What a service call does to the machine: `acts` changes something (a
    // port write, output), `looks` only reads (a key or time poll) and so lets
    // a polling loop idle.
    enum class call { acts, looks };
    // Every service starts here: received bytes are gathered, the interrupts
    // that can be delivered run, the tick count is refreshed, the page is
    // drawn when due.
    void service_call(call kind);
    void set_interrupt_flag(bool on);

    uint8_t port_in(uint16_t port);
    void port_out(uint16_t port, uint8_t value);
    const char* serial_fault(int com);

    // Keys: a poll (kbhit, DOS 0Bh, BIOS 16h/01h) waits when nothing has
    // happened since the previous poll. `end_counts` makes the end of input count as a key.
    bool key_poll(bool end_counts);
    // The next key, waiting for one; ESC once no more keys will come.
    pc_key wait_key();
    // The key a poll found, without taking it.
    pc_key peek_key();
    // From any thread.
    void push_key(pc_key k);
    void end_keys();
    int pending_scan = -1;  // getch's second half of a key without a character

    // Runs `shell -c command` and waits for it; interrupts go on meanwhile.
    int run_child(const char* shell, const char* command);
    // Runs the handler on vector 24h, as DOS does for a failing disk operation.
    void critical_error();

    void draw();
    void bell();
    void console_write(uint8_t ch);  // DOS console output of one character
    void print(uint8_t printer, uint8_t ch, uint8_t& status);
    // Printer 0 is always there; there is no other.
    static uint8_t printer_status(uint8_t printer) { return printer == 0 ? printer_ready : printer_time_out; }

    void advance_clock(long n);  // from any thread
    uint32_t tick_count() const { return clock_.now(); }

    machine::line_settings serial_line(int com) const { return com_[com].line(); }
    unsigned long interrupts_delivered(int com) const { return com_[com].delivered(); }
    unsigned long bells() const { return bells_; }

    const machine::settings cfg;
    video vid;

private:
    using time_point = std::chrono::steady_clock::time_point;
    // What a poll compares to see whether anything has happened.
    struct snapshot {
        uint64_t delivered, polled_bytes, keys, activity;
        uint32_t tick;
        bool ended;
        bool operator==(const snapshot&) const = default;
    };
    // Tags of the wait's descriptors.
    enum tag { wake_tag, com1_tag, com2_tag, keys_tag, child_tag };

    snapshot now() const;
    // The COM port (0, 1) whose UART an I/O port belongs to, or -1.
    int com_at(uint16_t port) const;
    // Gives the port its device on first use.
    void open_com(int com);
    // Moves what the device of `com` holds into its UART.
    void pull(int com, time_point t);
    // Bytes from the devices with input waiting (a look that does not wait),
    // then the interrupts that can be delivered.
    void look_at_devices(time_point t);
    // Gathered bytes whose time has come go to their UART; then the interrupts.
    void release_gathered(time_point t);
    // When the next gathered bytes go, if any gather.
    std::optional<time_point> next_release() const;
    bool delivers_interrupts(int com) const;
    void run_handlers();
    // The interrupt request lines the UARTs raise, by IRQ bit.
    uint8_t raised_lines() const;
    int next_irq() const;
    void take_outside_keys();
    void read_keys();
    int key_descriptor() const;
    // What the wait watches: the wake-ups, the serial devices, the keys when
    // `keys`, the child's descriptor when not -1.
    void watch(bool keys, int child_fd);
    // The one wait of an idle program, unless something happened since `before`.
    void idle_wait(const snapshot& before);
    // One wait, and what it found taken: wake-ups, bytes, keys. Whether the
    // child ended. `stale`: the terminal shows an older page, until drawn.
    bool wait_once(bool& stale);
    std::chrono::nanoseconds wait_time(time_point t, bool stale, bool& skipping) const;
    bool page_stale() const;
    void resized();
    void report_screen();

    pic8259 pic_;
    // COM1 and COM2 as on a PC: UART base port and interrupt line.
    static constexpr uint16_t com1_base = 0x3F8, com2_base = 0x2F8;
    static constexpr int com1_irq = 4, com2_irq = 3;
    com_port com_[2]{{com1_base, com1_irq}, {com2_base, com2_irq}};
    int watched_com_[2] = {-1, -1};  // a device's descriptor while the wait watches it
    keyboard keys_;
    bool iflag_ = true;
    bool in_handler_ = false;
    uint64_t polled_bytes_ = 0;  // bytes that arrived at a UART without its receive interrupt

    // Keys pushed from other threads, taken at the next service call.
    std::mutex outside_lock_;
    std::vector<pc_key> outside_keys_;
    bool outside_ended_ = false;

    host::waiter waiter_;
    int watched_keys_ = -1, watched_child_ = -1;

    terminal term_;
    ticks clock_;
    uint64_t activity_ = 0;
    std::optional<snapshot> last_poll_;  // none before the first poll
    static constexpr std::chrono::milliseconds key_read_interval{10};
    static constexpr std::chrono::milliseconds device_look_interval{1};
    time_point keys_read_{}, devices_looked_{};
    bool stdin_ended_ = false;
    bool terminal_hung_up_ = false;  // the terminal keys came from has hung up
    int printer_fd_ = -1;
    bool printer_failed_ = false;
    unsigned long bells_ = 0;
    std::string reported_[text_rows];  // the lines report_screen wrote last, by row
};

// The machine, booted on first use.
computer& booted();
// The machine if it runs, else nullptr.
computer* running();

}  // namespace pc::hw
