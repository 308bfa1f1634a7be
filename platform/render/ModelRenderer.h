#pragma once
// Draws a model file (see ModelFile) as a few merged meshes: its parts are joined by
// colour and by square regions of the model's ground plan, so a world of thousands of
// parts costs a few draw calls, no scene objects, and regions out of view are culled
// whole. The file is read when the object first wakes, so a model under an inactive
// object costs nothing until it is shown; the meshes are built when first drawn.
// A model that cannot be read is logged with the object's path and draws nothing.
// It casts no shadow and takes none.
#include <memory>
#include <string>
#include <vector>

#include "core/Reflect.h"
#include "render/MeshBuilder.h"
#include "render/ModelFile.h"

namespace sl {

class ModelRenderer : public Component {
    SL_COMPONENT(ModelRenderer)
public:
    static constexpr float regionSize = 400;      // metres along x and z
    static constexpr std::size_t kMaxVertices = 1u << 21;

    struct Piece {
        std::shared_ptr<const MeshData> mesh;
        Color color;
        Vec3 min, max;  // its box in the object's space
    };

    const std::string& model() const { return model_; }
    // The merged meshes; empty when the model could not be read or is too large.
    const std::vector<Piece>& pieces() const;

    void awake() override;

private:
    std::string model_;
    mutable std::vector<ModelGroup> groups_;
    mutable std::vector<Piece> pieces_;
    mutable bool built_ = false;
};

}  // namespace sl
