// Field converters and text tables: characters written, fields left alone,
// values outside a table.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "report/down_ut.h"
#include "report/ramtbl1.h"

namespace {

using converter = void (*)(short, char*);

// Runs `convert` on a buffer of 'x' and returns the first `width` characters;
// the position after them must stay untouched.
std::string convert(converter convert, short value, int width) {
    char buf[16];
    std::memset(buf, 'x', sizeof buf);
    convert(value, buf);
    EXPECT_EQ(buf[width], 'x') << "wrote past its " << width << " characters";
    return std::string(buf, width);
}

struct decimal_case {
    const char* name;
    converter fn;
    short value;
    std::string expected;
};

void PrintTo(const decimal_case& c, std::ostream* os) { *os << c.name << "(" << c.value << ")"; }

class DecimalFamily : public testing::TestWithParam<decimal_case> {};

TEST_P(DecimalFamily, WritesItsField) {
    const decimal_case& c = GetParam();
    EXPECT_EQ(convert(c.fn, c.value, static_cast<int>(c.expected.size())), c.expected)
        << c.name << "(" << c.value << ")";
}

const std::string NUL(1, '\0');

INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalFamily,
    testing::Values(
        // Worked values.
        decimal_case{"char2str_3", char2str_3, 5, "  5"},
        decimal_case{"char2str_3", char2str_3, 120, "120"},
        decimal_case{"char2str_3", char2str_3, 0, "  0"},
        decimal_case{"char2str_4_20", char2str_4_20, 3, "  60"},
        decimal_case{"char2str_5_100", char2str_5_100, 15, " 1500"},
        decimal_case{"char2str_4_code", char2str_4_code, 7, "0007"},
        decimal_case{"char2str_2", char2str_2, 7, "07"},
        decimal_case{"hexa2str_2", hexa2str_2, 0x23, "23"},
        decimal_case{"nibble2byte", nibble2byte, 0x4F, "4" + NUL},
        // Blank-led: zeros after the first digit stay.
        decimal_case{"char2str_3", char2str_3, 105, "105"},
        decimal_case{"char2str_4", char2str_4, 1005, "1005"},
        decimal_case{"char2str_4", char2str_4, 100, " 100"},
        decimal_case{"char2str_4", char2str_4, 0, "   0"},
        decimal_case{"char2str_4_50", char2str_4_50, 127, "6350"},
        decimal_case{"char2str_4_100", char2str_4_100, 2, " 200"},
        decimal_case{"char2str_5_100", char2str_5_100, 0, "    0"},
        // Zero-kept: every position filled.
        decimal_case{"char2str_4_code", char2str_4_code, 0, "0000"},
        decimal_case{"char2str_4_code", char2str_4_code, 1230, "1230"},
        decimal_case{"char2str_2", char2str_2, 0, "00"},
        // Tens digit only.
        decimal_case{"char2str_5_div_10", char2str_5_div_10, 123, "2"},
        decimal_case{"char2str_5_div_10", char2str_5_div_10, 5, "0"},
        // 100 or more in two positions: the tens quotient's character.
        decimal_case{"char2str_2", char2str_2, 100, ":0"},
        decimal_case{"char2str_2", char2str_2, 109, ":9"},
        decimal_case{"char2str_2", char2str_2, 127, "#7"},
        // Digit values 10 to 15: ":*#$." and NUL.
        decimal_case{"hexa2str_2", hexa2str_2, 0x3A, "3:"},
        decimal_case{"hexa2str_2", hexa2str_2, 0xFE, NUL + "."},
        decimal_case{"char2str_3", char2str_3, 1500, NUL + "00"},
        // Negative values: division towards zero, letters and "&!?[]".
        decimal_case{"char2str_3", char2str_3, -5, "  &"},
        decimal_case{"char2str_3", char2str_3, -120, "][0"},
        decimal_case{"char2str_2", char2str_2, -7, "0Y"},
        decimal_case{"char2str_5_100", char2str_5_100, -128, "][X00"},
        decimal_case{"hexa2str_2", hexa2str_2, -1, "0]"},
        decimal_case{"char2str_4_code", char2str_4_code, -32768, " YZX"},
        // A digit value without a character: above 15 or below -32.
        decimal_case{"char2str_4_code", char2str_4_code, 16000, " 000"},
        decimal_case{"char2str_4_code", char2str_4_code, 32767, " 767"},
        decimal_case{"char2str_3", char2str_3, -3300, " 00"},
        // 16-bit arithmetic: 400 x 100 wraps to -25536.
        decimal_case{"char2str_5_100", char2str_5_100, 400, "[&&?Z"}));

