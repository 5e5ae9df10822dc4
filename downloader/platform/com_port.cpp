#include "platform/com_port.h"

#include <algorithm>

namespace pc::hw {

void com_port::attach(std::unique_ptr<serial_device> device, const std::string& why) {
    attached_ = true;
    fault_ = device ? std::string() : why;
    uart_.attach(std::move(device));
}

const char* com_port::fault() const {
    if (!fault_.empty()) return fault_.c_str();
    return uart_.fault();
}

void com_port::arrived(time_point t) {
    if (!gathering_) first_arrival_ = t;
    gathering_ = true;
    last_arrival_ = t;
}

std::optional<com_port::time_point> com_port::release_time() const {
    if (!gathering_) return std::nullopt;
    const auto character = uart_.character_time();
    return std::min(last_arrival_ + character + character / 8, first_arrival_ + 8 * character);
}

size_t com_port::take_input(time_point t) {
    gathering_ = false;
    const size_t added = uart_.pull();
    if (uart_.full()) {
        gathering_ = true;
        first_arrival_ = last_arrival_ = t;
    }
    return added;
}

}  // namespace pc::hw
