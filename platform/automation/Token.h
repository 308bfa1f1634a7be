#pragma once
// One word of a console line. A word written as a JSON string ("Level - 4") is
// `quoted`: its text is the decoded string, spaces and all.
#include <string>

namespace sl {

struct Token {
    std::string text;
    bool quoted = false;
};

}  // namespace sl
