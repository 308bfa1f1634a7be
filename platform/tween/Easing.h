/*
 * Names the easing curves for text and data, and declares the one function that evaluates them.
 */
#pragma once
// Easing curves: progress 0..1 in, eased progress out (back and elastic overshoot).
#include "core/EnumNames.h"

namespace sl {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, OutElastic, OutBounce };

// A curve added to Ease needs its own row here, because the enumeration and this table are
// separate lists that nothing ties together.
template <>
struct EnumNames<Ease> {
    static constexpr std::pair<Ease, const char*> values[] = {
        {Ease::Linear, "linear"},         {Ease::InQuad, "inQuad"},   {Ease::OutQuad, "outQuad"},
        {Ease::InOutQuad, "inOutQuad"},   {Ease::InCubic, "inCubic"}, {Ease::OutCubic, "outCubic"},
        {Ease::InOutCubic, "inOutCubic"}, {Ease::OutBack, "outBack"}, {Ease::OutElastic, "outElastic"},
        {Ease::OutBounce, "outBounce"}};
};

float applyEase(Ease ease, float t);

}  // namespace sl
