#pragma once
// The store-review SDK under the console: `review fail|succeed` decides how review
// requests and launches answer from now on (succeed until told), and every call into
// the SDK shows as `event review init|request|launch`. Installing puts the review
// stand-in under the console's script: no dialog opens by itself.
namespace sl {

struct CommandLayer;

class ReviewCommands {
public:
    static CommandLayer layer();
};

}  // namespace sl
