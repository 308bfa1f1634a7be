#pragma once
// Numbers as text, the way <charconv> writes and reads them: the shortest text that
// reads back as the same value (fixed or scientific, whichever is shorter), and a
// strict decimal read of the whole text. C++ libraries without floating-point
// <charconv> (the wasm toolchain's) get the same results through printf and strtod.
#include <string>
#include <string_view>

namespace sl {

class NumberText {
public:
    static std::string shortest(double value);
    static std::string shortest(float value);
    // The whole text is one finite or infinite decimal number, as std::from_chars
    // reads it (no leading space or '+', no hexadecimal); false otherwise.
    static bool parse(std::string_view text, double& value);

    // The printf/strtod forms, used where <charconv> lacks floating point; public so
    // that tests hold them to <charconv>'s results.
    static std::string shortestByPrintf(double value, bool asFloat);
    static bool parseByStrtod(std::string_view text, double& value);
};

}  // namespace sl
