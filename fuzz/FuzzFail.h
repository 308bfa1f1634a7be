#pragma once
// Ends a fuzz run with what went wrong and the input that showed it, so libFuzzer keeps
// the input as a finding.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sl::fuzz {

[[noreturn]] inline void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: \"%s\"\n", what, detail.c_str());
    std::abort();
}

}  // namespace sl::fuzz
