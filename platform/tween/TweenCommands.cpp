/*
 * Adds a console command that looks up an object, finds its tween and answers with its play count
 * as text.
 */
#include "tween/TweenCommands.h"

#include <string>

#include "automation/CommandCall.h"
#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "core/GameObject.h"
#include "tween/Tween.h"

namespace sl {

namespace {

std::string timesPlayed(CommandCall& c) {
    GameObject& o = c.references().object(c.arg(0));
    const Tween* tween = o.getComponent<Tween>();
    // An object without a tween is an error, so it can't be mistaken for a count of 0.
    if (!tween) throw CommandError(o.path() + " has no tween animation");
    return std::to_string(tween->timesPlayed());
}

}  // namespace

CommandLayer TweenCommands::layer() {
    return {"tween layer",
            {
                {"get tween", {"get tween OBJ", 1, 1, timesPlayed}},
            },
            {}};
}

}  // namespace sl
