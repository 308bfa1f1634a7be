#pragma once
// The sound clips a device has loaded, by clip name ("sfx/coin" is
// <assets>/Sounds/sfx/coin.wav, or .ogg for a long clip). Each clip is read once; a clip that cannot be
// loaded is reported once and then stays silent.
//
// A long clip can also be had as a stream (SDL_mixer's music): it is read from its
// file and decoded as it plays, where a chunk holds every decoded sample (two minutes
// of stereo are 20 MB).
#include <map>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace sl {

class ClipCache {
public:
    explicit ClipCache(std::string assetRoot);
    ~ClipCache();
    ClipCache(const ClipCache&) = delete;
    ClipCache& operator=(const ClipCache&) = delete;

    // The loaded clip, or nullptr (with the error in the log the first time).
    Mix_Chunk* get(const std::string& clip);
    // The long clip as a stream, or nullptr: a short clip, or one that cannot be loaded.
    Mix_Music* stream(const std::string& clip);

    // Clip names are relative paths of letters, digits, '_', '-' and '/'; anything
    // else could reach outside the sound folder.
    static bool isValidName(const std::string& clip);

private:
    Mix_Chunk* load(const std::string& clip);
    bool read(const std::string& clip, std::string& file, std::string& bytes) const;
    std::string longClipFile(const std::string& clip) const;

    std::string soundDir_;
    std::map<std::string, Mix_Chunk*> clips_;
    std::map<std::string, Mix_Music*> streams_;
};

}  // namespace sl
