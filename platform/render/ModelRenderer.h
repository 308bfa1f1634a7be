#pragma once
// Draws a model file (see ModelFile) as a few merged meshes: its parts are joined by
// square regions of the model's ground plan, each part's colour kept in its vertices
// (see-through parts apart, to be drawn after the rest), so a world of thousands of
// parts costs a draw call a region, no scene objects, and regions out of view are
// culled whole. The file is read when the object first wakes, so a model under an inactive
// object costs nothing until it is shown; the meshes are built when first drawn.
// A model that cannot be read is logged with the object's path and draws nothing.
// It casts no shadow and takes none. Models are drawn after every MeshRenderer, by
// `layer` (a higher one later: ground that everything else stands in front of goes
// last, so what covers it is not shaded twice), and within a layer the nearest first.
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
    // Round parts have this many sides: the software renderer's vertex work is paid
    // on one thread, and rocks, clouds and cones look as well cut.
    static constexpr int roundSides = 10;
    static constexpr std::size_t kMaxVertices = 1u << 21;

    struct Piece {
        std::shared_ptr<const MeshData> mesh;  // coloured per vertex
        bool seeThrough = false;
        Vec3 min, max;  // its box in the object's space
    };

    const std::string& model() const { return model_; }
    int layer() const { return layer_; }
    // The merged meshes; empty when the model could not be read or is too large.
    const std::vector<Piece>& pieces() const;

    void awake() override;

private:
    std::string model_;
    int layer_ = 0;
    mutable std::vector<ModelGroup> groups_;
    mutable std::vector<Piece> pieces_;
    mutable bool built_ = false;
};

}  // namespace sl
