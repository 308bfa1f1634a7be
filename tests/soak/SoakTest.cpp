// The monkey against the real game: a seeded random run over the menu and the levels,
// then the store's rules, a process that still answers, and memory that holds steady.
// SOAK_PLAYS (default 60) and SOAK_SEED (default fixed) set the run; scripts/soak.sh
// runs the long one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "ConsoleSession.h"
#include "Monkey.h"
#include "ProcessMemory.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitized = true;
#else
constexpr bool kAddressSanitized = false;
#endif
#else
constexpr bool kAddressSanitized = false;
#endif

constexpr unsigned kDefaultSeed = 20240611;
constexpr int kDefaultPlays = 60;
// Upper limit for the play at which the memory baseline is taken: 60 plays take it at 30, 100 or
// more at 50, a single play at 1.
constexpr int kSteadyAfterPlays = 50;
// Share of the baseline by which the final reading may differ, up or down: from 80000 KiB, at most
// 8000 KiB either way.
constexpr double kMemoryTolerance = 0.10;

// Unset and empty variables both give the fallback; otherwise strtol takes the leading decimal
// number.
long fromEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

std::string logSummary(const Monkey& monkey) {
    std::string out = "monkey: buttons pressed:\n";
    for (const auto& [path, count] : monkey.pressed()) out += "  " + std::to_string(count) + "x " + path + "\n";
    out += "monkey: debug log lines seen:\n";
    for (const auto& [line, count] : monkey.logLines()) out += "  " + std::to_string(count) + "x " + line + "\n";
    for (const auto& buttons : monkey.forcedExitButtons()) out += "  left by a call, pressable: " + buttons + "\n";
    return out;
}

TEST(Monkey, RandomPlayKeepsTheStoreRulesAndTheGameAliveWithSteadyMemory) {
    const int plays = int(fromEnvironment("SOAK_PLAYS", kDefaultPlays));
    const auto seed = unsigned(fromEnvironment("SOAK_SEED", kDefaultSeed));
    // Memory settles over the first plays; a short run takes its halfway mark instead.
    const int steadyAt = std::min(kSteadyAfterPlays, std::max(1, plays / 2));
    std::cout << "monkey: seed " << seed << ", " << plays << " plays (replay: SOAK_SEED=" << seed
              << " SOAK_PLAYS=" << plays << ")" << std::endl;

    ConsoleSession game;
    const pid_t pid = game.pid();
    Monkey monkey(game, seed);
    long steadyKib = -1;
    const auto start = std::chrono::steady_clock::now();

    std::string fault;
    try {
        fault = monkey.run(plays, [&](int played) {
            if (played == steadyAt) steadyKib = ProcessMemory::residentKib(pid);
        });
    } catch (const std::exception& e) {
        fault = std::string("the game stopped answering: ") + e.what();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long endKib = ProcessMemory::residentKib(pid);
    const Monkey::Figures& f = monkey.figures();
    std::cout << "monkey: " << f.plays << " plays in " << seconds << " s, " << f.steps << " steps; " << f.wins
              << " won, " << f.fails << " failed, " << f.menuVisits << " menu visits, " << f.forcedExits
              << " levels left by a call; " << f.presses << " presses, " << f.taps << " taps, " << f.triggers
              << " trigger entries, " << f.videos << " videos answered, " << f.quits << " quit requests, "
              << f.refused << " guesses refused\n"
              << "monkey: VmRSS " << steadyKib << " KiB after " << steadyAt << " plays, " << endKib
              << " KiB at the end\n"
              << logSummary(monkey) << std::flush;

    ASSERT_EQ(fault, "") << "seed " << seed << ", play " << f.plays << ", step " << f.steps << "\nlast commands:\n"
                         << monkey.recentCommands();
    std::vector<std::string> broken;
    ASSERT_NO_THROW(broken = monkey.checkStore());
    EXPECT_EQ(broken, std::vector<std::string>{}) << "seed " << seed;
    EXPECT_EQ(game.send("get scene").final.rfind("ok \"", 0), 0u) << "the game still answers";
    ASSERT_GT(steadyKib, 0);
    // Under AddressSanitizer the resident size is the sanitizer's: freed blocks wait in
    // its quarantine and frames live on its fake stacks, so it grows with the play's path
    // until its caps. The game's own memory is checked by the normal build.
    if (!kAddressSanitized) {
        EXPECT_LE(std::abs(endKib - steadyKib), long(steadyKib * kMemoryTolerance))
            << "VmRSS " << steadyKib << " KiB after " << steadyAt << " plays, " << endKib << " KiB after " << plays;
    }
    EXPECT_EQ(game.finish(), 0) << "the game exits cleanly at the end of its input";
}

}  // namespace
