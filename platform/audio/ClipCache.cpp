#include "audio/ClipCache.h"

#include <SDL_mixer.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/DataFile.h"
#include "core/DebugLog.h"

namespace sl {

namespace {

// SDL_mixer 2.6 leaves a converted clip in the converter's working buffer, four times
// its samples for the game's mono 22 kHz clips (705 KB for a second instead of 176 KB).
void fitToSamples(Mix_Chunk& chunk) {
    // Only a buffer the chunk owns may be reallocated, and a size of 0 could free it. If the
    // shrink fails, the old block is still valid and stays in use.
    if (chunk.allocated != 1 || chunk.alen == 0) return;
    if (void* fitted = SDL_realloc(chunk.abuf, chunk.alen)) chunk.abuf = static_cast<Uint8*>(fitted);
}

// The stream reads the file as it plays, on the mixer's thread: it must be a regular
// file (a FIFO would hold that thread), opened without following the path twice.
SDL_RWops* openForStreaming(const std::string& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = fd < 0 ? std::strerror(errno) : "not a regular file";
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        reason = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromFP(file, SDL_TRUE);
    if (!source) {
        reason = SDL_GetError();
        std::fclose(file);
    }
    return source;
}

}  // namespace

ClipCache::ClipCache(std::string assetRoot) : soundDir_(std::move(assetRoot) + "/Sounds/") {}

ClipCache::~ClipCache() {
    for (auto& [name, chunk] : clips_)
        if (chunk) Mix_FreeChunk(chunk);
    for (auto& [name, music] : streams_)
        if (music) Mix_FreeMusic(music);
}

bool ClipCache::isValidName(const std::string& clip) {
    if (clip.empty() || clip.front() == '/' || clip.back() == '/') return false;
    const bool plainChars = std::all_of(clip.begin(), clip.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '/';
    });
    // "sfx/coin" passes; "../coin" fails on the dots, "sfx//coin" on the double slash.
    return plainChars && clip.find("//") == std::string::npos;
}

Mix_Chunk* ClipCache::get(const std::string& clip) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) it = clips_.emplace(clip, load(clip)).first;
    return it->second;
}

Mix_Music* ClipCache::stream(const std::string& clip) {
    auto it = streams_.find(clip);
    if (it != streams_.end()) return it->second;
    Mix_Music*& music = streams_[clip];
    if (!isValidName(clip)) return nullptr;
    const std::string file = longClipFile(clip);
    if (file.empty()) return nullptr;
    std::string reason;
    SDL_RWops* source = openForStreaming(file, reason);
    // Closed by the stream, on failure too.
    music = source ? Mix_LoadMUS_RW(source, 1) : nullptr;
    if (!music)
        DebugLog::error("audio: cannot stream clip \"" + clip + "\" from " + file + ": " +
                        (source ? std::string(Mix_GetError()) : reason));
    return music;
}

std::string ClipCache::longClipFile(const std::string& clip) const {
    std::string file = soundDir_ + clip + ".ogg";
    return std::filesystem::exists(file) ? file : std::string();
}

bool ClipCache::read(const std::string& clip, std::string& file, std::string& bytes) const {
    // Long clips (music) are kept compressed; the rest as plain samples.
    file = longClipFile(clip);
    if (file.empty()) file = soundDir_ + clip + ".wav";
    std::string reason;
    if (DataFile::read(file, bytes, reason)) return true;
    DebugLog::error("audio: cannot load clip \"" + clip + "\" from " + file + ": " + reason);
    return false;
}

Mix_Chunk* ClipCache::load(const std::string& clip) {
    if (!isValidName(clip)) {
        DebugLog::error("audio: bad clip name \"" + clip + "\"");
        return nullptr;
    }
    std::string file, bytes;
    if (!read(clip, file, bytes)) return nullptr;
    // The chunk holds its own copy of the samples.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!chunk) DebugLog::error("audio: cannot load clip \"" + clip + "\" from " + file + ": " + Mix_GetError());
    if (chunk) fitToSamples(*chunk);
    return chunk;
}

}  // namespace sl
