// Model file bytes → ModelFile::load, then the same file drawn by a ModelRenderer in a
// fresh headless engine. A rejected file must come with an error naming it and leave
// no groups; an accepted one holds only parts within the caps, and every mesh built
// from it holds finite positions and unit normals.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzFail.h"
#include "FuzzScratch.h"
#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneLoader.h"
#include "core/World.h"
#include "render/ModelFile.h"
#include "render/ModelRenderer.h"

namespace {

using sl::fuzz::fail;

constexpr const char* kModel = "Fuzzed";
// The model named here has to stay equal to kModel, and the object's name to the "/World" that
// drawInEngine looks up and expects in the log.
constexpr const char* kScene = R"({"name": "Model", "objects": [
  {"name": "World", "components": [{"class": "ModelRenderer", "fields": {"model": "Fuzzed"}}]}]})";

// The folder is made on the first call and then shared, so the scene written at start-up and each
// input's model lie under the same root.
const sl::fuzz::FuzzScratch& scratch() {
    static const sl::fuzz::FuzzScratch folder("sl-fuzz-model");
    return folder;
}

bool finite(const sl::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The cap holds for each axis by itself, in both directions, and a value equal to it passes.
bool withinExtent(const sl::Vec3& v) {
    return finite(v) && std::abs(v.x) <= sl::ModelFile::kMaxExtent && std::abs(v.y) <= sl::ModelFile::kMaxExtent &&
           std::abs(v.z) <= sl::ModelFile::kMaxExtent;
}

// The extent is checked part by part, but the part cap is for the whole model, so the count runs
// across the groups. A size of exactly 0 is allowed.
void checkGroups(const std::vector<sl::ModelGroup>& groups) {
    std::size_t parts = 0;
    for (const sl::ModelGroup& g : groups) {
        if (g.shape == sl::MeshShape::Strip) fail("a strip was accepted", "");
        for (const sl::ModelPart& p : g.parts) {
            if (!withinExtent(p.size) || !withinExtent(p.position) || !withinExtent(p.euler))
                fail("a number beyond the model's extent was accepted", "");
            if (p.size.x < 0 || p.size.y < 0 || p.size.z < 0) fail("a size below 0 was accepted", "");
        }
        parts += g.parts.size();
    }
    if (parts > sl::ModelFile::kMaxParts) fail("more parts than a model may hold were accepted", std::to_string(parts));
}

// Returns the number of parts the file holds, or -1 when it was refused.
long readDirectly(const std::string& path) {
    // Starts with one group in the list, so a refusal that merely adds nothing, without clearing
    // the list, is caught below.
    std::vector<sl::ModelGroup> groups(1);
    std::string error;
    if (!sl::ModelFile::load(scratch().dir().string(), kModel, groups, error)) {
        if (error.find(path) == std::string::npos) fail("refused without naming the file", error);
        if (!groups.empty()) fail("refused, but groups were left", error);
        return -1;
    }
    if (!error.empty()) fail("accepted with an error", error);
    checkGroups(groups);
    // An accepted file may hold 0 parts. That differs from -1: drawInEngine demands a logged error
    // for -1 and demands nothing for 0.
    long parts = 0;
    for (const sl::ModelGroup& g : groups) parts += long(g.parts.size());
    return parts;
}

void checkMeshes(const std::vector<sl::ModelRenderer::Piece>& pieces) {
    std::size_t vertices = 0;
    for (const auto& piece : pieces) {
        const sl::MeshData& m = *piece.mesh;
        if (m.colors.size() != m.vertices.size()) fail("a vertex without its colour", "");
        if (!finite(piece.min) || !finite(piece.max)) fail("a piece's box is not finite", "");
        for (const sl::MeshVertex& v : m.vertices) {
            if (!finite(v.position)) fail("a vertex position is not finite", "");
            const float length = std::sqrt(v.normal.x * v.normal.x + v.normal.y * v.normal.y + v.normal.z * v.normal.z);
            // Written as a negated "less than" so that a NaN length fails too, since every
            // comparison with NaN is false. A length of 1.0005 passes and 1.002 does not.
            if (!(std::abs(length - 1) < 1e-3f)) fail("a normal is not of unit length", std::to_string(length));
        }
        for (const std::uint32_t i : m.indices)
            if (i >= m.vertices.size()) fail("an index past the vertices", std::to_string(i));
        vertices += m.vertices.size();
    }
    // The cap is for all pieces together, so it can only be checked after the loop.
    if (vertices > sl::ModelRenderer::kMaxVertices) fail("more vertices than a model may have", std::to_string(vertices));
}

void drawInEngine(long parts) {
    std::vector<std::string> errors;
    sl::Engine engine({scratch().dir().string(), true});
    // Keeps error lines only; a warning does not count as word of a refused model. The list is
    // declared before the hook because the lambda holds a reference to it.
    sl::Connection hook = sl::DebugLog::lines().connect([&](sl::LogLevel level, const std::string& line) {
        if (level == sl::LogLevel::Error) errors.push_back(line);
    });
    std::string error;
    auto scene = sl::SceneLoader::load((scratch().dir() / "Model.json").string(), "Model", error);
    if (!scene) fail("the harness's own scene was refused", error);
    engine.activateScene(std::move(scene));
    // The pieces are asked for while the hook is still connected, so an error logged by that call
    // is collected as well.
    const auto& pieces = sl::World::find("/World")->getComponent<sl::ModelRenderer>()->pieces();
    hook.disconnect();
    // The first error must start with this prefix, hence the comparison with 0 and not with npos.
    if (parts < 0 && (errors.empty() || errors[0].find("ModelRenderer on /World: ") != 0))
        fail("a refused model was not logged with its object", errors.empty() ? "" : errors[0]);
    // A model with parts may end up without pieces only if some error was logged.
    if (parts > 0 && pieces.empty() && errors.empty()) fail("an accepted model drew nothing without a word", "");
    checkMeshes(pieces);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::ofstream(scratch().dir() / "Model.json") << kScene;
    // Needed before the first input, which is written to a file inside this subfolder.
    std::filesystem::create_directories(scratch().dir() / "Models");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratch().write(std::string("Models/") + kModel + ".json", data, size);
    // The direct read goes first: its part count, or -1, tells the drawing step which outcome to
    // expect from the same file.
    drawInEngine(readDirectly(path));
    return 0;
}
