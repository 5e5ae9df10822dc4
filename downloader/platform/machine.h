// The virtual PC seen from outside: how it is set up before it boots, and what
// tests can drive and look at. The downloader's own code never includes this.
//
// The machine boots on the first service call of pc.h (or the first call here
// that needs it) and runs until power_off or the end of the process. Call these
// functions from the thread that runs the program, except push_key, end_keys and
// advance_clock, which any thread may call while the machine runs.
#pragma once

#include <cstdint>
#include <string>

struct termios;  // <termios.h>, whose macros would hit the program's names

namespace pc::machine {

enum class clock_mode {
    real,       // the monotonic clock, 18.2 ticks per second
    manual,     // the tick count moves only by advance_clock
    skip_idle,  // manual, and an idle wait that nothing wakes within 1 ms moves on to the next tick
};

// The calls the serial backend makes on an open device to set it up and give
// it back. The machine makes them on the OS; a test can stand in between to
// see what a real adapter would be given.
class serial_calls {
public:
    virtual ~serial_calls() = default;
    virtual int get_settings(int fd, termios& t);        // tcgetattr
    virtual int set_settings(int fd, const termios& t);  // tcsetattr, at once
    virtual int raise_lines(int fd, int lines);          // TIOCMBIS (TIOCM_DTR, TIOCM_RTS)
    virtual int lower_lines(int fd, int lines);          // TIOCMBIC
};

struct settings {
    std::string com[2];   // serial devices behind COM1, COM2 (see port_settings.h)
    std::string com_origin[2];  // where each was set, for messages: "variable QV_COM1", "FILE:LINE", "default"
    std::string ports_error;    // the port settings could not be read: every COM port reports this
    std::string lpt1;     // file or device behind printer 0 (QV_LPT1); empty: output is dropped
    bool terminal = false;  // draw on the terminal and read its keys (default: standard
                            // output or the controlling terminal is one)
    // With no terminal to draw on, a key wait writes the page's new text lines
    // to standard error, so that the reason for a failure reaches a script
    // (default: on).
    bool screen_to_stderr = false;
    bool keys_from_stdin = true;  // without terminal keys: keys come from standard input
    int video_mode = 3;   // what BIOS function 0Fh reports (3 colour, 7 monochrome)
    clock_mode clock = clock_mode::real;  // QV_CLOCK=skip_idle selects skip_idle
    serial_calls* serial_os = nullptr;    // nullptr: the OS's own
};

// The settings a program starts with: taken from the environment and the
// port settings files.
settings from_environment();

// Sets up the machine for its next boot. A machine that is running is shut down first.
void configure(const settings& s);

// Shuts the machine down (devices and terminal restored) and
// clears its memory, ports, vectors and configuration; the next service call
// boots it again, with from_environment() unless configure is called first.
void power_off();

// Whether the machine has booted (a program that touched nothing leaves it off).
bool booted();

// Keyboard: a key as the BIOS delivers it; end_keys: no more keys will come,
// so once the keys pushed are taken every key wait returns ESC at once.
void push_key(uint8_t scan, uint8_t ch);
void end_keys();

// Clock (manual and skip_idle modes): the tick count moves on by `ticks`.
void advance_clock(long ticks);

// Screen: the characters (code page 437) and attributes of the text page.
std::string row_text(int row);
uint8_t attribute(int row, int column);
void cursor(int& row, int& column);
uint16_t cursor_shape();
// Bells rung so far (BIOS teletype or console output of 07h).
unsigned long bells();

// UART programming as the device backend last applied it.
struct line_settings {
    unsigned divisor;  // 0 until set
    long baud;         // 115200 / divisor, as the device took it
    int data_bits, stop_bits;
    char parity;       // 'N', 'E', 'O', 'M', 'S'
    bool dtr, rts;     // as asked for (a pseudo-terminal has no modem lines)
};
line_settings serial_line(int com);

// Receive interrupts delivered so far on COM1 (0) or COM2 (1).
unsigned long interrupts_delivered(int com);

}  // namespace pc::machine
