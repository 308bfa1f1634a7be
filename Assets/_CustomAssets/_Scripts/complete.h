#pragma once
// The finish zone: the win camera, the win panel, the payment and the progress.
#include "PlayerProgress.h"
#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {
class Image;
class Text;
}

class complete : public sl::Component {
    SL_COMPONENT(complete)
public:
    void onTriggerEnter(sl::Collider& other) override;
    sl::Routine winRoutine();
    void wait();

    sl::Handle<sl::GameObject> complete_panel;
    sl::Handle<sl::Text> lvlNumberWin;
    sl::Handle<sl::Text> coinTxtWin;
    // The finish celebration; its child 2 is switched on with it.
    sl::Handle<sl::GameObject> particle_effect;
    // The timed run: its time, the level's best, the medal it earned, and the note
    // shown when it is a new best.
    sl::Handle<sl::Text> timeTxtWin;
    sl::Handle<sl::Text> bestTxtWin;
    sl::Handle<sl::Text> medalTxtWin;
    sl::Handle<sl::GameObject> newRecordWin;
    // The medal's icon in its colour, and the time the next medal up still needs.
    sl::Handle<sl::Image> medalIconWin;
    sl::Handle<sl::Text> nextMedalTxtWin;

private:
    void recordWin();
    void showTime(const PlayerProgress::Win& win, int ms);

    // This load's run set the best time: a second entry of the finish still says so.
    bool newBest = false;
};
