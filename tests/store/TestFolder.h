#pragma once
// A fresh folder under the system temp folder for one test, removed with everything
// in it afterwards (read-only sub-folders included).
#include <string>

namespace sl::test {

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Whole-file helpers; readFile of a missing file or a folder gives "".
    static std::string readFile(const std::string& path);
    static void writeFile(const std::string& path, const std::string& bytes);

private:
    std::string path_;
};

}  // namespace sl::test
