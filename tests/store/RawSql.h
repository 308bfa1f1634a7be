#pragma once
// Reaching into a store file behind the game's back, as another program or a hand
// edit would: to shape the files the store must cope with, and to see what it wrote.
#include <string>

namespace sl::test {

// Runs the statements on the file; a failure fails the test.
void runSql(const std::string& path, const std::string& statements);
// The first column of the query's first row, read-only; "(none)" when there is none.
std::string sqlValue(const std::string& path, const std::string& query);

}  // namespace sl::test
