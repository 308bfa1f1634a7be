#include "render/GlDriverPreload.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "core/DataFile.h"

namespace sl {

namespace {

struct Preload {
    std::string listFile;
    std::vector<std::string> listed;     // what the list named at the start
    std::set<std::string> loadedBefore;  // what was loaded when it started
    std::thread loader;
    // A start whose window never opened (no display) still waits for its loading.
    ~Preload() {
        if (loader.joinable()) loader.join();
    }
};

// Set by start(), for the window's finish() and remember().
std::unique_ptr<Preload>& current() {
    static std::unique_ptr<Preload> preload;
    return preload;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

#ifndef __EMSCRIPTEN__
void load(const std::vector<std::string>& files) {
    // Never closed: the driver takes them over, and a library of the driver's is not
    // safe to unload under it.
    for (const std::string& file : files)
        if (GlDriverPreload::trusted(file)) dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}
#endif

}  // namespace

bool GlDriverPreload::trusted(const std::string& path) {
    struct stat info {};
    if (path.empty() || path.front() != '/' || ::stat(path.c_str(), &info) != 0) return false;
    const bool owner = info.st_uid == 0 || info.st_uid == ::geteuid();
    return S_ISREG(info.st_mode) && owner && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::vector<std::string> GlDriverPreload::loadedLibraries() {
    std::vector<std::string> files;
#ifndef __EMSCRIPTEN__
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &files);
#endif
    return files;
}

void GlDriverPreload::start(const std::string& listFile) {
    finish();
    auto preload = std::make_unique<Preload>();
    preload->listFile = listFile;
    const std::vector<std::string> now = loadedLibraries();
    preload->loadedBefore.insert(now.begin(), now.end());
    std::string text, reason;
    if (!listFile.empty() && DataFile::read(listFile, text, reason, 64u << 10)) preload->listed = linesOf(text);
#ifndef __EMSCRIPTEN__  // the page loads WebGL itself, and a page has no threads here
    if (!preload->listed.empty()) preload->loader = std::thread(load, preload->listed);
#endif
    current() = std::move(preload);
}

void GlDriverPreload::finish() {
    if (current() && current()->loader.joinable()) current()->loader.join();
}

void GlDriverPreload::remember() {
    finish();
    const std::unique_ptr<Preload>& preload = current();
    if (!preload || preload->listFile.empty()) return;
    std::vector<std::string> driver;
    for (const std::string& file : loadedLibraries())
        if (!preload->loadedBefore.count(file)) driver.push_back(file);
    // Nothing new: the driver was in before the start (a second window), not gone.
    if (driver.empty() || std::set<std::string>(driver.begin(), driver.end()) ==
                              std::set<std::string>(preload->listed.begin(), preload->listed.end()))
        return;
    std::string text;
    for (const std::string& file : driver) text += file + "\n";
    if (DataFile::replace(preload->listFile, text)) preload->listed = driver;
}

}  // namespace sl
