// The shared transposition table: allocation, replacement and the packed entries.
#include "search/modern/transposition.h"

#include <atomic>
#include <new>

namespace {

// Keeps search results in one array of four-entry buckets that all threads read and write without
// locks. A key picks its bucket, and a probe or store then looks at no entry outside it. Each
// entry is one packed data word plus that word XORed with the key, so a match proves both key and
// wholeness. The generation, stepped for each new search, marks entries as old for replacement and
// for the fill figure. Until resizeTable has obtained memory the bucket count is zero, and probes,
// stores and prefetches return at once.
constexpr int BucketEntries = 4;

// data: move from, to and kind, the score, the depth, the bound and the
// search's generation; check: the key mixed with data. Both relaxed atomics:
// the mix, not an order between the two words, tells a whole entry.
struct Entry {
    std::atomic<uint64_t> check;
    std::atomic<uint64_t> data;
};

// Four 16-byte entries fill one 64-byte aligned block, so a single prefetch covers all that a
// probe reads.
struct alignas(64) Bucket {
    Entry entries[BucketEntries];
};
static_assert(sizeof(Bucket) == 64);

// These three are plain variables, so resizing or starting a new search must not overlap with
// probes or stores on other threads.
Bucket* table = nullptr;
uint64_t bucketCount = 0;
uint8_t generation = 0;

constexpr int DepthOffset = 16;  // quiescence stores depths below zero

constexpr uint64_t field(uint64_t data, int shift, int bits) { return data >> shift & ((uint64_t{1} << bits) - 1); }

// From bit 0 up: from 7 bits, to 7, type 5, score 16, depth 8, bound 2, generation 8. Depths
// outside -16 to 239 are clamped, so -20 reads back as -16.
uint64_t pack(int32_t score, int32_t depth, Bound bound, const Move& move, uint8_t gen) {
    int32_t d = depth + DepthOffset;
    d = d < 0 ? 0 : d > 255 ? 255 : d;
    const uint64_t moveBits = static_cast<uint64_t>(move.from & 127) | static_cast<uint64_t>(move.to & 127) << 7 |
                              static_cast<uint64_t>(move.type & 31) << 14;
    // Going through uint16_t keeps a negative score's sign bits out of the depth, bound and
    // generation above it.
    return moveBits | static_cast<uint64_t>(static_cast<uint16_t>(static_cast<int16_t>(score))) << 19 |
           static_cast<uint64_t>(d) << 35 | static_cast<uint64_t>(bound) << 43 | static_cast<uint64_t>(gen) << 45;
}

inline uint8_t generationOf(uint64_t data) { return static_cast<uint8_t>(field(data, 45, 8)); }
inline int32_t depthOf(uint64_t data) { return static_cast<int32_t>(field(data, 35, 8)) - DepthOffset; }
inline bool hasMove(uint64_t data) { return field(data, 0, 14) != 0; }

inline Bucket& bucketOf(uint64_t key) {
#if defined(__SIZEOF_INT128__)
    // The high half of the product scales the key to 0..bucketCount-1 without a division: key 2^63
    // with 1000 buckets gives 500. Callers check first that bucketCount is not zero.
    return table[static_cast<uint64_t>((static_cast<unsigned __int128>(key) * bucketCount) >> 64)];
#else
    return table[(key >> 32) % bucketCount];
#endif
}

}  // namespace

int32_t resizeTable(int32_t mb) {
    mb = mb < MinHashMb ? MinHashMb : mb > MaxHashMb ? MaxHashMb : mb;
    // The old table goes before the new one is requested, so the two never need memory together;
    // its entries are lost.
    delete[] table;
    table = nullptr;
    bucketCount = 0;
    for (int32_t size = mb; size >= MinHashMb; size /= 2) {
        const uint64_t count = static_cast<uint64_t>(size) * 1024 * 1024 / sizeof(Bucket);
        table = new (std::nothrow) Bucket[count];
        if (table != nullptr) {
            bucketCount = count;
            // Needs bucketCount already set, since clearing loops up to it.
            clearTable();
            return size;
        }
    }
    return 0;
}

