#include "console_fixture.h"

#include <cctype>
#include <cstring>
#include <stdexcept>

#include "console/sub.h"
#include "link/main.h"
#include "link/rxtx.h"
#include "link/sio.h"
#include "link/var.h"

pc_key key_of(char c) {
    static const char* const rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
    static const char* const shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
    static const uint8_t first_scan[] = {0x02, 0x10, 0x1E, 0x2B};
    if (c == ' ') return {0x39, ' '};
    for (int r = 0; r < 4; ++r)
        for (const char* const* set : {rows, shifted})
            if (const char* p = std::strchr(set[r], c); p != nullptr && c != '\0')
                return {static_cast<uint8_t>(first_scan[r] + (p - set[r])), static_cast<uint8_t>(c)};
    throw std::invalid_argument(std::string("no key types '") + c + "'");
}

std::vector<pc_key> typed(const std::string& text) {
    std::vector<pc_key> ks;
    for (char c : text) ks.push_back(key_of(c));
    return ks;
}

std::vector<pc_key> operator+(std::vector<pc_key> a, const std::vector<pc_key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Console::Console(const pc::machine::settings& s) : settings_(s), machine_(s) {}

void Console::reboot() {
    pc::machine::power_off();
    pc::machine::configure(settings_);
    SetUp();
}

void Console::SetUp() {
    set_video_ram();
    english_font();
    color = 1;
    color_set();
    std::memset(bblank, ' ', 50);
    bblank[50] = '\0';
    // The bound port's ring, empty, with nothing to pump it.
    initial();
    buffcnt = &s_buffcnt;
    rdbuff = s_rdbuff;
    flag_send = 0;
    scr_fp = nullptr;
    ybuf[0] = '\0';
    cls();
    mvcur(0, 0);
    CUROFF();
}

void Console::keys(const std::vector<pc_key>& ks) {
    for (const pc_key& k : ks) pc::machine::push_key(k.scan, k.ch);
    pc::machine::end_keys();
}
