#pragma once
// The stored values the scenes index with, read within the range the game itself
// writes. A value outside it (an edited or older store) is logged and read as the
// nearest valid one, so no scene indexes past its lists; the store keeps what it holds.
class ProgressValue {
public:
    // "OpenedLevel": 1 to levels (no upper bound while levels is unknown, 0).
    static int openedLevel(int levels);
    // "PlayedLevel": 0 to levels (no upper bound while levels is 0).
    static int playedLevel(int levels);
    // "Player": 0 to vehicles - 1.
    static int vehicle(int vehicles);
    // "Coins": never below 0.
    static int coins();

private:
    static int inRange(const char* key, int lowest, int highest);
};
