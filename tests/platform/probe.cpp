// A small program on the virtual PC, run by the tests as a child process.
//   probe screen                draws a frame and a text, waits for a key, exits
//   probe serial exit|return|wait|throw   opens COM1 (QV_COM1), then ends through
//                               exit, through a return from main, waits for a
//                               signal, or throws an exception nobody catches
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/pc.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (std::strcmp(argv[1], "screen") == 0) {
        pc::REGS r{};
        r.h.ah = 0x0F;
        pc::int86(0x10, &r, &r);
        if (r.h.al != 3 && r.h.al != 7) {
            pc::printf("Undefined mode !\n");
            pc::exit(0);
        }
        unsigned char* page = pc::MK_FP(0xB800, 0);
        const unsigned char frame[] = {0xDA, 0xC4, 0xC4, 0xBF};
        for (int i = 0; i < 4; ++i) {
            page[i * 2] = frame[i];
            page[i * 2 + 1] = 0x3E;
        }
        r.h.ah = 0x02;
        r.h.dh = 2;
        r.h.dl = 0;
        pc::int86(0x10, &r, &r);
        pc::printf("hello");
        pc::getch();
        pc::exit(0);
    }
    if (argc == 3 && std::strcmp(argv[1], "serial") == 0) {
        pc::outportb(0x3FB, 0x03);
        if (pc::serial_fault(0)) {
            std::fprintf(stderr, "%s\n", pc::serial_fault(0));
            return 3;
        }
        if (std::strcmp(argv[2], "exit") == 0) pc::exit(0);
        if (std::strcmp(argv[2], "throw") == 0) throw std::runtime_error("probe");
        if (std::strcmp(argv[2], "wait") == 0) {
            std::fprintf(stderr, "ready\n");
            for (;;) pc::kbhit();
        }
        return 0;
    }
    return 2;
}
