#pragma once
// A store file of a benchmark's own in the working folder, removed before and after
// with its companions; named after the benchmark, a case and the process.
#include <unistd.h>

#include <filesystem>
#include <string>

class BenchStoreFile {
public:
    BenchStoreFile(const std::string& bench, const std::string& name = "")
        : path_(bench + (name.empty() ? "" : "-" + name) + "-" + std::to_string(getpid()) + ".db") {
        removeAll();
    }
    ~BenchStoreFile() { removeAll(); }
    BenchStoreFile(const BenchStoreFile&) = delete;
    BenchStoreFile& operator=(const BenchStoreFile&) = delete;
    const std::string& path() const { return path_; }

private:
    void removeAll() const {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix);
    }
    std::string path_;
};
