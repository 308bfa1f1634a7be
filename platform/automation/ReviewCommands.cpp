/*
 * Lets a console line choose the outcome of later review calls and passes the calls on as events.
 * The choice lives in the shared ReviewManager, where install sets a starting answer before it
 * adds the command.
 */
#include "automation/ReviewCommands.h"

#include <string>

#include "automation/ArgumentParser.h"
#include "automation/CommandCall.h"
#include "automation/CommandError.h"
#include "automation/CommandRegistry.h"
#include "automation/EventCollector.h"
#include "review/ReviewManager.h"

namespace sl {

namespace {

std::string answer(CommandCall& c) {
    const std::string word = ArgumentParser::name(c.arg(0), "ANSWER");
    ReviewManager& review = ReviewManager::instance();
    if (word == "succeed")
        review.setAnswer(ReviewAnswer::Succeed);
    else if (word == "fail")
        review.setAnswer(ReviewAnswer::Fail);
    else
        throw CommandError("ANSWER must be fail or succeed, not " + ArgumentParser::shown(c.arg(0)));
    return "";
}

CommandTable commands() { return {{"review", {"review fail|succeed", 1, 1, answer}}}; }

}  // namespace

// Reserving from the same table as install keeps the two sets of names equal.
void ReviewCommands::reserve(CommandRegistry& registry) { registry.reserveLayer(commands(), "store-review SDK layer"); }

void ReviewCommands::install(CommandRegistry& registry, EventCollector& events) {
    ReviewManager& review = ReviewManager::instance();
    review.setScripted(true);
    review.setAnswer(ReviewAnswer::Succeed);
    registry.add(commands());
    // A call reported as "request" becomes the event text "review request".
    events.listen(ReviewManager::calls(), [](const std::string& call) { return "review " + call; });
}

}  // namespace sl
