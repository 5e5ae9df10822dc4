#include "link/main.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/sub.h"
#include "link/rxtx.h"
#include "link/sio.h"
#include "link/var.h"
#include "models/model.h"
#include "platform/pc.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        // Before anything is touched: the screen, the ports, the files.
        std::fprintf(stderr, "usage: %s PORT REPORT  (PORT 0 = COM1, any other number = COM2)\n", PROGRAM_NAME);
        return 2;
    }
    start_up(argv[1]);
    if (const char* fault = port_fault()) {
        show_error(fault);
        pc::getch();
        QUIT();
    }
    color_set();
    CUROFF();
    DOWNLOAD(argv[2]);
}

namespace {

constexpr uint16_t BIOS_TICK_COUNT = 0x046C;  // at 0000:046Ch
constexpr unsigned char DIVISOR_9600 = 12;    // 115200 / 12 bd
constexpr int NORMAL_ATTRIBUTE = 0x07;        // light grey on black

}  // namespace

void start_up(const char* port_word) {
    initial();
    pc::signal(SIGINT, SIG_IGN);
    set_video_ram();
    del_box(0, 0, 24, 79, NORMAL_ATTRIBUTE);
    english_font();
    save_vector();
    Instal_int_v();
    color = 1;
    color_set();
    speed = DIVISOR_9600;
    t_ptr = pc::MK_FP(0x0000, BIOS_TICK_COUNT);
    std::memset(bblank, ' ', 50);
    bblank[50] = '\0';
    comm_port = std::atoi(port_word);
    SET_PORT();
}

void QUIT() {
    cls();
    if (scr_fp != nullptr) std::fclose(scr_fp);
    if (ram_fp != nullptr) std::fclose(ram_fp);
    program_stop();
}

void program_stop() {
    set_vector();
    pc::system("cls");
    CURON();
    pc::exit(exit_status);
}

void color_set() {
    struct scheme {
        signed char* attribute;
        int colour, mono;
    };
    static const scheme schemes[] = {
        {&CMH, 0x4F, 0x07},  {&CMH1, 0x4E, 0x07}, {&CML, 0x4C, 0x07},  {&CMB, 0x00, 0x78},
        {&CMR, 0x2E, 0x78},  {&CSH, 0x2F, 0x07},  {&CSH1, 0x24, 0x07}, {&CSL, 0x2E, 0x07},
        {&CSB, 0x00, 0x78},  {&CSR, 0x4F, 0x78},  {&CH, 0x2F, 0x07},   {&CHH, 0x2E, 0x07},
        {&CSSH, 0x1F, 0x07}, {&CSSH1, 0x1B, 0x07}, {&CSSL, 0x1B, 0x07}, {&CSSB, 0x00, 0x78},
        {&CSSR, 0x4E, 0x78}, {&CH1, 0x7F, 0x07},  {&CH2, 0x7E, 0x07},  {&CH3, 0x7F, 0x07},
        {&CH4, 0x77, 0x07},  {&CH5, 0x5E, 0x07},  {&CH6, 0x1F, 0x07},  {&CH7, 0x0E, 0x78},
        {&CH8, 0x7B, 0x07},  {&CH9, 0x33, 0x07},  {&CR1, 0x5F, 0x78},  {&CR2, 0x2F, 0x78},
        {&CH5W, 0x8B, 0xF8}, {&CN, 0x3E, 0x07},   {&CR, 0x5F, 0x78},   {&CW, 0xCE, 0xF8},
        {&CWW, 0xCF, 0xF8},  {&CK, 0x3F, 0x07},   {&CL, 0x3B, 0x07},   {&CM, 0x3E, 0x07},
    };
    for (const scheme& s : schemes) *s.attribute = static_cast<signed char>(color ? s.colour : s.mono);
}
