// The complete report, end to end: the sample database generator writes an
// office's database, the simulator serves it on a pseudo-terminal, the real
// downloader fetches it and writes "tmp.hex" and the report file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "simulator.h"
#include "support/rig.h"
#include "support/spawn.h"

namespace {

using namespace pabx_sim;
using namespace std::chrono_literals;

const Model MODEL = *parse_model(QV_SIM_MODEL);
const bool SMALL = MODEL == Model::qv_270;

// Runs `program` with `args` in the current directory, standard input from
// /dev/null and QV_COM1 set to `com1`; kills it after 60 seconds.
program_run run_program(const std::string& program, const std::vector<std::string>& args,
                        const std::string& com1 = "/nonexistent/qv-com1") {
    return ::run_program(program, args, {"QV_COM1=" + com1, "QV_COM2=/nonexistent/qv-com2"});
}

// A downloader run against the simulator serving `image`.
program_run download(const Image& image, const std::string& program = QV_PROGRAM) {
    Options options;
    options.idle = 30s;
    Simulator sim(image, options);
    return run_program(program, {"0", "report.txt"}, sim.device());
}

std::string sample_image(const std::string& path, const char* generator = QV_SAMPLE_DB, const char* seed = "7") {
    const program_run run = run_program(generator, {"--seed", seed, path});
    if (run.status != 0) throw std::runtime_error(std::string(generator) + " failed: " + run.output);
    return read_file(path);
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// A report line: `text` from column 0, blank up to column 78.
std::string line_of(const std::string& text) { return text + blanks(79 - text.size()); }

const std::string RULE = "  " + std::string(76, '-') + " ";

// The section titles, in report order.
const char* const TITLES[] = {
    "MMC00,MMC10,MMC12,MMC14,MMC30", "MMC11: CALL FORWARD", "MMC17: STATION SPEED DIAL",
    "MMC21:CHANGE PASSCODE", "MMC22:CUSTOMER ON/OFF", "MMC23:PAGE ZONE", "MMC24:BARGE IN",
    "MMC25:HOT/WARM LINE", "MMC26:ALARM REMINDER", "MMC27:VACANT MESSAGE", "MMC31:TRUNK USE",
    "MMC32:INTERCOM USE", "MMC33:ASSIGN DOOR RING", "MMC34:PICKUP GROUP", "MMC35:ASSIGN STATION GROUP",
    "MMC36:ASSIGN BOSS/SECRATARY", "MMC37:ASSIGN ADD-ON MODULE", "MMC38:SLT DIAL TYPE", "MMC39:DATA LINE",
    "MMC40,MMC41,MMC42,MMC43,MMC44", "MMC45:TRUNK GROUP", "MMC46:ASSIGN DISA LINE", "MMC50:SYSTEM TIMER",
    "MMC51:TONE/RING CADENCE", "MMC52:SYSTEM WIDE COUNTER", "MMC53:TRUNK WIDE TIMER",
    "MMC54:MAKE/BREAK RATIO", "MMC56:ASSIGN AUTO NIGHT TIME", "MMC57:CALL COST", "MMC60:TOLL DENY TABLE",
    "MMC61:TOLL ALLOW TABLE", "MMC62:PBX ACCESS CODE", "MMC63:AUTHORIZATION CODE", "MMC64:OVERRIDE TABLE",
    "MMC65:ASSIGN WILD CHARACTER", "MMC66:SYSTEM SPEED DIAL TOLL RESTRICTION", "MMC67:ASSIGN SYSTEM SPEED DIAL",
    "MMC70:DIAL NUMBERING PLAN", "MMC71 SYSTEM KEY PROGRAMMING", "MMC72 STATION KEY PROGRAMMING",
    "MMC80:IO PARAMETER", "MMC81:SMDR OPTION", "MMC84:ASSIGN VM/AA PORT", "MMC85:VM/AA OPTIONS",
    "MMC90:CUSTOMER USE MMC",
};
static_assert(std::size(TITLES) == 45);

// A section title line: three blanks, "MMC" and two digits.
bool is_title(const std::string& line) {
    return line.size() > 7 && line.compare(0, 6, "   MMC") == 0 && std::isdigit(static_cast<unsigned char>(line[6])) &&
           std::isdigit(static_cast<unsigned char>(line[7]));
}

// The lines of a report file, each without the CR LF before it.
std::vector<std::string> lines_of(const std::string& report) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < report.size();) {
        const std::size_t next = report.find("\r\n", at + 2);
        lines.push_back(report.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2));
        at = next == std::string::npos ? report.size() : next;
    }
    return lines;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Every line is CR LF and 79 characters, from the first byte to the last; the
