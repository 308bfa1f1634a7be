#pragma once
// A level scene loaded straight from the progress store, and the small readings the
// level tests compare.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ConsoleSession.h"

// The game with level `level` and vehicle `vehicle` loaded and its start steps run.
// The menu runs first, as in play: it brings up the ad service and sets the number
// of levels.
inline void loadLevel(ConsoleSession& game, int level, int vehicle = 0) {
    game.ok("set scene Main");
    game.ok("frames 1");
    game.ok("set store OpenedLevel " + std::to_string(level));
    game.ok("set store Player " + std::to_string(vehicle));
    game.ok("set scene GamePlay");
    game.ok("frames 1");
}

// The numbers of an "ok …" reply.
inline std::vector<double> numbersOf(const std::string& reply) {
    std::istringstream in(reply.substr(reply.rfind("ok", 0) == 0 ? 2 : 0));
    std::vector<double> out;
    for (double v; in >> v;) out.push_back(v);
    return out;
}

inline double numberOf(const std::string& reply) {
    const auto n = numbersOf(reply);
    return n.empty() ? -1e9 : n.front();
}

inline ::testing::AssertionResult near(const std::string& a, const std::string& b, double tolerance) {
    const auto x = numbersOf(a), y = numbersOf(b);
    if (x.size() != y.size() || x.empty()) return ::testing::AssertionFailure() << a << " vs " << b;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::abs(x[i] - y[i]) > tolerance) return ::testing::AssertionFailure() << a << " vs " << b;
    return ::testing::AssertionSuccess();
}

