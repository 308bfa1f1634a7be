#include "RuStoreInit.h"

#include "core/ClassBuilder.h"
#include "core/World.h"
#include "review/ReviewManager.h"

SL_REGISTER_COMPONENT(RuStoreInit)

sl::Handle<RuStoreInit> RuStoreInit::Instance;

void RuStoreInit::reflect(sl::ClassBuilder<RuStoreInit>& c) {
    c.staticField("Instance", &RuStoreInit::Instance).op("Initialize", &RuStoreInit::Initialize);
}

void RuStoreInit::awake() {
    if (Instance && Instance.get() != this) {
        sl::World::destroy(*gameObject());
        return;
    }
    Instance = this;
    sl::World::makePersistent(*gameObject());
    Initialize();
}

// The SDK answers with a success flag at once; nothing depends on it.
void RuStoreInit::Initialize() { (void)sl::ReviewManager::instance().init(); }
