/*
 * Checks that linked GL programs are kept as files and read back by a later start, and that a bad
 * file costs no more than a fresh link. A test builds a program through one cache object, then
 * builds it again through a new one over the same folder, which stands for the next run; the
 * loaded and saved counters tell which way the program came. In between, files are damaged,
 * swapped or given a false checksum. The last test does the same through the whole renderer and
 * compares screenshots.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "../device/TempDir.h"
#include "../support/TestGl.h"
#include "RenderScene.h"
#include "XvfbSuite.h"
#include "core/Paths.h"
#include "render/ProgramBinaryCache.h"
#include "render/Renderer.h"
#include "render/ShaderProgram.h"
#include "render/Window.h"

namespace sl::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so callers comparing two results must
// also check that they are not empty.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class ProgramBinaryCacheTest : public XvfbSuite<ProgramBinaryCacheTest> {
protected:
    // Hides the base's function of the same name, so it has to call it. The GLES choice is made
    // before that call sets up the display.
    static void SetUpTestSuite() {
        if (testingOnGles()) useMesaGles30();
        XvfbSuite::SetUpTestSuite();
    }
    // The window comes first because asking whether the driver keeps binaries needs a current GL
    // context. A skip here also keeps the test's body from running.
    void SetUp() override {
        if (!displayReady("the program cache needs a GL context")) return;
        std::string error;
        window = Window::open("programs", 64, 64, testingOnGles() ? GlApi::Es : GlApi::Desktop, error);
        ASSERT_NE(window, nullptr) << error;
        if (!ProgramBinaryCache(folder()).enabled()) GTEST_SKIP() << "this driver keeps no program binaries";
    }

    std::string folder() const { return dir.path().string(); }
    // Counts by adding the comparison's 0 or 1, so files with another extension do not matter.
    // Each test has its own fixture and folder, so the count starts at 0.
    int filesKept() const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(dir.path())) n += entry.path().extension() == ".bin";
        return n;
    }
    // A linked program answers for its uniforms as the one linked from source does.
    static GLint uniformCount(const ShaderProgram& program) {
        // If the query fails, count stays at -1, and the GL error it leaves is caught by the
        // caller's glGetError check. The program's name is found by making it current and asking
        // GL which one that is.
        GLint current = 0, count = -1;
        program.use();
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        glGetProgramiv(GLuint(current), GL_ACTIVE_UNIFORMS, &count);
        return count;
    }

    // Members are destroyed in reverse order, so the window closes before the folder is removed.
    TempDir dir;
    std::unique_ptr<Window> window;
};

TEST_F(ProgramBinaryCacheTest, ALaterRunReadsTheProgramBackInsteadOfLinkingIt) {
    std::string error;
    ProgramBinaryCache first(folder());
    const auto linked = ShaderProgram::build("lit", error, {"PLAIN"}, &first);
    ASSERT_NE(linked, nullptr) << error;
    EXPECT_EQ(first.saved(), 1);
    EXPECT_EQ(first.loaded(), 0);
    EXPECT_EQ(filesKept(), 1);

    // A new object has fresh counters and nothing in memory from the first, so loaded() of 1 can
    // only come from the file.
    ProgramBinaryCache later(folder());
    const auto read = ShaderProgram::build("lit", error, {"PLAIN"}, &later);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(later.loaded(), 1);
    EXPECT_EQ(later.saved(), 0);
    EXPECT_EQ(uniformCount(*read), uniformCount(*linked));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Another variant of the same sources is another program, with a file of its own.
    const auto other = ShaderProgram::build("lit", error, {}, &later);
    ASSERT_NE(other, nullptr) << error;
    EXPECT_EQ(later.loaded(), 1);
    EXPECT_EQ(later.saved(), 1);
    EXPECT_EQ(filesKept(), 2);
}

// Whatever is in the file, the program is linked from source and the file made good.
TEST_F(ProgramBinaryCacheTest, ADamagedOrForeignFileIsLinkedAgainAndWrittenOver) {
    std::string error;
    ProgramBinaryCache writer(folder());
    ASSERT_NE(ShaderProgram::build("sky", error, {}, &writer), nullptr) << error;
    ASSERT_EQ(filesKept(), 1);
    // With exactly one file, checked above, the first directory entry must be it.
    const std::string file = fs::directory_iterator(dir.path())->path().string();
    const std::string good = readAll(file);
    // The first 32 bytes are the header; the file must be longer, or the "header only" case would
    // cut nothing off.
    ASSERT_GT(good.size(), 32u);

    struct Damage {
        const char* what;
        std::function<std::string(std::string)> apply;
    };
    const Damage damages[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); }},
        {"header only", [](std::string b) { return b.substr(0, 32); }},
        {"a byte changed",
         [](std::string b) {
             // XOR with a nonzero value is sure to change the byte, whatever it was. The length
             // stays right, so the size alone cannot give this damage away.
             b[b.size() - 7] ^= 0x5a;
             return b;
         }},
        {"another magic",
         [](std::string b) {
             b[0] = 'X';
             return b;
         }},
        {"longer than it says", [](std::string b) { return b + "tail"; }},
    };
    for (const Damage& d : damages) {
        // Damage is applied to the good bytes, not to what the round before left, so the cases do
        // not depend on each other.
        writeAll(file, d.apply(good));
        ProgramBinaryCache cache(folder());
        const auto program = ShaderProgram::build("sky", error, {}, &cache);
        ASSERT_NE(program, nullptr) << d.what << ": " << error;
        EXPECT_EQ(cache.loaded(), 0) << d.what;
        EXPECT_EQ(cache.saved(), 1) << d.what;
        EXPECT_EQ(readAll(file).size(), good.size()) << d.what;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << d.what;
        // A third cache proves the rewritten file usable: the size check above would also pass for
        // wrong bytes of the right length.
        ProgramBinaryCache next(folder());
        ASSERT_NE(ShaderProgram::build("sky", error, {}, &next), nullptr) << d.what;
        EXPECT_EQ(next.loaded(), 1) << d.what << ": the file is good again";
    }
}

// Files that pass for a program's but are not its own, or are not the driver's.
TEST_F(ProgramBinaryCacheTest, AnotherProgramsOrAnUnknownBinaryIsLinkedFromSourceWithoutAGlError) {
    std::string error;
    ProgramBinaryCache writer(folder());
    ASSERT_NE(ShaderProgram::build("sky", error, {}, &writer), nullptr) << error;
    ASSERT_NE(ShaderProgram::build("ui", error, {}, &writer), nullptr) << error;
    ASSERT_EQ(filesKept(), 2);
    // Which file is whose: the sky's is the one read back with the other gone.
    std::vector<std::string> files;
    // Directory order is unspecified, so the position in this list says nothing about which
    // program a file belongs to.
    for (const auto& entry : fs::directory_iterator(dir.path())) files.push_back(entry.path().string());
    const std::string kept = readAll(files[1]);
    fs::remove(files[1]);
    ProgramBinaryCache which(folder());
    ASSERT_NE(ShaderProgram::build("sky", error, {}, &which), nullptr) << error;
    // If the sky was loaded with files[1] gone, files[0] is the sky's. Otherwise the sky was
    // linked again and saved anew, and the next line puts the kept bytes back, so both files are
    // as they were in either case.
    const bool firstIsSky = which.loaded() == 1;
    writeAll(files[1], kept);
    const std::string uiName = firstIsSky ? files[1] : files[0];
    const std::string uiBytes = readAll(uiName), skyBytes = readAll(firstIsSky ? files[0] : files[1]);

    // Recomputes the checksum over the bytes from 32 on and stores it in bytes 24 to 31, so that
    // altered contents pass the cache's own check and reach the driver. The cast to unsigned char
    // matters: a negative char would be sign-extended and flip the hash's upper bits.
    const auto withChecksum = [](std::string b) {
        std::uint64_t hash = 14695981039346656037ull;
        for (std::size_t i = 32; i < b.size(); ++i) hash = (hash ^ static_cast<unsigned char>(b[i])) * 1099511628211ull;
        std::memcpy(b.data() + 24, &hash, sizeof hash);
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string unknownFormat = uiBytes;
    // Byte 4 lies in the header, outside the bytes the checksum covers, so this copy needs no new
    // checksum.
    unknownFormat[4] ^= 0x7f;
    std::string garbage = uiBytes;
    // A fixed pattern of the same length, keeping the low eight bits: at i = 32 the product 992
    // gives 224.
    for (std::size_t i = 32; i < garbage.size(); ++i) garbage[i] = char(i * 31);
    const Case cases[] = {
        {"the sky's file under the UI's name", skyBytes},
        {"a format the driver does not list", unknownFormat},
        {"bytes the driver cannot read", withChecksum(garbage)},
    };
    for (const Case& c : cases) {
        writeAll(uiName, c.bytes);
        ProgramBinaryCache cache(folder());
        const auto program = ShaderProgram::build("ui", error, {}, &cache);
        ASSERT_NE(program, nullptr) << c.what << ": " << error;
        EXPECT_EQ(cache.loaded(), 0) << c.what;
        EXPECT_EQ(cache.saved(), 1) << c.what;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.what;
        // Compares whole contents, so it relies on the driver handing back the same binary for the
        // same program each time.
        EXPECT_EQ(readAll(uiName), uiBytes) << c.what << ": written over with the UI's own";
    }
}

TEST_F(ProgramBinaryCacheTest, WithoutAFolderOrOneThatCannotBeWrittenProgramsStillBuild) {
    std::string error;
    ProgramBinaryCache none("");
    EXPECT_FALSE(none.enabled());
    EXPECT_NE(ShaderProgram::build("ui", error, {}, &none), nullptr) << error;
    EXPECT_EQ(none.saved(), 0);

    // The folder's parent exists but the folder does not. Saving fails quietly: the program is
    // still built and nothing is counted as saved.
    ProgramBinaryCache missing(folder() + "/not-there");
    EXPECT_NE(ShaderProgram::build("ui", error, {}, &missing), nullptr) << error;
    EXPECT_EQ(missing.saved(), 0);
    EXPECT_EQ(filesKept(), 0);
}

// The renderer keeps its programs in the app's cache folder, and a start that reads
// them back draws exactly the picture of one that linked them.
TEST_F(ProgramBinaryCacheTest, TheRendererDrawsTheSamePictureWithProgramsReadBack) {
    window.reset();
    // Copied into a string because setenv may invalidate the pointer from getenv. The optional
    // keeps "not set" apart from "set but empty" for the restore at the end.
    std::optional<std::string> savedCache;
    if (const char* v = std::getenv("XDG_CACHE_HOME")) savedCache = v;
    ::setenv("XDG_CACHE_HOME", folder().c_str(), 1);
    Paths::setFolderName("program-cache-test");
    // Each call makes a new engine and renderer and destroys them on return, the renderer first,
    // so the second call is a real second start. A failed create is handled by hand because ASSERT
    // cannot be used in a lambda that returns a string.
    const auto picture = [&](const std::string& name) {
        auto engine = openRedBox(false);
        std::string error;
        auto renderer = Renderer::create(*engine, error, 320, 200, testingOnGles() ? GlApi::Es : GlApi::Desktop);
        EXPECT_NE(renderer, nullptr) << error;
        if (!renderer) return std::string();
        for (int i = 0; i < 3; ++i) engine->runFrame(engine->frameSeconds());
        const std::string path = dir.file(name);
        EXPECT_TRUE(renderer->screenshot(path, error)) << error;
        EXPECT_EQ(renderer->glErrors(), 0u);
        return readAll(path);
    };
    const std::string linked = picture("linked.png");
    const std::string shaders = folder() + "/program-cache-test/shaders";
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(shaders)) kept += entry.path().extension() == ".bin";
    EXPECT_GE(kept, 3) << "the UI, the sky and the lit meshes at least";
    // Taken between the two runs. The same first entry is looked at again afterwards; a rewrite by
    // the second run would move its time.
    const auto written = fs::last_write_time(fs::directory_iterator(shaders)->path());
    const std::string read = picture("read.png");
    // Two unreadable screenshots would both be empty and so compare equal; this rules that out.
    EXPECT_FALSE(linked.empty());
    // Compared inside EXPECT_TRUE so that a mismatch does not print two PNG files' bytes.
    EXPECT_TRUE(linked == read) << "the picture changed with programs read back";
    EXPECT_EQ(fs::last_write_time(fs::directory_iterator(shaders)->path()), written) << "read, not written again";

    // The folder name and the environment belong to the whole process, so they are put back for
    // the tests that run after this one.
    Paths::setFolderName("");
    if (savedCache)
        ::setenv("XDG_CACHE_HOME", savedCache->c_str(), 1);
    else
        ::unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace sl::test
