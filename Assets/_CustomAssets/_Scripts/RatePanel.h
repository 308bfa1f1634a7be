#pragma once
// The menu's rate panel and the rate button of the main screen: the stars, the rate
// button (four stars or more) that starts the in-app review, the thank-you button that
// records the rating. Main's operations call in here; the references are Main's,
// which the scene configures, seen here under their own names.
#include <vector>

#include "core/GameObject.h"
#include "core/Handle.h"

class Main;

class RatePanel {
public:
    explicit RatePanel(Main& menu);

    void setRateButton();
    void showRatePanel();
    void enableCloseBtn();
    void setStarColors(int starNumber);
    void rateClicked();
    void thankuClicked();
    void closeRatePanel();

private:
    Main& menu_;
    sl::Handle<sl::GameObject>& rateMain;
    sl::Handle<sl::GameObject>& rateDummy;
    sl::Handle<sl::GameObject>& ratePanel;
    sl::Handle<sl::GameObject>& rateImg;
    sl::Handle<sl::GameObject>& closeBtn;
    std::vector<sl::Handle<sl::GameObject>>& stars;
    sl::Handle<sl::GameObject>& dummyColor;
    sl::Handle<sl::GameObject>& rateBtn;
    sl::Handle<sl::GameObject>& thankuBtn;
    sl::Handle<sl::GameObject>& warning;
};
