// Report lines, rules and the section pattern in file mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "link/var.h"
#include "report/report_fixture.h"
#include "report/section.h"

namespace {

const std::string RULE = "  " + std::string(76, '-') + " ";
const std::string BLANK(79, ' ');

char sample[LINE_SIZE];

void write_sample() { print_data(sample, TO_FILE); }

TEST(PrintData, BlanksColumnsOneAndLastAndNulsAndDropsColumn79) {
    std::memset(sample, 'x', LINE_SIZE);
    sample[40] = '\0';
    const auto lines = file_lines_of(write_sample);
    ASSERT_EQ(lines.size(), 1u);
    std::string expected(79, 'x');
    expected[1] = ' ';
    expected[40] = ' ';
    expected[78] = ' ';
    EXPECT_EQ(lines[0], expected);
    EXPECT_EQ(std::string(sample, LINE_SIZE), std::string(LINE_SIZE, ' '));  // left blank
}

void write_rules() {
    print_line(1, 78, TO_FILE, 0);
    print_line(1, 78, TO_FILE, 1);
    print_line(1, 78, TO_FILE, 2);
    print_line(1, 78, TO_FILE, 7);
}

TEST(PrintLine, BlankRuleRuleBlank) {
    const auto lines = file_lines_of(write_rules);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], BLANK);
    EXPECT_EQ(lines[1], RULE);
    EXPECT_EQ(lines[2], RULE);
    EXPECT_EQ(lines[3], BLANK);
}

void write_head() {
    char buffer[LINE_SIZE];
    print_head(1, buffer, "  MMC11: CALL FORWARD", TO_FILE);
    print_head(1, buffer, "|STN|", TO_FILE);
}

TEST(PrintHead, TitleAtColumnOneStartsWithThreeBlanksAndHidesTheFirstBar) {
    const auto lines = file_lines_of(write_head);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], ("   MMC11: CALL FORWARD" + std::string(79, ' ')).substr(0, 79));
    EXPECT_EQ(lines[1].substr(0, 7), "  STN| ");  // the bar at column 1 never shows
}

// An 80-byte line at the start of a larger area, so a write past it stays visible.
char area[LINE_SIZE + 40];
std::string heading;

void write_long_head() { print_head(1, area, heading.c_str(), TO_FILE); }

TEST(PrintHead, NeverWritesPastTheLine) {
    for (std::size_t length : {78u, 79u, 80u, 200u}) {
        heading.clear();
        for (std::size_t i = 0; i < length; ++i) heading += static_cast<char>('a' + i % 26);
        std::memset(area, '#', sizeof area);
        const auto lines = file_lines_of(write_long_head);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "  " + heading.substr(1, 76) + " ") << length;
        EXPECT_EQ(std::string(area + LINE_SIZE, sizeof area - LINE_SIZE), std::string(sizeof area - LINE_SIZE, '#'))
            << length << " characters";
    }
}

const std::string HEADER = "|A" + std::string(76, ' ') + "|";

void two_line_heading(short& line, short file_or_scr) {
    print_section_heading(line, file_or_scr, "  MMC99: TEST", {HEADER.c_str()});
}

int records;

void write_pairs() {
    section_writer s(two_line_heading, TO_FILE, 6, 2, 39);
    for (int i = 0; i < records; ++i) {
        char* slot = s.slot();
        slot[2] = static_cast<char>('a' + i);
        put_bars(slot, {1, 38});
        s.end_record();
    }
    s.finish();
}

TEST(SectionWriter, PairsPerLineWithPendingPartialLine) {
    struct Case {
        int records;
        std::vector<std::string> body;
    };
    std::string full = BLANK, half = BLANK;
    full[2] = 'a', full[38] = '|', full[40] = '|', full[41] = 'b', full[77] = '|';
    half[2] = 'c', half[38] = '|';
    std::string full2 = full;
    full2[2] = 'c', full2[41] = 'd';
    const Case cases[] = {
        {0, {}},
        {2, {full}},
        {3, {full, half}},
        {4, {full, full2}},
    };
    for (const Case& c : cases) {
        records = c.records;
        prn_line = 0;
        const auto lines = file_lines_of(write_pairs);
        ASSERT_EQ(lines.size(), 5 + c.body.size() + 1) << c.records << " records";
        EXPECT_EQ(lines[0], BLANK);
        EXPECT_EQ(lines[1].substr(0, 16), "   MMC99: TEST  ");
        EXPECT_EQ(lines[2], RULE);
        EXPECT_EQ(lines[3].substr(0, 4), "  A ");
        EXPECT_EQ(lines[4], RULE);
        for (size_t i = 0; i < c.body.size(); ++i) EXPECT_EQ(lines[5 + i], c.body[i]) << c.records;
        EXPECT_EQ(lines.back(), RULE);
        EXPECT_EQ(prn_line, static_cast<short>(lines.size())) << "every line is counted";
    }
}

}  // namespace