TEST(Nibble2Byte, ReadsTheNibblesOfANegativeByte) {
    EXPECT_EQ(convert(nibble2byte, static_cast<signed char>(0x95), 2), "95");
    EXPECT_EQ(convert(nibble2byte, static_cast<signed char>(0xF5), 2), NUL + "5");
}

TEST(Ascvtb, HoldsTheCharacterSet) {
    EXPECT_EQ(std::string(ASCVTB, 48),
              std::string(" ABCDEFGHIJKLMNOPQRSTUVWXYZ&!?[]0123456789:*#$.") + NUL);
}

TEST(CharacterRules, DigitValues) {
    EXPECT_EQ(digit_char(0), '0');
    EXPECT_EQ(digit_char(9), '9');
    EXPECT_EQ(digit_char(10), ':');
    EXPECT_EQ(digit_char(15), '\0');
    EXPECT_EQ(digit_char(-1), ']');
    EXPECT_EQ(digit_char(-32), ' ');
    EXPECT_EQ(digit_char(16), ' ');
    EXPECT_EQ(digit_char(-33), ' ');
}

TEST(CharacterRules, NameCodesSignedOrNot) {
    EXPECT_EQ(name_char(0xD1), 'A');
    EXPECT_EQ(name_char(static_cast<signed char>(0xD1)), 'A');
    EXPECT_EQ(name_char(static_cast<signed char>(0xF5)), '5');
    EXPECT_EQ(name_char(0xFE), '.');
    EXPECT_EQ(name_char(0xD0), ' ');
    EXPECT_EQ(name_char(0xFF), ' ');
    EXPECT_EQ(name_char(static_cast<signed char>(0xFF)), ' ');
    EXPECT_EQ(name_char(0x41), ' ');
    EXPECT_EQ(name_char(0x1D1), ' ');
}

class DirectoryNumbers : public testing::Test {
protected:
    void SetUp() override { std::memset(DIALTB, 0, sizeof DIALTB); }
    void TearDown() override { std::memset(DIALTB, 0, sizeof DIALTB); }
};

TEST_F(DirectoryNumbers, MvtlnoWritesThreeDigitsOrBlanks) {
    DIALTB[3] = 0x0321;
    DIALTB[4] = 0x0F02;
    DIALTB[5] = 0x0F21;
    DIALTB[6] = 0xFFFF;
    DIALTB[7] = 0xA321;  // bits 12-15 are not read
    EXPECT_EQ(convert(mvtlno, 3, 3), "123");
    EXPECT_EQ(convert(mvtlno, 4, 3), "20 ");
    EXPECT_EQ(convert(mvtlno, 5, 3), "12 ");
    EXPECT_EQ(convert(mvtlno, 6, 3), "   ");
    EXPECT_EQ(convert(mvtlno, 7, 3), "123");
}

TEST_F(DirectoryNumbers, MvtlnoKeepsTheCallersBlanksForRefusedCodes) {
    DIALTB[PORT_CODE_COUNT - 1] = 0x0987;
    DIALTB[PORT_CODE_COUNT] = 0x0111;
    EXPECT_EQ(convert(mvtlno, PORT_CODE_COUNT - 1, 3), "789");
    EXPECT_EQ(convert(mvtlno, PORT_CODE_COUNT, 3), "xxx");
    EXPECT_EQ(convert(mvtlno, -1, 3), "xxx");  // a stored FFh
    EXPECT_EQ(convert(mvtlno, 96, 3), "xxx");
}

