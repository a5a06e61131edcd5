// The move ordering's sort and where it puts the moves of one score.
#include "search/movesort.h"

#include <cassert>
#include <climits>
#include <cstddef>
#include <utility>

namespace {

// The key with its place set to the given one.
inline SortKey placedAt(SortKey key, int place) {
    return (key & ~PlaceMask) | static_cast<SortKey>(place) << KeyIndexBits;
}

// The halving-gap Shell sort, ascending by score; ties stay where its swaps leave
// them. Each pass sorts every chain of every gap-th key stably by score: it
// carries the key at i down its chain past every greater score, which is what
// swapping it down one step at a time does. A stable sort of a chain is its
// sort by score and then by place, which is how keys compare; so any pass that
// orders each chain by key and then gives each key its new place leaves the
// keys as the Shell sort does. The passes below do so mostly without the jumps
// of the carrying, which the processor mispredicts about every other key:
//  - the first pass: its chains hold two keys, or three;
//  - a pass whose chains are short: a sorting network for each;
//  - a pass after one whose gap was a multiple of its own (the gap after an
//    even one, and 1 after 3): each of its chains interleaves two or three
//    chains that the pass before sorted, and is merged from them, from both
//    ends at once;
//  - any other pass carries its keys as written.

// Carries each key down its chain, as the Shell sort is written.
inline void carryPass(SortKey* keys, int count, int gap) {
    for (int i = gap; i < count; ++i) {
        const SortKey moving = keys[i];
        if (keys[i - gap] <= moving) continue;
        int j = i - gap;
        do {
            keys[j + gap] = keys[j];
            j -= gap;
        } while (j >= 0 && keys[j] > moving);
        keys[j + gap] = moving;
    }
    for (int i = 0; i < count; ++i) keys[i] = placedAt(keys[i], i);
}

// The first pass: chains of two keys, and of three when the count is odd.
inline void firstPass(SortKey* keys, int count, int gap) {
    for (int i = 0; i < gap; ++i) {
        const SortKey a = keys[i], b = keys[i + gap];
        keys[i] = a < b ? a : b;
        keys[i + gap] = a < b ? b : a;
    }
    if (count > 2 * gap) {
        const SortKey c = keys[2 * gap], b = keys[gap], a = keys[0];
        keys[2 * gap] = c < b ? b : c;
        const SortKey middle = c < b ? c : b;
        keys[gap] = middle < a ? a : middle;
        keys[0] = middle < a ? middle : a;
    }
    for (int i = 0; i < count; ++i) keys[i] = placedAt(keys[i], i);
}

// The lowest (or highest, with Step -1) of the next keys of two runs, or of
// three; the place of the run it came from moves past it. The places move by
// masks, not by jumps, which the compiler would otherwise make of them.
struct RunHeads {
    int a, b, c;
};

template <int Step, bool Three>
[[gnu::always_inline]] inline SortKey takeNext(const SortKey* before, RunHeads& at, int stride) {
    auto first = [](SortKey x, SortKey y) { return Step > 0 ? x < y : x > y; };
    const SortKey ka = before[at.a], kb = before[at.b];
    const int fromA = first(ka, kb);
    SortKey taken = fromA ? ka : kb;
    int fromB = 1 - fromA, fromC = 0;
    if constexpr (Three) {
        const SortKey kc = before[at.c];
        fromC = first(kc, taken);
        taken = fromC ? kc : taken;
        at.c += Step * (stride & -fromC);
    }
    at.a += Step * (stride & -(fromA & (1 - fromC)));
    at.b += Step * (stride & -(fromB & (1 - fromC)));
    return taken;
}

// A pass whose chains each merge the Runs sorted chains of the pass before,
// whose gap was Runs times its own, from before into out. Each chain is merged
// from its front, the lowest key first, and from its back, the highest first:
// two walks that do not wait for each other. Before the keys' start and past
// their end, before holds the lowest and the highest keys there are (see
// Margins), so that a walk never takes them.
template <int Runs>
inline void mergePass(const SortKey* before, SortKey* out, int count, int gap) {
    static_assert(Runs == 2 || Runs == 3);
    constexpr bool Three = Runs == 3;
    const int stride = Runs * gap;
    for (int chain = 0; chain < gap; ++chain) {
        const int length = (count - 1 - chain) / gap + 1;
        // The place of run r's last key: its last index in the chain, or one
        // before the chain's start when it has none.
        auto lastOf = [&](int r) {
            const int last = length - 1 - r >= 0 ? r + (length - 1 - r) / Runs * Runs : r - Runs;
            return chain + last * gap;
        };
        RunHeads front{chain, chain + gap, chain + 2 * gap};
        RunHeads back{lastOf(0), lastOf(1), Three ? lastOf(2) : 0};
        int low = chain, high = chain + (length - 1) * gap;
        for (int step = 0; step < length / 2; ++step) {
            out[low] = placedAt(takeNext<1, Three>(before, front, stride), low);
            out[high] = placedAt(takeNext<-1, Three>(before, back, stride), high);
            low += gap;
            high -= gap;
        }
        if (length % 2 != 0) out[low] = placedAt(takeNext<1, Three>(before, front, stride), low);
    }
}

// Keys with room before and after them for the lowest and highest keys that
// a merge reads past the keys' ends: as many as a run's stride, at most the
// keys' number.
struct Margins {
    SortKey room[3 * MoveListSize];
    SortKey* keys() { return room + MoveListSize; }
};

inline void fillMargins(SortKey* keys, int count, int stride) {
    for (int i = -stride; i < 0; ++i) keys[i] = INT64_MIN;
    for (int i = count; i < count + stride; ++i) keys[i] = INT64_MAX;
}

// A sorting network for a chain of a few keys: Batcher's odd-even merge sort
// of the next power of two, less the comparisons that reach past the chain
// (those places hold the highest keys, which never move).
constexpr int NetworkLimit = 12;  // the longest chain a network sorts

struct Network {
    int count = 0;
    uint8_t low[64] = {}, high[64] = {};
};

constexpr void addComparison(Network& net, int length, int i, int j) {
    if (j >= length) return;
    net.low[net.count] = static_cast<uint8_t>(i);
    net.high[net.count] = static_cast<uint8_t>(j);
    ++net.count;
}

constexpr void oddEvenMerge(Network& net, int length, int lo, int n, int r) {
    const int step = r * 2;
    if (step < n) {
        oddEvenMerge(net, length, lo, n, step);
        oddEvenMerge(net, length, lo + r, n, step);
        for (int i = lo + r; i + r < lo + n; i += step) addComparison(net, length, i, i + r);
    } else {
        addComparison(net, length, lo, lo + r);
    }
}

constexpr void oddEvenMergeSort(Network& net, int length, int lo, int n) {
    if (n <= 1) return;
    oddEvenMergeSort(net, length, lo, n / 2);
    oddEvenMergeSort(net, length, lo + n / 2, n / 2);
    oddEvenMerge(net, length, lo, n, 1);
}

constexpr Network networkFor(int length) {
    Network net;
    int n = 1;
    while (n < length) n *= 2;
    oddEvenMergeSort(net, length, 0, n);
    return net;
}

// Sorts the chains of Length keys from first to last (each holding every
// gap-th key) by the network, in registers, and gives each key its new place.
template <int Length>
[[gnu::noinline]] void networkChains(SortKey* keys, int first, int last, int gap) {
    static constexpr Network net = networkFor(Length);
    for (int chain = first; chain < last; ++chain) {
        SortKey v[Length];
        for (int k = 0; k < Length; ++k) v[k] = keys[chain + k * gap];
        [&]<std::size_t... C>(std::index_sequence<C...>) {
            auto compare = [&](SortKey & x, SortKey & y) __attribute__((always_inline)) {
                const SortKey a = x, b = y;
                x = a < b ? a : b;
                y = a < b ? b : a;
            };
            (compare(v[net.low[C]], v[net.high[C]]), ...);
        }
        (std::make_index_sequence<net.count>{});
        for (int k = 0; k < Length; ++k) keys[chain + k * gap] = placedAt(v[k], chain + k * gap);
    }
}

using ChainSort = void (*)(SortKey*, int, int, int);
constexpr ChainSort ChainSorts[NetworkLimit + 1] = {
    nullptr,           nullptr,           networkChains<2>,  networkChains<3>, networkChains<4>,
    networkChains<5>,  networkChains<6>,  networkChains<7>,  networkChains<8>, networkChains<9>,
    networkChains<10>, networkChains<11>, networkChains<12>,
};

// A pass whose chains are short enough for the networks: the first chains
// hold one key more than the others.
inline void networkPass(SortKey* keys, int count, int gap) {
    const int longer = count % gap, length = count / gap;
    if (longer > 0) ChainSorts[length + 1](keys, 0, longer, gap);
    if (length >= 2) ChainSorts[length](keys, longer, gap, gap);
}

}  // namespace

