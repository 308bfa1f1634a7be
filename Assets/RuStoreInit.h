#pragma once
// Readies the regional app store's review manager before the first rate press. One
// live copy for the whole run: a copy created while another is kept destroys its
// own object.
#include "core/Handle.h"
#include "core/Reflect.h"

class RuStoreInit : public sl::Component {
    SL_COMPONENT(RuStoreInit)
public:
    static sl::Handle<RuStoreInit> Instance;

    void awake() override;
    void Initialize();
};
