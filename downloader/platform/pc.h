// The virtual PC: the DOS, BIOS and PC hardware services the downloader runs on.
//
// The downloader's own code reaches the machine only through this header. The
// machine boots lazily on the first call; nothing is drawn, opened or touched
// before a service is used.
//
// Interrupt handlers run inside the program's service calls (while interrupts
// are enabled), on its own thread, never beside its code: a loop that waits for
// what a handler does calls a service in every turn, as the download's receive
// loop does with kbhit and clock. A key poll that finds nothing new since the
// last one waits for the next received bytes, key or tick instead of spinning.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>

static_assert(std::endian::native == std::endian::little,
              "the register blocks alias bytes and words as on a PC");

namespace pc {

// Register blocks of the software-interrupt call, laid out as on an 8086.
union REGS {
    struct {
        uint16_t ax, bx, cx, dx, si, di, cflag, flags;
    } x;
    struct {
        uint8_t al, ah, bl, bh, cl, ch, dl, dh;
    } h;
};

struct SREGS {
    uint16_t es, cs, ss, ds;
};

// An interrupt handler; `regs` holds the interrupted registers and what the
// handler leaves there is what the interrupted code sees (AL of vector 24h).
using isr_t = void (*)(REGS& regs);

// Software interrupts: 10h video, 16h keyboard, 17h printer, 1Ah time,
// 21h DOS (0Bh, 25h, 2Ah, 35h, 39h, 3Bh). Result: AX after the call; a DOS
// error sets the carry flag (cflag) with its code in AX. Once no more keys can
// come, 16h/00h gives ESC at once and 16h/01h and 21h/0Bh report it waiting.
int int86(int intno, REGS* in, REGS* out);
int int86x(int intno, REGS* in, REGS* out, SREGS* segs);

// Segment and offset of a handler, for DOS function 25h.
uint16_t FP_SEG(isr_t handler);
uint16_t FP_OFF(isr_t handler);

// Segment and offset of data, for DOS functions that take DS:DX (39h, 3Bh): an
// address inside the machine's memory gives its own segment and offset (the
// offset below 10h), any other object gets an address of its own.
uint16_t FP_SEG(const void* data);
uint16_t FP_OFF(const void* data);

// The machine's memory (1 MB): video page at B800h/B000h, BIOS data at 0040h.
unsigned char* MK_FP(uint16_t seg, uint16_t off);

// I/O port space: the 8250 UARTs of COM1 (3F8h) and COM2 (2F8h), the 8259
// (20h, 21h). Unused ports read FFh.
uint8_t inportb(uint16_t port);
void outportb(uint16_t port, uint8_t value);

// The CPU's interrupt flag.
void disable();
void enable();

// Run-time library with its DOS behaviour.
int kbhit();                       // a key waits (never true once no more keys can come)
int getch();                       // one key, no echo; its character code (0, then the scan
                                   // code, for a key without one; 27 once no more keys can come)
long clock();                      // BIOS ticks since the program started
constexpr double CLK_TCK = 18.2;   // ticks per second
int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));  // at the BIOS cursor
FILE* fopen(const char* name, const char* mode);  // without "b": DOS text mode (LF <-> CR LF)
int system(const char* command);   // through COMSPEC; the interpreter's own "cls" is built in
void (*signal(int sig, void (*action)(int)))(int);
char* getcwd(char* buf, int size);  // the current directory; nullptr when it does not fit or is unknown
[[noreturn]] void exit(int status);  // flushes and closes the streams, hands the terminal back

// A COM port whose device could not be opened: the reason, naming the device,
// the port and where its device was set, and what to do; or why the port
// settings could not be read. nullptr while the port works. `com` is 0 for
// COM1, 1 for COM2.
// Asking opens the device if its UART has not been used yet.
const char* serial_fault(int com);

}  // namespace pc
