#include "protocol.h"

#include <gtest/gtest.h>

#include <numeric>

namespace pabx_sim {
namespace {

std::vector<uint8_t> bytes(const Request& r) { return {r.begin(), r.end()}; }

TEST(Request, KnownFrames) {
    struct Case {
        uint32_t first, last;
        std::vector<uint8_t> frame;
    } cases[] = {
        {0x0000, 0x007F, {0x02, 0x0A, 0x08, 0, 0, 0, 0, 0, 0, 0, 0x7F, 0x7F}},
        {0x7000, 0x707F, {0x02, 0x0A, 0x08, 0, 0, 0x70, 0, 0, 0, 0x70, 0x7F, 0x5F}},
        {0x2F80, 0x2FB0, {0x02, 0x0A, 0x08, 0, 0, 0x2F, 0x80, 0, 0, 0x2F, 0xB0, 0x8E}},
        {0xE000, 0xE026, {0x02, 0x0A, 0x08, 0, 0, 0xE0, 0, 0, 0, 0xE0, 0x26, 0xE6}},
        {0x01020304, 0xA0B0C0D0, {0x02, 0x0A, 0x08, 1, 2, 3, 4, 0xA0, 0xB0, 0xC0, 0xD0, 0xEA}},
    };
    for (const Case& c : cases) {
        Request r = make_request(c.first, c.last);
        EXPECT_EQ(bytes(r), c.frame) << std::hex << c.first;
        EXPECT_EQ(first_address(r), c.first);
        EXPECT_EQ(last_address(r), c.last);
        EXPECT_TRUE(checksum_ok(r));
        r[5] ^= 1;
        EXPECT_FALSE(checksum_ok(r));
    }
}

TEST(Reply, FramesTheBlockWithCountAndSum) {
    std::vector<uint8_t> block(129);
    std::iota(block.begin(), block.end(), 200);  // wraps past FFh
    std::vector<uint8_t> reply = make_reply(block);
    ASSERT_EQ(reply.size(), 132u);
    EXPECT_EQ(reply[0], 0x02);
    EXPECT_EQ(reply[1], 129);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), reply.begin() + 2));
    EXPECT_EQ(reply.back(), std::accumulate(block.begin(), block.end(), 0u) % 256);
    EXPECT_EQ(make_reply({}), (std::vector<uint8_t>{0x02, 0x00, 0x00}));
}

TEST(Request, HexLine) {
    EXPECT_EQ(hex_line(make_request(0xE000, 0xE026)), "02 0A 08 00 00 E0 00 00 00 E0 26 E6");
}

// What a hunter finds in a stream of bytes.
std::vector<std::vector<uint8_t>> hunt(const std::vector<uint8_t>& stream) {
    RequestHunter h;
    std::vector<std::vector<uint8_t>> found;
    for (uint8_t b : stream)
        if (auto r = h.feed(b)) found.push_back(bytes(*r));
    return found;
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(RequestHunter, FindsRequestsBetweenGarbage) {
    auto a = bytes(make_request(0x0000, 0x007F));
    auto b = bytes(make_request(0x7000, 0x707F));
    using F = std::vector<std::vector<uint8_t>>;
    EXPECT_EQ(hunt(a + b), (F{a, b}));
    EXPECT_EQ(hunt(std::vector<uint8_t>{0xFF, 0x02, 0x00, 0x15, 0x02, 0x0A, 0x02} + a), F{a});
    EXPECT_EQ(hunt(std::vector<uint8_t>{0x02, 0x0A, 0x02, 0x02, 0x0A} + a + std::vector<uint8_t>{0x0A}), F{a});
    EXPECT_EQ(hunt(std::vector<uint8_t>(a.begin(), a.end() - 1)), F{});  // not complete yet
}

TEST(RequestHunter, BadFrameIsHandedOutAndTheHuntGoesOnInsideIt) {
    // A broken request (only 02 0A 08 and one byte) run into a good one.
    std::vector<uint8_t> broken{0x02, 0x0A, 0x08, 0x11};
    auto good = bytes(make_request(0x7000, 0x707F));
    auto found = hunt(broken + good);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], broken + std::vector<uint8_t>(good.begin(), good.begin() + 8));
    Request bad;
    std::copy(found[0].begin(), found[0].end(), bad.begin());
    EXPECT_FALSE(checksum_ok(bad));
    EXPECT_EQ(found[1], good);
}

}  // namespace
}  // namespace pabx_sim
