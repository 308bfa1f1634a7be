/*
 * Polls the dashboard's car on each update and turns its speed into a label, doing nothing while
 * car or Text is absent.
 */
#include "vehicle/Dashboard.h"

#include <cmath>

#include "core/ClassBuilder.h"
#include "ui/Text.h"
#include "vehicle/CarController.h"

namespace sl {

SL_REGISTER_COMPONENT(Dashboard)

void Dashboard::reflect(ClassBuilder<Dashboard>& c) {
    c.field("speedText", &Dashboard::speedText_).field("suffix", &Dashboard::suffix_);
}

void Dashboard::update() {
    Text* text = speedText_ ? speedText_.get() : getComponent<Text>();
    const CarController* car = CarController::dashboardTarget();
    if (!text || !car) return;
    // The sign is dropped before rounding, so reversing at -12.6 shows 13.
    std::string shown = std::to_string(int(std::lround(std::fabs(car->speedKmh())))) + suffix_;
    // An unchanged reading leaves the Text untouched.
    if (text->text() != shown) text->setText(std::move(shown));
}

}  // namespace sl
