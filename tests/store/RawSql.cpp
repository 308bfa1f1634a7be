/*
 * Each call opens its own SQLite connection and closes it before returning, so calls share nothing
 * and leave no handle open on the file.
 */
#include "RawSql.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace sl::test {

void runSql(const std::string& path, const std::string& statements) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        ADD_FAILURE() << statements << ": " << sqlite3_errmsg(db);
    // SQLite can hand back a handle even when opening failed, so it is closed on both paths, once
    // its error text has been read.
    sqlite3_close(db);
}

std::string sqlValue(const std::string& path, const std::string& query) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    std::string value = "(none)";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // The statement goes before the connection, which would otherwise refuse to close; value
    // already holds its own copy of the column's text.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

}  // namespace sl::test
