/*
 * Feeds copy durations to one PresentLead and checks that its lead is twice the longest of the
 * latest kept samples, held between zero and most. The stages share that object, so each full
 * round of kept samples must push out the ones before it.
 */
#include "render/PresentLead.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

using namespace std::chrono_literals;

TEST(PresentLead, TwiceTheLongestOfTheLastCopiesAndNoMoreThanItsCap) {
    PresentLead lead;
    EXPECT_EQ(lead.lead(), 0ms) << "no swap yet: no lead";
    for (int i = 0; i < 10; ++i) lead.add(600us);
    lead.add(1000us);  // one slow copy
    lead.add(700us);
    EXPECT_EQ(lead.lead(), 2000us) << "the slow copy too is done by its due time, and one slower still";
    for (size_t i = 0; i < PresentLead::kept; ++i) lead.add(800us);
    EXPECT_EQ(lead.lead(), 1600us) << "only the last copies count";
    for (size_t i = 0; i < PresentLead::kept; ++i) lead.add(30ms);
    EXPECT_EQ(lead.lead(), PresentLead::most) << "a display that is always slow never takes more than the cap";
    for (size_t i = 0; i < PresentLead::kept; ++i) lead.add(-1ms);
    EXPECT_EQ(lead.lead(), 0ms) << "a clock step back is no lead";
}

}  // namespace
}  // namespace sl
