// Finds the multipliers of the generator's slider tables (StraightMultipliers
// and DiagonalMultipliers in engine/position/squaresets.cpp): for each square, a
// number that sends every pattern of blockers on the square's lines, edges left
// out, to a place of its own in the square's part of the table, or to a place
// shared only with patterns of the same reach. Squares are numbered as the
// generator's square sets number them, eight to a row. The search is seeded, so
// it prints the same numbers each time.
//   g++ -O2 -std=c++20 scripts/find_slider_multipliers.cpp -o find && ./find
#include <bit>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// The squares a slider on square reaches with the given blockers; with edgeless,
// its lines without their last squares and without blockers.
uint64_t reach(int square, uint64_t blockers, bool straight, bool edgeless) {
    static const int StraightSteps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    static const int DiagonalSteps[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    uint64_t squares = 0;
    for (const auto& step : straight ? StraightSteps : DiagonalSteps) {
        for (int row = square / 8 + step[0], file = square % 8 + step[1]; row >= 0 && row < 8 && file >= 0 && file < 8;
             row += step[0], file += step[1]) {
            const int next = row + step[0], nextFile = file + step[1];
            if (edgeless && (next < 0 || next > 7 || nextFile < 0 || nextFile > 7)) break;
            squares |= uint64_t{1} << (row * 8 + file);
            if (!edgeless && (blockers >> (row * 8 + file) & 1)) break;
        }
    }
    return squares;
}

uint64_t state = 0x9E3779B97F4A7C15ull;
uint64_t random64() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 2685821657736338717ull;
}

uint64_t multiplierFor(int square, bool straight) {
    const uint64_t mask = reach(square, 0, straight, true);
    const int bits = std::popcount(mask);
    std::vector<uint64_t> patterns, reaches;
    uint64_t blockers = 0;
    do {
        patterns.push_back(blockers);
        reaches.push_back(reach(square, blockers, straight, false));
        blockers = (blockers - mask) & mask;
    } while (blockers != 0);
    std::vector<uint64_t> placed(std::size_t{1} << bits);
    std::vector<int> round(std::size_t{1} << bits, 0);
    for (int tries = 1;; ++tries) {
        // Sparse candidates that spread the mask's bits over the top byte.
        const uint64_t multiplier = random64() & random64() & random64();
        if (std::popcount((mask * multiplier) >> 56) < 6) continue;
        bool fits = true;
        for (std::size_t i = 0; i < patterns.size() && fits; ++i) {
            const std::size_t place = (patterns[i] * multiplier) >> (64 - bits);
            if (round[place] != tries) {
                round[place] = tries;
                placed[place] = reaches[i];
            } else if (placed[place] != reaches[i]) {
                fits = false;
            }
        }
        if (fits) return multiplier;
    }
}

}  // namespace

int main() {
    for (const bool straight : {true, false}) {
        std::printf("%s\n", straight ? "straight" : "diagonal");
        for (int square = 0; square < 64; ++square)
            std::printf("0x%016llxull,%s", static_cast<unsigned long long>(multiplierFor(square, straight)),
                        square % 4 == 3 ? "\n" : " ");
    }
}