uint64_t tableBytes() { return bucketCount * sizeof(Bucket); }

void clearTable() {
    for (uint64_t i = 0; i < bucketCount; ++i)
        for (Entry& e : table[i].entries) {
            e.check.store(0, std::memory_order_relaxed);
            e.data.store(0, std::memory_order_relaxed);
        }
    generation = 0;
}

void newTableSearch() { generation = static_cast<uint8_t>(generation + 1); }

TableHit probeTable(uint64_t key) {
    TableHit hit{false, 0, 0, Bound::None, Move{}};
    if (bucketCount == 0) return hit;
    for (Entry& e : bucketOf(key).entries) {
        const uint64_t data = e.data.load(std::memory_order_relaxed);
        // An emptied entry has both words zero and would match key 0, hence the extra test on
        // data.
        if ((e.check.load(std::memory_order_relaxed) ^ data) != key || data == 0) continue;
        hit.found = true;
        hit.move.from = static_cast<Square>(field(data, 0, 7));
        hit.move.to = static_cast<Square>(field(data, 7, 7));
        hit.move.type = static_cast<int32_t>(field(data, 14, 5));
        hit.score = static_cast<int16_t>(field(data, 19, 16));
        hit.depth = depthOf(data);
        hit.bound = static_cast<Bound>(field(data, 43, 2));
        return hit;
    }
    return hit;
}

void storeTable(uint64_t key, int32_t score, int32_t depth, Bound bound, const Move& move) {
    if (bucketCount == 0) return;
    Bucket& bucket = bucketOf(key);
    Entry* replace = &bucket.entries[0];
    // Above any possible worth, so the first entry examined always becomes the candidate.
    int worst = 1 << 30;
    for (Entry& e : bucket.entries) {
        const uint64_t data = e.data.load(std::memory_order_relaxed);
        if ((e.check.load(std::memory_order_relaxed) ^ data) == key) {
            replace = &e;
            // The same position: a shallower result keeps a deeper exact one,
            // and a result without a move keeps the move.
            if (bound != Bound::Exact && depth + 2 < depthOf(data) && generationOf(data) == generation) return;
            if (move.from == 0 && hasMove(data)) {
                Move kept{};
                kept.from = static_cast<Square>(field(data, 0, 7));
                kept.to = static_cast<Square>(field(data, 7, 7));
                kept.type = static_cast<int32_t>(field(data, 14, 5));
                const uint64_t packed = pack(score, depth, bound, kept, generation);
                e.data.store(packed, std::memory_order_relaxed);
                e.check.store(key ^ packed, std::memory_order_relaxed);
                return;
            }
            // The key's own entry wins over any candidate chosen from earlier slots.
            break;
        }
        // Older searches first, then the shallowest.
        const int age = static_cast<uint8_t>(generation - generationOf(data));
        // Each search of age costs eight plies: depth 20 from two searches ago is worth 4 and goes
        // before a current depth 5. The 8-bit age survives wrapping: generation 2 against 254
        // gives 4.
        const int worth = depthOf(data) - 8 * age;
        if (worth < worst) {
            worst = worth;
            replace = &e;
        }
    }
    const uint64_t packed = pack(score, depth, bound, move, generation);
    // A reader that catches only one of the two new words gets a failed XOR match, so the order of
    // these stores doesn't matter.
    replace->data.store(packed, std::memory_order_relaxed);
    replace->check.store(key ^ packed, std::memory_order_relaxed);
}

// Samples the first 250 buckets; entries left by older searches count as unused.
int32_t tableFullPerMille() {
    if (bucketCount == 0) return 0;
    int used = 0, seen = 0;
    for (uint64_t i = 0; i < bucketCount && seen < 1000; ++i)
        for (Entry& e : table[i].entries) {
            const uint64_t data = e.data.load(std::memory_order_relaxed);
            used += data != 0 && generationOf(data) == generation;
            ++seen;
        }
    return seen == 0 ? 0 : used * 1000 / seen;
}

void prefetchTable(uint64_t key) {
    if (bucketCount == 0) return;
#if defined(__GNUC__)
    __builtin_prefetch(&bucketOf(key));
#endif
}
