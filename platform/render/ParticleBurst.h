#pragma once
// A burst of small cubes thrown out from the object each time it is switched on: they
// fly up and outward, fall under gravity, spin and shrink away over `lifetime` scaled
// seconds. Where each cube is follows from the time since the switch, so the burst needs
// no update and holds still while the game is paused. Drawn with the scene's meshes,
// casting no shadow.
#include <vector>

#include "core/Math.h"
#include "core/Reflect.h"

namespace sl {

class ParticleBurst : public Component {
    SL_COMPONENT(ParticleBurst)
public:
    struct Particle {
        Vec3 position;  // the cube's centre in world space
        float size;     // its edge
        float spin;     // degrees about the world's up axis
    };

    // The cubes `age` scaled seconds after the burst began; none before it or once
    // the lifetime is over.
    std::vector<Particle> particlesAt(double age) const;
    // The same now.
    std::vector<Particle> particles() const;
    const Color& color() const { return color_; }

    void onEnable() override;

private:
    int count_ = 8;
    float lifetime_ = 0.5f;
    float speed_ = 4;   // metres a second, on average
    float size_ = 0.25f;
    float gravity_ = 9.81f;
    Color color_{1, 0.85f, 0.2f, 1};
    double startedAt_ = 0;
};

}  // namespace sl
