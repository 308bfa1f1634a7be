#pragma once
// The written form of a reference, split into its parts; nothing is looked up here.
//
//   /path/to/object         an object by its path from the scene root
//   Class  Class[i]         the first / i-th live component of a registered class
//   Tag[i]                  the i-th live object with that tag (any other name)
// each followed by any number of members:
//   .field  .field[i]       a field, or an entry of a list field
// A member of a member (LevelLoading.player.speed) reads the field on the object
// the first member holds.
//
// For a path the members start at the first dot of its last part: /Canvas/Main.levels[2].
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sl {

struct ReferenceMember {
    std::string name;
    std::optional<std::size_t> index;
};

class Reference {
public:
    // Throws CommandError naming what is malformed.
    static Reference parse(const std::string& text);

    const std::string& text() const { return text_; }
    bool isPath() const { return isPath_; }
    // The path, or the class or tag name.
    const std::string& base() const { return base_; }
    const std::optional<std::size_t>& baseIndex() const { return baseIndex_; }
    const std::vector<ReferenceMember>& members() const { return members_; }
    // The text of the base and the first `count` members ("Main.levels[2]"), for messages.
    std::string prefix(std::size_t count) const;

private:
    void parseMembers(const std::string& rest);
    static std::optional<std::size_t> parseIndex(const std::string& text, std::size_t& at, const std::string& whole);

    std::string text_;
    bool isPath_ = false;
    std::string base_;
    std::optional<std::size_t> baseIndex_;
    std::vector<ReferenceMember> members_;
};

}  // namespace sl
