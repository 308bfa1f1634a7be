// Scene text → SceneLoader → a fresh headless engine with every engine and game
// component class registered, with pieces that reach the loader's caps at hand. A
// rejected scene must come with an error that starts with the file it names; an
// accepted one must go live without a crash. Whatever text the quick JSON reader reads
// itself, nlohmann's parser must read to the same tree.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzFail.h"
#include "FuzzScratch.h"
#include "analytics/Analytics.h"
#include "core/Engine.h"
#include "core/JsonReader.h"
#include "core/JsonText.h"
#include "core/Scene.h"
#include "core/SceneLoader.h"
#include "store/ProgressStore.h"
#include "store/Store.h"

namespace {

namespace fs = std::filesystem;

// Pieces the seed scenes include ("Pieces/Coin.json"), reachable from the scratch folder.
void linkPieces(const fs::path& into) {
    fs::create_directories(into / "Pieces");
    for (const char* dir : {SL_FUZZ_GAME_PIECES, SL_FUZZ_TEST_PIECES, SL_FUZZ_TEST_BAD_PIECES}) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            const fs::path link = into / "Pieces" / entry.path().filename();
            if (!fs::exists(link)) fs::create_symlink(entry.path(), link, ec);
        }
    }
}

void writePiece(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Pieces that reach the loader's caps from a small input: Pieces/Fan0.json includes
// Fan1 twice and so on (2^18 objects), Pieces/Chain0.json includes Chain1 and so on
// (40 deep).
void writeCapPieces(const fs::path& into) {
    auto name = [](const char* stem, int i) { return std::string(stem) + std::to_string(i) + ".json"; };
    constexpr int kFanDepth = 18;
    constexpr int kChainDepth = 40;
    for (int i = 0; i < kFanDepth; ++i) {
        const std::string next = R"({"include": ")" + name("Fan", i + 1) + R"("})";
        writePiece(into / "Pieces" / name("Fan", i), R"({"name": "Fan", "children": [)" + next + "," + next + "]}");
    }
    writePiece(into / "Pieces" / name("Fan", kFanDepth), R"({"name": "Leaf"})");
    for (int i = 0; i < kChainDepth; ++i)
        writePiece(into / "Pieces" / name("Chain", i),
                   R"({"name": "Link", "children": [{"include": ")" + name("Chain", i + 1) + R"("}]})");
    writePiece(into / "Pieces" / name("Chain", kChainDepth), R"({"name": "End"})");
}

const sl::fuzz::FuzzScratch& scratch() {
    static const sl::fuzz::FuzzScratch folder("sl-fuzz-scene");
    return folder;
}

// The same tree, kind for kind (dump() tells a float's 1.0 from a whole number's 1).
void checkQuickReader(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json quick;
    if (!sl::JsonReader::read(text, sl::JsonText::kMaxDepth, quick)) return;
    const nlohmann::json full = nlohmann::json::parse(text, nullptr, false);
    if (full.is_discarded()) sl::fuzz::fail("the quick reader read what nlohmann refuses", std::string(text));
    if (quick != full || quick.dump() != full.dump())
        sl::fuzz::fail("the quick reader read another tree", quick.dump() + " against " + full.dump());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    linkPieces(scratch().dir());
    writeCapPieces(scratch().dir());
    sl::Analytics::setOutputFile("");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkQuickReader(data, size);
    const std::string file = scratch().write("Fuzzed.json", data, size);

    auto store = sl::ProgressStore::inMemory();
    sl::Store::use(store.get());
    {
        sl::Engine engine({scratch().dir().string(), true});
        std::string error;
        auto scene = sl::SceneLoader::load(file, "Fuzzed", error);
        if (!scene) {
            // Every fault names a file first ("path/File.json: object /A/B: field ...").
            if (error.empty() || error[0] != '/' || error.find(": ") == std::string::npos)
                sl::fuzz::fail("rejected without a proper error", error);
        } else {
            if (!error.empty()) sl::fuzz::fail("accepted with an error", error);
            engine.activateScene(std::move(scene));
        }
    }
    sl::Store::use(nullptr);
    return 0;
}
