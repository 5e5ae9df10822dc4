// The toll restriction, code and speed-dial sections MMC60-67 in file mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "link/var.h"
#include "report/mmc40_67_fixture.h"
#include "report/prnmmc.h"
#include "report/report_fixture.h"

namespace {

using lines = std::vector<std::string>;

// A stored image with nothing in use: empty toll rows and lists, unset codes.
class TollSections : public ::testing::Test {
protected:
    // The port codes end at P - 1, so P is the first code past them. The speed-dial test gives it
    // directory number 9 and uses it as a route.
    static constexpr int P = PORT_COUNT;

    void SetUp() override {
        // The image is cleared first and the FFh fills come after it, or they would be lost. They
        // are needed because zero means something in these tables: it is a dialled digit in a toll
        // row or code, and class A in an authorization entry. The wild-character flags and speed
        // dials get no fill, since zero already means nothing in use there.
        clear_image();
        prn_line = 0;
        // The fill covers the whole table, the links in TBAPTR as well as the digits, so every
        // class list starts out empty.
        std::memset(&DENYTB, 0xFF, sizeof DENYTB);
        std::memset(&ALLWTB, 0xFF, sizeof ALLWTB);
        std::memset(PBXCOD, 0xFF, sizeof PBXCOD);
        std::memset(F_AUTH_TB, 0xFF, sizeof F_AUTH_TB);
        std::memset(EXCEPT_TB, 0xFF, sizeof EXCEPT_TB);
    }

    // Writes only the codes given, and the rest of the row keeps the FFh from SetUp. There is no
    // bounds check: the longest rows in these tests have eleven codes.
    static void row(dnalentry& table, int r, std::initializer_list<int> codes) {
        int i = 0;
        for (int code : codes) table.DNALTB[r][i++] = B(code);
    }

