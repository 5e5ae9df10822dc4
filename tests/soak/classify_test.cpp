#include "classify.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "image.h"
#include "protocol.h"
#include "run.h"

namespace soak {
namespace {

using namespace pabx_sim;
using Bytes = std::vector<uint8_t>;

const Model MODEL = Model::qv_270;

// A clean download of `image` as the simulator's transcript writes it, with
// `change` applied to the reply of request `hit` (counted from 1).
struct Download {
    const Image image = Image::from_seed(MODEL, 3);
    std::string transcript;
    std::string taken;  // the image as the replies placed it

    template <typename Change>
    Download(int hit, const std::string& faults, Change change) {
        taken.assign(image.bytes().begin(), image.bytes().end());
        int k = 0;
        std::size_t offset = 0;
        for (const Region& r : model_info(MODEL).backup) {
            for (uint32_t first = r.base; first <= r.last(); first += 128) {
                const uint32_t last = r.last() - first <= 128 ? r.last() : first + 127;
                Bytes reply = make_reply(*image.block(first, last));
                std::string f = "-";
                if (++k == hit) {
                    change(reply);
                    f = faults;
                }
                transcript += "> " + std::to_string(k) + " 1 " + hex_line(make_request(first, last)) + "\n";
                transcript += "< " + std::to_string(k) + " 1 " + f + " " + hex_line(reply) + "\n";
                taken.replace(offset + (first - r.base), last - first + 1,
                              std::string(reply.begin() + 2, reply.begin() + 2 + (last - first + 1)));
                if (last == r.last()) break;
            }
            offset += r.size;
        }
    }
    Expected expected() const { return {MODEL, std::string(image.bytes().begin(), image.bytes().end()), "report"}; }
    Outcome exited(int status, std::optional<std::string> img, std::optional<std::string> report = "report") const {
        Outcome o;
        o.status = status;
        o.image = std::move(img);
        o.report = std::move(report);
        o.transcript = transcript;
        return o;
    }
};

// The first data byte of a reply with bit 0 clear, so a flip of it adds one.
std::size_t even_byte(const Bytes& reply) {
    for (std::size_t i = 2; i + 1 < reply.size(); ++i)
        if (!(reply[i] & 1)) return i;
    throw std::runtime_error("no even byte");
}

TEST(Classify, WrongDataWithAMatchingChecksumIsUndetectable) {
    const Download d(3, "flip,bad-checksum", [](Bytes& r) {
        r[even_byte(r)] ^= 1;
        r.back() += 1;
    });
    const Verdict v = classify(d.exited(0, d.taken), d.expected());
    EXPECT_EQ(v.what, Class::undetectable) << v.detail;
    EXPECT_NE(v.detail.find("block 0100h-017Fh"), std::string::npos) << v.detail;
    EXPECT_NE(v.detail.find("request 3 sending 1 (faults flip,bad-checksum)"), std::string::npos) << v.detail;
}

// One data byte wrong; the checksum made to match it again.
void wrong_data(Bytes& r) {
    r[5] ^= 0x10;
    r.back() = std::accumulate(r.begin() + 2, r.end() - 1, 0u) & 0xFF;
}

TEST(Classify, ReplyTakenThoughACheckFailsIsADefect) {
    struct Case {
        const char* faults;
        void (*change)(Bytes&);
        const char* says;
    } cases[] = {
        {"flip", [](Bytes& r) { r[5] ^= 0x10; }, "although its checksum is wrong"},
        {"count", [](Bytes& r) { wrong_data(r), r[1] += 1; }, "although its count byte is 129, not 128"},
        {"stx", [](Bytes& r) { wrong_data(r), r[0] = 0x03; }, "although its first byte is not STX"},
    };
    for (const Case& c : cases) {
        const Download d(3, c.faults, c.change);
        const Verdict v = classify(d.exited(0, d.taken), d.expected());
        EXPECT_EQ(v.what, Class::defect) << c.faults;
        EXPECT_NE(v.detail.find(c.says), std::string::npos) << v.detail;
    }
}

// `lines` with the transcript line `line` right after the first sending of request 4.
std::string after_request_4(std::string lines, const std::string& line) {
    lines.insert(lines.find('\n', lines.find("> 4 1 ")) + 1, line);
    return lines;
}

// The verdict on a run of `d` with the transcript `lines` whose block 4 holds `block4`.
Verdict with_block_4(const Download& d, const std::string& lines, const std::string& block4) {
    std::string taken = d.taken;
    taken.replace(0x180, 128, block4);
    Outcome o = d.exited(0, taken);
    o.transcript = lines;
    return classify(o, d.expected());
}

// The answer to request 3 taken for block 4, whether it came before request 4
// or only after it: block 3 holds its data, so the downloader could refuse it.
TEST(Classify, ALateAnswerOfABlockThatHoldsItsDataIsADefect) {
    const Download d(0, "-", [](Bytes&) {});
    std::string without = d.transcript;
    const std::size_t reply3 = without.find("< 3 1 "), end3 = without.find('\n', reply3) + 1;
    const std::string reply = without.substr(reply3, end3 - reply3);
    without.erase(reply3, reply.size());
    for (const std::string& lines : {d.transcript, after_request_4(without, reply)}) {
        const Verdict v = with_block_4(d, lines, d.taken.substr(0x100, 128));
        EXPECT_EQ(v.what, Class::defect) << v.detail;
        EXPECT_NE(v.detail.find("block 0180h-01FFh: reply to request 3 sending 1 (faults -), a late answer of "
                                "block 0100h-017Fh, whose data were placed, taken for it"),
                  std::string::npos)
            << v.detail;
    }
}

// A second answer to request 3 came after request 4 and was taken for block 4,
// passing every check: nothing tells it apart from block 4's answer when it is
// garbled, or when block 3 itself took a garbled reply that passes and so
// holds other data.
TEST(Classify, ALateAnswerTheDownloaderCannotTellApartIsUndetectable) {
    struct Case {
        int garbled_reply;  // the request whose first answer is garbled; 0: none
        bool late_garbled;  // the second answer to request 3 is
        const char* late_faults;
        const char* says;
    } cases[] = {
        {3, false, "-", "block 0180h-01FFh: reply to request 3 sending 2 (faults -), a late answer of "
                        "block 0100h-017Fh, which holds other data"},
        {0, true, "flip,bad-checksum", "block 0180h-01FFh: reply to request 3 sending 2 (faults flip,bad-checksum), "
                                       "a garbled late answer of block 0100h-017Fh"},
    };
    for (const Case& c : cases) {
        const Download d(c.garbled_reply, "flip,bad-checksum", wrong_data);
        Bytes late = make_reply(*d.image.block(0x0100, 0x017F));
        if (c.late_garbled) wrong_data(late);
        const std::string line = "< 3 2 " + std::string(c.late_faults) + " " + hex_line(late) + "\n";
        const Verdict v = with_block_4(d, after_request_4(d.transcript, line), std::string(late.begin() + 2, late.end() - 1));
        EXPECT_EQ(v.what, Class::undetectable) << v.detail;
        EXPECT_NE(v.detail.find(c.says), std::string::npos) << v.detail;
    }
}

TEST(Classify, ExitsAndFiles) {
    const Download d(0, "-", [](Bytes&) {});
    const std::string exact = d.taken;
    std::string four_times, three_times;
    for (int s = 1; s <= 4; ++s) {
        const std::string line = "> 9 " + std::to_string(s) + " 02 0A 08 00 00 04 00 00 00 04 7F 87\n< 9 " +
                                 std::to_string(s) + " nak 15\n";
        four_times += line;
        if (s < 4) three_times += line;
    }
    struct Case {
        int status;
        std::optional<std::string> image, report;
        std::string transcript;
        Class what;
    } cases[] = {
        {0, exact, "report", d.transcript, Class::exact},
        {0, exact, "repor", d.transcript, Class::defect},
        {0, exact, std::nullopt, d.transcript, Class::defect},
        {0, exact.substr(1), "report", d.transcript, Class::defect},
        {0, std::nullopt, "report", d.transcript, Class::defect},
        {1, "", "", four_times, Class::clean_failure},
        {1, "", "", three_times, Class::defect},
        {1, exact, "", four_times, Class::defect},
        {1, "", std::nullopt, four_times, Class::defect},
        {2, "", "", four_times, Class::defect},
    };
    for (const Case& c : cases) {
        Outcome o = d.exited(c.status, c.image, c.report);
        o.transcript = c.transcript;
        EXPECT_EQ(classify(o, d.expected()).what, c.what)
            << "status " << c.status << ", image " << (c.image ? c.image->size() : -1) << ", report "
            << (c.report ? *c.report : "none");
    }
}

// Stand-ins for the downloader, run as the soak runs it.
class StandIn : public ::testing::Test {
protected:
    std::string dir = ::testing::TempDir() + "soak-stand-in-" + std::to_string(getpid());
    void SetUp() override { std::filesystem::create_directories(dir + "/run"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    Outcome run(const std::string& script, std::chrono::seconds limit) {
        const std::string program = dir + "/stand-in";
        std::ofstream(program) << "#!/bin/sh\n" << script << "\n";
        chmod(program.c_str(), 0755);
        return run_download({dir + "/run", program, PABX_SIM_PROGRAM, {"--model", "270", "--seed", "1"}, limit});
    }
};

TEST_F(StandIn, AHangIsFoundByItsTimeLimit) {
    const auto began = std::chrono::steady_clock::now();
    const Outcome o = run("exec sleep 30", std::chrono::seconds(1));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
    EXPECT_EQ(classify(o, {}).what, Class::hang);
}

TEST_F(StandIn, ACrashIsItsSignal) {
    const Outcome o = run("kill -SEGV $$", std::chrono::seconds(30));
    const Verdict v = classify(o, {});
    EXPECT_EQ(v.what, Class::crash);
    EXPECT_EQ(v.detail, "ended by signal 11");
}

TEST_F(StandIn, SeesTheFilesLeftAndTheEnvironment) {
    // Its own session: no terminal to draw on.
    const Outcome o = run("[ \"$QV_CLOCK\" = skip_idle ] && [ $# = 2 ] && ! (: </dev/tty) 2>/dev/null && "
                          "exec 3<>\"$QV_COM1\" && : >tmp.hex && sleep 0.1 && exit 1",
                          std::chrono::seconds(30));
    EXPECT_EQ(o.ended, Outcome::Ended::exited);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.image, "");
    EXPECT_FALSE(o.report);
}

}  // namespace
}  // namespace soak
