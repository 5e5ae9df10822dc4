#include "console/sub.h"

#include <cstdint>

#include "link/var.h"
#include "platform/pc.h"

unsigned char* video_ram = nullptr;

namespace {

constexpr int CELLS = 80 * 25;
constexpr unsigned CURSOR_HIDDEN = 0x2000;

// Byte offset of a cell in the page, in 16 bits as the segment offset is.
uint16_t cell(int row, int column) {
    return static_cast<uint16_t>(static_cast<int16_t>(row) * 160 + static_cast<int16_t>(column) * 2);
}

pc::REGS video(uint8_t function, pc::REGS in = {}) {
    pc::REGS out{};
    in.h.ah = function;
    pc::int86(0x10, &in, &out);
    return out;
}

}  // namespace

void set_video_ram() {
    switch (video(0x0F).h.al) {
    case 7:
        video_ram = pc::MK_FP(0xB000, 0x0000);
        break;
    case 3:
        video_ram = pc::MK_FP(0xB800, 0x0000);
        break;
    default:
        pc::printf("Undefined mode !\n");
        pc::exit(1);
    }
}

void cls() {
    for (int k = 0; k < CELLS; ++k) {
        video_ram[2 * k] = ' ';
        video_ram[2 * k + 1] = static_cast<unsigned char>(CN);
    }
}

void print_att(int row, int column, int c, int att) {
    unsigned char* p = video_ram + cell(row, column);
    p[0] = static_cast<unsigned char>(c);
    p[1] = static_cast<unsigned char>(att);
}

void PUTSTRNG(const char* s, int row, int column, int att) {
    // Runs on past column 79 into the next row.
    for (uint16_t off = cell(row, column); *s != '\0'; ++s, off = static_cast<uint16_t>(off + 2)) {
        video_ram[off] = static_cast<unsigned char>(*s);
        video_ram[static_cast<uint16_t>(off + 1)] = static_cast<unsigned char>(att);
    }
}

void del_box(int rr1, int cc1, int rr2, int cc2, int att) {
    for (int r = rr1; r <= rr2; ++r)
        for (int c = cc1; c <= cc2; ++c) print_att(r, c, ' ', att);
}

void mvcur(int row, int column) {
    pc::REGS in{};
    in.h.bh = 0;
    in.h.dh = static_cast<uint8_t>(row);
    in.h.dl = static_cast<uint8_t>(column);
    video(0x02, in);
}

unsigned getshape() {
    pc::REGS in{};
    in.h.bh = 0;
    return video(0x03, in).x.cx;
}

void setshape(unsigned x) {
    pc::REGS in{};
    in.x.cx = static_cast<uint16_t>(x);
    video(0x01, in);
}

void CUROFF() { setshape(getshape() | CURSOR_HIDDEN); }

void CURON() { setshape(getshape() & ~CURSOR_HIDDEN & 0xFFFF); }

void english_font() {
    auto cp437 = [](int code) { return static_cast<signed char>(code); };
    DA = cp437(0xDA); BF = cp437(0xBF); C0 = cp437(0xC0); D9 = cp437(0xD9);
    B3 = cp437(0xB3); C4 = cp437(0xC4); C5 = cp437(0xC5); C1 = cp437(0xC1);
    C2 = cp437(0xC2); B4 = cp437(0xB4); C3 = cp437(0xC3); C9 = cp437(0xC9);
    BB = cp437(0xBB); C8 = cp437(0xC8); BC = cp437(0xBC); BA = cp437(0xBA);
    CD = cp437(0xCD); CA = cp437(0xCA); CB = cp437(0xCB); CF = cp437(0xCF);
    D1 = cp437(0xD1); C7 = cp437(0xC7); B6 = cp437(0xB6);
}
