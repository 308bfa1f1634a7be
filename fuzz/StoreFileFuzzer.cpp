// Store file bytes → ProgressStore::open → reads and a write, then a close. Whatever
// the file holds, the store opens (from the file, afresh beside a kept copy, or from
// memory) and tells why when it did not use the file; a copy it kept aside holds the
// input byte for byte; a write always reads back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzFail.h"
#include "FuzzScratch.h"
#include "store/ProgressStore.h"

namespace {

using sl::fuzz::fail;
namespace fs = std::filesystem;

const sl::fuzz::FuzzScratch& scratch() {
    static const sl::fuzz::FuzzScratch folder("sl-store-fuzz");
    return folder;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void emptyScratch() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(scratch().dir(), error)) fs::remove_all(entry.path(), error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sl::ProgressStore::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    emptyScratch();
    const std::string path = scratch().write("progress.db", data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        const auto store = sl::ProgressStore::open(path);
        store->getInt("Coins");
        store->getString("Email");
        store->getInt("");
        if (!store->persistent() && store->problem().empty()) fail("ran from memory without a word", path);
        store->setInt("Coins", 77);
        store->setString("Email", "fuzz");
        if (store->getInt("Coins") != 77 || store->getString("Email") != "fuzz")
            fail("a write did not read back", store->problem());
    }
    for (const auto& entry : fs::directory_iterator(scratch().dir())) {
        const std::string name = entry.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.find(".damaged-") != std::string::npos && !companion && readAll(entry.path()) != input)
            fail("the kept copy is not the file as it was", name);
    }
    return 0;
}
