/*
 * Puts the review SDK under console control: installing the layer switches the manager to scripted
 * answers, and the command changes which answer it gives.
 */
#include "review/ReviewCommands.h"

#include <string>

#include "automation/ArgumentParser.h"
#include "automation/CommandCall.h"
#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "automation/EventCollector.h"
#include "review/ReviewManager.h"

namespace sl {

namespace {

std::string answer(CommandCall& c) {
    const std::string word = ArgumentParser::name(c.arg(0), "ANSWER");
    // The manager picks the callback when a request or launch is made, so a new answer leaves
    // those already pending as they were.
    ReviewManager& review = ReviewManager::instance();
    if (word == "succeed")
        review.setAnswer(ReviewAnswer::Succeed);
    else if (word == "fail")
        review.setAnswer(ReviewAnswer::Fail);
    else
        throw CommandError("ANSWER must be fail or succeed, not " + ArgumentParser::shown(c.arg(0)));
    return "";
}

}  // namespace

CommandLayer ReviewCommands::layer() {
    return {"store-review SDK layer",
            {
                {"review", {"review fail|succeed", 1, 1, answer}},
            },
            [](Engine&, EventCollector& events) {
                ReviewManager& review = ReviewManager::instance();
                // From here on a launch is answered without looking for a dialog.
                review.setScripted(true);
                review.setAnswer(ReviewAnswer::Succeed);
                events.listen(ReviewManager::calls(), [](const std::string& call) { return "review " + call; });
            }};
}

}  // namespace sl
