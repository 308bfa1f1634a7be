#pragma once
// A console on an engine, writing to a string: answer() gives what one line wrote.
#include <sstream>
#include <string>

#include "automation/Console.h"

namespace sl::test {

class ConsoleTranscript {
public:
    explicit ConsoleTranscript(Engine& engine) : console_(engine, out_) {}

    void install(const CommandLayer& layer) { console_.install(layer); }
    // Every line the command wrote, without the last newline.
    std::string answer(const std::string& line) {
        out_.str("");
        console_.execute(line);
        std::string text = out_.str();
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

private:
    std::ostringstream out_;  // before the console, which writes to it
    Console console_;
};

}  // namespace sl::test