// file ends with the rule that closes MMC90, without a line end.
void expect_well_formed(const std::string& report) {
    ASSERT_GE(report.size(), 81u);
    EXPECT_EQ(report.substr(0, 81), "\r\n" + blanks(79));
    for (std::size_t at = 0; at < report.size(); at += 81) {
        ASSERT_EQ(report.compare(at, 2, "\r\n"), 0) << "no CR LF at byte " << at;
        const std::string line = report.substr(at + 2, 79);
        ASSERT_EQ(line.size(), 79u) << "short last line at byte " << at;
        ASSERT_EQ(line.find_first_of(std::string("\r\n\0\t\f", 5)), std::string::npos)
            << "control byte in the line at byte " << at << ": " << line;
    }
    EXPECT_EQ(report.size() % 81, 0u);
    EXPECT_EQ(report.substr(report.size() - 79), RULE);
    EXPECT_EQ(report.back(), ' ');
}

// The 45 titles, in order, each after a blank line and before a rule.
void expect_every_section(const std::vector<std::string>& lines) {
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!is_title(lines[i])) continue;
        titles.push_back(lines[i]);
        ASSERT_GT(i, 0u);
        ASSERT_LT(i + 1, lines.size());
        EXPECT_EQ(lines[i - 1], blanks(79)) << "before " << lines[i];
        EXPECT_EQ(lines[i + 1], RULE) << "after " << lines[i];
    }
    std::vector<std::string> expected;
    std::string missing;
    for (const char* t : TITLES) {
        expected.push_back(line_of(std::string("   ") + t));
        if (!contains(titles, expected.back())) missing += std::string(missing.empty() ? "" : ", ") + t;
    }
    EXPECT_TRUE(titles == expected) << titles.size() << " section titles of 45"
                                    << (missing.empty() ? ", out of order" : "; missing: " + missing);
}

// The lines of the section whose title begins with `title`, up to the next title.
std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& title) {
    std::vector<std::string> found;
    bool inside = false;
    for (const auto& line : lines) {
        if (is_title(line)) inside = line.compare(3, title.size(), title) == 0;
        if (inside) found.push_back(line);
    }
    return found;
}

// ---------------------------------------------------------------------------
// The generator.

class SampleDatabase : public ::testing::Test {
protected:
    temp_dir dir;
};

TEST_F(SampleDatabase, SameSeedSameBytesOtherSeedOthers) {
    const std::string first = sample_image("a.img"), again = sample_image("b.img");
    EXPECT_EQ(first.size(), model_info(MODEL).image_size());
    EXPECT_EQ(first, again);
    EXPECT_NE(sample_image("c.img", QV_SAMPLE_DB, "8"), first);
}

TEST_F(SampleDatabase, RefusesAWrongCallAndWritesNothing) {
    const std::vector<std::vector<std::string>> calls = {
        {"out.img"}, {"--seed", "7"}, {"--seed", "x7", "out.img"}, {"--seed", "-1", "out.img"},
        {"--seed", "4294967296", "out.img"}, {"--seed", "7", "out.img", "more"}, {"--size", "7", "out.img"},
    };
    for (const auto& args : calls) {
        const program_run run = run_program(QV_SAMPLE_DB, args);
        EXPECT_EQ(run.status, 2) << args.front() << " ...: " << run.output;
        EXPECT_NE(run.output.find("--help"), std::string::npos) << run.output;
        EXPECT_FALSE(file_exists("out.img"));
    }
}

TEST_F(SampleDatabase, SaysWhyItCannotWrite) {
    const program_run run = run_program(QV_SAMPLE_DB, {"--seed", "7", "missing/out.img"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("missing/out.img"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("No such file or directory"), std::string::npos) << run.output;
}

// ---------------------------------------------------------------------------
// The report of the sample office, downloaded once for all its tests.

class SampleReport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new temp_dir;
        image_ = new std::string(sample_image("office.img"));
        run_ = new program_run(download(Image::from_file(MODEL, "office.img")));
        hex_ = new std::string(read_file("tmp.hex"));
        report_ = new std::string(read_file("report.txt"));
        lines_ = new std::vector<std::string>(lines_of(*report_));
    }
    static void TearDownTestSuite() {
        delete lines_;
        delete report_;
        delete hex_;
        delete run_;
        delete image_;
        delete dir_;
    }

    static temp_dir* dir_;
    static std::string *image_, *hex_, *report_;
    static program_run* run_;
    static std::vector<std::string>* lines_;
};

