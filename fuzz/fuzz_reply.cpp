// The reply check over arbitrary received bytes and block lengths. The first
// input byte picks the block length (1 to 129); the rest is what arrived, in a
// buffer of exactly the size the receive loop fills.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "link/rxtx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned length = 1 + data[0] % 129;
    const std::size_t received = length + 3;  // STX, N, the block, checksum
    const auto reply = std::make_unique<unsigned char[]>(received);
    std::memset(reply.get(), 0, received);
    std::memcpy(reply.get(), data + 1, std::min(size - 1, received));

    unsigned long first = 0x7000, last = first + length - 1;
    addr_ptr[0] = first;
    addr_ptr[1] = last;
    const int verdict = is_error_chk_packet(reply.get(), &first, &last);

    unsigned sum = 0;
    for (unsigned k = 0; k < length; ++k) sum += reply[2 + k];
    const int expected = reply[0] != 0x02 ? 2 : reply[1] == length && reply[received - 1] == (sum & 0xFF) ? 1 : 3;
    if (verdict != expected) std::abort();
    return 0;
}
