#pragma once
// Tells the player, in the menu and in a level, when progress is not reaching the
// disk (full or failing): the notice shows from the frame after a write fails and
// goes once everything held in memory has been saved.
#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {
class Text;
}

class StoreNotice : public sl::Component {
    SL_COMPONENT(StoreNotice)
public:
    void start() override;
    void update() override;

private:
    void show();

    sl::Handle<sl::Text> notice;  // hidden while every change is saved
    unsigned shownSerial = 0;
    bool shown = false;
};
