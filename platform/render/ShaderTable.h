#pragma once
// The renderer's shader sources, built from platform/render/shaders. Each body has
// no version line: the renderer prepends "#version 330 core" on desktop and
// "#version 300 es" on GLES, so one source serves both.
#include <string_view>
#include <vector>

namespace sl {

struct ShaderSource {
    std::string_view name;  // "lit.vert"
    std::string_view body;
};

const std::vector<ShaderSource>& shaderSources();

}  // namespace sl
