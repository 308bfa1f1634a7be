#pragma once
// A reflected value as the console and the scene loader see it: what a field holds,
// or what an operation is given.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "Math.h"

namespace sl {

class Object;

class Value {
public:
    using List = std::vector<Value>;
    // Text shown as it stands (a description of a value that has no literal form).
    struct Raw {
        std::string text;
    };
    using Storage =
        std::variant<std::monostate, std::int64_t, double, float, bool, std::string, Vec3, Color, Object*, List, Raw>;

    Value() = default;
    Value(std::int64_t v) : data_(v) {}
    Value(int v) : data_(std::int64_t(v)) {}
    Value(double v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(bool v) : data_(v) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(Vec3 v) : data_(v) {}
    Value(Color v) : data_(v) {}
    Value(Object* v) : data_(v) {}  // nullptr: none
    Value(List v) : data_(std::move(v)) {}
    Value(Raw v) : data_(std::move(v)) {}

    template <class T>
    bool is() const { return std::holds_alternative<T>(data_); }
    template <class T>
    const T& as() const { return std::get<T>(data_); }
    bool isNone() const { return is<std::monostate>(); }
    // Integer or float as a double.
    bool isNumber() const { return is<std::int64_t>() || is<double>() || is<float>(); }
    double number() const;
    const Storage& data() const { return data_; }

    // The console's form: decimal integers, shortest floats, JSON-quoted text,
    // scene paths for objects, "none" for nothing.
    std::string format() const;

private:
    Storage data_;
};

std::string formatFloat(float v);
std::string formatDouble(double v);
std::string quoteJson(const std::string& text);

}  // namespace sl
