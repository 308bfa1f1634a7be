#pragma once
// The menu's store panel: it lies over whichever screen shows, in place of that
// screen's back control, and offers the free-coins video with its re-arm guard and
// offline warning; a rewarded video's coins are credited here. Main's operations call
// in here; the references and the video button's state are Main's, which the scene
// configures, seen here under their own names.
#include "core/GameObject.h"
#include "core/Handle.h"

namespace sl {
class Text;
}

class Main;

class StorePanel {
public:
    explicit StorePanel(Main& menu);

    void showStore();
    void closeStore();
    void reward100Coins();
    void showStoreWarning();
    void closeStoreWarning();
    void enableVideoBtn();
    void rewardCoins(int reward);
    void rewardCoinsStore();

private:
    sl::GameObject* backControlUnderStore() const;

    Main& menu_;
    sl::Handle<sl::GameObject>& storePanel;
    sl::Handle<sl::GameObject>& storeImg;
    sl::Handle<sl::GameObject>& storeBack;
    sl::Handle<sl::GameObject>& storeBtn;
    sl::Handle<sl::GameObject>& storeWarning;
    sl::Handle<sl::Text>& coinsNeededTxt;
    sl::Handle<sl::Text>& coinTxt;
    bool& clickCoin;
    sl::Handle<sl::GameObject>& carPanel;
    sl::Handle<sl::GameObject>& carBack;
    sl::Handle<sl::GameObject>& controlPanel;
    sl::Handle<sl::GameObject>& settingBack;
    sl::Handle<sl::GameObject>& levelPanel;
    sl::Handle<sl::GameObject>& LevelBack;
    sl::Handle<sl::GameObject>& mainBack;
};
