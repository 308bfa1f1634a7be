// Files a hostile or unlucky user can leave where the game reads its scenes, build
// list and settings: each is refused with a short error naming the file (and the
// field), without blocking, throwing or building the value it describes.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/SceneLoader.h"
#include "core/Settings.h"

namespace sl::test {
namespace {

namespace fs = std::filesystem;

// Owns a new temp folder for one test and removes it with whatever the test left there, including
// FIFOs and links.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "sl-hostile-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer, and
        // the finished path is read back from the same string.
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchDir() {
        // Takes the error code form, so that a failed removal does not throw out of a destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Makes missing parent folders first. The stream is closed at the end of its statement, so the
// file has its full content when this returns and can be resized or read straight away.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// nested(3) gives [[[]]]. The brackets balance, so the text is valid JSON and only its depth can
// be the reason to refuse it.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Inserts the object text unchecked, so a case can also pass in text that is cut off and leaves
// the whole scene invalid.
std::string sceneWith(const std::string& object) { return R"({"objects": [)" + object + "]}"; }

// Fills the list with commas and then overwrites the odd places, so a list of millions needs no
// repeated appending. For a count of 3 the length is 7 and the result [0,0,0]. The count must be
// at least 1: at 0 the front and back are the same character and only "]" is left. 40,000,000
// numbers take 80,000,001 bytes, well over the 16 MB cap, and 100,000 take 200,001, well under it.
std::string numbers(std::size_t count) {
    std::string list(count * 2 + 1, ',');  // "[0,0,...,0]"
    list.front() = '[';
    for (std::size_t i = 1; i < list.size(); i += 2) list[i] = '0';
    list.back() = ']';
    return list;
}

// Piece i includes piece i + 1 twice: 2^depth objects if nothing stops it.
void fanOut(const fs::path& dir, int depth) {
    // Depth 2 writes Fan0, Fan1 and the leaf Fan2, which load as 1 + 2 + 4 = 7 objects. In general
    // depth + 1 small files describe 2^(depth + 1) - 1 objects.
    for (int i = 0; i < depth; ++i) {
        const std::string next = R"({"include": "Fan)" + std::to_string(i + 1) + R"(.json"})";
        write(dir / ("Fan" + std::to_string(i) + ".json"),
              R"({"name": "Fan", "children": [)" + next + "," + next + "]}");
    }
    write(dir / ("Fan" + std::to_string(depth) + ".json"), R"({"name": "Leaf"})");
}

enum class Reader { Scene, Settings, BuildList };

// One row of the table: how to make the file, which reader gets it, and what its error has to
// mention.
struct HostileFile {
    const char* label;
    Reader reader;
    // Puts the hostile thing at `file` (the path the reader is given; build.json for
    // the build list), with any companions in its folder.
    std::function<void(const fs::path& file)> make;
    std::vector<std::string> mentions;  // besides the file's own path
};

// Lets GoogleTest print the label; the struct also holds a function, which has no readable form.
void PrintTo(const HostileFile& c, std::ostream* os) { *os << c.label; }

// Sends a file to one of three readers and brings their different results down to one error text,
// so a single test body serves the whole table.
class HostileFileTest : public EngineFixture, public ::testing::WithParamInterface<HostileFile> {
protected:
    // The reader's error, or "" when it accepted the file.
    std::string readWith(Reader reader, const fs::path& file) {
        std::string error;
        switch (reader) {
            case Reader::Scene:
                if (SceneLoader::load(file.string(), "Case", error)) return "";
                return error;
            case Reader::Settings: {
                // A new object for each read, so no value from another file can play a part.
                Settings settings;
                if (settings.load(file.string(), error)) return "";
                return error;
            }
            case Reader::BuildList:
                // This reader is given a folder and finds build.json in it, so the file's parent
                // is passed.
                if (engine.scenes().setBuildList(file.parent_path().string(), error)) return "";
                return error;
        }
        // Reached only if the value is none of the three named readers; it also gives the function
        // a return on each path.
        return error;
    }
};

TEST_P(HostileFileTest, IsRefusedWithAShortErrorNamingTheFile) {
    const HostileFile& c = GetParam();
    ScratchDir dir;
    // The build list has a fixed file name, while the scene and settings readers take any path.
    const fs::path file = dir.path() / (c.reader == Reader::BuildList ? "build.json" : "Case.json");
    c.make(file);

    // A reader that opened a FIFO and waited for a writer would hang here, so returning at all is
    // part of the check.
    const std::string error = readWith(c.reader, file);
    ASSERT_FALSE(error.empty()) << "accepted";
    // The file at fault: the one given, or a piece beside it.
    EXPECT_NE(error.find(c.reader == Reader::Scene ? dir.path().string() : file.string()), std::string::npos) << error;
    // The mentions tie the error to its cause, so a file refused for some other reason does not
    // pass.
    for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << "no " << m << " in: " << error;
    // Some of these files hold a key or a value of a megabyte or more, so an error that quoted it
    // whole would break this limit. The failure output is cut for the same reason.
    EXPECT_LT(error.size(), 400u) << error.substr(0, 1000);
    // The fixture collects the log's error lines in errors; here the caller gets the text and
    // nothing may be logged as well.
    EXPECT_TRUE(errors.empty()) << "the readers report through their result only";
}

const auto directory = [](const fs::path& file) { fs::create_directory(file); };
// ASSERT_EQ leaves the enclosing function with a plain return, which works here because the lambda
// returns void. It ends the lambda only, not the test that called it.
const auto fifo = [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); };
// A link, because making a device node needs special rights. Reading /dev/zero never reaches an
// end, so the reader has to judge the target before it reads.
const auto device = [](const fs::path& file) { fs::create_symlink("/dev/zero", file); };
// Writes two bytes and then extends the file to 17 MB, just over the cap of 16 MB. The added part
// reads as zero bytes, and no large text has to be built in memory.
const auto tooBig = [](const fs::path& file) {
    write(file, "{}");
    fs::resize_file(file, 17u << 20);
};
const auto deep = [](const fs::path& file) { write(file, nested(50000)); };

// In SettingsNested50000 the text before the brackets fills columns 1 to 6, so column 262 holds
// the 256th bracket; with the outer object that makes level 257, the first one too deep. 1e39 is a
// valid JSON number and fits a double, but the largest float is about 3.4e38. The labels become
// test names, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileFileTest,
    ::testing::Values(
        HostileFile{"SceneDirectory", Reader::Scene, directory, {"a directory"}},
        HostileFile{"SceneFifo", Reader::Scene, fifo, {"a FIFO"}},
        HostileFile{"SceneDevice", Reader::Scene, device, {"a device"}},
        HostileFile{"SceneTooBig", Reader::Scene, tooBig, {"larger than 16 MB"}},
        HostileFile{
            "SceneNested50000",
            Reader::Scene,
            [](const fs::path& f) { write(f, sceneWith(R"({"name": "A", "position": )" + nested(50000) + "}")); },
            {"nested more than 256 deep"}},
        HostileFile{
            "SceneFortyMillionNumbers",
            Reader::Scene,
            [](const fs::path& f) { write(f, sceneWith(R"({"name": "A", "position": )" + numbers(40000000) + "}")); },
            {"larger than 16 MB"}},
        // Under the size cap, a value of 100,000 numbers is still only quoted in part.
        HostileFile{
            "SceneHundredThousandNumbersQuotedShort",
            Reader::Scene,
            [](const fs::path& f) { write(f, sceneWith(R"({"name": "A", "position": )" + numbers(100000) + "}")); },
            {"object /A", "\"position\"", "[0,0,0"}},
        HostileFile{"SceneMegabyteKey",
                    Reader::Scene,
                    [](const fs::path& f) {
                        // The key is 1,048,576 characters long, and the error is expected to quote
                        // its beginning only.
                        write(f, sceneWith(R"({"name": "A", ")" + std::string(1 << 20, 'k') + R"(": 1})"));
                    },
                    {"object /A", "unknown key \"kkk"}},
        HostileFile{"SceneMegabyteUnterminatedText",
                    Reader::Scene,
                    [](const fs::path& f) { write(f, sceneWith(R"({"name": ")" + std::string(1 << 20, 'n'))); },
                    {"not valid JSON"}},
        HostileFile{"ScenePositionBeyondAFloat",
                    Reader::Scene,
                    [](const fs::path& f) { write(f, sceneWith(R"({"name": "A", "position": [1e39, 0, 0]})")); },
                    {"object /A", "\"position\"", "too large"}},
        HostileFile{"SceneScaleBeyondAFloat",
                    Reader::Scene,
                    [](const fs::path& f) { write(f, sceneWith(R"({"name": "A", "scale": [1, -1e39, 1]})")); },
                    {"object /A", "\"scale\"", "too large"}},
        HostileFile{"IncludeOfADirectory",
                    Reader::Scene,
                    [](const fs::path& f) {
                        // The scene file itself is sound here; the fault lies in the piece it
                        // includes, so the error must name both the object and the piece.
                        fs::create_directory(f.parent_path() / "Pieces");
                        write(f, sceneWith(R"({"name": "A", "children": [{"include": "Pieces"}]})"));
                    },
                    {"object /A", "\"include\"", "Pieces", "a directory"}},
        HostileFile{"IncludeOfAFifo",
                    Reader::Scene,
                    [](const fs::path& f) {
                        // An included piece has to pass the same check of its kind as the scene
                        // file, or the read would block one level further down.
                        fifo(f.parent_path() / "Pipe.json");
                        write(f, sceneWith(R"({"name": "A", "children": [{"include": "Pipe.json"}]})"));
                    },
                    {"object /A", "Pipe.json", "a FIFO"}},
        HostileFile{
            "IncludeCycleOfTwo",
            Reader::Scene,
            [](const fs::path& f) {
                // Case.json includes Ping, Ping includes Pong, and Pong asks for Ping again. The
                // fault is therefore found in Pong.json, at the object /Ping/Pong, and the error
                // spells out the whole circle.
                write(f.parent_path() / "Ping.json", R"({"name": "Ping", "children": [{"include": "Pong.json"}]})");
                write(f.parent_path() / "Pong.json", R"({"name": "Pong", "children": [{"include": "Ping.json"}]})");
                write(f, sceneWith(R"({"include": "Ping.json"})"));
            },
            {"Pong.json", "/Ping/Pong", "an include cycle: Ping.json → Pong.json → Ping.json"}},
        HostileFile{"IncludeFanOutTwoToThe25",
                    Reader::Scene,
                    [](const fs::path& f) {
                        // 26 small files describe 2^26 - 1 = 67,108,863 objects. No file is large
                        // and there is no cycle, so only the count of objects can stop the load.
                        fanOut(f.parent_path(), 25);
                        write(f, sceneWith(R"({"include": "Fan0.json"})"));
                    },
                    {"Fan", "more than 100000 objects"}},
        HostileFile{"IncludeChain40Deep",
                    Reader::Scene,
                    [](const fs::path& f) {
                        // Link0 is the first level, so Link31 is the 32nd and its include of
                        // Link32 would be the 33rd. That is why the error is expected to name
                        // Link31.json.
                        for (int i = 0; i < 40; ++i)
                            write(f.parent_path() / ("Link" + std::to_string(i) + ".json"),
                                  R"({"name": "L", "children": [{"include": "Link)" + std::to_string(i + 1) +
                                      R"(.json"}]})");
                        // Ends the chain properly, so that its depth is the only thing wrong with
                        // it.
                        write(f.parent_path() / "Link40.json", R"({"name": "End"})");
                        write(f, sceneWith(R"({"include": "Link0.json"})"));
                    },
                    {"Link31.json", "\"include\"", "more than 32 deep"}},
        HostileFile{"SettingsFifo", Reader::Settings, fifo, {"cannot be read: a FIFO"}},
        HostileFile{"SettingsDevice", Reader::Settings, device, {"cannot be read: a device"}},
        HostileFile{"SettingsTooBig", Reader::Settings, tooBig, {"larger than 16 MB"}},
        HostileFile{"SettingsNested50000",
                    Reader::Settings,
                    [](const fs::path& f) { write(f, R"({"k": )" + nested(50000) + "}"); },
                    {"not valid JSON (nested more than 256 deep at line 1, column 262)"}},
        HostileFile{"BuildListDirectory", Reader::BuildList, directory, {"a directory"}},
        HostileFile{"BuildListFifo", Reader::BuildList, fifo, {"a FIFO"}},
        HostileFile{"BuildListNested50000", Reader::BuildList, deep, {"nested more than 256 deep"}},
        HostileFile{"BuildListHundredThousandNumbersQuotedShort",
                    Reader::BuildList,
                    [](const fs::path& f) { write(f, R"({"scenes": [)" + numbers(100000) + "]}"); },
                    {"\"scenes\"", "[0,0,0"}}),
    [](const ::testing::TestParamInfo<HostileFile>& info) { return std::string(info.param.label); });

// Needs no parameter, so it has a plain fixture beside the one for the table.
class HostileFileLimitTest : public EngineFixture {};

// Under the caps the same shapes still load: the caps stop only what they must.
TEST_F(HostileFileLimitTest, AFanOutOfPiecesUnderTheCapLoadsEveryObject) {
    ScratchDir dir;
    // Twelve levels stay far below the cap of 100,000 objects and the include depth of 32,
    // although each piece but the first is included many times over or at least twice.
    fanOut(dir.path(), 12);
    write(dir.path() / "Case.json", sceneWith(R"({"include": "Fan0.json"})"));
    std::string error;
    auto scene = SceneLoader::load((dir.path() / "Case.json").string(), "Case", error);
    ASSERT_TRUE(scene) << error;
    int objects = 0;
    scene->forEachObject([&](GameObject&) { ++objects; });
    // Levels of 1, 2, 4 and so on up to 4096 objects add up to 2^13 - 1 = 8191. An exact count
    // shows that no repeated piece was skipped or shared.
    EXPECT_EQ(objects, (1 << 13) - 1);
}

}  // namespace
}  // namespace sl::test
