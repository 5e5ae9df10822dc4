// Key waits, yes/no, input fields, the command editor, the menu, the frame,
// the text tests and the cell helpers.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/sub.h"
#include "console/sub_dialogs.h"
#include "console/sub_pager.h"
#include "console_fixture.h"
#include "link/sio.h"
#include "link/var.h"

namespace {

using Dialogs = Console;

TEST_F(Dialogs, YesOrNoAnswersByScanCode) {
    struct answer {
        std::vector<pc_key> keys;
        int result;
        unsigned long bells;
    };
    const answer cases[] = {
        {typed("y"), 0x15, 0}, {typed("Y"), 0x15, 0}, {typed("N"), 0x31, 0},
        {{K_ESC}, 0x01, 0},    {{K_CTRL_Z}, 0x01, 0}, {typed("x5") + typed("n"), 0x31, 2},
        {{K_ENTER, {0x15, 0x19}}, 0x15, 1},  // Ctrl-Y is Y
    };
    for (const answer& a : cases) {
        SCOPED_TRACE(a.result);
        reboot();
        print_att(5, 10, 'z', 0x70);
        keys(a.keys);
        const unsigned long before = bells();
        EXPECT_EQ(yes_or_no(5, 10, 0x1F), a.result);
        EXPECT_EQ(bells() - before, a.bells);
        EXPECT_TRUE(cursor_hidden());
        int r = 0, c = 0;
        pc::machine::cursor(r, c);
        EXPECT_EQ(r, 5);
        EXPECT_EQ(c, 10);
        // A wrong key blanks the answer cell.
        if (a.bells > 0) {
            EXPECT_EQ(att(5, 10), 0x1F);
        }
    }
}

TEST_F(Dialogs, KeyWaitsEndWithEscWhenTheInputEnds) {
    keys({});
    EXPECT_EQ(WAITING(), SC_ESC);
    EXPECT_EQ(yes_or_no(1, 1, CN), SC_ESC);
    char s[10];
    EXPECT_EQ(call_getinput(s, 5, CK, 0, 2, 2, 0, 0), -1);
    const char* items[] = {"a", "b"};
    EXPECT_EQ(MENU_SEL(items, 2, 3, 3, 1, 1, 1, CN), -1);
    get_command();
    EXPECT_STREQ(xbuf, "return");
}

TEST_F(Dialogs, KeyWaitPumpsTheBoundRingOnlyWhileSending) {
    s_buffer[0] = 0x41;
    s_buffer[1] = 0x42;
    head = 2;
    s_buffcnt = 2;
    keys(typed("q"));
    EXPECT_EQ(WAITING(), 0x10);
    EXPECT_EQ(s_buffcnt, 2) << "nothing is taken while no download talks";

    reboot();
    s_buffer[0] = 0x41;
    s_buffer[1] = 0x42;
    head = 2;
    s_buffcnt = 2;
    flag_send = 1;
    keys(typed("q"));
    EXPECT_EQ(WAITING(), 0x10);
    EXPECT_EQ(s_buffcnt, 1) << "one byte per turn of the wait";
    flag_send = 0;
}

// The screen as the dump frames it, read back from a dump stream.
std::vector<std::string> dump_lines(FILE* fp) {
    std::rewind(fp);
    std::vector<std::string> lines;
    std::string line;
    for (int c; (c = std::fgetc(fp)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST_F(Dialogs, WaitingAfterCtrlAReturnsTheAKeyAndDumpsTheScreen) {
    keys({K_CTRL_A});
    EXPECT_EQ(WAITING(), 0x1E) << "no dump stream: nothing written, no failure";

    reboot();
    PUTSTRNG("dumped", 3, 0, CN);
    scr_fp = std::tmpfile();
    ASSERT_NE(scr_fp, nullptr);
    keys({K_CTRL_A});
    EXPECT_EQ(WAITING(), 0x1E);
    const std::vector<std::string> lines = dump_lines(scr_fp);
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[0], "\xDA" + std::string(80, '\xC4') + "\xBF");
    EXPECT_EQ(lines[4], "\xB3" "dumped" + std::string(74, ' ') + "\xB3");
    EXPECT_EQ(lines[26], "\xC0" + std::string(80, '\xC4') + "\xD9");
    EXPECT_EQ(lines[27], "\f");
    std::fclose(scr_fp);
    scr_fp = nullptr;
}

TEST_F(Dialogs, FontQuestionFramesItsQuestionAndSetsTheBoxCharacters) {
    scr_fp = std::tmpfile();
    ASSERT_NE(scr_fp, nullptr);
    keys(std::vector{K_CTRL_A} + typed("y"));  // a dump while the question waits, then Y
    EXPECT_EQ(set_font(), 1);
    EXPECT_EQ(DA, 0x01);
    EXPECT_EQ(C4, 0x06);
    EXPECT_EQ(CF, 0x15);
    EXPECT_EQ(C3, 0x19);
    int r = 0, c = 0;
    pc::machine::cursor(r, c);
    EXPECT_EQ(r, 12);
    EXPECT_EQ(c, 60);
    // Erased in CH9 afterwards.
    for (int row = 11; row <= 14; ++row) EXPECT_EQ(att(row, 20), static_cast<uint8_t>(CH9));
    EXPECT_EQ(att(14, 62), static_cast<uint8_t>(CH9));
    EXPECT_EQ(row(12).substr(20, 43), std::string(43, ' '));

    const std::vector<std::string> shot = dump_lines(scr_fp);
    ASSERT_EQ(shot.size(), 28u);
    auto screen = [&](int row) { return shot[static_cast<size_t>(row) + 1].substr(1, 80); };
    EXPECT_EQ(screen(11).substr(20, 43), "\xDA" + std::string(41, '\xC4') + "\xBF");
    EXPECT_EQ(screen(12).substr(20, 43), "\xB3 Is your pc korean DOS or not? (y/n) :   \xB3");
    EXPECT_EQ(screen(13).substr(20, 43), "\xC0" + std::string(41, '\xC4') + "\xD9");
    EXPECT_EQ(screen(14).substr(39, 5), " ESC ");
    std::fclose(scr_fp);
    scr_fp = nullptr;

    reboot();
    korean_font();
    keys(typed("n"));
    EXPECT_EQ(set_font(), 1);
    EXPECT_EQ(static_cast<unsigned char>(DA), 0xDA);

    reboot();
    korean_font();
    keys({K_ESC});
    EXPECT_EQ(set_font(), 0);
    EXPECT_EQ(DA, 0x01) << "ESC keeps the set";
    english_font();
}

TEST_F(Dialogs, PromptsAndMessages) {
    keys(typed("k"));
    EXPECT_EQ(any_key(3, 5), 0x25);
    EXPECT_EQ(row(3).substr(5, 16), " Press any key. ");
    EXPECT_EQ(att(3, 5), static_cast<uint8_t>(CW));
    select_msg("PORT", 6, 1);
    EXPECT_EQ(row(6).substr(1, 13), " SELECT PORT ");
    EXPECT_EQ(att(6, 13), static_cast<uint8_t>(CW));
    stop_msg();
    EXPECT_EQ(row(24).substr(20, 42), " If you want to stop, then press ESC key. ");
    EXPECT_EQ(att(24, 20), static_cast<uint8_t>(CR));
}

struct field_case {
    const char* name;
    std::vector<pc_key> keys;
    int length, del, type;
    long max_val;
    int result;
    unsigned long bells;
    const char* text;  // what the field holds, when the result leaves it defined
};

class InputField : public Console, public ::testing::WithParamInterface<field_case> {};

TEST_P(InputField, EndsAndValidatesByItsModeAndType) {
    const field_case& f = GetParam();
    char s[50];
    keys(f.keys);
    const unsigned long before = bells();
    EXPECT_EQ(call_getinput(s, f.length, CK, f.del, 4, 10, f.max_val, f.type), f.result);
    EXPECT_EQ(bells() - before, f.bells);
    if (f.text != nullptr) {
        EXPECT_STREQ(s, f.text);
    }
    EXPECT_TRUE(cursor_hidden());
}

const pc_key ENTER = K_ENTER;

INSTANTIATE_TEST_SUITE_P(
    Cases, InputField,
    ::testing::Values(
        field_case{"type1_256_refused", typed("256") + std::vector{ENTER} + typed("255") + std::vector{ENTER},
                   5, 0, 1, 255, 1, 1, "255"},
        field_case{"type1_0255", typed("0255") + std::vector{ENTER}, 5, 0, 1, 255, 1, 0, "0255"},
        field_case{"type1_empty", {K_ENTER}, 5, 0, 1, 255, 0, 0, ""},
        field_case{"type1_blank_is_no_digit", typed(" 25") + std::vector{ENTER, K_ESC}, 5, 0, 1, 255, -1, 1, nullptr},
        field_case{"type1_beyond_32_bits", typed("4294967296") + std::vector{ENTER, K_ESC}, 10, 0, 1, 255, -1, 1, nullptr},
        field_case{"type2_blanks_refused", typed("   ") + std::vector{ENTER, K_ESC}, 8, 0, 2, 0, -1, 1, nullptr},
        field_case{"type2_first_word", typed("  1F xyz") + std::vector{ENTER}, 8, 0, 2, 0, 1, 0, "  1F xyz"},
        field_case{"type4_digits", typed("12a") + std::vector{ENTER} + typed("12") + std::vector{ENTER}, 5, 0, 4, 0, 1, 1, "12"},
        field_case{"type5_limit", typed("100") + std::vector{ENTER} + typed("ff") + std::vector{ENTER}, 8, 0, 5, 255, 1, 1, "ff"},
        field_case{"type5_no_negative_wrap", typed("FFFFFFFF") + std::vector{ENTER, K_ESC}, 8, 0, 5, 255, -1, 1, nullptr},
        field_case{"type3_any", typed("-x y") + std::vector{ENTER}, 5, 0, 3, 0, 1, 0, "-x y"},
        field_case{"dollar_cancels", typed("ab$"), 5, 0, 0, 0, -1, 0, nullptr},
        field_case{"ctrl_z_cancels", typed("ab") + std::vector{K_CTRL_Z}, 5, 0, 0, 0, -1, 0, nullptr},
        field_case{"too_long_rings", typed("abcd") + std::vector{ENTER}, 3, 0, 0, 0, 1, 1, "abc"},
        field_case{"key_without_character", std::vector{K_F1} + typed("a") + std::vector{ENTER}, 3, 0, 0, 0, 1, 1, "a"},
        field_case{"backspace", typed("ab") + std::vector{K_BACKSPACE} + typed("c") + std::vector{ENTER}, 5, 0, 0, 0, 1, 0, "ac"},
        field_case{"backspace_on_empty", std::vector{K_BACKSPACE} + typed("a") + std::vector{ENTER}, 5, 0, 0, 0, 1, 1, "a"},
        field_case{"tab_is_a_character", typed("a") + std::vector{K_TAB, ENTER}, 5, 0, 0, 0, 1, 0, "a\t"},
        field_case{"mode1_del", typed("12") + std::vector{K_DEL}, 5, 1, 1, 9, 0x53, 0, nullptr},
        field_case{"mode2_down_after_text", typed("ab") + std::vector{K_DOWN}, 5, 2, 0, 0, 0x50, 0, "ab"},
        field_case{"mode2_up_on_empty", {K_UP}, 5, 2, 0, 0, 0x48, 0, ""},
        field_case{"mode2_enter", typed("ab") + std::vector{ENTER}, 5, 2, 0, 0, 0x1C, 0, "ab"},
        field_case{"mode2_enter_on_empty", {K_ENTER}, 5, 2, 0, 0, 0, 0, ""},
        field_case{"mode2_refused_then_tab", typed("x") + std::vector{K_PGDN} + typed("7") + std::vector{K_TAB}, 5, 2, 4, 0, 0x0F, 1, "7"},
        field_case{"mode2_keypad_8_is_up", typed("1") + std::vector{pc_key{0x48, '8'}}, 5, 2, 0, 0, 0x48, 0, "1"},
        field_case{"mode0_keypad_8_is_a_digit", std::vector{pc_key{0x48, '8'}, ENTER}, 5, 0, 1, 99, 1, 0, "8"},
        field_case{"mode1_keypad_point_is_del", typed("1") + std::vector{pc_key{0x53, '.'}}, 5, 1, 0, 0, 0x53, 0, nullptr},
        field_case{"mode20_ends_when_full", typed("abc"), 3, 20, 0, 0, 1, 0, "abc"},
        field_case{"mode50_hidden", typed("pw") + std::vector{ENTER}, 5, 50, 0, 0, 1, 0, "pw"},
        field_case{"ctrl_a_is_no_character", typed("a") + std::vector{K_CTRL_A, ENTER}, 5, 0, 0, 0, 1, 0, "a"}),
    [](const ::testing::TestParamInfo<field_case>& test) { return std::string(test.param.name); });

TEST_F(Console, InputFieldKeepsTheCallersTextUntilTheFirstCharacter) {
    PUTSTRNG("old", 4, 10, CN);
    char s[10];
    keys({K_ENTER});
    EXPECT_EQ(call_getinput(s, 5, CK, 0, 4, 10, 0, 0), 0);
    EXPECT_EQ(row(4).substr(10, 5), "old  ");
    EXPECT_EQ(att(4, 10), static_cast<uint8_t>(CN));

    reboot();
    keys(typed("x"));
    call_getinput(s, 5, CK, 0, 4, 10, 0, 0);
    EXPECT_EQ(row(4).substr(10, 6), "x     ");
    for (int c = 10; c < 15; ++c) EXPECT_EQ(att(4, c), static_cast<uint8_t>(CK));
}

TEST_F(Console, RefusedInputFieldIsErased) {
    PUTSTRNG("zzzzzzz", 4, 10, CN);
    char s[10];
    keys(typed("300") + std::vector{K_ENTER, K_ESC});
    EXPECT_EQ(call_getinput(s, 5, CK, 0, 4, 10, 255, 1), -1);
    EXPECT_EQ(row(4).substr(10, 7), "     zz");
    EXPECT_EQ(att(4, 14), static_cast<uint8_t>(CK));
}

TEST_F(Console, HiddenFieldShowsStars) {
    char s[10];
    keys(typed("abc") + std::vector{K_ENTER});
    EXPECT_EQ(call_getinput(s, 5, CK, 50, 7, 3, 0, 0), 1);
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(row(7).substr(3, 5), "***  ");
}

struct command_case {
    std::vector<pc_key> keys;
    const char* command;
};

TEST_F(Console, CommandEditorTakesTheTemplateKeys) {
    const command_case cases[] = {
        {{K_F1, K_F1, K_ENTER}, "di"},
        {{K_F3, K_ENTER}, "dir a:"},
        {{K_DEL, K_F3, K_ENTER}, "ir a:"},
        {typed("x") + std::vector{K_F3, K_ENTER}, "xir a:"},
        {std::vector{K_INS} + typed("x") + std::vector{K_F3, K_ENTER}, "xdir a:"},
        {std::vector{pc_key{0x52, '0'}} + typed("x") + std::vector{K_F3, K_ENTER}, "xdir a:"},
        {std::vector{pc_key{0x53, '.'}, K_F3, K_ENTER}, "ir a:"},
        {typed("ab") + std::vector{K_BACKSPACE, K_F3, K_ENTER}, "air a:"},
        {std::vector{K_F1, K_F1} + typed("X") + std::vector{K_F1, K_F1, K_ENTER}, "diX a"},
        {std::vector{K_CTRL_A, K_ENTER}, "\x01"},
        {std::vector{K_F1, K_ESC}, "return"},
        {std::vector{K_F1, K_CTRL_Z}, "return"},
    };
    for (const command_case& c : cases) {
        SCOPED_TRACE(c.command);
        reboot();
        std::strcpy(ybuf, "dir a:");
        mvcur(5, 4);
        keys(c.keys);
        EXPECT_EQ(get_command(), 0);
        EXPECT_STREQ(xbuf, c.command);
        EXPECT_STREQ(ybuf, "dir a:");
    }
}

TEST_F(Console, CommandEditorShowsWhatItTakes) {
    std::strcpy(ybuf, "dir a:");
    mvcur(5, 4);
    keys(typed("ab") + std::vector{K_BACKSPACE, K_F3, K_ENTER});
    get_command();
    EXPECT_EQ(row(5).substr(0, 12), "    air a:  ");
    int r = 0, c = 0;
    pc::machine::cursor(r, c);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(c, 10);
}

TEST_F(Console, CommandLineHoldsFortyNineCharacters) {
    std::strcpy(ybuf, "");
    mvcur(3, 0);
    keys(typed(std::string(51, 'a')) + std::vector{K_ENTER});
    const unsigned long before = bells();
    get_command();
    EXPECT_EQ(std::string(xbuf), std::string(49, 'a'));
    EXPECT_EQ(bells() - before, 2u);

    reboot();
    std::memset(ybuf, 'b', 49);
    ybuf[49] = '\0';
    mvcur(3, 0);
    keys(std::vector{K_INS} + typed("a") + std::vector{K_F3, K_ENTER});  // F3 stops at the limit
    get_command();
    EXPECT_EQ(std::string(xbuf), "a" + std::string(48, 'b'));
}

struct menu_case {
    std::vector<pc_key> keys;
    int start, help, result;
};

TEST_F(Console, MenuMovesItsMarkAndReturnsTheChoice) {
    const menu_case cases[] = {
        {{K_UP, K_ENTER}, 0, 0, 2},
        {{K_DOWN, K_DOWN, K_ENTER}, 2, 0, 1},
        {{K_DOWN, K_ENTER}, 2, 0, 0},
        {{K_END, K_ENTER}, 0, 0, 2},
        {{K_END, K_HOME, K_ENTER}, 1, 0, 0},
        {std::vector{K_DOWN} + typed("h"), 0, 1, -11},
        {typed("H"), 0, 1, -10},
        {typed("h") + std::vector{K_ENTER}, 1, 0, 1},
        {{K_LEFT, K_CTRL_A, K_ENTER}, 1, 0, 1},
        {{K_DOWN, K_ESC}, 0, 1, -1},
        {{K_CTRL_Z}, 0, 1, -1},
    };
    const char* items[] = {"first", "second item", "third"};
    for (const menu_case& m : cases) {
        SCOPED_TRACE(m.result);
        reboot();
        keys(m.keys);
        EXPECT_EQ(MENU_SEL(items, 3, 4, 10, m.start, 1, m.help, CN), m.result);
    }
}

TEST_F(Console, MenuFramesItsItemsAndMarksOneInCR) {
    const char* items[] = {"first", "second item", "third"};
    keys({K_END, K_ENTER});
    EXPECT_EQ(MENU_SEL(items, 3, 4, 10, 0, 1, 0, 0x1E), 2);
    // Frame over rows 4..8 and columns 10..24 (longest item 11 + 3).
    EXPECT_EQ(row(4).substr(10, 15), "\xDA" + std::string(13, '\xC4') + "\xBF");
    EXPECT_EQ(row(5).substr(10, 15), "\xB3 first       \xB3");
    EXPECT_EQ(row(6).substr(10, 15), "\xB3 second item \xB3");
    EXPECT_EQ(row(8).substr(10, 15), "\xC0" + std::string(13, '\xC4') + "\xD9");
    EXPECT_EQ(att(4, 10), 0x1E);
    EXPECT_EQ(att(5, 12), 0x1E) << "the first item is no longer marked";
    EXPECT_EQ(att(7, 12), static_cast<uint8_t>(CR));
    EXPECT_EQ(att(7, 16), static_cast<uint8_t>(CR));
    EXPECT_EQ(att(7, 17), 0x1E) << "items are drawn at their own length";

    reboot();
    keys({K_ENTER});
    MENU_SEL(items, 3, 4, 10, 1, 0, 0, 0x1E);
    EXPECT_EQ(row(4), std::string(80, ' ')) << "no frame without box_flag";
    EXPECT_EQ(row(6).substr(12, 11), "second item");
    EXPECT_EQ(att(6, 12), static_cast<uint8_t>(CR));
}

TEST_F(Console, FrameLeavesItsInside) {
    for (int r = 0; r < 5; ++r) PUTSTRNG("xxxxxxxx", r, 0, 0x70);
    make_box(1, 1, 3, 5, 0x1F);
    EXPECT_EQ(row(0).substr(0, 8), "xxxxxxxx");
    EXPECT_EQ(row(1).substr(0, 8), "x\xDA\xC4\xC4\xC4\xBFxx");
    EXPECT_EQ(row(2).substr(0, 8), "x\xB3xxx\xB3xx");
    EXPECT_EQ(row(3).substr(0, 8), "x\xC0\xC4\xC4\xC4\xD9xx");
    EXPECT_EQ(att(2, 3), 0x70);
    EXPECT_EQ(att(2, 5), 0x1F);
}

TEST(TextTests, HexaDecimalBlankAndArrow) {
    struct hexa_case {
        const char* s;
        int result;
    };
    for (const hexa_case& h : {hexa_case{"1F", 1}, {"  1F xyz", 1}, {"abcdef09", 1}, {"1G", 0},
                               {"", 0}, {"   ", 0}, {"\x80\xFF" "A", 1}, {"A\x80zz", 1}, {"-1", 0}})
        EXPECT_EQ(hexa(h.s), h.result) << '"' << h.s << '"';
    for (const hexa_case& d : {hexa_case{"0255", 1}, {"", 0}, {" 25", 0}, {"+1", 0}, {"12a", 0}})
        EXPECT_EQ(DECIMAL_DATA(d.s), d.result) << '"' << d.s << '"';
    for (const hexa_case& b : {hexa_case{"", 1}, {"  \t", 1}, {"\x80\xA0", 1}, {" .", 0}})
        EXPECT_EQ(blank_line(b.s), b.result) << '"' << b.s << '"';
    int navigation = 0;
    for (int key = 0; key < 256; ++key) navigation += arrow_key(key);
    EXPECT_EQ(navigation, 10);
    for (int key : {0x0F, 0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x53}) EXPECT_EQ(arrow_key(key), 1);
}

TEST(TextTests, Findword) {
    EXPECT_EQ(findword("copy return.txt", "return"), 5);
    EXPECT_EQ(findword("Return", "return"), -1);
    EXPECT_EQ(findword("rereturn", "return"), 2);
    EXPECT_EQ(findword("retur", "return"), -1);
    EXPECT_EQ(findword("abc", ""), 0);
    EXPECT_EQ(findword("", ""), -1);
}

TEST_F(Console, CellHelpers) {
    PUTSTRNG("abc", 3, 0, 0x70);
    mvcur(3, 1);
    mvback(0x1F);
    EXPECT_EQ(row(3).substr(0, 3), " bc");
    EXPECT_EQ(att(3, 0), 0x1F);
    mvback(0x1F);  // from column 0 to the end of the row above
    int r = 0, c = 0;
    pc::machine::cursor(r, c);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(c, 79);
    mvcur(0, 0);
    print_att(0, 0, 'q', 0x70);
    mvback(0x1F);
    EXPECT_EQ(row(0)[0], 'q');

    getposition(&r, &c);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(c, 0);

    ch_att(5, 78, 3, 0x4F);  // runs on into the next row
    EXPECT_EQ(att(5, 78), 0x4F);
    EXPECT_EQ(att(6, 0), 0x4F);
    EXPECT_EQ(att(6, 1), static_cast<uint8_t>(CN));

    printchar(7, 7, 'Z');
    EXPECT_EQ(getch_ram(7, 7), 'Z');
    EXPECT_EQ(att(7, 7), static_cast<uint8_t>(CN));
    print_att(8, 8, 0xDB, 0x70);
    EXPECT_EQ(getch_ram(8, 8), 0xDB);

    mvcur(9, 9);
    printcc('P');
    EXPECT_EQ(row(9)[9], 'P');
    EXPECT_EQ(att(9, 9), static_cast<uint8_t>(CN)) << "the cell keeps its attribute";
    pc::machine::cursor(r, c);
    EXPECT_EQ(c, 9) << "the cursor stays";

    const unsigned long before = bells();
    beeptone();
    EXPECT_EQ(bells() - before, 1u);
    EXPECT_EQ(row(9).substr(9, 2), "P ") << "the bell draws nothing";
}

}  // namespace
