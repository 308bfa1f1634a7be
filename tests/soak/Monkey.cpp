/*
 * Drives the game step by step over the console until enough level scenes have loaded or a fault
 * is found. run() first answers a pending video, then takes one step chosen by the current scene,
 * and reads the store at intervals. Commands go out through send(), which records them and hands
 * the returned events to notice(); the scene, budget and ending can therefore change in the middle
 * of a step. Setting fault_ is how a helper stops the run: the loop looks at it between steps. All
 * random choices draw from one generator, so adding, dropping or reordering a draw changes what a
 * given seed plays.
 */
#include "Monkey.h"

#include <cstdio>
#include <regex>
#include <sstream>

namespace {

// Caps the list of forced-exit listings as well as the transcript.
constexpr size_t kTranscriptLines = 80;
constexpr size_t kDistinctLogLines = 300;
constexpr int kCheckEvery = 8;          // steps between store readings
// Also serves, negated, as the pause after a forced exit in endLevelStep().
constexpr int kEndStepsBeforeForce = 80;
constexpr long kStuckSteps = 600;       // steps in one scene that mean no way out

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The words of an "ok …" answer; quoted words stay quoted, so they can be sent back.
std::vector<std::string> wordsOf(const std::string& reply) {
    // Splits by hand because a quoted word may hold spaces: ok "/A/B c" /D gives "/A/B c", quotes
    // included, and /D.
    std::vector<std::string> words;
    size_t i = startsWith(reply, "ok") ? 2 : 0;
    while (i < reply.size()) {
        if (reply[i] == ' ') {
            ++i;
            continue;
        }
        size_t end = i;
        if (reply[i] == '"') {
            // Starts after the opening quote; a backslash skips the character behind it, so an
            // escaped quote does not end the word.
            for (++end; end < reply.size() && reply[end] != '"'; ++end)
                if (reply[end] == '\\') ++end;
            ++end;
        } else {
            end = reply.find(' ', i);
        }
        // find() gives npos for the last word, and an unclosed quote runs past the end; both are
        // cut back to the reply's length.
        end = std::min(end, reply.size());
        words.push_back(reply.substr(i, end - i));
        i = end;
    }
    return words;
}

std::string lastName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Looks for the keyword in the last path part alone, case-sensitively and anywhere in it: "Back"
// finds /Canvas/TopBar/MainBack, while a panel's name further up never matches.
std::vector<std::string> matching(const std::vector<std::string>& paths, const std::string& keyword) {
    std::vector<std::string> out;
    for (const auto& p : paths)
        if (lastName(p).find(keyword) != std::string::npos) out.push_back(p);
    return out;
}

std::string fixed2(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

}  // namespace

// Keeps a reference to the session, which must outlive the monkey.
Monkey::Monkey(ConsoleSession& game, unsigned seed) : game_(game), random_(seed) {}

// Both ends are included. The standard fixes the engine's numbers but not how distributions use
// them, so another standard library may play a seed differently.
int Monkey::uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

double Monkey::uniformReal(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

ConsoleReply Monkey::send(const std::string& line) {
    ConsoleReply reply = game_.send(line);
    // Recorded before the events are handled, so the transcript already holds this command when
    // onPlay runs from notice().
    transcript_.push_back(line + "  ->  " + reply.final);
    if (transcript_.size() > kTranscriptLines) transcript_.pop_front();
    for (const std::string& e : reply.events) notice(e);
    return reply;
}

void Monkey::notice(const std::string& event) {
    if (startsWith(event, "event scene ")) {
        scene_ = event.substr(12);
        stepsSinceScene_ = 0;
        finishEntered_ = false;
        endSteps_ = 0;
        if (scene_ == "GamePlay") {
            budget_ = uniform(5, 60);
            // Draws 0 to 2 for Win, Fail and Leave; the range must grow with the enum.
            ending_ = Ending(uniform(0, 2));
            ++figures_.plays;
            // Runs inside the send() that loaded the level. It is empty outside run(), for
            // instance when checkStore() is called directly.
            if (onPlay_) onPlay_(figures_.plays);
        } else if (scene_ == "Main") {
            budget_ = uniform(5, 80);
            ++figures_.menuVisits;
        }
    } else if (startsWith(event, "event ads show-rewarded")) {
        videoShowing_ = true;
    } else if (startsWith(event, "event analytics level_complete")) {
        ++figures_.wins;
    } else if (startsWith(event, "event analytics level_fail")) {
        ++figures_.fails;
    } else if (event == "event quit") {
        ++figures_.quits;
    } else if (startsWith(event, "event log ")) {
        const std::string text = event.substr(10);
        // Once the map is full, new texts are dropped but known ones are still counted.
        if (logLines_.count(text) || logLines_.size() < kDistinctLogLines) ++logLines_[text];
    }
}

std::vector<std::string> Monkey::listed(const std::string& what) {
    const ConsoleReply r = send("get " + what);
    if (!startsWith(r.final, "ok")) {
        // The caller gets an empty list, as if there were nothing to act on, and finishes its step
        // before run() sees the fault.
        fault_ = "get " + what + " was refused: " + r.final;
        return {};
    }
    return wordsOf(r.final);
}

std::string Monkey::run(int plays, const std::function<void(int)>& onPlay) {
    onPlay_ = onPlay;
    // The count carries over between calls: run(5) followed by run(8) loads three more levels. A
    // fault is never cleared, so a later call returns it at once.
    while (figures_.plays < plays && fault_.empty()) {
        answerVideo();
        if (scene_ == "GamePlay")
            levelStep();
        else if (scene_ == "Main")
            menuStep();
        else
            send("frames 30");
        ++figures_.steps;
        // notice() sets the counter to zero on a scene event, so this measures steps since the
        // last load, not steps of the whole run.
        if (++stepsSinceScene_ > kStuckSteps)
            fault_ = "no way out of " + scene_ + " in " + std::to_string(kStuckSteps) + " steps";
        if (fault_.empty() && figures_.steps % kCheckEvery == 0) {
            const auto broken = checkStore();
            if (!broken.empty()) fault_ = broken.front();
        }
    }
    onPlay_ = nullptr;
    return fault_;
}

// A refused key ends the reading at once, so the watch is never given a partial one. For "ok 150"
// the number starts at index 3; std::stoi throws if no number stands there.
std::vector<std::string> Monkey::checkStore() {
    StoreWatch::Reading reading;
    for (const std::string& key : StoreWatch::keys()) {
        const ConsoleReply r = send("get store " + key);
        if (!startsWith(r.final, "ok ")) return {"get store " + key + " was refused: " + r.final};
        reading[key] = std::stoi(r.final.substr(3));
    }
    return watch_.check(reading);
}

std::string Monkey::recentCommands() const {
    std::string out;
    for (const auto& line : transcript_) out += "  " + line + "\n";
    return out;
}

// The SDK's answer to a video: paid, closed early, failed or none to show.
void Monkey::answerVideo() {
    if (!videoShowing_) return;
    // Cleared before the answer is sent, so a video requested while answering sets it again and
    // gets its own answer in the next step.
    videoShowing_ = false;
    ++figures_.videos;
    static const std::vector<std::vector<std::string>> answers = {
        {"ad opened", "ad rewarded", "ad closed"}, {"ad opened", "ad closed"}, {"ad show-failed"}, {"ad unavailable"}};
    for (const std::string& line : pick(answers)) send(line);
}

void Monkey::levelStep() {
    // A budget of 5 gives five random actions, and the sixth step starts on the way out. The
    // budget then sinks below zero until a scene load draws a new one.
    if (budget_-- > 0)
        randomAction(true);
    else
        endLevelStep();
}

void Monkey::menuStep() {
    if (budget_-- > 0)
        randomAction(false);
    else
        enterLevelStep();
}

void Monkey::pressSome(const std::vector<std::string>& candidates) {
    if (candidates.empty()) {
        // With nothing to press, time passes instead, so a button still on its way can appear.
        send("frames " + std::to_string(uniform(5, 30)));
        return;
    }
    const std::string path = pick(candidates);
    ++figures_.presses;
    // Counted before the answer is known, so a refused press is included.
    ++pressed_[path];
    const ConsoleReply r = send("press " + path);
    // Nothing ran between the listing and the press: a listed button must take it.
    if (!startsWith(r.final, "ok")) fault_ = "the listed button " + path + " refused a press: " + r.final;
}

// The first keyword that names a pressable button wins; without one, now and then any.
void Monkey::pressPreferred(const std::vector<std::string>& keywords) {
    const auto buttons = listed("buttons");
    // The order of the keywords decides, not that of the listing: with "Next" before "Home", Next
    // is pressed if both show.
    for (const std::string& k : keywords) {
        const auto found = matching(buttons, k);
        if (!found.empty()) return pressSome(found);
    }
    if (!buttons.empty() && uniform(0, 1)) pressSome(buttons);
}

// A way out may take its time (a countdown, a fade): frames run after each try.
void Monkey::tryWayOut(const std::vector<std::string>& keywords, int frames) {
    pressPreferred(keywords);
    // For 60 frames this draws from 20 to 60.
    send("frames " + std::to_string(uniform(frames / 3, frames)));
}

// A refusal is merely counted here, whereas a listed button that refuses its press is a fault.
void Monkey::enterTrigger(const std::string& path) {
    ++figures_.triggers;
    if (!startsWith(send("enter " + path).final, "ok")) ++figures_.refused;
}

void Monkey::setCoins() {
    static const std::vector<int> balances = {0, 50, 89, 90, 150, 500, 1000, 5000};
    const int coins = pick(balances);
    send("set store Coins " + std::to_string(coins));
    // Tells the watch that this balance came from the monkey and not from the game.
    watch_.monkeyWrote("Coins", coins);
}

void Monkey::randomAction(bool inLevel) {
    // Weights: press, tap, enter, exit, drive, frames, wait, network, coins, steering, ad.
    const std::vector<int> weights = inLevel ? std::vector<int>{30, 5, 20, 5, 10, 20, 4, 2, 2, 1, 1}
                                             : std::vector<int>{50, 6, 0, 0, 0, 15, 5, 3, 5, 1, 2};
    // The index drawn is the case number below, so weights and cases must stay in step; the last,
    // 10, lands in default. The level weights add up to 100, the menu's to 87, so a press comes up
    // 30% of the time in a level and about 57% in the menu. Zero weights keep enter, exit and
    // drive out of the menu.
    std::discrete_distribution<int> kind(weights.begin(), weights.end());
    switch (kind(random_)) {
        case 0:
            pressSome(listed("buttons"));
            break;
        case 1: {
            ++figures_.taps;
            const std::string at = std::to_string(uniform(0, 1279)) + " " + std::to_string(uniform(0, 719));
            if (!startsWith(send("tap " + at).final, "ok")) ++figures_.refused;
            break;
        }
        case 2: {
            const auto triggers = listed("triggers");
            // pick() needs a list that is not empty.
            if (triggers.empty()) break;
            const std::string path = pick(triggers);
            enterTrigger(path);
            // One entry in three is followed by an exit. Frames run in between, so the trigger may
            // be gone by then and the exit refused.
            if (uniform(0, 2) == 0) {
                send("frames " + std::to_string(uniform(1, 40)));
                if (!startsWith(send("exit " + path).final, "ok")) ++figures_.refused;
            }
            break;
        }
        case 3: {
            // Sends an exit whether or not the trigger was entered before.
            const auto triggers = listed("triggers");
            if (!triggers.empty() && !startsWith(send("exit " + pick(triggers)).final, "ok")) ++figures_.refused;
            break;
        }
        case 4:
            // The third value is zero three times out of four.
            send("drive " + fixed2(uniformReal(-1, 1)) + " " + fixed2(uniformReal(-1, 1)) + " " +
                 fixed2(uniform(0, 3) == 0 ? uniformReal(0, 1) : 0));
            break;
        case 5:
            send("frames " + std::to_string(uniform(1, 120)));
            break;
        case 6:
            send("wait " + fixed2(uniformReal(0.1, 3)));
            break;
        case 7:
            // Off one time in five, so an outage tends to be ended by a later draw.
            send(uniform(0, 4) == 0 ? "set network off" : "set network on");
            break;
        case 8:
            setCoins();
            break;
        case 9: {
            static const std::vector<std::string> modes = {"buttons", "tilt", "wheel", "both"};
            send("set steering " + pick(modes));
            break;
        }
        default: {
            static const std::vector<std::string> events = {"ad available", "ad unavailable", "ad clicked",
                                                            "ad impression"};
            send(pick(events));
            break;
        }
    }
}

// Towards the end the monkey chose at the level's start; a level that will not let go
// is left by a call, and counted.
void Monkey::endLevelStep() {
    // Steps 1 to 80 try the chosen ending and step 81 forces the exit. The counter then starts at
    // -80, and while it is negative the steps just run frames; if no scene has loaded by zero, the
    // tries begin again. A scene event resets it to 0.
    if (++endSteps_ > kEndStepsBeforeForce) {
        ++figures_.forcedExits;
        // Sent directly rather than through listed(), which keeps the raw answer for the report
        // and does not turn a refusal into a fault.
        const ConsoleReply buttons = send("get buttons");
        if (forcedExitButtons_.size() < kTranscriptLines) forcedExitButtons_.push_back(buttons.final);
        send("call GamePlay.main");
        endSteps_ = -kEndStepsBeforeForce;  // give the menu's load its time
        return;
    }
    if (endSteps_ < 0) {
        send("frames 30");
        return;
    }
    const auto triggers = listed("triggers");
    switch (ending_) {
        case Ending::Win: {
            const auto finish = matching(triggers, "Finish");
            // The finish is entered once per level load; later steps look for a button out.
            if (!finishEntered_ && !finish.empty()) {
                enterTrigger(finish.front());
                finishEntered_ = true;
                send("wait 1.2");
                return;
            }
            tryWayOut({"Next", "Home", "Levels", "Restart", "Skip", "Close", "Later"}, 60);
            return;
        }
        case Ending::Fail: {
            const auto zones = matching(triggers, "FailZone");
            // Unlike the finish, a zone may be entered again and again; half of the steps go for a
            // button instead.
            if (!zones.empty() && uniform(0, 1)) {
                enterTrigger(pick(zones));
                send("frames " + std::to_string(uniform(30, 120)));
                return;
            }
            tryWayOut({"Later", "Restart", "Home", "Levels", "Skip", "Close"}, 120);
            return;
        }
        case Ending::Leave:
            tryWayOut({"Pause", "Home", "Levels", "Menu", "Close", "Later"}, 60);
            return;
    }
}

// Into a level through the menu: a level button when the map shows, else the way to it.
void Monkey::enterLevelStep() {
    // Must match the whole path: a last part of Level12 fits, LevelBack does not.
    static const std::regex levelButton(".*/Level[0-9]+");
    const auto buttons = listed("buttons");
    std::vector<std::string> levels;
    for (const auto& b : buttons)
        if (std::regex_match(b, levelButton)) levels.push_back(b);
    if (!levels.empty()) return pressSome(levels);
    // Tried in this order, so a button leading forward is preferred to one that closes or goes
    // back.
    for (const char* k : {"SelectBtn", "PlayBtn", "Back", "Close", "No", "Later", "Ok"}) {
        const auto found = matching(buttons, k);
        if (!found.empty()) return pressSome(found);
    }
    send("frames 30");
}
