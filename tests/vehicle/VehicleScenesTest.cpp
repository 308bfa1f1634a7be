// The game's ten vehicles as its two scenes hold them: the showroom's model and the
// level's drivable car are the same parts in the same colours, the tyres sit where
// the car controller puts its wheels, and every vehicle wears its own paint.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

constexpr int kVehicles = 10;
// The order matters: the controller's wheelObjects list is compared with this one element by
// element.
const std::vector<std::string> kWheels = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

json readScene(const std::string& name) {
    std::ifstream in(std::string(SL_GAME_ASSETS) + "/Scenes/" + name + ".json");
    // A file that did not open gives the parser empty input, which throws, so the test fails at
    // once.
    return json::parse(in);
}

// A scene object by its path of names from the scene root ("/Cars/Car3/Body").
const json& at(const json& scene, const std::string& path) {
    const json* node = nullptr;
    const json* list = &scene["objects"];
    // Each pass takes one name. For "/Cars/Car3/Body" from goes 1, 6, 11; at the last name no
    // slash is found, so slash is clipped to the length 15 and from becomes 16, which ends the
    // loop. The path needs its leading slash, since reading starts at index 1.
    for (size_t from = 1; from <= path.size();) {
        const size_t slash = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, slash - from);
        node = nullptr;
        // There is no break, so among siblings with the same name the last one wins.
        for (const json& o : *list)
            if (o.value("name", "") == name) node = &o;
        if (!node) throw std::runtime_error("no object " + path);
        // Static, because list still points at it in the next pass. A childless object then fails
        // with the "no object" error, where indexing a missing key of a const json is undefined.
        static const json none = json::array();
        list = node->contains("children") ? &(*node)["children"] : &none;
        from = slash + 1;
    }
    return *node;
}

// Returns a reference into the parsed scene, so that scene must outlive the result. The first
// component of the class is taken.
const json& fieldsOf(const json& object, const std::string& cls) {
    for (const json& c : object["components"])
        if (c["class"] == cls) return c["fields"];
    throw std::runtime_error("no " + cls + " on " + object.value("name", ""));
}

// An object without the key counts as lying at its parent's origin.
std::vector<double> vec(const json& object, const char* key = "position") {
    return object.contains(key) ? object[key].get<std::vector<double>>() : std::vector<double>{0, 0, 0};
}

// GoogleTest makes a new fixture for each test, so both scenes are parsed afresh every time.
class VehicleScenes : public ::testing::Test {
protected:
    json menu = readScene("Main");
    json level = readScene("GamePlay");
};

TEST_F(VehicleScenes, TheShowroomModelIsTheLevelCarsModel) {
    for (int i = 0; i < kVehicles; ++i) {
        SCOPED_TRACE("vehicle " + std::to_string(i));
        const json& shown = at(menu, "/Cars/Car" + std::to_string(i));
        const json& model = at(level, "/Vehicles/Car" + std::to_string(i) + "/Model");
        // The showroom keeps the wheels among the body parts, while the level keeps them beside
        // Model. Dropping the four wheels leaves lists that can be compared, and json arrays are
        // equal only in the same order.
        json bodyParts = json::array();
        for (const json& part : shown["children"])
            if (std::find(kWheels.begin(), kWheels.end(), part["name"].get<std::string>()) == kWheels.end()) bodyParts.push_back(part);
        EXPECT_EQ(bodyParts, model["children"]) << "same parts, places and colours";
        EXPECT_GE(bodyParts.size(), 5u) << "more than a box: body, cabin or frame, lamps, bumpers";
    }
}

TEST_F(VehicleScenes, TyresSitWhereTheControllersWheelsAreAndMatchTheirSize) {
    for (int i = 0; i < kVehicles; ++i) {
        SCOPED_TRACE("vehicle " + std::to_string(i));
        const std::string car = "/Vehicles/Car" + std::to_string(i);
        const json& controller = fieldsOf(at(level, car), "CarController");
        EXPECT_EQ(controller["wheelObjects"], json(kWheels));
        const auto model = vec(at(level, car + "/Model"));
        for (const std::string& wheel : kWheels) {
            SCOPED_TRACE(wheel);
            const json& tyre = at(menu, "/Cars/Car" + std::to_string(i) + "/" + wheel);
            const json& levelTyre = at(level, car + "/" + wheel + "/Tyre");
            EXPECT_EQ(tyre["components"], levelTyre["components"]);
            EXPECT_EQ(tyre["children"], levelTyre["children"]) << "the hub cap";
            const auto shown = vec(tyre), placed = vec(at(level, car + "/" + wheel));
            // The level's wheel is placed from the car and the showroom's from the model, so the
            // model's own offset is taken off. With the model at y -0.5, a wheel at -0.15 matches
            // a showroom wheel at 0.35.
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(placed[size_t(k)] - model[size_t(k)], shown[size_t(k)], 1e-3) << "axis " << k;
            const double diameter = fieldsOf(tyre, "MeshRenderer")["size"][0];
            EXPECT_NEAR(diameter, 2 * controller["wheelRadius"].get<double>(), 1e-3);
            // The wheels lie evenly about the middle, so a track of 1.6 means x is 0.8 or -0.8.
            // The wheelbase works the same way along z.
            EXPECT_NEAR(std::fabs(shown[0]) * 2, controller["track"].get<double>(), 1e-3);
            EXPECT_NEAR(std::fabs(shown[2]) * 2, controller["wheelbase"].get<double>(), 1e-3);
            // A centre one radius high puts the tyre's lowest point at y 0.
            EXPECT_NEAR(shown[1], controller["wheelRadius"].get<double>(), 1e-3) << "standing on the ground";
        }
    }
}

TEST_F(VehicleScenes, EveryVehicleHasItsOwnPaintAndItsOwnHandling) {
    // A set drops equal entries, so its size reaches ten only if no two vehicles match; one shared
    // paint would leave nine.
    std::set<std::vector<double>> paints;
    std::set<std::vector<double>> handlings;
    for (int i = 0; i < kVehicles; ++i) {
        const std::string car = "/Vehicles/Car" + std::to_string(i);
        paints.insert(fieldsOf(at(menu, "/Cars/Car" + std::to_string(i) + "/Body"), "MeshRenderer")["color"]
                          .get<std::vector<double>>());
        const json& c = fieldsOf(at(level, car), "CarController");
        // The four values are compared together: two vehicles may share a mass or a top speed as
        // long as one of the others differs.
        handlings.insert(std::vector<double>{fieldsOf(at(level, car), "Rigidbody")["mass"].get<double>(),
                                             c["engineForce"].get<double>(), c["topSpeed"].get<double>(),
                                             c["frictionSlip"].get<double>()});
    }
    EXPECT_EQ(paints.size(), size_t(kVehicles));
    EXPECT_EQ(handlings.size(), size_t(kVehicles));
}

}  // namespace
