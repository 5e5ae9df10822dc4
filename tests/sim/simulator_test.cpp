/*
 * Runs the simulator against a scripted downloader on the other end of its device and compares
 * what comes back, byte by byte, with replies built from the same image. The fixture's start()
 * makes image, simulator and peer in that order, since the peer opens the device the simulator
 * offers. Tests then send requests through the peer, read answers with a time limit, and
 * afterwards look at what the simulator recorded: requests, byte counts, log, transcript and the
 * way it ended. Fault specs decide which sending of which request gets a changed, missing, delayed
 * or held reply.
 */
#include "simulator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "downloader_side.h"
#include "support/simulation.h"

namespace pabx_sim {
namespace {

using namespace std::chrono_literals;
using test::DownloaderSide;
using Bytes = std::vector<uint8_t>;

// The block is dereferenced unchecked, so the range must be one the image can serve. The reply is
// three bytes longer than its data: 128 bytes give 131.
Bytes reply_for(const Image& img, uint32_t first, uint32_t last) {
    return make_reply(*img.block(first, last));
}

// The requests of a whole download: 128-byte blocks while more than 129
// bytes of the region remain, then the rest.
std::vector<Request> download_requests(Model model) {
    std::vector<Request> all;
    for (const Region& r : model_info(model).backup) {
        uint32_t next = r.base;
        // The difference is one less than the bytes left, so a remainder of exactly 129 goes out
        // as a single request, while 130 splits into 128 and 2. E000h-E026h has a difference of 38
        // and skips the loop.
        for (; r.last() - next > 128; next += 128) all.push_back(make_request(next, next + 127));
        all.push_back(make_request(next, r.last()));
    }
    return all;
}

Bytes concat(const Bytes& a, const Bytes& b) {
    Bytes c = a;
    c.insert(c.end(), b.begin(), b.end());
    return c;
}

// Members are destroyed in reverse order, so the peer goes before the simulator whose device it
// opened.
class SimulatorTest : public ::testing::Test {
protected:
    Image image = Image::from_seed(Model::qv_5170, 42);
    std::unique_ptr<Simulator> sim;
    std::unique_ptr<DownloaderSide> peer;

