/*
 * Gathers one token per distinct path, found by linear search, and hands the whole list to the
 * scene loader when the children are built.
 */
#include "LaterChildren.h"

#include "SceneLoader.h"

namespace sl {

std::shared_ptr<LifeToken> LaterChildren::promise(const std::string& path) {
    for (auto& p : promises_)
        if (p.path == path) return p.token;
    promises_.push_back({path, std::make_shared<LifeToken>()});
    return promises_.back().token;
}

bool LaterChildren::build(GameObject& holder, std::string& error) {
    return SceneLoader::buildLater(holder, file_, promises_, error);
}

}  // namespace sl
