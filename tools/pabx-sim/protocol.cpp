/*
 * Builds and checks the frames of the link and picks requests out of a raw byte stream. Requests
 * carry two big-endian addresses and a one-byte sum over them; replies carry a count, the data and
 * the sum of the data. RequestHunter keeps its partial frame between calls, so it must be fed each
 * byte in line order.
 */
#include "protocol.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <stdexcept>
#include <string>

namespace pabx_sim {
namespace {

uint8_t sum(std::span<const uint8_t> bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), 0u) & 0xFF;
}

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void put_be32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = v >> (24 - 8 * i);
}

}  // namespace

Request make_request(uint32_t first, uint32_t last) {
    Request r{STX, REQUEST_COUNT_BYTE, READ_COMMAND};
    put_be32(&r[3], first);
    put_be32(&r[7], last);
    // For E000h to E026h the sum is E0h + E0h + 26h = 1E6h, kept as E6h.
    r[11] = sum(std::span(r).subspan(3, 8));
    return r;
}

uint32_t first_address(const Request& r) { return be32(&r[3]); }
uint32_t last_address(const Request& r) { return be32(&r[7]); }
bool checksum_ok(const Request& r) { return r[11] == sum(std::span(r).subspan(3, 8)); }

std::vector<uint8_t> make_reply(std::span<const uint8_t> block) {
    // The count travels in one byte, so a longer block could not be described.
    if (block.size() > 255) throw std::length_error("a reply carries at most 255 bytes");
    std::vector<uint8_t> reply(block.size() + 3);
    reply[0] = STX;
    reply[1] = uint8_t(block.size());
    std::copy(block.begin(), block.end(), reply.begin() + 2);
    reply.back() = sum(block);
    return reply;
}

std::string hex_line(std::span<const uint8_t> bytes) {
    std::string line;
    char hex[4];
    for (uint8_t b : bytes) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        if (!line.empty()) line += ' ';
        line += hex;
    }
    return line;
}

void RequestHunter::hunt(uint8_t byte) {
    static constexpr uint8_t header[] = {STX, REQUEST_COUNT_BYTE, READ_COMMAND};
    // After 02h a second 02h fails against 0Ah, resets have_ to 0 and is then taken as a new first
    // byte.
    if (have_ < 3 && byte != header[have_]) have_ = 0;  // a mismatch may itself start a header
    if (have_ < 3 && byte != header[have_]) return;
    frame_[have_++] = byte;
}

std::optional<Request> RequestHunter::feed(uint8_t byte) {
    hunt(byte);
    if (have_ < REQUEST_SIZE) return std::nullopt;
    Request done = frame_;
    have_ = 0;
    // Replaying 11 bytes cannot fill a 12-byte frame, so hunt never writes past frame_.
    if (!checksum_ok(done))
        for (std::size_t i = 1; i < REQUEST_SIZE; ++i) hunt(done[i]);
    return done;
}

}  // namespace pabx_sim
