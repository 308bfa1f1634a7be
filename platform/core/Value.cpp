/*
 * Turns a Value into console text by visiting whichever alternative it holds. Numbers, vectors and
 * colours all pass through the same shortest-form helper, so they print alike, and lists format
 * their entries recursively.
 */
#include "Value.h"

#include <nlohmann/json.hpp>

#include "Component.h"
#include "GameObject.h"
#include "NumberText.h"

namespace sl {

template <class F>
static std::string shortest(F v) {
    if (v == 0) return "0";  // no "-0"
    return NumberText::shortest(v);
}

std::string formatFloat(float v) { return shortest(v); }
std::string formatDouble(double v) { return shortest(v); }
// The dump arguments keep the result on one line and leave non-ASCII letters unescaped.
std::string quoteJson(const std::string& text) {
    // Text that is not valid UTF-8 is shown with replacement characters, never refused.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Integers beyond 2^53 may be rounded. Anything that is not a number gives 0, so ask isNumber()
// first to tell it from a real 0.
double Value::number() const {
    if (is<std::int64_t>()) return double(as<std::int64_t>());
    if (is<double>()) return as<double>();
    if (is<float>()) return as<float>();
    return 0;
}

// A component prints the path of its object, so the two look the same in the console.
static std::string formatObject(const Object* o) {
    if (!o) return "none";
    if (auto go = dynamic_cast<const GameObject*>(o)) return go->path();
    if (auto c = dynamic_cast<const Component*>(o)) return c->gameObject()->path();
    return "none";
}

std::string Value::format() const {
    // std::visit needs an overload for every alternative in Storage; a new one must be added here
    // too.
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const { return formatDouble(v); }
        std::string operator()(float v) const { return formatFloat(v); }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(const std::string& v) const { return quoteJson(v); }
        std::string operator()(const Vec3& v) const {
            return formatFloat(v.x) + " " + formatFloat(v.y) + " " + formatFloat(v.z);
        }
        std::string operator()(const Color& c) const {
            return formatFloat(c.r) + " " + formatFloat(c.g) + " " + formatFloat(c.b) + " " + formatFloat(c.a);
        }
        std::string operator()(Object* o) const { return formatObject(o); }
        std::string operator()(const List& l) const {
            std::string out = "[";
            // Text entries keep their quotes, as in [1, "a", [true]].
            for (size_t i = 0; i < l.size(); ++i) out += (i ? ", " : "") + l[i].format();
            return out + "]";
        }
        std::string operator()(const Raw& r) const { return r.text; }
    };
    return std::visit(Visitor{}, data_);
}

}  // namespace sl
