// Writes numbered values to a progress store until it is killed, printing each
// number once its writes are on the disk (flushed), so the kill test knows what must
// survive.
//   store_writer FILE [FIRST]
// Iteration i writes "k<i>" = i, "last" = i and, for every fourth i, "s<i>" = "text <i>".
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/ProgressStore.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: store_writer FILE [FIRST]\n");
        return 2;
    }
    const int first = argc > 2 ? std::atoi(argv[2]) : 0;
    const auto store = sl::ProgressStore::open(argv[1]);
    if (!store->persistent() || !store->problem().empty()) {
        std::fprintf(stderr, "store_writer: %s\n", store->problem().c_str());
        return 1;
    }
    for (int i = first; i < INT_MAX; ++i) {
        const std::string number = std::to_string(i);
        if (i % 4 == 0) store->setString("s" + number, "text " + number);
        store->setInt("k" + number, i);
        store->setInt("last", i);
        if (!store->flush()) return 1;
        // One write() per line: a pipe delivers it whole or not at all.
        const std::string line = number + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
    }
    return 0;
}
