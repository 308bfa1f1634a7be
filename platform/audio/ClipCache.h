#pragma once
// The sound clips a device has loaded, by clip name ("sfx/coin" is
// <assets>/Sounds/sfx/coin.wav, or .ogg for a long clip). Each clip is read once; a clip that cannot be
// loaded is reported once and then stays silent.
#include <map>
#include <string>

struct Mix_Chunk;

namespace sl {

class ClipCache {
public:
    explicit ClipCache(std::string assetRoot);
    ~ClipCache();
    ClipCache(const ClipCache&) = delete;
    ClipCache& operator=(const ClipCache&) = delete;

    // The loaded clip, or nullptr (with the error in the log the first time).
    Mix_Chunk* get(const std::string& clip);

    // Clip names are relative paths of letters, digits, '_', '-' and '/'; anything
    // else could reach outside the sound folder.
    static bool isValidName(const std::string& clip);

private:
    Mix_Chunk* load(const std::string& clip);

    std::string soundDir_;
    std::map<std::string, Mix_Chunk*> clips_;
};

}  // namespace sl
