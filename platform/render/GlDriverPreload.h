#pragma once
// The GL driver's libraries loaded on a thread of their own while the game starts
// its store, physics and first scene. A software driver's are large (Mesa's pulls in
// libLLVM: loading and relocating it is a good share of the time to the first
// picture), and nothing else the game does before its window needs the loader.
//
// Which files to load is learned: once the window's context exists, the libraries
// loaded since start() are written to the list file, and the next start loads those.
// Only absolute paths of regular files that nobody but their owner (root, or the
// player) can write are loaded. A wrong or stale list costs one start a little memory;
// the list is written again after it.
//
//   GlDriverPreload::start(Paths::cacheFolder("gl") + "/driver-libraries");  // first thing
//   ...                                     // store, physics, scenes
//   GlDriverPreload::finish();              // before the window loads GL
//   ... context created ...; GlDriverPreload::remember();
#include <string>
#include <vector>

namespace sl {

class GlDriverPreload {
public:
    // Starts loading what the list names; nothing to load without one.
    static void start(const std::string& listFile);
    // Waits until the loading is done. Safe without a start.
    static void finish();
    // Writes the libraries loaded since start() as the next start's list, when they
    // are not the list already. Nothing without a start.
    static void remember();

    // Whether a listed file may be loaded: an absolute path to a regular file owned by
    // root or by this process's user that no one else can write.
    static bool trusted(const std::string& path);
    // The files of the shared objects loaded now, in the order they were loaded.
    static std::vector<std::string> loadedLibraries();
};

}  // namespace sl
