#pragma once
// An ad SDK that does nothing by itself: whoever drives it (the automation console,
// a test) reports its events through the signals of AdSdk.
#include "ads/AdSdk.h"

namespace sl {

class ScriptedAdSdk : public AdSdk {};

}  // namespace sl
