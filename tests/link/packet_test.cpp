// Request packets and the reply check.
#include <gtest/gtest.h>

#include <vector>

#include "link/rxtx.h"
#include "models/model.h"

namespace {

using bytes = std::vector<unsigned char>;

// The next address goes in by reference, so what make_packet stores there carries over to the
// following call, while `last` is a copy and the caller's region end stays as it was.
bytes request(unsigned long& next, unsigned long last) {
    bytes pkt(12);
    make_packet(pkt.data(), &next, &last);
    return pkt;
}

// Every request of a region, in order.
std::vector<bytes> pass(unsigned long base, int size) {
    std::vector<bytes> all;
    unsigned long next = base;
    const unsigned long last = base + size - 1;
    // The body runs before the check because even a one-byte region, where next equals last from
    // the start, needs one request. addr_ptr[1] is the end of the block just requested, so the
    // loop stops once a block reaches the region's end.
    do all.push_back(request(next, last));
    while (addr_ptr[1] != last);
    return all;
}

// Addresses are sent high byte first: the block's first address in bytes 3 to 6, its last,
// inclusive, in bytes 7 to 10.
unsigned long first_of(const bytes& p) { return (p[3] << 24) | (p[4] << 16) | (p[5] << 8) | p[6]; }
unsigned long last_of(const bytes& p) { return (p[7] << 24) | (p[8] << 16) | (p[9] << 8) | p[10]; }

// Up to 129 bytes go in one block; anything longer has 128 cut off first. So 257 gives 128 and
// then 129, but 258 leaves 130 after the first cut and ends as 128, 128 and 2.
TEST(MakePacket, BlockRule) {
    struct {
        int size;
        std::vector<int> blocks;
    } cases[] = {{1, {1}}, {39, {39}}, {129, {129}}, {130, {128, 2}}, {257, {128, 129}}, {258, {128, 128, 2}}};
    for (const auto& c : cases) {
        const auto all = pass(0x1000, c.size);
        ASSERT_EQ(all.size(), c.blocks.size()) << "size " << c.size;
        unsigned long expect_first = 0x1000;
        for (size_t k = 0; k < all.size(); ++k) {
            EXPECT_EQ(first_of(all[k]), expect_first) << "size " << c.size << " block " << k;
            EXPECT_EQ(last_of(all[k]) - first_of(all[k]) + 1, static_cast<unsigned long>(c.blocks[k]));
            expect_first += c.blocks[k];
        }
    }
}

// The closing byte is the low byte of the sum of the eight address bytes alone: 0x70 + 0x70 + 0x7F
// is 0x15F, which leaves 0x5F.
TEST(MakePacket, KnownRequests) {
    EXPECT_EQ(pass(BACKUP1_BASE, BACKUP1_SIZE).front(),
              (bytes{0x02, 0x0A, 0x08, 0x00, 0x00, 0x70, 0x00, 0x00, 0x00, 0x70, 0x7F, 0x5F}));
    const bytes first0 = pass(BACKUP0_BASE, BACKUP0_SIZE).front();
    EXPECT_EQ(bytes(first0.begin() + 7, first0.end()), (bytes{0x00, 0x00, 0x00, 0x7F, 0x7F}));
    const std::vector<bytes> only2{{0x02, 0x0A, 0x08, 0x00, 0x00, 0xE0, 0x00, 0x00, 0x00, 0xE0, 0x26, 0xE6}};
    EXPECT_EQ(pass(BACKUP2_BASE, BACKUP2_SIZE), only2);
    const bytes last0 = PORT_COUNT == 48
        ? bytes{0x02, 0x0A, 0x08, 0x00, 0x00, 0x2F, 0x80, 0x00, 0x00, 0x2F, 0xB0, 0x8E}
        : bytes{0x02, 0x0A, 0x08, 0x00, 0x00, 0x16, 0x80, 0x00, 0x00, 0x16, 0xB0, 0x5C};
    EXPECT_EQ(pass(BACKUP0_BASE, BACKUP0_SIZE).back(), last0);
    const auto all1 = pass(BACKUP1_BASE, BACKUP1_SIZE);
    EXPECT_EQ(first_of(all1.back()), PORT_COUNT == 48 ? 0xD080ul : 0xA600ul);
    EXPECT_EQ(last_of(all1.back()), PORT_COUNT == 48 ? 0xD097ul : 0xA617ul);
}

// Each region ends in one block of its own: 96 + 194 + 1 requests with 48 ports, 46 + 109 + 1
// otherwise.
TEST(MakePacket, RequestsOfADownload) {
    const size_t total = pass(BACKUP0_BASE, BACKUP0_SIZE).size() + pass(BACKUP1_BASE, BACKUP1_SIZE).size() +
                         pass(BACKUP2_BASE, BACKUP2_SIZE).size();
    EXPECT_EQ(total, PORT_COUNT == 48 ? 291u : 156u);
}

// A reply to the block last requested, with `count` as its count byte.
bytes reply(const bytes& data, int count) {
    bytes r{0x02, static_cast<unsigned char>(count)};
    // The sum covers the data but neither the start byte nor the count, and wraps at 8 bits: 0x15
    // + 0xFF + 0x02 is 0x116, so 0x16 is sent.
    unsigned char sum = 0;
    for (unsigned char b : data) {
        r.push_back(b);
        sum = static_cast<unsigned char>(sum + b);
    }
    r.push_back(sum);
    return r;
}

TEST(ReplyCheck, Cases) {
    unsigned long next = 0x7000, last = 0x7002;  // a block of 3 bytes
    // This sets the block that the replies are measured against; no case makes another request, so
    // they all meet the same 3 bytes.
    request(next, last);
    const bytes data{0x15, 0xFF, 0x02};
    struct {
        const char* what;
        bytes rx;
        int result;
    } cases[] = {
        {"good", reply(data, 3), 1},
        {"NAK as first byte", bytes{0x15, 0x03, 0x15, 0xFF, 0x02, 0x16}, 2},
        {"no start byte", bytes{0x00, 0x03, 0x15, 0xFF, 0x02, 0x16}, 2},
        {"wrong checksum", bytes{0x02, 0x03, 0x15, 0xFF, 0x02, 0x17}, 3},
        {"count below the block, sums match", reply({0x15, 0xFF}, 2), 3},
        {"count above the block", reply({0x15, 0xFF, 0x02, 0x00}, 4), 3},
        {"count beyond the buffer", bytes{0x02, 0xFF, 0x15, 0xFF, 0x02, 0x16}, 3},
    };
    for (const auto& c : cases) {
        // The buffer has its full 132 bytes, zero after the reply. A count of 0xFF would put the
        // checksum at index 257, well outside it.
        bytes rx(132, 0);
        std::copy(c.rx.begin(), c.rx.end(), rx.begin());
        EXPECT_EQ(is_error_chk_packet(rx.data(), &next, &last), c.result) << c.what;
    }
}

// Start byte, count, 129 data bytes and checksum make exactly 132.
TEST(ReplyCheck, LargestBlockFitsTheBuffer) {
    unsigned long next = 0, last = 128;  // 129 bytes
    request(next, last);
    bytes data(129);
    for (size_t k = 0; k < data.size(); ++k) data[k] = static_cast<unsigned char>(k * 3);
    const bytes rx = reply(data, 129);
    ASSERT_EQ(rx.size(), 132u);
    EXPECT_EQ(is_error_chk_packet(rx.data(), &next, &last), 1);
}

}  // namespace