void sortListKeys(const Move* list, int count, SortKey* keys) {
    // Up to the first merge the passes sort in place, in keys. The first merge
    // copies the keys into margins; each merge writes them into the other
    // margins, and the last pass, which merges when any pass did, back into keys.
    Margins one, two;
    SortKey* at = keys;
    SortKey* spare = one.keys();
    SortKey* other = two.keys();
    for (int i = 0; i < count; ++i) keys[i] = sortKey(list[i].order, i);
    int earlier = 0;
    for (int gap = count / 2; gap > 0; earlier = gap, gap /= 2) {
        const int runs = earlier == 2 * gap ? 2 : earlier == 3 * gap ? 3 : 0;
        if (earlier == 0) {
            firstPass(at, count, gap);
        } else if ((count + gap - 1) / gap <= NetworkLimit) {
            networkPass(at, count, gap);
        } else if (runs == 0) {
            carryPass(at, count, gap);
        } else {
            if (at == keys) {
                for (int i = 0; i < count; ++i) spare[i] = keys[i];
                at = spare;
                spare = other;
            }
            fillMargins(at, count, runs * gap);
            SortKey* const out = gap == 1 ? keys : spare;
            if (runs == 2)
                mergePass<2>(at, out, count, gap);
            else
                mergePass<3>(at, out, count, gap);
            spare = at;
            at = out;
        }
    }
    assert(at == keys);
}