    // Links list c through `rows`, head first, ending with `end`.
    static void list(dnalentry& table, int c, std::initializer_list<int> rows, int end) {
        // Entry 250, just past the rows 0 to 249, holds the list heads. With rows {130, 200} and
        // end 250 the head gets 130, row 130 gets 200 and row 200 gets 250. The end may be FFh,
        // 250, or a row already in the list, which closes a cycle. Lists 0 to 3 are the printed
        // columns B, C, D and E.
        int at = 250;
        for (int r : rows) {
            table.TBAPTR[at][c][1] = B(r);
            table.TBAPTR[at][c][0] = 7;  // not read
            at = r;
        }
        table.TBAPTR[at][c][1] = B(end);
    }
};

lines section(const char* title, const char* header, const lines& body) {
    // An empty body leaves six lines, with the rule under the header directly followed by the
    // closing rule.
    lines all = {BLANK, L(title), RULE, L(header), RULE};
    all.insert(all.end(), body.begin(), body.end());
    all.push_back(RULE);
    return all;
}

const char MMC60_TITLE[] = "   MMC60:TOLL DENY TABLE";
const char TOLL_HEADER[] = "    ENTRY  |    DIGIT      |    BCDE";

TEST_F(TollSections, Mmc60ShowsRowsInUseWithDigitsWildCharactersAndClasses) {
    row(DENYTB, 0, {0xFF, 1, 2, 3});  // empty whatever follows
    // FFh leaves a row unused only in the first place. Here it stands in the middle, prints as a
    // blank, and the 2 after it still shows.
    row(DENYTB, 1, {1, 0xFF, 2});
    // Codes 12, 13 and 14 print as X, Y and Z, while 10, 11 and 15 print as three blanks before
    // 0345.
    row(DENYTB, 5, {9, 12, 13, 14, 10, 11, 15, 0, 3, 4, 5});
    // A lone 0 is a digit, so the row is listed, and with no list leading to it its classes are
    // 0000.
    row(DENYTB, 7, {0});
    row(DENYTB, 130, {0, 1, 0});
    row(DENYTB, 200, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    row(DENYTB, 249, {2});
    list(DENYTB, 0, {130, 200}, 250);  // B
    // C stays empty: its head is FFh.
    list(DENYTB, 2, {5, 1}, 5);        // D: a cycle through rows 5 and 1
    // Row 249 is linked before 130 but the report goes by row number. Row 130 is also in list B,
    // hence its 1001. Rows above 127 do not fit a positive signed char, so they must be read back
    // as unsigned.
    list(DENYTB, 3, {249, 130}, 0xFF);  // E
    const lines expected = section(MMC60_TITLE, TOLL_HEADER, {
        L("       1   |  1 2          |    0010"),
        L("       5   |  9XYZ   0345  |    0010"),
        L("       7   |  0            |    0000"),
        L("     130   |  010          |    1001"),
        L("     200   |  44444444444  |    1000"),
        L("     249   |  2            |    0001"),
    });
    EXPECT_EQ(file_lines(mmc_60), expected);
    EXPECT_EQ(prn_line, 12);
}

TEST_F(TollSections, ClassListOfEveryRowInACycleEnds) {
    row(DENYTB, 0, {3});
    row(DENYTB, 249, {4});
    // Links 0 to 1, 1 to 2 and so on, with 249 back to 0. From the head at row 0 the walk reaches
    // row 249 last, so one that gave up before 250 rows would lose its class C, and one without a
    // limit would never end.
    for (int r = 0; r < 250; ++r) DENYTB.TBAPTR[r][1][1] = B((r + 1) % 250);
    DENYTB.TBAPTR[250][1][1] = 0;
    const auto got = file_lines(mmc_60);
    // Stops the test on a wrong size, before the indexes below could run past the end.
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[5], L("       0   |  3            |    0100"));
    EXPECT_EQ(got[6], L("     249   |  4            |    0100"));
}

TEST_F(TollSections, EmptyTollTablesPrintHeadingAndClosingRule) {
    EXPECT_EQ(file_lines(mmc_60), section(MMC60_TITLE, TOLL_HEADER, {}));
    EXPECT_EQ(file_lines(mmc_61), section("   MMC61:TOLL ALLOW TABLE", TOLL_HEADER, {}));
}

TEST_F(TollSections, Mmc61ReadsTheAllowTable) {
    row(ALLWTB, 3, {5, 5});
    list(ALLWTB, 1, {3}, 0xFF);
    // Filled only in the deny table: row 4 must not turn up in the allow report.
    row(DENYTB, 4, {6});
    EXPECT_EQ(file_lines(mmc_61), section("   MMC61:TOLL ALLOW TABLE", TOLL_HEADER, {
        L("       3   |  55           |    0100"),
    }));
}

TEST_F(TollSections, Mmc62ShowsFiveCodesUpToTheirEnd) {
    // Here the first FFh ends a code, so the sevens after it stay hidden, where a toll row would
    // print a blank and go on. Four digits fill the entry and need no end mark. In the last entry
    // E1h prints as A, 11 as * and 20h as a blank.
    const signed char codes[5][4] = {
        {0, B(0xFF), 7, 7}, {9, B(0xFF), B(0xFF), B(0xFF)}, {B(0xFF), 1, 2, 3},
        {1, 2, 3, 4},       {B(0xE1), 11, 0x20, 5},
    };
    std::memcpy(PBXCOD, codes, sizeof codes);
    EXPECT_EQ(file_lines(mmc_62), section(
        "   MMC62:PBX ACCESS CODE",
        "   NO |PBX CODE1| NO |PBX CODE2| NO |PBX CODE3| NO |PBX CODE4| NO |PBX CODE5",
        {L("   1  |  0      | 2  |  9      | 3  |         | 4  |  1234   | 5  |  A* 5")}));
}

TEST_F(TollSections, Mmc63ShowsFiftyCodesThreeToALine) {
    // Classes 0 to 4 print as A to E, FFh as a blank and anything else as X. Entry 6 has no code
    // but still shows its X, so the class does not depend on the code.
    const struct {
        int entry;
        std::initializer_list<int> code;
        int cos;
    } entries[] = {
        {1, {1, 2}, 0xFF}, {2, {1, 2, 3, 4}, 0}, {3, {9}, 4}, {4, {5, 5, 5, 5}, 5},
        {5, {0, 0, 0, 0}, 7}, {6, {}, 0xFE},   {49, {4, 9}, 1}, {50, {5, 0}, 2},
    };
    for (const auto& e : entries) {
        f_auth_tb& a = F_AUTH_TB[e.entry - 1];
        int i = 0;
        for (int d : e.code) a.F_AUTH_CODE[i++] = B(d);
        a.F_AUTH_COS = B(e.cos);
    }
    lines body = {
        L("   01  |  12      |       | 02  |  1234    |   A   | 03  |  9       |   E"),
        L("   04  |  5555    |   X   | 05  |  0000    |   X   | 06  |          |   X"),
    };
    // Numbers 7 to 48 are unset and fill 14 lines of three. With two lines before them and a last
    // one holding just 49 and 50, the body has 17 lines.
    for (int n = 7; n < 49; n += 3) {
        char text[80];
        std::snprintf(text, sizeof text,
                      "   %02d  |          |       | %02d  |          |       "
                      "| %02d  |          |",
                      n, n + 1, n + 2);
        body.push_back(L(text));
    }
    body.push_back(L("   49  |  49      |   B   | 50  |  50      |   C"));
    const auto got = file_lines(mmc_63);
    EXPECT_EQ(got,
              section("   MMC63:AUTHORIZATION CODE",
                      "    NO |   CODE   | CLASS |  NO |   CODE   | CLASS |  NO |   CODE   | CLASS",
                      body));
    EXPECT_EQ(body.size(), 17u);
    EXPECT_EQ(prn_line, 23);
}

TEST_F(TollSections, Mmc64ShowsFiveUrgentCodes) {
    // Eleven digits fill an entry without an end mark, and FFh in front leaves it empty. In the
    // fourth code 15 prints as a blank and 10 as a colon, the character after 9. In the fifth 30h
    // is a blank too.
    const std::initializer_list<int> codes[5] = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}, {0xFF, 1}, {0, 0}, {15, 10, 3}, {0x30, 7},
    };
    for (int i = 0; i < 5; ++i) {
        int j = 0;
        for (int d : codes[i]) EXCEPT_TB[i][j++] = B(d);
    }
    EXPECT_EQ(file_lines(mmc_64), section(
        "   MMC64:OVERRIDE TABLE", "      NO    |     URGENT CODE",
        {
            L("      1     |     12345678901"),
            L("      2     |"),
            L("      3     |     00"),
            L("      4     |      :3"),
            L("      5     |      7"),
        }));
}

