// The BIOS keyboard buffer and how keys of a terminal become PC keys.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace pc::hw {

struct pc_key {
    uint8_t scan, ch;
};

constexpr pc_key esc_key{0x01, 0x1B};

// A byte typed on a terminal or read from standard input, as the PC key that gives it.
pc_key key_for_byte(uint8_t byte);
// A curses function key (KEY_UP, KEY_F(1) ...), or nothing for keys a PC has not.
std::optional<pc_key> key_for_curses(int code);

class keyboard {
public:
    void push(pc_key k) {
        keys_.push_back(k);
        ++pushed_;
    }
    // No more keys will come once the buffer is empty.
    void end() { ended_ = true; }
    bool ended() const { return ended_ && keys_.empty(); }
    bool waiting() const { return !keys_.empty(); }
    const pc_key& front() const { return keys_.front(); }
    pc_key take() {
        pc_key k = keys_.front();
        keys_.pop_front();
        return k;
    }
    // Changes whenever a key arrives.
    uint64_t arrivals() const { return pushed_; }

private:
    std::deque<pc_key> keys_;
    bool ended_ = false;
    uint64_t pushed_ = 0;
};

}  // namespace pc::hw
