// The Polyglot book's lookup: entries found by their key among others, moves
// picked in proportion to their weights, and entries that are no legal move or
// carry no weight never picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "../position/testsupport.h"
#include "frontend/book.h"
#include "position/polyglot.h"

namespace {

// A file of each test's own: the cases run as processes of their own at once,
// and one's TearDown must not take away the book another is reading.
class Book : public EngineTest {
protected:
    std::string path = ::testing::TempDir() + "zelk_book_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                       std::to_string(getpid()) + ".bin";
    void TearDown() override { std::remove(path.c_str()); }
};

struct Entry {
    uint64_t key;
    uint16_t move;
    uint16_t weight;
};

uint16_t bookMove(const char* from, const char* to) {
    return static_cast<uint16_t>(((from[1] - '1') << 9) | ((from[0] - 'a') << 6) | ((to[1] - '1') << 3) |
                                 (to[0] - 'a'));
}

// Writes the entries as the format stores them, sorted by key as a book is.
void writeBook(const std::string& path, std::vector<Entry> entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    for (const Entry& e : entries) {
        unsigned char bytes[16] = {};
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(e.key >> (56 - 8 * i));
        bytes[8] = static_cast<unsigned char>(e.move >> 8);
        bytes[9] = static_cast<unsigned char>(e.move);
        bytes[10] = static_cast<unsigned char>(e.weight >> 8);
        bytes[11] = static_cast<unsigned char>(e.weight);
        std::fwrite(bytes, 1, sizeof bytes, file);
    }
    std::fclose(file);
}

TEST_F(Book, MovesArePickedByTheirWeights) {
    const Position start = startPosition();
    const uint64_t key = polyglotKey(start);
    std::vector<Entry> entries = {
        {key, bookMove("e2", "e4"), 3},
        {key, bookMove("d2", "d4"), 1},
        {key, bookMove("g1", "f3"), 0},  // no weight: never played
        {key, bookMove("e2", "e5"), 5},  // no legal move: never played
    };
    // Other positions' entries around the start position's.
    for (uint64_t other : {key - 1, key + 1, uint64_t{0}, ~uint64_t{0}})
        entries.push_back({other, bookMove("a2", "a3"), 7});
    writeBook(path, entries);
    std::map<std::string, int> picked;
    for (uint32_t pick = 0; pick < 4 * 25; ++pick) {
        Move move{};
        std::string problem;
        ASSERT_EQ(probeBook(path.c_str(), start, pick, move, problem), BookAnswer::Move);
        picked[moveText(move)]++;
    }
    EXPECT_EQ(picked, (std::map<std::string, int>{{"e2e4", 75}, {"d2d4", 25}}));
}

TEST_F(Book, WhatLeavesNoMove) {
    const Position start = startPosition();
    const uint64_t key = polyglotKey(start);
    const struct {
        std::vector<Entry> entries;
        BookAnswer answer;
    } cases[] = {
        {{{key + 1, bookMove("e2", "e4"), 1}}, BookAnswer::NoEntry},
        {{{key, bookMove("e2", "e4"), 0}}, BookAnswer::NoEntry},
        {{{key, bookMove("e7", "e5"), 1}}, BookAnswer::NoEntry},  // the other side's move
        {{}, BookAnswer::NoBook},                                 // an empty file
    };
    for (const auto& c : cases) {
        writeBook(path, c.entries);
        Move move{};
        std::string problem;
        EXPECT_EQ(probeBook(path.c_str(), start, 0, move, problem), c.answer) << c.entries.size();
        EXPECT_EQ(problem.empty(), c.answer != BookAnswer::NoBook) << problem;
    }
    Move move{};
    std::string problem;
    EXPECT_EQ(probeBook((path + ".missing").c_str(), start, 0, move, problem), BookAnswer::NoBook);
    EXPECT_EQ(probeBook(::testing::TempDir().c_str(), start, 0, move, problem), BookAnswer::NoBook);
}

}  // namespace