TEST_F(TollSections, Mmc65ShowsTheWildCharacterFlags) {
    WILD_CHAR_TB[0][0] = 1;
    WILD_CHAR_TB[0][11] = 1;
    // Any value but zero counts as set, including 2 and the negative 80h and FFh, so the line
    // begins with 11 and ends with 1.
    const signed char z[12] = {B(0x80), 2, 0, 1, 0, 1, 0, 1, 0, 1, 0, B(0xFF)};
    std::memcpy(WILD_CHAR_TB[2], z, sizeof z);
    EXPECT_EQ(file_lines(mmc_65), section(
        "   MMC65:ASSIGN WILD CHARACTER",
        "  WILD CHAR.|     CODE     |WILD CHAR.|     CODE     |WILD CHAR.|     CODE",
        {L("       X    | 100000000001 |     Y    | 000000000000 |     Z    | 110101010101")}));
}

TEST_F(TollSections, Mmc66ShowsBypassOrFollow) {
    // Only 0 and 1 have a text. The 80h case is negative as a signed char, so a test for values
    // above 1 alone would not catch it.
    const struct {
        int stored;
        const char* text;
    } cases[] = {{0, "BYPASS TOLL RESTRICTION"}, {1, "FLLOW TOLL RESTRICTION"},
                 {2, "ERROR"}, {0x80, "ERROR"}};
    for (const auto& c : cases) {
        SATFRE = B(c.stored);
        const lines expected = {
            BLANK,
            L("   MMC66:SYSTEM SPEED DIAL TOLL RESTRICTION"),
            RULE,
            L(std::string("   BYPASS TOLL/FOLLOW TOLL  |     ") + c.text),
            RULE,
        };
        EXPECT_EQ(file_lines(mmc_66), expected) << c.stored;
    }
}

// Speed dials are numbered from 20, so 21 is entry 1. The count is in bytes of two digits each:
// three bytes 12h, 34h, 5Fh print 12345, with nothing for the F.
void speed_dial(int number, int route, int count, std::initializer_list<int> bytes) {
    spdentry& e = SYS_SPDTBL[number - 20];
    e.SPDPRT = B(route);
    e.NOSPNM = B(count);
    int j = 0;
    for (int b : bytes) e.SPNUMB[j++] = B(b);
}

TEST_F(TollSections, Mmc67ShowsSpeedDialsInUseWithAndWithoutRoute) {
    DIALTB[0] = directory_number("100");
    DIALTB[1] = directory_number("201");
    DIALTB[P] = directory_number("9");
    // An even number and the odd one after it share a line, which is left out when both are
    // unused, as with 24 and 25. Number 20 is unused but keeps a blank slot beside 21. Route FFh
    // leaves the route columns blank without a dash, while the code past the last one, at 27,
    // gives a dash with no number.
    speed_dial(21, 1, 3, {0x12, 0x34, 0x5F});
    speed_dial(22, 0xFF, 2, {0x90, 0x12});
    speed_dial(24, 1, 0, {0x11});  // empty: nothing in use
    // Fifteen bytes: the left slot stops before column 40, the right after column 77.
    speed_dial(26, P, 15, {0x01, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0x45, 0x67, 0x89, 0x01,
                           0x23, 0x45, 0x67, 0x89});
    speed_dial(27, PORT_CODE_COUNT, 15, {});
    std::memset(SYS_SPDTBL[27 - 20].SPNUMB, 0x98, 15);
    speed_dial(28, 0, 0x80, {0x12});  // negative count: in use, no digits
    speed_dial(99, 0xFF, 1, {0x07});
    EXPECT_EQ(file_lines(mmc_67), section(
        "   MMC67:ASSIGN SYSTEM SPEED DIAL",
        "   NO |  SPEED DIAL NO                  | NO |  SPEED DIAL NO",
        {
            L("      |                                 | 21 | 201- 12345"),
            L("   22 |      9012                       |    |"),
            L("   26 | 9  - 012345678901234567890123456| 27 |    - 98989898989898989898989898"),
            L("   28 | 100-                            |    |"),
            L("      |                                 | 99 |      07"),
        }));
    EXPECT_EQ(prn_line, 11);
}

TEST_F(TollSections, ReportTableReachesTheTollSections) {
    const mmc_formatter entries[] = {mmc_60, mmc_61, mmc_62, mmc_63, mmc_64,
                                     mmc_65, mmc_66, mmc_67, nop1,   nop1};
    for (int n = 60; n <= 69; ++n) EXPECT_EQ(MMC_FUNC[n], entries[n - 60]) << n;
}

}  // namespace
