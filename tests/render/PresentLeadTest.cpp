#include "render/PresentLead.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

using namespace std::chrono_literals;

TEST(PresentLead, TheMedianOfTheLastSwapsAndNoMoreThanItsCap) {
    PresentLead lead;
    EXPECT_EQ(lead.lead(), 0ms) << "no swap yet: no lead";
    for (int i = 0; i < 10; ++i) lead.add(600us);
    lead.add(40ms);  // one slow copy
    EXPECT_EQ(lead.lead(), 600us) << "one slow swap does not move every picture after it";
    for (size_t i = 0; i < PresentLead::kept; ++i) lead.add(900us);
    EXPECT_EQ(lead.lead(), 900us) << "only the last swaps count";
    for (size_t i = 0; i < PresentLead::kept; ++i) lead.add(30ms);
    EXPECT_EQ(lead.lead(), PresentLead::most) << "a display that is always slow never takes more than the cap";
    for (size_t i = 0; i < PresentLead::kept; ++i) lead.add(-1ms);
    EXPECT_EQ(lead.lead(), 0ms) << "a clock step back is no lead";
}

}  // namespace
}  // namespace sl
