#pragma once
// Plain JSON read straight into nlohmann's tree. nlohmann's own parser keeps every
// character it reads for the error it might have to word, which makes it several times
// slower than the text needs; a scene of hundreds of levels is mostly that time. This
// reader takes only what it is sure of and gives up on anything else (a fault, a byte
// order mark, a number out of range, nesting deeper than allowed), so that nlohmann's
// parser can then find and word the fault: whatever it reads, it gives the tree
// nlohmann would (the same kinds of numbers, the last of a repeated key).
#include <nlohmann/json.hpp>
#include <string_view>

namespace sl {

class JsonReader {
public:
    // True with `out` set when `text` is JSON it reads itself, brackets nested at most
    // `maxDepth` deep; false says only that nlohmann's parser must decide (`out` is
    // then left in some state of the reading).
    static bool read(std::string_view text, int maxDepth, nlohmann::json& out);
};

}  // namespace sl
