#pragma once
// JSON from a data file, read so that no text can exhaust the stack or fill the log.
// Nesting is capped before the tree is built, so that nothing walking a parsed value
// later (a copy, a dump, a comparison) recurses deeper than that; and what is quoted
// back in an error is a short excerpt, never a whole value.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace sl {

struct JsonProblem {
    // Quotes none of the text: "line 2, column 14" (where the syntax broke), "a number
    // too large", "nested more than 256 deep at line 1, column 257".
    std::string brief;
    std::string detail;  // the parser's own words, which may quote the text, kept short
};

class JsonText {
public:
    static constexpr int kMaxDepth = 256;
    static constexpr std::size_t kExcerptChars = 80;

    // False with `problem` filled when the text is not JSON or nests deeper than kMaxDepth.
    static bool parse(const std::string& text, nlohmann::json& out, JsonProblem& problem);

    // The deepest nesting of [ and { in the text, outside strings.
    static int nestingDepth(const std::string& text);

    // A value as compact JSON, cut after `limit` characters (with "…"); walks the value
    // without recursion and stops as soon as it has enough.
    static std::string excerpt(const nlohmann::json& value, std::size_t limit = kExcerptChars);
    // A text cut the same way, not quoted.
    static std::string excerpt(const std::string& text, std::size_t limit = kExcerptChars);
};

}  // namespace sl