TEST_F(DirectoryNumbers, MvfenoWritesEveryFeatureCode) {
    for (int code = 0; code < 176; ++code) DIALTB[code] = 0x0100 | (code % 10) << 4 | 5;
    for (int code : {96, 127, 128, 162, 175}) {
        const std::string expected = std::string("5") + char('0' + code % 10) + "1";
        EXPECT_EQ(convert(mvfeno, static_cast<short>(code), 3), expected) << code;
        // The same code as a stored byte widened with its sign.
        EXPECT_EQ(convert(mvfeno, static_cast<signed char>(code), 3), expected) << code;
    }
    for (int code : {95, 176, 255, 0, 47, -1, 256 + 96, -129}) {
        EXPECT_EQ(convert(mvfeno, static_cast<short>(code), 3), "xxx") << code;
    }
}

class PortNames : public testing::Test {
protected:
    void TearDown() override { std::memset(BPORTB, 0, sizeof BPORTB); }
};

TEST_F(PortNames, NameCodesShowAscvtb) {
    std::memset(BPORTB[1].USRNAM, 0xD1, 12);
    char line[14];
    std::memset(line, ' ', sizeof line);
    mvname(1, line + 1);
    EXPECT_EQ(std::string(line, 14), " AAAAAAAAAAAA ");
}

TEST_F(PortNames, OtherBytesLeaveThePosition) {
    const unsigned char name[12] = {0xD0, 0xFF, 0x41, 0xCF, 0x00, 0xEA,
                                    0xEB, 0xEF, 0xF0, 0xF5, 0xFA, 0xFE};
    std::memcpy(BPORTB[PORT_COUNT - 1].USRNAM, name, 12);
    EXPECT_EQ(convert(mvname, PORT_COUNT - 1, 12), "xxxxxZ&]05:.");
}

TEST_F(PortNames, NoPortWritesNothing) {
    EXPECT_EQ(convert(mvname, PORT_COUNT, 12), "xxxxxxxxxxxx");
    EXPECT_EQ(convert(mvname, -1, 12), "xxxxxxxxxxxx");
}

TEST(TextTables, ValueOutsideATablePrintsItsLastEntry) {
    EXPECT_STREQ(table_entry(str_ans_mode, 2), "VOICE");
    EXPECT_STREQ(table_entry(str_ans_mode, 3), "ERROR");
    EXPECT_STREQ(table_entry(str_ans_mode, 4), "ERROR");
    EXPECT_STREQ(table_entry(str_ans_mode, static_cast<signed char>(0xFF)), "ERROR");
    EXPECT_STREQ(table_entry(str_ans_mode, 0xFF), "ERROR");
    EXPECT_STREQ(table_entry(str_baud_rate, static_cast<signed char>(0x80)), "ERR");
    EXPECT_EQ(table_entry(str_class_of_service, 5), 'F');
    EXPECT_EQ(table_entry(str_class_of_service, static_cast<signed char>(0xFF)), 'X');
    EXPECT_EQ(table_entry(str_ring_freq, 4), 'X');
    EXPECT_EQ(table_entry(char_yes_or_no, 1), 'Y');
}

TEST(TextTables, FeatureMnemonicsFollowTheCodes) {
    EXPECT_STREQ(str_feature[96 - 96], "DPC");
    EXPECT_STREQ(str_feature[127 - 96], "EMS");
    EXPECT_STREQ(str_feature[128 - 96], "GMS");
    EXPECT_STREQ(str_feature[162 - 96], "ATH");
    EXPECT_STREQ(table_entry(str_feature, 163 - 96), "X");
    EXPECT_STREQ(table_entry(str_feature, 200), "X");
    for (int i = 0; i < 67; ++i) {
        const char* m = str_feature[i];
        ASSERT_EQ(std::strlen(m), 3u) << i;
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(m[k] >= 'A' && m[k] <= 'Z') << i;
    }
}

}  // namespace
