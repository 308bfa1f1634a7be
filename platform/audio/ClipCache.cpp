/*
 * Loads sound files on first request and keeps them until the cache is destroyed, as decoded
 * chunks in one map and compressed streams in the other. Failures are kept as null, so a missing
 * file is not read or logged again by the same lookup. The cache owns what get() and stream()
 * return, and frees it in its destructor.
 */
#include "audio/ClipCache.h"

#include <SDL_mixer.h>

#include <algorithm>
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

}  // namespace

ClipCache::ClipCache(std::string assetRoot) : soundDir_(std::move(assetRoot) + "/Sounds/") {}

ClipCache::~ClipCache() {
    for (auto& [name, chunk] : clips_)
        if (chunk) Mix_FreeChunk(chunk);
    // Freed here because the bytes a stream reads from go only afterwards, when streams_ itself is
    // destroyed.
    for (auto& [name, stream] : streams_)
        if (stream.music) Mix_FreeMusic(stream.music);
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
    if (it != streams_.end()) return it->second.music;
    // The entry is made before the checks so that a refusal is remembered too. Map nodes do not
    // move, so the bytes keep their address as other clips are added.
    Stream& stream = streams_[clip];
    if (!isValidName(clip) || longClipFile(clip).empty()) return nullptr;
    std::string file;
    if (!read(clip, file, stream.bytes)) return nullptr;
    // The reader only points into stream.bytes, which must therefore stay unchanged while the
    // music lives. The final 1 lets the mixer close the reader itself.
    stream.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(stream.bytes.data(), int(stream.bytes.size())), 1);
    if (!stream.music) {
        DebugLog::error("audio: cannot stream clip \"" + clip + "\" from " + file + ": " + Mix_GetError());
        // Swapping with an empty temporary gives the memory back, where clear() may keep the
        // capacity.
        std::string().swap(stream.bytes);
    }
    return stream.music;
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
