// Reading resident memory out of /proc.
#include <gtest/gtest.h>

#include <unistd.h>

#include "ProcessMemory.h"

namespace {

TEST(ProcessMemory, ReadsTheVmRssLine) {
    // The second text has neither a tab nor a final newline: extraction skips blanks, and getline
    // still returns an unterminated last line.
    const struct {
        const char* status;
        long kib;
    } cases[] = {
        {"Name:\tstuntline\nVmPeak:\t  900 kB\nVmRSS:\t   81234 kB\nRssAnon:\t 100 kB\n", 81234},
        {"VmRSS: 5 kB", 5},
        {"Name:\tzombie\nState:\tZ (zombie)\n", -1},  // a zombie has no memory lines
        {"VmRSS:\t12 MB\n", -1},
        {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(ProcessMemory::residentKibIn(c.status), c.kib) << c.status;
}

TEST(ProcessMemory, ReadsALiveProcessAndNotAGoneOne) {
    EXPECT_GT(ProcessMemory::residentKib(getpid()), 0);
    // No process has pid -1, so its status file cannot be opened and the scan gets empty text.
    EXPECT_EQ(ProcessMemory::residentKib(-1), -1);
}

}  // namespace