temp_dir* SampleReport::dir_;
std::string *SampleReport::image_, *SampleReport::hex_, *SampleReport::report_;
program_run* SampleReport::run_;
std::vector<std::string>* SampleReport::lines_;

TEST_F(SampleReport, DownloadKeepsTheImageByteForByte) {
    EXPECT_EQ(run_->status, 0) << run_->output;
    EXPECT_EQ(hex_->size(), SMALL ? 19696u : 36976u);
    EXPECT_TRUE(*hex_ == *image_) << "tmp.hex differs from the sample";
}

TEST_F(SampleReport, FileIsLinesOf79CharactersAfterCrLf) { expect_well_formed(*report_); }

TEST_F(SampleReport, HasEverySectionInOrder) { expect_every_section(*lines_); }

TEST_F(SampleReport, ShowsWhatTheSampleHolds) {
    // The operator's station settings, its name and toll classes.
    EXPECT_TRUE(contains(section(*lines_, "MMC00"),
                         line_of("  201|UNLOCK|RING  |ON  |OFF  |ON  |ON    |ON  |ON  |1   | OPERATOR     | AA")));
    // The numbering plan: the first stations and the trunk groups.
    const auto plan = section(*lines_, "MMC70");
    EXPECT_TRUE(contains(plan, line_of("  STN00|  201   |STN01|  202   |STN02|  203   |STN03|  204   |STN04|  205")));
    EXPECT_TRUE(contains(plan, line_of("  TGP01|  9     |TGP02|  80    |TGP03|  81    |TGP04|  82    |TGP05|  83")));
    EXPECT_TRUE(contains(plan, line_of(SMALL ? "  TRK10|  701   |TRK11|  702   |TRK12|  703   |TRK13|  704   |TRK14|  705"
                                             : "  TRK36|  701   |TRK37|  702   |TRK38|  703   |TRK39|  704   |TRK40|  705")));
    // The company name of the SMDR options.
    const auto smdr = section(*lines_, "MMC81");
    ASSERT_EQ(smdr.size(), 8u);
    EXPECT_EQ(smdr[5].substr(57), "| HARBOR OFFICE CO    ");
}

// A database that makes sense shows no value outside the system's tables: no
// "ERROR" or "ERR" entry (the row label "ERROR TONE" of MMC51 aside).
TEST_F(SampleReport, ShowsNoErrorEntry) {
    for (const auto& line : *lines_) {
        std::string text = line;
        if (const auto k = text.find("ERROR TONE"); k != std::string::npos) text.erase(k, 10);
        for (char& c : text) {
            if (c < 'A' || c > 'Z') c = ' ';
        }
        std::istringstream words(text);
        for (std::string word; words >> word;) EXPECT_TRUE(word != "ERROR" && word != "ERR") << line;
    }
}

// ---------------------------------------------------------------------------
// Whatever the bytes, the report is complete.

class RandomImage : public ::testing::TestWithParam<uint32_t> {
protected:
    temp_dir dir;
};

TEST_P(RandomImage, ReportIsCompleteAndWellFormed) {
    const Image image = Image::from_seed(MODEL, GetParam());
    const program_run run = download(image);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(read_file("tmp.hex") == std::string(image.bytes().begin(), image.bytes().end()));
    const std::string report = read_file("report.txt");
    expect_well_formed(report);
    expect_every_section(lines_of(report));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomImage, ::testing::Values(1u, 42u, 4000000000u));

#ifdef QV_TWIN_PROGRAM
// QV-5170H and QV-530H hold the same database and write the same report.
TEST_F(SampleDatabase, SameReportAsTheQv5170) {
    const std::string image = sample_image("office.img");
    ASSERT_EQ(sample_image("twin.img", QV_TWIN_SAMPLE_DB), image);

    ASSERT_EQ(download(Image::from_file(Model::qv_5170, "twin.img"), QV_TWIN_PROGRAM).status, 0);
    const std::string twin_report = read_file("report.txt");
    ASSERT_EQ(download(Image::from_file(MODEL, "office.img")).status, 0);
    EXPECT_EQ(read_file("tmp.hex"), image);
    EXPECT_FALSE(twin_report.empty());
    EXPECT_TRUE(read_file("report.txt") == twin_report) << "the two reports differ";
}
#endif

}  // namespace
