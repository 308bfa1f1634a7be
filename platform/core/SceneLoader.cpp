/*
 * Builds a scene from JSON by walking its object tree depth first. Each object is attached to its
 * parent as soon as it exists, then given its keys, components and children. Field reads may leave
 * steps to do later, which collect in `fixups_` and run after the whole tree is built, so a
 * reference can point forward. Faults travel as a thrown SceneFault up to `load` or `buildLater`,
 * which turn them into error text. A loader serves one build: its JSON trees, contexts, include
 * chain and object count last until that build has ended or failed.
 */
#include "SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "ClassInfo.h"
#include "ClassRegistry.h"
#include "Component.h"
#include "DataFile.h"
#include "GameObject.h"
#include "JsonText.h"
#include "LoadContext.h"
#include "Scene.h"
#include "TypeCodec.h"

namespace sl {

namespace {

// The first fault found, already worded for the player or the developer.
struct SceneFault {
    // Not derived from std::exception, so the handlers for std::exception in `setFields` and
    // `runFixups` let it through and a fault already worded is not wrapped a second time.
    std::string text;
};

// Counted from 0 at a scene root: an object at depth 256 is still built, one at 257 is a fault.
constexpr int kMaxNesting = 256;  // deeper is a mistake, and would exhaust the stack
// The largest scene has some 4,000 objects; pieces that include each other twice over
// would otherwise multiply without end.
constexpr std::size_t kMaxObjects = 100000;
constexpr std::size_t kMaxIncludeDepth = 32;
// A name or path of a megabyte must not make an error of a megabyte.
constexpr std::size_t kMaxErrorChars = 2000;

// Joins the parts with ": " and leaves out an empty `where`, so a fault of the whole file reads
// "Main.json: message". It does not return, which is why callers can go on as if the check had
// passed.
[[noreturn]] void fault(const std::string& file, const std::string& where, const std::string& message) {
    throw SceneFault{file + ": " + (where.empty() ? "" : where + ": ") + message};
}

std::string objectWhere(const GameObject& o) { return "object " + o.path(); }

// `where` makes the object's description only when there is a fault to describe:
// paths for every object of a large scene cost more than building it.
// `j` is an object. Every object of a scene passes here, so the keys are compared as
// views (their lengths first) straight on the object's own map.
template <class Where>
void checkKeys(const nlohmann::json& j, std::initializer_list<std::string_view> allowed, const std::string& file,
               Where&& where) {
    for (const auto& member : j.get_ref<const nlohmann::json::object_t&>()) {
        const std::string_view key = member.first;
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            fault(file, where(), "unknown key " + quoteJson(JsonText::excerpt(member.first)));
    }
}

// A name that joins its folder as it stands: relative, and no ".", ".." or empty part.
bool plainRelative(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    // Walks the parts between slashes. For "a/b" the parts are [0,1) and [2,3), then `at` becomes
    // 4, past the size of 3, and the loop ends. A "//" inside the name gives an empty part and is
    // refused.
    for (std::size_t at = 0; at <= name.size();) {
        const std::size_t end = std::min(name.find('/', at), name.size());
        const std::string_view part = name.substr(at, end - at);
        if (part.empty() || part == "." || part == "..") return false;
        at = end + 1;
    }
    return true;
}

// Text that does not parse is a fault of the file itself, without an object path, whether the text
// came from a scene, a piece or a children file.
nlohmann::json parseJson(const std::string& file, const std::string& text) {
    nlohmann::json parsed;
    JsonProblem problem;
    if (!JsonText::parse(text, parsed, problem)) fault(file, "", "not valid JSON: " + problem.detail);
    return parsed;
}

}  // namespace

SceneLoader::SceneLoader(Scene& scene) : scene_(scene) {}

SceneLoader::~SceneLoader() = default;

std::unique_ptr<Scene> SceneLoader::load(const std::string& file, const std::string& sceneName, std::string& error) {
    // Declared before the loader, so on a failed load the loader and its contexts are destroyed
    // first, while the scene they refer to still exists.
    auto scene = std::make_unique<Scene>(sceneName);
    SceneLoader loader(*scene);
    try {
        loader.loadTop(file);
        // Must come after the whole tree is built: an object early in the file may refer to one
        // that comes later.
        loader.runFixups();
    } catch (const SceneFault& f) {
        error = JsonText::excerpt(f.text, kMaxErrorChars);
        return nullptr;
    } catch (const std::exception& e) {  // no memory, most likely: the game goes on without this scene
        error = file + ": cannot be loaded: " + e.what();
        return nullptr;
    }
    return scene;
}

// Runs the steps in the order they were deferred. The first that throws ends the build, and its
// message gets the file, object, component and field that `setFields` stored with it.
void SceneLoader::runFixups() {
    for (auto& f : fixups_) {
        try {
            f.run();
        } catch (const std::exception& e) {
            throw SceneFault{*f.where + ": " + e.what()};
        }
    }
}

bool SceneLoader::buildLater(GameObject& holder, const std::string& file, std::vector<LaterChildren::Promise>& promises,
                             std::string& error) {
    // The holder may already have children, for instance those an including object added to a
    // piece that has a children file. The undo below removes just what was added after this count.
    const size_t before = holder.childCount();
    // Counts the holder's ancestors, so that nesting is measured from the scene root as in a full
    // load. A holder with two ancestors is at depth 2 and its new children start at 3.
    int depth = 0;
    for (const GameObject* p = holder.parent(); p; p = p->parent()) ++depth;
    try {
        if (!holder.scene()) fault(file, objectWhere(holder), "the object is in no scene");
        SceneLoader loader(*holder.scene());
        // The order matters: the children must exist before the promised paths can be looked up,
        // and the fixups run last. A failure at any of the three steps ends in the undo below.
        loader.addChildren(holder, loader.kept(loader.readChildren(holder, file)), file, depth + 1);
        for (auto& promise : promises) {
            GameObject* found = holder.findRelative(promise.path);
            if (!found)
                fault(file, objectWhere(holder),
                      "the scene refers to " + quoteJson(JsonText::excerpt(promise.path)) + " here: no such object");
            found->keepPromise(promise.token);
        }
        loader.runFixups();
    } catch (const SceneFault& f) {
        error = JsonText::excerpt(f.text, kMaxErrorChars);
    } catch (const std::exception& e) {
        error = file + ": cannot be built: " + e.what();
    }
    // Success is read from `error`, so it must be empty when the method is called. On failure the
    // new children are taken off from the end, until the count is back to what it was.
    if (error.empty()) return true;
    while (holder.childCount() > before) holder.detachChild(holder.child(holder.childCount() - 1));
    // A promise may already have been kept with one of the children just removed, so every target
    // is cleared, not just those that were not reached.
    for (auto& promise : promises) promise.token->target = nullptr;
    return false;
}

// Differs from `readJson` in its fault text, which also names the object whose children were
// wanted.
nlohmann::json SceneLoader::readChildren(const GameObject& holder, const std::string& file) {
    std::string text;
    std::string reason;
    if (!DataFile::read(file, text, reason))
        fault(file, objectWhere(holder), "its children file cannot be read: " + reason);
    return parseJson(file, text);
}

const nlohmann::json& SceneLoader::kept(nlohmann::json tree) {
    // The vector holds pointers, so when it grows the trees stay where they are. `addChildren` may
    // be in the middle of one list while a nested children file adds another tree.
    trees_.push_back(std::make_unique<nlohmann::json>(std::move(tree)));
    return *trees_.back();
}

nlohmann::json SceneLoader::readJson(const std::string& file) {
    std::string text;
    std::string reason;
    if (!DataFile::read(file, text, reason)) fault(file, "", reason);
    return parseJson(file, text);
}

const nlohmann::json* SceneLoader::readPiece(const std::string& file, std::string& reason) {
    // A failed read leaves the slot null, so the next include of the same file tries again. A
    // filled slot is handed out without touching the disk.
    auto& slot = pieces_[file];
    if (!slot) {
        std::string text;
        if (!DataFile::read(file, text, reason)) return nullptr;
        slot = std::make_unique<nlohmann::json>(parseJson(file, text));
    }
    return slot.get();
}

// The result is used as a key in `pieces_` and compared in `includeChain_`, so one file should
// give one spelling. From "scenes/Main.json", "Pieces/Coin.json" gives "scenes/Pieces/Coin.json",
// while "../Coin.json" takes the path library's way and gives "Coin.json".
std::string SceneLoader::besideFile(const std::string& file, const std::string& name) {
    // The path library splits and joins every part: for the hundreds of levels and
    // pieces of a scene, the folder is worked out once and a plain name appended.
    if (file != folderOf_.first)
        folderOf_ = {file, std::filesystem::path(file).parent_path().lexically_normal().string()};
    const std::string& folder = folderOf_.second;
    // With an empty or "." folder, plain joining would give "/Coin.json" or "./Coin.json"; the
    // path library gives "Coin.json".
    if (!plainRelative(name) || folder.empty() || folder == ".")
        return (std::filesystem::path(folder) / name).lexically_normal().string();
    std::string joined;
    joined.reserve(folder.size() + 1 + name.size());
    joined += folder;
    if (folder.back() != '/') joined += '/';
    joined += name;
    return joined;
}

void SceneLoader::loadTop(const std::string& file) {
    const nlohmann::json& top = kept(readJson(file));
    if (!top.is_object()) fault(file, "", "a scene file must hold a JSON object");
    checkKeys(top, {"name", "startOrder", "objects"}, file, [] { return std::string(); });
    // The name is optional, but one that is there must match. A value that is not a string
    // compares unequal and is a fault too.
    if (top.contains("name") && top["name"] != scene_.name())
        fault(file, "", "field \"name\": the scene is called \"" + scene_.name() + "\" in the build list");
    if (top.contains("startOrder")) {
        const auto& order = top["startOrder"];
        std::vector<std::string> classes;
        if (!order.is_array()) fault(file, "", "field \"startOrder\": expected a list of class names");
        for (auto& c : order) {
            if (!c.is_string() || !ClassRegistry::instance().find(c.get<std::string>()))
                fault(file, "", "field \"startOrder\": " + JsonText::excerpt(c) + " is not a component class");
            classes.push_back(c.get<std::string>());
        }
        // Set before the first object is built, because `addComponents` asks the scene for each
        // component's start rank as it adds it.
        scene_.setStartOrder(std::move(classes));
    }
    if (!top.contains("objects") || !top["objects"].is_array())
        fault(file, "", "field \"objects\": expected a list of objects");
    for (auto& o : top["objects"]) buildObject(o, file, nullptr, 0);
}

// `j` is either the object itself or an include of a piece. For an include, `body` and `bodyFile`
// stand for the piece while `j` and `file` stay with the including object, so relative file names
// are resolved against the file that states them.
GameObject& SceneLoader::buildObject(const nlohmann::json& j, const std::string& file, GameObject* parent, int depth) {
    auto parentWhere = [&] { return parent ? objectWhere(*parent) : std::string("scene root"); };
    if (!j.is_object()) fault(file, parentWhere(), "a child must be a JSON object, not " + jsonKind(j));
    if (depth > kMaxNesting)
        fault(file, parentWhere(), "objects nest more than " + std::to_string(kMaxNesting) + " deep");

    // Counted before an include is looked up, so objects made from pieces count like any other.
    // The 100,000th is built, the next is a fault.
    if (++objectCount_ > kMaxObjects)
        fault(file, parentWhere(), "the scene holds more than " + std::to_string(kMaxObjects) + " objects");

    const bool include = j.contains("include");
    const nlohmann::json* body = &j;
    std::string bodyFile = file;
    if (include) {
        auto where = [&] { return parentWhere() + ": field \"include\""; };
        if (!j["include"].is_string()) fault(file, where(), "expected a file name");
        const std::string name = j["include"].get<std::string>();
        bodyFile = besideFile(file, name);
        // The chain holds the pieces now being built. If A.json has a child that includes B.json,
        // and B.json has one that includes A.json, the chain is A, B and the text becomes "A.json
        // → B.json → A.json".
        if (auto again = std::find(includeChain_.begin(), includeChain_.end(), bodyFile);
            again != includeChain_.end()) {
            std::string cycle;
            for (auto it = again; it != includeChain_.end(); ++it)
                cycle += std::filesystem::path(*it).filename().string() + " → ";
            fault(file, where(), "an include cycle: " + cycle + std::filesystem::path(bodyFile).filename().string());
        }
        if (includeChain_.size() >= kMaxIncludeDepth)
            fault(file, where(), "pieces include pieces more than " + std::to_string(kMaxIncludeDepth) + " deep");
        std::string reason;
        const nlohmann::json* piece = readPiece(bodyFile, reason);
        if (!piece) fault(file, where(), "cannot open " + bodyFile + ": " + reason);
        // An include at the top of a piece is refused; the objects among its children may include
        // others.
        if (!piece->is_object() || piece->contains("include"))
            fault(bodyFile, "", "a piece must hold one object (without an include of its own at the top)");
        body = piece;
        includeChain_.push_back(bodyFile);
    }

    auto owned = std::make_unique<GameObject>("GameObject");
    GameObject& o = parent ? *parent->addChild(std::move(owned)) : *scene_.addRoot(std::move(owned));
    // The piece's keys go first and the including object's second, so the latter win and a key
    // they leave out keeps the piece's value. Both must be done before `childrenFromFile` asks
    // whether the object is active.
    applyObjectKeys(o, *body, bodyFile, false);
    if (include) applyObjectKeys(o, j, file, true);
    if (auto it = body->find("components"); it != body->end()) addComponents(o, *it, bodyFile);
    if (auto it = body->find("children"); it != body->end()) addChildren(o, *it, bodyFile, depth + 1);
    if (auto it = body->find("childrenFile"); it != body->end()) childrenFromFile(o, *it, bodyFile, depth + 1);
    if (include) {
        // The piece is finished here. The including object's own children belong to `file`, so one
        // of them may include the same piece again without counting as a cycle.
        includeChain_.pop_back();
        if (j.contains("children")) addChildren(o, j["children"], file, depth + 1);
        if (j.contains("fields")) {
            const auto& byClass = j["fields"];
            if (!byClass.is_object()) fault(file, objectWhere(o), "field \"fields\": expected {\"Class\": {...}}");
            for (auto& [cls, fields] : byClass.items()) {
                const ClassInfo* info = ClassRegistry::instance().find(cls);
                Component* c = info ? o.getComponent(*info) : nullptr;
                if (!c)
                    fault(file, objectWhere(o),
                          "field \"fields\": the piece has no " + JsonText::excerpt(cls) + " to set");
                // Comes after `addComponents` has created the piece's components and read their
                // fields, so this reading replaces the first.
                setFields(*c, fields, file, true);
            }
        }
    }
    return o;
}

// Called once for a plain object and twice for an include: with `include` false for the piece,
// then true for the including object. The flag decides which keys are allowed and whether a name
// is required.
void SceneLoader::applyObjectKeys(GameObject& o, const nlohmann::json& j, const std::string& file, bool include) {
    LoadContext ctx(scene_, o);
    // Picks the codec from the type of `out`. A missing key returns false, so the setters below
    // are skipped and the object keeps the value it had.
    auto read = [&](const char* key, auto& out) {
        const auto found = j.find(key);
        if (found == j.end()) return false;
        try {
            TypeCodec<std::remove_reference_t<decltype(out)>>::read(out, *found, ctx);
        } catch (const FieldError& e) {
            fault(file, objectWhere(o), std::string("field \"") + key + "\": " + e.what());
        }
        return true;
    };
    std::string text;
    bool flag = true;
    Vec3 v{0};
    // The name first, so that every later error names the object.
    if (read("name", text)) {
        // "/" separates the parts of an object path, so a name holding one could not be found by
        // its path.
        if (text.empty() || text.find('/') != std::string::npos)
            fault(file, objectWhere(o), "field \"name\": a name must be non-empty and hold no '/'");
        o.setName(text);
    } else if (!include && !j.contains("include")) {
        fault(file, objectWhere(o), "field \"name\": every object needs a name");
    }
    auto where = [&] { return objectWhere(o); };
    if (include)
        checkKeys(j, {"include", "name", "tag", "active", "position", "euler", "scale", "fields", "children"}, file,
                  where);
    else
        checkKeys(j, {"name", "tag", "active", "position", "euler", "scale", "components", "children", "childrenFile"},
                  file, where);
    // An including object cannot get here with "childrenFile", as the key check above does not
    // allow it.
    if (j.contains("children") && j.contains("childrenFile"))
        fault(file, objectWhere(o), "field \"childrenFile\": an object has \"children\" or a children file, not both");
    if (read("tag", text)) o.setTag(text);
    if (read("active", flag)) o.setActive(flag);
    if (read("position", v)) o.setLocalPosition(v);
    if (read("euler", v)) o.setLocalEulerAngles(v);
    if (read("scale", v)) o.setLocalScale(v);
}

void SceneLoader::addComponents(GameObject& o, const nlohmann::json& list, const std::string& file) {
    if (!list.is_array()) fault(file, objectWhere(o), "field \"components\": expected a list");
    for (auto& entry : list) {
        if (!entry.is_object() || !entry.contains("class") || !entry["class"].is_string())
            fault(file, objectWhere(o), "each component needs a \"class\"");
        checkKeys(entry, {"class", "enabled", "fields"}, file,
                  [&] { return objectWhere(o) + ", component " + JsonText::excerpt(entry["class"]); });
        const std::string cls = entry["class"].get<std::string>();
        const ClassInfo* info = ClassRegistry::instance().find(cls);
        if (!info) fault(file, objectWhere(o), "unknown component class " + quoteJson(JsonText::excerpt(cls)));
        Component* c = o.addComponent(info->create());
        // The rank comes from the scene's start order, which `loadTop` has set by now.
        c->startRank_ = scene_.startRank(cls);
        if (entry.contains("enabled")) {
            if (!entry["enabled"].is_boolean())
                fault(file, objectWhere(o) + ", component " + cls, "field \"enabled\": expected a boolean");
            c->setEnabled(entry["enabled"].get<bool>());
        }
        if (entry.contains("fields")) setFields(*c, entry["fields"], file, false);
    }
}

// Reads each field straight away and stores what the read deferred in `fixups_`, with the text
// that would name the field if the step fails later.
void SceneLoader::setFields(Component& c, const nlohmann::json& fields, const std::string& file, bool again) {
    const ClassInfo& info = c.classInfo();
    GameObject& o = *c.gameObject();
    // The texts that name the field are made only for a fault or a reference to fix up.
    auto where = [&] { return objectWhere(o) + ", component " + info.name(); };
    if (!fields.is_object()) fault(file, where(), "\"fields\" must be a JSON object");
    for (auto& item : fields.items()) {
        // Named, not bound: lambdas below take the name, and not every compiler lets a
        // lambda capture a structured binding.
        const std::string& name = item.key();
        const nlohmann::json& value = item.value();
        const FieldInfo* f = info.field(name);
        if (!f) fault(file, where(), "unknown field " + quoteJson(JsonText::excerpt(name)));
        if (f->kind != FieldKind::Scene) fault(file, where(), "field \"" + name + "\" is not set from scene data");
        // Each field gets a context of its own, kept in `contexts_` past this call, since the
        // deferred steps run when this method has long returned.
        contexts_.push_back(std::make_unique<LoadContext>(scene_, o));
        LoadContext& ctx = *contexts_.back();
        auto fieldWhere = [&] { return file + ": " + where() + ": field \"" + name + "\""; };
        try {
            f->read(c, value, ctx);
        } catch (const std::exception& e) {
            throw SceneFault{fieldWhere() + ": " + e.what()};
        }
        // Only a field read again can have fixups already: a scan for every field would
        // make the load grow with the square of a scene's references.
        if (again) std::erase_if(fixups_, [&](const Fixup& f) { return f.owner == &c && f.field == name; });
        auto deferred = ctx.takeDeferred();
        if (deferred.empty()) continue;
        auto shared = std::make_shared<const std::string>(fieldWhere());  // one text for a list's references
        for (auto& fix : deferred) fixups_.push_back({&c, name, shared, std::move(fix)});
    }
}

void SceneLoader::childrenFromFile(GameObject& o, const nlohmann::json& name, const std::string& file, int depth) {
    if (!name.is_string()) fault(file, objectWhere(o), "field \"childrenFile\": expected a file name");
    // Worked out now, while the file that states the name is known; an object switched on later is
    // left with just the finished path.
    std::string childrenFile = besideFile(file, name.get_ref<const std::string&>());
    // Not even looked for until it is built: a stat a level would be most of what a
    // scene of hundreds of levels costs to load.
    if (o.activeSelf())
        addChildren(o, kept(readChildren(o, childrenFile)), childrenFile, depth);
    else
        o.setLaterChildren(std::make_unique<LaterChildren>(std::move(childrenFile)));
}

// `depth` is that of the children, not of `o`: callers have already added one. The count runs on
// through children files, so active objects whose children file leads back to itself end at the
// nesting limit.
void SceneLoader::addChildren(GameObject& o, const nlohmann::json& list, const std::string& file, int depth) {
    if (!list.is_array()) fault(file, objectWhere(o), "field \"children\": expected a list");
    for (auto& child : list) buildObject(child, file, &o, depth);
}

}  // namespace sl
