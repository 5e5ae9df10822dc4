/*
 * Models a serial port's registers on top of a serial_device. pull moves arrived bytes from the
 * device into rx_, and the program takes them out through read; a written byte waits in tx_ until
 * the device accepts it. Register changes that affect the line reach the device through apply_line
 * and set_modem_lines. Changes to the queue or the enable bits go through update_line, which
 * decides when request_ is raised.
 */
#include "platform/uart.h"

#include <algorithm>

namespace pc::hw {

machine::line_settings decode_line(unsigned divisor, uint8_t lcr) {
    machine::line_settings s{};
    s.divisor = divisor;
    // Divisor 0 gives 0 baud instead of a division by zero.
    s.baud = divisor ? divisor_1_baud / long(divisor) : 0;
    using u = uart8250;
    s.data_bits = u::FEWEST_DATA_BITS + (lcr & u::LCR_WORD_LENGTH);
    s.stop_bits = (lcr & u::LCR_TWO_STOP_BITS) ? 2 : 1;
    static const char parity[] = {'O', 'E', 'M', 'S'};
    s.parity = (lcr & u::LCR_PARITY) ? parity[(lcr & u::LCR_PARITY_KIND) >> u::LCR_PARITY_KIND_SHIFT] : 'N';
    return s;
}

void uart8250::attach(std::unique_ptr<serial_device> device) {
    device_ = std::move(device);
    // The registers may have been written earlier, so the new device is brought to their DTR and
    // RTS state.
    if (device_) device_->set_modem_lines(mcr_ & MCR_DTR, mcr_ & MCR_RTS);
}

uint8_t uart8250::read(int offset) {
    if (!device_) return open_bus;
    bool dlab = lcr_ & LCR_DLAB;
    switch (offset) {
    case RBR_THR:
        if (dlab) return dll_;
        if (!rx_.empty()) {
            last_rx_ = rx_.front();
            rx_.pop_front();
            // The pulse raises a new request if bytes remain: with two queued, reading one leaves
            // the level high, and without it the second would go unannounced.
            update_line(true);
        }
        return last_rx_;
    case IER: return dlab ? dlm_ : ier_;
    case IIR_FCR: return (ier_ & IER_RECEIVED) && !rx_.empty() ? IIR_RECEIVED : IIR_NONE_PENDING;
    case LCR: return lcr_;
    case MCR: return mcr_;
    case LSR:
        // Retries the held byte first, so a program polling for room sees the transmitter empty as
        // soon as the device takes it.
        flush_transmitter();
        return uint8_t((rx_.empty() ? 0 : LSR_DR) | (tx_ ? 0 : LSR_THRE | LSR_TEMT));
    case MSR: return device_->modem_status();
    default: return scr_;
    }
}

void uart8250::write(int offset, uint8_t value) {
    if (!device_) return;
    bool dlab = lcr_ & LCR_DLAB;
    switch (offset) {
    case RBR_THR:
        if (dlab) {
            dll_ = value;
            apply_line();
            break;
        }
        // Gives a byte still held one more chance to leave before the new one takes its place.
        flush_transmitter();
        // A byte written while the holding register is full replaces the one there.
        tx_ = value;
        flush_transmitter();
        break;
    case IER:
        if (dlab) {
            dlm_ = value;
            apply_line();
        } else {
            ier_ = value & IER_ALL;
        }
        break;
    case IIR_FCR:
        if (value & FCR_CLEAR_RX) {
            rx_.clear();
            device_->discard_input();
        }
        break;
    case LCR:
        lcr_ = value;
        apply_line();
        break;
    case MCR: {
        uint8_t old = mcr_;
        mcr_ = value & MCR_ALL;
        if ((old ^ mcr_) & (MCR_DTR | MCR_RTS)) device_->set_modem_lines(mcr_ & MCR_DTR, mcr_ & MCR_RTS);
        break;
    }
    case SCR: scr_ = value; break;
    default: break;  // LSR and MSR are read only
    }
    update_line(false);
}

bool uart8250::receive_interrupt_on() const { return (ier_ & IER_RECEIVED) && (mcr_ & MCR_OUT2); }

bool uart8250::level() const { return receive_interrupt_on() && !rx_.empty(); }

void uart8250::update_line(bool pulse) {
    bool now = level();
    // Without a pulse just a change from low to high raises a request, so further bytes arriving
    // on a high level add none.
    if (now && (!level_ || pulse)) request_ = true;
    level_ = now;
}

std::chrono::nanoseconds uart8250::character_time() const {
    const unsigned divisor = unsigned(dlm_) << 8 | dll_;
    // Divisor 0 counts as 1, so the time is not zero.
    return std::chrono::nanoseconds(int64_t(divisor ? divisor : 1) * CHARACTER_BITS * 1'000'000'000 / divisor_1_baud);
}

size_t uart8250::pull() {
    if (!device_ || gone_) return 0;
    uint8_t buf[512];
    size_t added = 0;
    while (rx_.size() < rx_limit) {
        const int room = int(std::min(sizeof buf, rx_limit - rx_.size()));
        int n = device_->receive(buf, room);
        if (n < 0) gone_ = true;  // stop waiting on it
        // Bytes already queued stay readable after the device is gone.
        if (n <= 0) break;
        rx_.insert(rx_.end(), buf, buf + n);
        added += size_t(n);
        if (n < room) break;  // a short read took all there was
    }
    update_line(false);
    return added;
}

bool uart8250::wants_input() const {
    return device_ && !gone_ && device_->descriptor() >= 0 && rx_.size() < rx_limit;
}

machine::line_settings uart8250::line() const {
    if (!device_) return machine::line_settings{};
    return device_->line();
}

void uart8250::flush_transmitter() {
    if (tx_ && device_->send(*tx_)) tx_.reset();
}

void uart8250::apply_line() {
    // DLAB is masked out because it just selects registers; switching it alone does not set the
    // device up again.
    std::pair<unsigned, uint8_t> now{unsigned(dlm_) << 8 | dll_, uint8_t(lcr_ & ~LCR_DLAB)};
    if (applied_ == now) return;
    applied_ = now;
    device_->apply(now.first, now.second);
}

}  // namespace pc::hw
