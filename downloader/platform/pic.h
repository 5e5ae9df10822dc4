// The 8259 interrupt controller: mask register, in-service register, priority.
#pragma once

#include <cstdint>

namespace pc::hw {

class pic8259 {
public:
    // As a PC BIOS leaves it: IRQ 3, 4, 5 and 7 masked.
    static constexpr uint8_t boot_mask = 0xB8;

    uint8_t mask() const { return mask_; }
    void set_mask(uint8_t m) { mask_ = m; }
    uint8_t in_service() const { return in_service_; }

    // The IRQ (0-7) to deliver among the lines raised, or -1: not masked, and
    // no IRQ of the same or higher priority (lower number) in service.
    int next(uint8_t raised) const {
        for (int irq = 0; irq < 8; ++irq) {
            uint8_t bit = uint8_t(1u << irq);
            if (in_service_ & bit) return -1;
            if ((raised & bit) && !(mask_ & bit)) return irq;
        }
        return -1;
    }

    void begin(int irq) { in_service_ |= uint8_t(1u << irq); }

    // Non-specific end of interrupt: the highest-priority IRQ in service ends.
    void end_of_interrupt() { in_service_ &= uint8_t(in_service_ - 1); }

private:
    uint8_t mask_ = boot_mask;
    uint8_t in_service_ = 0;
};

}  // namespace pc::hw