// A pass of the Shell sort with gap g sorts each chain of every g-th key
// stably, so it moves the keys of the highest score to the end of their
// chains, and those of the lowest score to the front, keeping their order,
// whatever the other keys are.
int extremePlaces(const Move* list, int count, int32_t score, bool highest, int* where, uint8_t* index) {
    int k = 0;
    for (int i = 0; i < count; ++i) {
        if (list[i].order != score) continue;
        where[k] = i;
        index[k] = static_cast<uint8_t>(i);
        ++k;
    }
    for (int gap = count / 2; gap > 1; gap /= 2) {
        // In each chain the keys take its last (or first) places, in order.
        int moved[MoveListSize], chainOf[MoveListSize];
        for (int a = 0; a < k; ++a) chainOf[a] = where[a] % gap;
        for (int a = 0; a < k; ++a) {
            const int chain = chainOf[a];
            // The places rise, so the keys before this one in its chain come first.
            int inChain = 0, before = 0;
            for (int c = 0; c < k; ++c) {
                const bool same = chainOf[c] == chain;
                inChain += same;
                before += same && c < a;
            }
            const int last = chain + gap * ((count - 1 - chain) / gap);
            moved[a] = highest ? last - gap * (inChain - 1 - before) : chain + gap * before;
        }
        // Back to rising places.
        for (int a = 0; a < k; ++a) where[a] = moved[a];
        for (int a = 1; a < k; ++a) {
            const int w = where[a];
            const uint8_t x = index[a];
            int c = a - 1;
            for (; c >= 0 && where[c] > w; --c) where[c + 1] = where[c], index[c + 1] = index[c];
            where[c + 1] = w;
            index[c + 1] = x;
        }
    }
    return k;
}
