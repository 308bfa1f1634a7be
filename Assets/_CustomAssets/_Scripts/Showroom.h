#pragma once
// The menu's vehicle showroom: the vehicle on display, its name, price and handling
// bars, the slide to the next or previous one, buying with coins and selecting the one
// to drive. Main's operations call in here; the references and the vehicle on display
// are Main's, which the scene configures, seen here under their own names.
#include <vector>

#include "core/GameObject.h"
#include "core/Handle.h"

namespace sl {
class Button;
class Image;
class Text;
}  // namespace sl

class Main;

class Showroom {
public:
    explicit Showroom(Main& menu);

    // At most this many vehicles have a price and a name.
    static int listings();

    void open();
    void leave();
    void hide();
    void FristCarSet();
    void activateCurrentCar();
    void unlockCar();
    void showPrice();
    void showHandling();
    int price() const;
    void nextCar();
    void previousCar();
    void startSlide(bool next);
    void slideStep(bool next);
    void purchaseCar();
    void selectCar();

private:
    int lastCarIndex() const;
    sl::GameObject* car(int index) const;
    int outgoingCar(bool next) const;

    Main& menu_;
    std::vector<sl::Handle<sl::GameObject>>& cars;
    int& carIndex;
    sl::Handle<sl::Text>& carNameText;
    sl::Handle<sl::Text>& carPriceTxt;
    sl::Handle<sl::GameObject>& carPriceBtn;
    sl::Handle<sl::GameObject>& selectBtn;
    sl::Handle<sl::GameObject>& purchaseBtn;
    sl::Handle<sl::Image>& speedBar;
    sl::Handle<sl::Image>& accelerationBar;
    sl::Handle<sl::Image>& gripBar;
    sl::Handle<sl::Button>& BackBtn;
    sl::Handle<sl::Button>& nextBtn;
    sl::Handle<sl::Text>& coinTxt;
    sl::Handle<sl::Text>& coinsNeededTxt;
    sl::Handle<sl::GameObject>& carPanel;
    sl::Handle<sl::GameObject>& carBack;
    sl::Handle<sl::GameObject>& mainPanel;
    sl::Handle<sl::GameObject>& mainBack;
    sl::Handle<sl::GameObject>& topbar;
};
