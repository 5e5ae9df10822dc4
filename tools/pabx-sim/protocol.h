// The link's frames: the PC's 12-byte read request and the system's reply.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pabx_sim {

inline constexpr uint8_t STX = 0x02;
inline constexpr uint8_t NAK = 0x15;
inline constexpr uint8_t REQUEST_COUNT_BYTE = 0x0A;
inline constexpr uint8_t READ_COMMAND = 0x08;
inline constexpr std::size_t REQUEST_SIZE = 12;

using Request = std::array<uint8_t, REQUEST_SIZE>;

// The request for system addresses first..last.
Request make_request(uint32_t first, uint32_t last);

uint32_t first_address(const Request& r);
uint32_t last_address(const Request& r);
bool checksum_ok(const Request& r);  // byte 11 = sum of bytes 3 to 10

// STX, N, the N bytes, their sum; the block must hold at most 255 bytes.
std::vector<uint8_t> make_reply(std::span<const uint8_t> block);

// "02 0A 08 00 00 E0 00 00 00 E0 26 E6"
std::string hex_line(std::span<const uint8_t> bytes);

// Finds requests in a byte stream: hunts for 02h 0Ah 08h and takes the nine
// bytes after it. A frame with a wrong checksum is handed out as it is, and the
// hunt goes on from its second byte, so a request hidden in it is still found.
class RequestHunter {
public:
    std::optional<Request> feed(uint8_t byte);

private:
    void hunt(uint8_t byte);
    Request frame_{};
    std::size_t have_ = 0;
};

}  // namespace pabx_sim
