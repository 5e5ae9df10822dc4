#include "faults.h"

#include <gtest/gtest.h>

namespace pabx_sim {
namespace {

TEST(ParseFault, Accepted) {
    struct Case {
        const char* text;
        FaultKind kind;
        int request, sendings, amount;
    } cases[] = {
        {"nak", FaultKind::nak, 0, 0, 0},
        {"nak@all", FaultKind::nak, 0, 0, 0},
        {"silent@5", FaultKind::silent, 5, 1, 0},
        {"bad-checksum@5x3", FaultKind::bad_checksum, 5, 3, 0},
        {"late=1500@2xall", FaultKind::late, 2, 0, 1500},
        {"drop@allx1", FaultKind::drop, 0, 1, 1},
        {"drop=7@1", FaultKind::drop, 1, 1, 7},
        {"add@3", FaultKind::add, 3, 1, 1},
        {"add=4", FaultKind::add, 0, 0, 4},
        {"late-twice@291", FaultKind::late_twice, 291, 1, 0},
        {"held=2@4x2", FaultKind::held, 4, 2, 2},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<Fault> f = parse_fault(c.text, error);
        ASSERT_TRUE(f) << c.text << ": " << error;
        EXPECT_EQ(f->kind, c.kind) << c.text;
        EXPECT_EQ(f->request, c.request) << c.text;
        EXPECT_EQ(f->sendings, c.sendings) << c.text;
        EXPECT_EQ(f->amount, c.amount) << c.text;
    }
}

TEST(ParseFault, RefusedWithAReason) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"noise", "unknown fault"}, {"late", "milliseconds"},     {"late=0", "milliseconds"},
        {"drop=x", "byte count"},   {"nak=3", "takes no amount"}, {"nak@", "@"},
        {"nak@0", "@"},             {"nak@3x", "@"},              {"nak@3x0", "@"},
        {"nak@-1", "@"},            {"nak@3y2", "@"},             {"silent@all x2", "@"},
        {"held", "requests"},       {"held=0@4", "requests"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse_fault(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
    }
}

TEST(Fault, HitsTheSendingsItNames) {
    Fault once{FaultKind::nak, 5, 1}, first_three{FaultKind::nak, 5, 3}, every{FaultKind::nak, 0, 0},
        first_of_each{FaultKind::nak, 0, 1};
    EXPECT_TRUE(once.hits(5, 1));
    EXPECT_FALSE(once.hits(5, 2));
    EXPECT_FALSE(once.hits(4, 1));
    EXPECT_TRUE(first_three.hits(5, 3));
    EXPECT_FALSE(first_three.hits(5, 4));
    EXPECT_TRUE(every.hits(1, 1) && every.hits(291, 4));
    EXPECT_TRUE(first_of_each.hits(17, 1));
    EXPECT_FALSE(first_of_each.hits(17, 2));

    std::vector<Fault> faults{once, every};
    EXPECT_EQ(fault_for(faults, 5, 1), &faults[0]);
    EXPECT_EQ(fault_for(faults, 5, 2), &faults[1]);
    EXPECT_EQ(fault_for({}, 1, 1), nullptr);
}

}  // namespace
}  // namespace pabx_sim