    // The image is made anew for the model so that reply() computes its expectations from the same
    // bytes the simulator serves. Calling it again within a test gives a fresh simulator, whose
    // request numbers start over.
    void start(Options options = {}, Model model = Model::qv_5170) {
        image = Image::from_seed(model, 42);
        sim = std::make_unique<Simulator>(image, std::move(options));
        peer = std::make_unique<DownloaderSide>(sim->device());
    }
    static Options with_fault(const char* spec) {
        Options o;
        o.faults.push_back(parsed_fault(spec));
        return o;
    }
    Bytes reply(uint32_t first, uint32_t last) { return reply_for(image, first, last); }
};

class WholeDownload : public SimulatorTest, public ::testing::WithParamInterface<Model> {};

// Walks the complete download for one model and checks it from four sides: each reply, the image
// put together from them, the byte totals and the log file.
TEST_P(WholeDownload, EveryBlockAnsweredByteForByteAndLogged) {
    // The process id keeps test programs that run side by side out of each other's log.
    std::string log = ::testing::TempDir() + "pabx_sim_log_" + std::to_string(getpid());
    Options o;
    o.log_path = log;
    start(o, GetParam());
    std::vector<Request> requests = download_requests(GetParam());
    ASSERT_EQ(int(requests.size()), model_info(GetParam()).requests);

    Bytes rebuilt, last_answer;
    uint64_t wire = 0;
    for (const Request& r : requests) {
        Bytes expected = reply_for(image, first_address(r), last_address(r));
        peer->send(r);
        last_answer = peer->read(expected.size(), 5s);
        ASSERT_EQ(last_answer, expected) << hex_line(r);
        // Strips the two bytes before the data and the checksum after them, so that only image
        // bytes are joined.
        rebuilt.insert(rebuilt.end(), last_answer.begin() + 2, last_answer.end() - 1);
        // A 128-byte block adds 12 + 131 = 143 bytes.
        wire += r.size() + expected.size();
    }
    // Nothing may trail the last reply; the reads above asked for exact sizes and would not have
    // noticed extra bytes.
    EXPECT_EQ(peer->drain(50ms), Bytes{});
    EXPECT_EQ(rebuilt, image.bytes());
    // The only request of BACKUP2: 02h 27h, 39 bytes and their sum.
    EXPECT_EQ(hex_line(requests.back()), "02 0A 08 00 00 E0 00 00 00 E0 26 E6");
    EXPECT_EQ(last_answer.size(), 42u);
    EXPECT_EQ(last_answer[1], 0x27);

    EXPECT_EQ(sim->requests(), requests);
    // The simulator's two counters are compared as a sum, so the total covers both directions of
    // the line.
    EXPECT_EQ(sim->bytes_received() + sim->bytes_sent(), wire);
    if (GetParam() == Model::qv_5170) {
        EXPECT_EQ(wire, 41341u);
    }
    std::ifstream in(log);
    std::string line;
    for (const Request& r : requests) {
        ASSERT_TRUE(std::getline(in, line));
        EXPECT_EQ(line, hex_line(r));
    }
    // One more read has to fail: the log holds a line for each request and none beyond.
    EXPECT_FALSE(std::getline(in, line));
    std::remove(log.c_str());
}

INSTANTIATE_TEST_SUITE_P(Models, WholeDownload,
                         ::testing::Values(Model::qv_5170, Model::qv_530, Model::qv_270));

// A refusal is a lone NAK, and it must leave the simulator ready for the next request. The valid
// request at the end proves that.
TEST_F(SimulatorTest, RefusesWhatItCannotServeAndGoesOn) {
    start();
    Request bad_sum = make_request(0x0000, 0x007F);
    // Byte 11 is the last of the twelve, the checksum; the addresses stay valid, so only the sum
    // can cause the refusal.
    bad_sum[11] ^= 0x40;
    const Request refused[] = {
        bad_sum,
        make_request(0x3000, 0x307F),  // between BACKUP0 and BACKUP1
        make_request(0x2F80, 0x2FB1),  // one past the end of BACKUP0
        make_request(0xD080, 0xE026),  // across two regions
        make_request(0x0080, 0x007F),  // last before first
        make_request(0x0000, 0x00FF),  // 256 bytes: more than a count byte holds
    };
    for (const Request& r : refused) EXPECT_EQ(peer->ask(r, 1), Bytes{NAK}) << hex_line(r);
    // 00h-FEh is 255 bytes, the most a count byte can express, and makes a reply of 255 + 3 = 258.
    EXPECT_EQ(peer->ask(make_request(0x0000, 0x00FE), 258), reply(0x0000, 0x00FE));
    // Refused requests are recorded like served ones, hence six plus one.
    EXPECT_EQ(sim->requests().size(), std::size(refused) + 1);
}

TEST_F(SimulatorTest, FindsTheRequestAfterGarbage) {
    start();
    Request r = make_request(0x7000, 0x707F);
    // The garbage is chosen to mislead: 02 0A looks like the start of a request until 15 follows,
    // and the final 02 stands directly before the real request's own 02. The search has to start
    // over at the right byte both times.
    peer->send(Bytes{0xFF, 0x00, 0x02, 0x0A, 0x15, 0x02});
    EXPECT_EQ(peer->ask(r, 131), reply(0x7000, 0x707F));
    // The garbage leaves no entry of its own among the requests.
    EXPECT_EQ(sim->requests(), std::vector<Request>{r});
}

// Request 2 gets the fault; its repetition and the requests around it do not.
TEST_F(SimulatorTest, EachFaultHitsOnlyTheSendingItNames) {
    Bytes good = reply(0x0080, 0x00FF);
    Bytes sum_off = good;
    // Adds one to the checksum modulo 256, so FFh becomes 00h; the data stay as they were.
    sum_off.back() += 1;
    struct Case {
        const char* spec;
        Bytes answer;
    } cases[] = {
        {"nak@2", {NAK}},
        {"silent@2", {}},
        {"bad-checksum@2", sum_off},
        {"drop@2", Bytes(good.begin(), good.end() - 1)},
        {"drop=100@2", Bytes(good.begin(), good.end() - 100)},
        {"drop=200@2", {}},
        {"add@2", concat(good, {0xFF})},
        {"add=3@2", concat(good, {0xFF, 0xFF, 0xFF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        // Each case needs its own simulator, because "@2" counts requests from the start of the
        // run.
        start(with_fault(c.spec));
        EXPECT_EQ(peer->ask(make_request(0x0000, 0x007F), 131), reply(0x0000, 0x007F));
        EXPECT_EQ(peer->ask(make_request(0x0080, 0x00FF), c.answer.size(), 300ms), c.answer);
        EXPECT_EQ(peer->ask(make_request(0x0080, 0x00FF), 131), good);
        EXPECT_EQ(peer->ask(make_request(0x0100, 0x017F), 131), reply(0x0100, 0x017F));
        // Three different requests and one repetition; the sending that met the fault counts too,
        // even when it got no answer.
        EXPECT_EQ(sim->requests().size(), 4u);
    }
}

TEST_F(SimulatorTest, FirstNSendingsOfARequest) {
    // The spec reads as request 2, first three sendings, so the fourth sending of the same request
    // is answered normally.
    start(with_fault("nak@2x3"));
    EXPECT_EQ(peer->ask(make_request(0x0000, 0x007F), 131), reply(0x0000, 0x007F));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(peer->ask(make_request(0x0080, 0x00FF), 1), Bytes{NAK});
    EXPECT_EQ(peer->ask(make_request(0x0080, 0x00FF), 131), reply(0x0080, 0x00FF));
    // A different request in between starts a new count.
    EXPECT_EQ(peer->ask(make_request(0x0000, 0x007F), 131), reply(0x0000, 0x007F));
}

// Without "@" the fault hits each sending of each request. With "@allx1" it hits the first sending
// of each request, and the repetition gets through.
TEST_F(SimulatorTest, EveryRequestAndFirstSendingOfEach) {
    start(with_fault("silent"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(peer->ask(make_request(0x0000, 0x007F), 0, 150ms), Bytes{});
    EXPECT_EQ(peer->ask(make_request(0xE000, 0xE026), 0, 150ms), Bytes{});

    start(with_fault("nak@allx1"));
    for (uint32_t a : {0x0000u, 0x0080u}) {
        EXPECT_EQ(peer->ask(make_request(a, a + 127), 1), Bytes{NAK});
        EXPECT_EQ(peer->ask(make_request(a, a + 127), 131), reply(a, a + 127));
    }
}

TEST_F(SimulatorTest, LateReplyComesAfterTheDelay) {
    start(with_fault("late=400@1"));
    peer->send(make_request(0xE000, 0xE026));
    // The window of 200 ms lies well inside the delay of 400 ms, so even a slow test machine gives
    // the reply time to be late, not early.
    EXPECT_EQ(peer->read(42, 200ms), Bytes{});  // it cannot come early
    EXPECT_EQ(peer->read(42, 5s), reply(0xE000, 0xE026));
}

// The repetition is sent while the first reply is still delayed. Its answer may not overtake that
// reply, so both arrive together as 2 * 131 = 262 bytes.
TEST_F(SimulatorTest, LateReplyIsFollowedByTheAnswerToItsRepetition) {
    start(with_fault("late=400@1"));
    Request r = make_request(0x0000, 0x007F);
    peer->send(r);
    EXPECT_EQ(peer->read(131, 100ms), Bytes{});
    EXPECT_EQ(peer->ask(r, 262), concat(reply(0x0000, 0x007F), reply(0x0000, 0x007F)));
}

// Here the repetition, not a clock, sets the held reply free; silence lasts until the second
// sending, which then brings two identical replies.
TEST_F(SimulatorTest, LateTwiceHoldsTheReplyUntilTheRepetition) {
    start(with_fault("late-twice@2"));
    Request first = make_request(0x0000, 0x007F), second = make_request(0x0080, 0x00FF);
    EXPECT_EQ(peer->ask(first, 131), reply(0x0000, 0x007F));
    EXPECT_EQ(peer->ask(second, 131, 300ms), Bytes{});
    EXPECT_EQ(peer->ask(second, 262), concat(reply(0x0080, 0x00FF), reply(0x0080, 0x00FF)));
    EXPECT_EQ(peer->ask(make_request(0x0100, 0x017F), 131), reply(0x0100, 0x017F));
    // The repetition stays in the record as a separate entry, in the order of arrival.
    EXPECT_EQ(sim->requests(), (std::vector<Request>{first, second, second, make_request(0x0100, 0x017F)}));
}

TEST_F(SimulatorTest, HeldRepliesAndThoseBehindThemGoOutInOrderWhenReleased) {
    Options o;
    // Covers the first two sendings of request 1. No amount is given, so these replies wait for
    // release() and not for further requests.
    o.faults.push_back(Fault{FaultKind::held, 1, 2});
    start(o);
    Request first = make_request(0x0000, 0x007F), second = make_request(0x0080, 0x00FF);
    EXPECT_EQ(peer->ask(first, 131, 200ms), Bytes{});
    EXPECT_EQ(peer->ask(first, 131, 200ms), Bytes{});
    EXPECT_EQ(peer->ask(second, 131, 200ms), Bytes{}) << "queued behind the held ones";
    // One call frees one held reply. The second call frees the other, and with it the reply to the
    // second request, which was never held itself but had to keep its place in the queue.
    sim->release();
    EXPECT_EQ(peer->read(131, 5s), reply(0x0000, 0x007F));
    EXPECT_EQ(peer->read(1, 200ms), Bytes{}) << "the second reply stays held";
    sim->release();
    EXPECT_EQ(peer->read(131, 5s), reply(0x0000, 0x007F));
    EXPECT_EQ(peer->read(131, 5s), reply(0x0080, 0x00FF));
    EXPECT_EQ(peer->ask(second, 131), reply(0x0080, 0x00FF)) << "answered at once again";
}

// held=2 on the first two sendings: each goes out when two more requests have
// come, before the answer to that request, and every reply waits behind it.
TEST_F(SimulatorTest, HeldForRequestsGoesOutWhenThoseHaveCome) {
    start(with_fault("held=2@1x2"));
    const Request first = make_request(0x0000, 0x007F), second = make_request(0x0080, 0x00FF);
    const Bytes a = reply(0x0000, 0x007F), b = reply(0x0080, 0x00FF);
    EXPECT_EQ(peer->ask(first, 131, 200ms), Bytes{});
    EXPECT_EQ(peer->ask(first, 131, 200ms), Bytes{});
    // This is the second request after the first sending, which frees that one. The second sending
    // has seen only one more so far and stays held, with the third's answer behind it.
    EXPECT_EQ(peer->ask(first, 131), a) << "the first sending's; the third's waits behind the second's";
    // Now two requests have followed the second sending too. Its reply goes out, then the waiting
    // third, then the answer to this request: 3 * 131 = 393 bytes.
    EXPECT_EQ(peer->ask(second, 3 * 131), concat(concat(a, a), b));
    EXPECT_EQ(peer->ask(second, 131), b) << "answered at once again";
}

TEST_F(SimulatorTest, ThrottledExchangeTakesItsByteTimes) {
    Options o;
    o.baud = 9600;
    start(o);
    // Taken before the request is sent, since the 12 request bytes count towards the time as well.
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(peer->ask(make_request(0x0000, 0x007F), 131, 5s), reply(0x0000, 0x007F));
    auto took = std::chrono::steady_clock::now() - t0;
    // 12 + 131 bytes of 10 bits at 9600 bd: 149 ms at the least; the upper bound is loose.
    EXPECT_GE(took, 148900us);
    EXPECT_LT(took, 3s);
}

TEST_F(SimulatorTest, EndsWhenTheOtherSideCloses) {
    start();
    EXPECT_EQ(peer->ask(make_request(0xE000, 0xE026), 42), reply(0xE000, 0xE026));
    // Serving a request does not end the run; the simulator is still going until the peer closes.
    EXPECT_FALSE(sim->wait(50ms));
    peer->close();
    ASSERT_TRUE(sim->wait(5s));
    EXPECT_EQ(sim->end(), End::hangup);
}

TEST_F(SimulatorTest, EndsAtTheIdleLimit) {
    Options o;
    o.idle = 200ms;
    // Built directly because start() would open the device. The image is the one from the member
    // initializer. Reaching the idle limit is a normal end and leaves no error text.
    sim = std::make_unique<Simulator>(image, o);  // nobody opens the device
    ASSERT_TRUE(sim->wait(5s));
    EXPECT_EQ(sim->end(), End::idle);
    EXPECT_EQ(sim->error(), "");
}

TEST_F(SimulatorTest, StopsAtOnceWithAReplyPending) {
    start(with_fault("late=60000"));
    peer->send(make_request(0xE000, 0xE026));
    // Gives the simulator time to take the request in, so that stop() meets a reply with most of
    // its 60 s still to wait.
    std::this_thread::sleep_for(50ms);
    sim->stop();
    EXPECT_EQ(sim->end(), End::stopped);
    EXPECT_EQ(sim->requests().size(), 1u);
}

TEST_F(SimulatorTest, TranscriptHoldsRequestsAndRepliesInLineOrder) {
    const std::string path = ::testing::TempDir() + "pabx_sim_transcript_" + std::to_string(getpid());
    Options o = with_fault("late-twice@1");
    o.transcript_path = path;
    std::string error;
    // The random fault turns each answer without a fault of its own into a NAK. The fault named in
    // the spec takes precedence, so the first sending keeps its true reply.
    o.random = *parse_random_faults("nak=100", error);
    start(o, Model::qv_270);
    const Request r = make_request(0xE000, 0xE026), next = make_request(0x0000, 0x007F);
    EXPECT_EQ(peer->ask(r, 42, 200ms), Bytes{});
    // 42 bytes of the held reply and one NAK for the repetition make 43.
    EXPECT_EQ(peer->ask(r, 43), concat(reply(0xE000, 0xE026), {NAK}));
    EXPECT_EQ(peer->ask(next, 1), Bytes{NAK});
    sim->stop();
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Lines follow the order on the wire, not the order of requests: the reply to sending 1 stands
    // after the line of sending 2, because that is when it went out. The numbers are request and
    // sending; a reply line also names its fault.
    EXPECT_EQ(text, "> 1 1 " + hex_line(r) + "\n> 1 2 " + hex_line(r) + "\n< 1 1 late-twice " +
                        hex_line(reply(0xE000, 0xE026)) + "\n< 1 2 nak 15\n> 2 1 " + hex_line(next) +
                        "\n< 2 1 nak 15\n");
    std::remove(path.c_str());
}

// With random faults the answer after a held reply takes a moment, so that a
// program that takes the held one can still see the answer come.
TEST_F(SimulatorTest, RandomAnswerAfterAHeldReplyFollowsAMomentLater) {
    Options o = with_fault("late-twice@1");
    std::string error;
    o.random = *parse_random_faults("nak=100", error);
    start(o, Model::qv_270);
    const Request r = make_request(0xE000, 0xE026);
    const Bytes late = reply(0xE000, 0xE026);
    EXPECT_EQ(peer->ask(r, 42, 200ms), Bytes{});
    // Before the sending: the simulator may answer before this thread runs again.
    const auto sent = std::chrono::steady_clock::now();
    peer->send(r);
    EXPECT_EQ(peer->read(late.size(), 2s), late);
    EXPECT_EQ(peer->read(1, 2s), Bytes{NAK});
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 2ms);
}

TEST(SimulatorSetup, UnwritableLogIsReported) {
    Options o;
    // The directory does not exist, so the log cannot be created, and the constructor reports that
    // by throwing.
    o.log_path = "/nonexistent-dir/requests.log";
    EXPECT_THROW(Simulator(Image::from_seed(Model::qv_270, 1), o), std::runtime_error);
}

}  // namespace
}  // namespace pabx_sim
