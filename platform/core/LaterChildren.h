#pragma once
// An object's children kept in a file of their own and built when the object is
// first switched on: a scene that holds every level of the game pays only for the one
// being played. References into them made before that wait on a promise.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Handle.h"

namespace sl {

class GameObject;

class LaterChildren {
public:
    explicit LaterChildren(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    // A token that points to the object at `path` (relative to the holder) once the
    // children are built; the same token for the same path.
    std::shared_ptr<LifeToken> promise(const std::string& path);
    // Builds them under `holder`, all or nothing: false and why (file, object, field)
    // when they cannot be built or a promised object is not among them.
    bool build(GameObject& holder, std::string& error);

    struct Promise {
        std::string path;
        std::shared_ptr<LifeToken> token;
    };

private:
    std::string file_;
    std::vector<Promise> promises_;
};

}  // namespace sl
