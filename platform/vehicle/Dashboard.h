#pragma once
// The speed display: writes the bound car's speed, in whole km/h, into its Text,
// followed by `suffix`. Every starting car binds it (see CarController).
#include <string>

#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {

class Text;

class Dashboard : public Component {
    SL_COMPONENT(Dashboard)
public:
    void update() override;

private:
    Handle<Text> speedText_;
    std::string suffix_;
};

}  // namespace sl
