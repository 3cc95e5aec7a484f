#include "server/store_factory.h"

#include "server/postgres_store.h"
#include "server/sqlite_store.h"

namespace mz::server {

std::unique_ptr<LeaderboardStore> OpenStore(const StoreChoice& choice) {
    if (!choice.postgresUrl.empty())
        return std::make_unique<PostgresStore>(choice.postgresUrl, choice.connections,
                                               choice.create, choice.statementTimeout);
    return std::make_unique<SqliteStore>(
        choice.sqliteFile.empty() ? SqliteStore::DefaultPath()
                                  : std::filesystem::path(choice.sqliteFile),
        choice.syncFull ? SqliteStore::Sync::Full : SqliteStore::Sync::Normal, choice.create);
}

std::string DescribeStore(const StoreChoice& choice) {
    if (!choice.postgresUrl.empty())
        return "PostgreSQL " + PostgresStore::Describe(choice.postgresUrl);
    return "SQLite " +
           (choice.sqliteFile.empty() ? SqliteStore::DefaultPath().string() : choice.sqliteFile);
}

}  // namespace mz::server
