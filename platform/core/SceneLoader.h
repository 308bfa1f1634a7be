#pragma once
// Turns a scene file into a scene that is built but not yet live.
//
// A scene file:
//   { "name": "Main", "startOrder": ["Main"], "objects": [ OBJECT, ... ] }
// An object:
//   { "name": "Panel", "tag": "Untagged", "active": true,
//     "position": [x,y,z], "euler": [x,y,z], "scale": [x,y,z],
//     "components": [ { "class": "Button", "enabled": true, "fields": { ... } } ],
//     "children": [ OBJECT, ... ] }
// A reusable piece is included by file, relative to the including file:
//   { "include": "Pieces/Coin.json", "name": "Coin 4", "position": [...],
//     "fields": { "ClassOnThePieceRoot": { "field": value } }, "children": [...] }
// An object's children may be kept in a file of their own, a JSON list of objects
// relative to the including file, built when the object is first switched on (at
// once when it is on in the file):
//   { "name": "Level12", "active": false, "childrenFile": "Levels/Level12.json" }
// The file is read, and its faults found, when it is built.
// Object references are paths: "/From/The/Root", or relative to the object that
// holds the field ("Child", "../Sibling").
//
// Any fault gives one error naming the file, the object path and the field, and no
// scene at all. Files are read through DataFile and JsonText (regular files of at most
// 16 MB, nesting at most 256 deep); a scene holds at most 100,000 objects, pieces
// included, and pieces include pieces at most 32 deep, never in a cycle.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "LaterChildren.h"
#include "LoadContext.h"

namespace sl {

class Component;
class GameObject;
class Scene;

class SceneLoader {
public:
    static std::unique_ptr<Scene> load(const std::string& file, const std::string& sceneName, std::string& error);
    // Builds the children kept in `file` under `holder`, all or nothing, and points the
    // promises made for them at their objects; false and why when it cannot.
    static bool buildLater(GameObject& holder, const std::string& file, std::vector<LaterChildren::Promise>& promises,
                           std::string& error);

private:
    // A reference resolved once every object exists. A field read again (a piece's
    // field overridden by the including object) drops the fixups of its first reading.
    struct Fixup {
        Component* owner;
        std::string field;
        std::shared_ptr<const std::string> where;  // shared by a list's references
        std::function<void()> run;
    };

    // Out of line, where the JSON values the loader keeps are complete.
    explicit SceneLoader(Scene& scene);
    ~SceneLoader();
    void loadTop(const std::string& file);
    GameObject& buildObject(const nlohmann::json& j, const std::string& file, GameObject* parent, int depth);
    void applyObjectKeys(GameObject& o, const nlohmann::json& j, const std::string& file, bool include);
    void addComponents(GameObject& o, const nlohmann::json& list, const std::string& file);
    // `again`: the fields of an included piece, read anew by the including object.
    void setFields(Component& c, const nlohmann::json& fields, const std::string& file, bool again);
    void addChildren(GameObject& o, const nlohmann::json& list, const std::string& file, int depth);
    void childrenFromFile(GameObject& o, const nlohmann::json& name, const std::string& file, int depth);
    void runFixups();
    // `name` relative to the folder of `file`, normalised as the path library does.
    std::string besideFile(const std::string& file, const std::string& name);
    // A file's tree, kept until the loader is done: fixups may refer into it.
    const nlohmann::json& kept(nlohmann::json tree);
    nlohmann::json readJson(const std::string& file);
    nlohmann::json readChildren(const GameObject& holder, const std::string& file);
    // Each piece is read once however often it is included; null and why when it
    // cannot be read (the include that names it is at fault).
    const nlohmann::json* readPiece(const std::string& file, std::string& reason);

    Scene& scene_;
    std::vector<Fixup> fixups_;
    std::vector<std::string> includeChain_;  // the pieces being read, outermost first
    std::vector<std::unique_ptr<LoadContext>> contexts_;
    std::map<std::string, std::unique_ptr<nlohmann::json>> pieces_;
    std::vector<std::unique_ptr<nlohmann::json>> trees_;  // see kept()
    std::size_t objectCount_ = 0;
    std::pair<std::string, std::string> folderOf_;  // the last file asked for and its folder
};

}  // namespace sl
