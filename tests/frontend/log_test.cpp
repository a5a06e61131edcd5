// The names of the logs of engines that share a folder.
#include <gtest/gtest.h>

#include "frontend/log.h"

namespace {

TEST(LogName, OthersNumberBeforeTheExtension) {
    const struct {
        const char* name;
        int n;
        const char* numbered;
    } cases[] = {
        {"Zelk.log", 1, "Zelk.log"},
        {"Zelk.log", 2, "Zelk-2.log"},
        {"Zelk.log", 12, "Zelk-12.log"},
        {"logs/game.txt", 3, "logs/game-3.txt"},
        {"/var/tmp/zelk", 2, "/var/tmp/zelk-2"},
        // A dot in a folder's name is no extension of the file's.
        {"run.d/zelk", 2, "run.d/zelk-2"},
        {"run.d\\zelk", 2, "run.d\\zelk-2"},
        // A name that starts with its only dot has no extension.
        {".zelklog", 2, ".zelklog-2"},
        {"a.b.log", 2, "a.b-2.log"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberedLogName(c.name, c.n), c.numbered) << c.name << " " << c.n;
}

}  // namespace
