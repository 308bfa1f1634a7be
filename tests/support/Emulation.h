#pragma once
// scripts/arm64.sh runs the suite on arm64 under qemu-user and names the emulator in
// STUNTLINE_EMULATED. The few tests that meet a limit of the emulator, not of the
// game, skip there with the reason instead of failing.
#include <gtest/gtest.h>

#include <cstdlib>

#define SKIP_WHEN_EMULATED(reason)                                                       \
    do {                                                                                 \
        if (const char* emulator = std::getenv("STUNTLINE_EMULATED"); emulator && *emulator) \
            GTEST_SKIP() << "under " << emulator << ": " << reason;                      \
    } while (false)
