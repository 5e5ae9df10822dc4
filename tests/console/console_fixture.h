// The virtual PC set up for the console facilities: screen chosen, colour
// scheme and box characters set, port ring bound, keys scripted.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "support/rig.h"

struct pc_key {
    uint8_t scan, ch;
};

// Keys the tests type.
inline constexpr pc_key K_ESC{0x01, 0x1B}, K_ENTER{0x1C, 0x0D}, K_BACKSPACE{0x0E, 0x08},
    K_TAB{0x0F, 0x09}, K_CTRL_Z{0x2C, 0x1A}, K_CTRL_A{0x1E, 0x01}, K_F1{0x3B, 0}, K_F3{0x3D, 0},
    K_HOME{0x47, 0}, K_UP{0x48, 0}, K_PGUP{0x49, 0}, K_LEFT{0x4B, 0}, K_RIGHT{0x4D, 0},
    K_END{0x4F, 0}, K_DOWN{0x50, 0}, K_PGDN{0x51, 0}, K_INS{0x52, 0}, K_DEL{0x53, 0};

// The key of a printable character on a US keyboard.
pc_key key_of(char c);
// The keys that type `text`.
std::vector<pc_key> typed(const std::string& text);

class Console : public ::testing::Test {
protected:
    explicit Console(const pc::machine::settings& s = test_settings());
    void SetUp() override;
    // A fresh machine with the same settings, set up again: keys can be scripted anew.
    void reboot();

    // Pushes the keys, then ends the input: every further key wait gets ESC.
    static void keys(const std::vector<pc_key>& ks);
    static std::string row(int r) { return pc::machine::row_text(r); }
    static uint8_t att(int r, int c) { return pc::machine::attribute(r, c); }
    static bool cursor_hidden() { return (pc::machine::cursor_shape() & 0x2000) != 0; }
    static unsigned long bells() { return pc::machine::bells(); }

private:
    pc::machine::settings settings_;
    machine_scope machine_;
};

// Concatenates key sequences.
std::vector<pc_key> operator+(std::vector<pc_key> a, const std::vector<pc_key>& b);
