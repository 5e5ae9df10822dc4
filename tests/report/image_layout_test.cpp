// The database image as the download fills it: bytes at system offsets read
// back through the named fields; the WORKING regions stay zero.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "report/ramtbl2.h"

namespace {

constexpr bool QV270 = std::string_view(MODEL_NAME) == "QV-270H";

class Image : public testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    static void clear() {
        for (const backup_area& area : BACKUP_AREAS) std::memset(area.start, 0, area.size);
    }
    // The byte at `offset` of BACKUP region `m`, as the download stores it.
    static unsigned char& raw(int m, int offset) {
        return reinterpret_cast<unsigned char*>(BACKUP_AREAS[m].start)[offset];
    }
};

TEST_F(Image, AreasInPassOrder) {
    EXPECT_EQ(BACKUP_AREAS[0].start, &BACKUP0.BACKUP0_START);
    EXPECT_EQ(BACKUP_AREAS[1].start, &BACKUP1.BACKUP1_START);
    EXPECT_EQ(BACKUP_AREAS[2].start, &BACKUP2.BACKUP2_START);
    EXPECT_EQ(BACKUP_AREAS[0].size, DOC_BACKUP0_SIZE);
    EXPECT_EQ(BACKUP_AREAS[1].size, DOC_BACKUP1_SIZE);
    EXPECT_EQ(BACKUP_AREAS[2].size, DOC_BACKUP2_SIZE);
    EXPECT_EQ(BACKUP_AREAS[0].base, 0x0000u);
    EXPECT_EQ(BACKUP_AREAS[1].base, 0x7000u);
    EXPECT_EQ(BACKUP_AREAS[2].base, 0xE000u);
    EXPECT_EQ(BACKUP_AREAS[0].base + BACKUP_AREAS[0].size - 1, DOC_BACKUP0_LAST);
    EXPECT_EQ(BACKUP_AREAS[1].base + BACKUP_AREAS[1].size - 1, DOC_BACKUP1_LAST);
    EXPECT_EQ(BACKUP_AREAS[2].base + BACKUP_AREAS[2].size - 1, DOC_BACKUP2_LAST);
}

TEST_F(Image, LastByteOfAnAreaIsItsEndMarker) {
    raw(0, BACKUP_AREAS[0].size - 1) = 0x5A;
    raw(1, BACKUP_AREAS[1].size - 1) = 0x5B;
    raw(2, BACKUP_AREAS[2].size - 1) = 0x5C;
    EXPECT_EQ(BACKUP0.BACKUP0_END, 0x5A);
    EXPECT_EQ(BACKUP1.BACKUP1_END, 0x5B);
    EXPECT_EQ(BACKUP2.BACKUP2_END, 0x5C);
}

TEST_F(Image, BytesAtSystemOffsetsReadThroughTheirFields) {
    raw(0, QV270 ? 0x02A4 : 0x0304) = 0x10;
    EXPECT_EQ(BPORTB[5].KINDPT, 0x10);

    raw(0, QV270 ? 0x0119 + 2 * 79 + 4 + 11 : 0x0179 + 2 * 79 + 4 + 11) = 0xF5;
    EXPECT_EQ(BPORTB[2].USRNAM[11], static_cast<signed char>(0xF5));

    raw(0, QV270 ? 0x010E + 10 : 0x016E + 10) = 0x7F;
    EXPECT_EQ(TGRPHD[10], 0x7F);

    raw(1, QV270 ? 0x2FCD : 0x5A4D) = 0x33;
    EXPECT_EQ(SYS_SPDTBL[0].SPDPRT, 0x33);

    raw(1, 0x252D + 340 * 1 + 17 * 2 + 1) = 4;
    EXPECT_EQ(STN_SPDTBL[1][2].NOSPNM, 4);

    raw(2, 5 + 3 + 0) = static_cast<unsigned char>(0xFF);
    EXPECT_EQ(COM_PORT_TB[1].BAUDRT, -1);
    raw(2, 11) = 7;
    EXPECT_EQ(RPGM_BSTN, 7);
}

TEST_F(Image, WordsAtOddOffsetsReadLowByteFirst) {
    raw(0, 0x0065) = 0x34;
    raw(0, 0x0066) = 0x12;
    EXPECT_EQ(CALL_COST, 0x1234);

    const int dialtb = QV270 ? 0x1029 : 0x27A9;
    raw(0, dialtb + 2 * 3) = 0x21;
    raw(0, dialtb + 2 * 3 + 1) = 0x0F;
    EXPECT_EQ(DIALTB[3], 0x0F21);

    // BSPBF0 of port 0 lies at an odd offset, of port 1 at an even one.
    const int port0 = QV270 ? 0x0119 : 0x0179;
    raw(0, port0 + 28 + 1) = 0x01;
    raw(0, port0 + 79 + 28) = 0x01;
    EXPECT_TRUE(BPORTB[0].BSLCBK.BSPBF0 & 0x0100);
    EXPECT_FALSE(BPORTB[0].BSLCBK.BSPBF0 & 0x0001);
    EXPECT_EQ(BPORTB[1].BSLCBK.BSPBF0, 0x0001);
}

TEST_F(Image, StoredWordsWriteLowByteFirst) {
    CALL_COST = 0xABCD;
    EXPECT_EQ(raw(0, 0x0065), 0xCD);
    EXPECT_EQ(raw(0, 0x0066), 0xAB);
}

TEST_F(Image, StationAndTrunkBlocksShareTheirPlace) {
    BPORTB[3].BTRKBK.DRNGTB = 0x2A;
    EXPECT_EQ(BPORTB[3].BSLCBK.BSPBF0 & 0x00FF, 0x2A);
}

bool all_zero(const void* region, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(region);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

TEST_F(Image, FilledAreasLeaveTheWorkingRegionsZero) {
    for (const backup_area& area : BACKUP_AREAS) std::memset(area.start, 0xFF, area.size);
    EXPECT_EQ(RPGM_BSTN, -1);
    EXPECT_EQ(WORKING2.RPGM_STN, 0);
    EXPECT_TRUE(all_zero(&WORKING0, sizeof WORKING0));
    EXPECT_TRUE(all_zero(&WORKING1, sizeof WORKING1));
    EXPECT_TRUE(all_zero(&WORKING2, sizeof WORKING2));
}

}  // namespace
