// The table tuner: fits the piece values and the piece-square tables of the
// modern evaluation to positions labelled with their games' results (Texel's
// method), and writes them as a named settings file. Reads the engine's
// built-in tables as the starting point; writes no engine state.
//
// The evaluation fitted is the modern search's, from White's side: for every
// piece its value plus its owner's table entry at its square, White's minus
// Black's, the king's two tables blended by the phase. Black's tables are kept
// the vertical mirrors of White's, so each pattern is learnt from both colours.
//
// The search adds further terms to the formula (modernterms.h: pawn
// structure, mobility and others). They are part of each position's score
// while tuning, held fixed, so that the tables learn what those terms leave
// out rather than counting a passed pawn twice; --tables-alone leaves them out.
//
// Usage: texel_tune [--tables-alone] POSITIONS OUT.cfg [EPOCHS] [THREADS] [PULL]
//        texel_tune --check SETTINGS|- FENS
//   The check evaluates each position of FENS (one FEN a line, anything after
//   its fourth field ignored) with the tuner's formula and with the modern
//   search's evaluation, both holding the settings file's values and tables
//   (or, with -, the built-in ones), and fails on any difference.
//   POSITIONS holds lines "FEN;R", R the game's result for White (1, 0.5, 0),
//   as bench/texel_games.py writes them. Every tenth line is held out and only
//   measured, so that the printed errors show whether the fit generalises.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "position/fen.h"
#include "position/scoretables.h"
#include "search/modern/moderneval.h"
#include "search/modern/modernterms.h"

namespace {

constexpr int Kinds = 7;  // pawn, knight, bishop, rook, queen, king middlegame, king endgame
constexpr int KingMiddle = 5;
constexpr int KingEnd = 6;
constexpr int ValueBase = Kinds * 64;  // then the five piece values, pawn to queen
constexpr int Parameters = ValueBase + 5;
constexpr int FullPhase = 24;
constexpr int MinValue = 1;
constexpr int MaxValue = 1000;

struct Feature {
    uint16_t index;
    float weight;
};

struct Sample {
    uint32_t first;  // into the feature list
    uint16_t count;
    uint8_t phase;
    uint8_t kings[2];  // White's and Black's king, as table squares
    int32_t terms;     // the modern evaluation's other terms, from White's side: fixed while tuning
    float result;
};

struct Data {
    std::vector<Feature> features;
    std::vector<Sample> samples;
};

// Squares are numbered rank 8 first, files a to h, as the engine lists its
// built-in tables; a Black piece reads the table at the mirrored square.
int tableSquare(int rankFromTop, int file, bool black) { return (black ? 7 - rankFromTop : rankFromTop) * 8 + file; }

int kindOf(char letter) {
    switch (letter) {
        case 'p': return 0;
        case 'n': return 1;
        case 'b': return 2;
        case 'r': return 3;
        case 'q': return 4;
        case 'k': return KingMiddle;
        default: return -1;
    }
}

Position positionOf(const std::string& fen) {
    // The reader fills the playing squares only.
    Position pos{};
    for (Square sq = 0; sq < BoardSize; ++sq) pos.board[sq] = emptyBoard[sq];
    readFen(pos, fen.c_str());
    return pos;
}

// One position's features: each piece adds +1 (White) or -1 (Black) to its
// value and its table square; a king adds phase/24 to its middlegame square
// and the rest to its endgame square. Returns false for a line it cannot read.
bool addSample(const std::string& line, Data& data, bool withTerms) {
    const size_t semicolon = line.find(';');
    if (semicolon == std::string::npos) return false;
    const float result = std::stof(line.substr(semicolon + 1));
    std::array<float, Parameters> weight{};
    std::array<bool, Parameters> seen{};
    std::vector<uint16_t> used;
    auto add = [&](int index, float w) {
        if (!seen[index]) used.push_back(static_cast<uint16_t>(index));
        seen[index] = true;
        weight[index] += w;
    };
    int phase = 0, rank = 0, file = 0;
    struct King {
        int square;
        float sign;
    };
    std::vector<King> kings;
    for (char c : line.substr(0, line.find(' '))) {
        if (c == '/') {
            ++rank;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else {
            const bool black = c >= 'a';
            const int kind = kindOf(black ? c : static_cast<char>(c - 'A' + 'a'));
            if (kind < 0 || rank > 7 || file > 7) return false;
            const int square = tableSquare(rank, file, black);
            const float sign = black ? -1.0f : 1.0f;
            if (kind == KingMiddle) {
                kings.push_back({square, sign});
            } else {
                add(kind * 64 + square, sign);
                add(ValueBase + kind, sign);
                phase += kind == 1 || kind == 2 ? 1 : kind == 3 ? 2 : kind == 4 ? 4 : 0;
            }
            ++file;
        }
    }
    if (kings.size() != 2) return false;
    phase = std::min(phase, FullPhase);
    for (const King& king : kings) {
        add(KingMiddle * 64 + king.square, king.sign * phase / FullPhase);
        add(KingEnd * 64 + king.square, king.sign * (FullPhase - phase) / FullPhase);
    }
    Sample sample{static_cast<uint32_t>(data.features.size()), 0, static_cast<uint8_t>(phase), {}, 0, result};
    if (withTerms) {
        const Position pos = positionOf(line.substr(0, semicolon));
        sample.terms = positionalTerms(pos, phase);
    }
    for (const King& king : kings) sample.kings[king.sign > 0 ? 0 : 1] = static_cast<uint8_t>(king.square);
    for (uint16_t index : used) {
        if (weight[index] == 0.0f) continue;
        data.features.push_back({index, weight[index]});
        ++sample.count;
    }
    data.samples.push_back(sample);
    return true;
}

using Params = std::array<double, Parameters>;

Params builtIn() {
    Params p{};
    for (int kind = 0; kind < 6; ++kind)
        for (int i = 0; i < 64; ++i) p[kind * 64 + i] = defaultSquareTables[kind][i];
    for (int i = 0; i < 64; ++i) p[KingEnd * 64 + i] = endgameKingTable[i];
    resetMaterialValues();
    for (int kind = 0; kind < 5; ++kind) p[ValueBase + kind] = materialValue[kind + 1];
    return p;
}

double evaluate(const Data& data, const Sample& s, const Params& p) {
    double score = s.terms;
    for (uint32_t i = s.first; i < s.first + s.count; ++i) score += data.features[i].weight * p[data.features[i].index];
    return score;
}

// The evaluation exactly as the engine computes it, in integers: each king's
// blend is divided toward zero on its own.
int64_t evaluateExact(const Data& data, const Sample& s, const Params& p) {
    int64_t score = s.terms;
    for (uint32_t i = s.first; i < s.first + s.count; ++i) {
        const Feature& f = data.features[i];
        if (f.index < KingMiddle * 64 || f.index >= ValueBase)
            score += std::lround(f.weight) * std::llround(p[f.index]);
    }
    for (int side = 0; side < 2; ++side) {
        const int64_t middle = std::llround(p[KingMiddle * 64 + s.kings[side]]);
        const int64_t end = std::llround(p[KingEnd * 64 + s.kings[side]]);
        const int64_t blended = (middle * s.phase + end * (FullPhase - s.phase)) / FullPhase;
        score += side == 0 ? blended : -blended;
    }
    return score;
}

double sigmoid(double k, double score) { return 1.0 / (1.0 + std::pow(10.0, -k * score / 400.0)); }

template <typename Eval>
double meanError(const Data& data, bool heldOut, double k, Eval eval) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < data.samples.size(); ++i) {
        if ((i % 10 == 9) != heldOut) continue;
        const double e = data.samples[i].result - sigmoid(k, eval(data.samples[i]));
        sum += e * e;
        ++n;
    }
    return n ? sum / n : 0;
}

double fittedScale(const Data& data, const Params& p) {
    double low = 0.05, high = 4.0;
    auto error = [&](double k) {
        return meanError(data, false, k, [&](const Sample& s) { return evaluate(data, s, p); });
    };
    for (int i = 0; i < 60; ++i) {
        const double a = low + (high - low) * 0.382, b = low + (high - low) * 0.618;
        (error(a) < error(b) ? high : low) = (error(a) < error(b) ? b : a);
    }
    return (low + high) / 2;
}

// The training samples' gradient of the mean squared error, split over threads.
void gradient(const Data& data, const Params& p, double k, int threads, Params& out) {
    std::vector<Params> parts(threads);
    std::vector<std::thread> workers;
    const double slope = k * std::log(10.0) / 400.0;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            Params& g = parts[t];
            g.fill(0);
            for (size_t i = t; i < data.samples.size(); i += threads) {
                if (i % 10 == 9) continue;
                const Sample& s = data.samples[i];
                const double r = sigmoid(k, evaluate(data, s, p));
                const double d = 2 * (r - s.result) * r * (1 - r) * slope;
                for (uint32_t j = s.first; j < s.first + s.count; ++j)
                    g[data.features[j].index] += d * data.features[j].weight;
            }
        });
    }
    for (auto& w : workers) w.join();
    out.fill(0);
    for (const Params& g : parts)
        for (int i = 0; i < Parameters; ++i) out[i] += g[i];
}

// Pawns never stand on the first or last rank: their entries stay as built in.
bool frozen(int index) { return index < 64 && (index < 8 || index >= 56); }

void keepInRange(Params& p) {
    for (int kind = 0; kind < 5; ++kind)
        p[ValueBase + kind] = std::clamp(p[ValueBase + kind], double(MinValue), double(MaxValue));
    for (int i = 0; i < ValueBase; ++i) p[i] = std::clamp(p[i], -30000.0, 30000.0);
}

// The formula leaves two freedoms that change no score: a piece's value
// against the level of its table (they are always added together), and the
// level of the king's tables (both kings read them, with opposite signs). The
// level goes into the value, as far as the editor's range of values allows, and
// the king's tables average zero.
void settle(Params& p) {
    for (int kind = 0; kind < Kinds; ++kind) {
        double sum = 0;
        int squares = 0;
        for (int i = kind * 64; i < kind * 64 + 64; ++i)
            if (!frozen(i)) sum += p[i], ++squares;
        double shift = sum / squares;
        if (kind < 5) {
            const double value = std::clamp(p[ValueBase + kind] + shift, double(MinValue), double(MaxValue));
            shift = value - p[ValueBase + kind];
            p[ValueBase + kind] = value;
        }
        for (int i = kind * 64; i < kind * 64 + 64; ++i)
            if (!frozen(i)) p[i] -= shift;
    }
}

// Adam over the whole training set each step. Each table entry is pulled
// toward zero by pull times itself, so that a square a piece seldom stands on
// keeps a small bonus instead of one fitted to a handful of games; the pull
// leaves the level of a table to the piece's value.
Params tune(const Data& data, Params p, double k, int epochs, int threads, double pull) {
    const size_t training = data.samples.size() - data.samples.size() / 10;
    const double rate = 1.0, beta1 = 0.9, beta2 = 0.999;
    Params m{}, v{}, g{};
    for (int epoch = 1; epoch <= epochs; ++epoch) {
        gradient(data, p, k, threads, g);
        for (int i = 0; i < Parameters; ++i) {
            if (frozen(i)) continue;
            const double gi = g[i] / training + (i < ValueBase ? pull * p[i] : 0.0);
            m[i] = beta1 * m[i] + (1 - beta1) * gi;
            v[i] = beta2 * v[i] + (1 - beta2) * gi * gi;
            const double mh = m[i] / (1 - std::pow(beta1, epoch)), vh = v[i] / (1 - std::pow(beta2, epoch));
            p[i] -= rate * mh / (std::sqrt(vh) + 1e-12);
        }
        keepInRange(p);
        if (epoch % 100 == 0 || epoch == epochs) {
            const double e = meanError(data, false, k, [&](const Sample& s) { return evaluate(data, s, p); });
            std::printf("epoch %d: training error %.6f\n", epoch, e);
            std::fflush(stdout);
        }
    }
    settle(p);
    for (double& x : p) x = std::round(x);
    return p;
}

// A table line: 120 numbers, the 10x12 mailbox with zero borders.
std::string tableText(const Params& p, int kind, bool black) {
    std::array<int, 120> cells{};
    for (int rank = 0; rank < 8; ++rank)
        for (int file = 0; file < 8; ++file)
            cells[21 + rank * 10 + file] = static_cast<int>(p[kind * 64 + tableSquare(rank, file, black)]);
    std::ostringstream text;
    for (int i = 0; i < 120; ++i) text << (i ? "," : "") << cells[i];
    return text.str();
}

// The settings file as the editor writes one from scratch: its keys in its
// order, with the modern search switched on, then the fourteen tables.
void writeSettings(const std::string& path, const Params& p) {
    std::ofstream out(path, std::ios::binary);
    const char* names[5] = {"Pawn", "Knight", "Bishop", "Rook", "Queen"};
    auto value = [&](int kind) { return static_cast<int>(p[ValueBase + kind]); };
    out << "[Zelk]\r\nNullmove=2\r\n";
    for (int kind : {0, 1, 3, 2, 4}) out << "White" << names[kind] << "=" << value(kind) << "\r\n";
    for (int kind : {4, 3, 2, 1, 0}) out << "Black" << names[kind] << "=" << value(kind) << "\r\n";
    out << "Logging=false\r\nLogfile=Zelk.log\r\nOwnBook=false\r\nBookDepth=12\r\nHash=64\r\nPonder=false\r\n";
    out << "Classic=false\r\n";
    const char* tables[Kinds] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "Kingmiddlegame", "Kingendgame"};
    for (bool black : {false, true})
        for (int kind = 0; kind < Kinds; ++kind)
            out << (black ? "Black" : "White") << tables[kind] << "Fields=" << tableText(p, kind, black) << "\r\n";
}

// The values and White's tables of a settings file over the built-in ones, as
// the tuner holds them; the modern evaluation gets all fourteen tables and ten
// values as the file has them.
Params readSettings(const std::string& path, bool& ok) {
    Params p = builtIn();
    resetModernEval();
    std::ifstream in(path);
    ok = static_cast<bool>(in);
    const char* values[5] = {"Pawn", "Knight", "Bishop", "Rook", "Queen"};
    const char* tables[Kinds] = {"Pawn", "Knight", "Bishop", "Rook", "Queen", "Kingmiddlegame", "Kingendgame"};
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        for (int colour : {1, -1}) {
            const std::string side = colour == 1 ? "White" : "Black";
            for (int kind = 0; kind < 5; ++kind) {
                if (key != side + values[kind]) continue;
                setModernPieceValue(kind + 1, colour, std::stoi(value));
                if (colour == 1) p[ValueBase + kind] = std::stoi(value);
            }
            for (int kind = 0; kind < Kinds; ++kind) {
                if (key != side + tables[kind] + "Fields") continue;
                int32_t entries[BoardSize] = {};
                std::stringstream cells(value);
                std::string cell;
                for (int i = 0; i < BoardSize && std::getline(cells, cell, ','); ++i) entries[i] = std::stoi(cell);
                setModernTable((colour == 1 ? 0 : BlackTables) + kind, entries);
                if (colour != 1) continue;
                for (int rank = 0; rank < 8; ++rank)
                    for (int file = 0; file < 8; ++file)
                        p[kind * 64 + tableSquare(rank, file, false)] = entries[21 + rank * 10 + file];
            }
        }
    }
    return p;
}

int check(const std::string& settings, const std::string& fens) {
    bool ok = true;
    const Params p = settings == "-" ? (resetModernEval(), builtIn()) : readSettings(settings, ok);
    std::ifstream in(fens);
    if (!ok || !in) {
        std::cerr << "cannot read " << (ok ? fens : settings) << "\n";
        return 2;
    }
    std::string line;
    int checked = 0, differing = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string fen, word;
        for (int i = 0; i < 4 && words >> word; ++i) fen += (i ? " " : "") + word;
        if (fen.empty()) continue;
        Data data;
        if (!addSample(fen + ";0.5", data, false)) continue;
        const Position pos = positionOf(fen);
        const int64_t tuner = evaluateExact(data, data.samples[0], p);
        const int32_t modern = whiteScore(pos, readEvalTerms(pos));
        ++checked;
        if (tuner != modern) {
            ++differing;
            std::printf("%s: tuner %lld, modern search %d\n", fen.c_str(), static_cast<long long>(tuner), modern);
        }
    }
    std::printf("%d positions, %d scored differently\n", checked, differing);
    return checked > 0 && differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--check") return check(argv[2], argv[3]);
    const bool withTerms = !(argc > 1 && std::string(argv[1]) == "--tables-alone");
    if (!withTerms) ++argv, --argc;
    if (argc < 3) {
        std::cerr << "usage: texel_tune [--tables-alone] POSITIONS OUT.cfg [EPOCHS] [THREADS] [PULL]\n";
        return 2;
    }
    const int epochs = argc > 3 ? std::stoi(argv[3]) : 1000;
    const int threads = argc > 4 ? std::stoi(argv[4]) : 8;
    const double pull = argc > 5 ? std::stod(argv[5]) : 3e-9;
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    Data data;
    std::string line;
    size_t unread = 0;
    while (std::getline(in, line))
        if (!line.empty() && !addSample(line, data, withTerms)) ++unread;
    std::printf("%zu positions (%zu lines not read)\n", data.samples.size(), unread);
    if (data.samples.size() < 100) return 1;

    const Params start = builtIn();
    const double k = fittedScale(data, start);
    std::printf("scale K %.4f\n", k);
    auto report = [&](const char* name, const Params& p) {
        auto exact = [&](const Sample& s) { return double(evaluateExact(data, s, p)); };
        std::printf("%s: training error %.6f, held-out error %.6f\n", name, meanError(data, false, k, exact),
                    meanError(data, true, k, exact));
    };
    report("built-in tables", start);
    const Params tuned = tune(data, start, k, epochs, threads, pull);
    report("tuned tables", tuned);
    std::printf("piece values: %g %g %g %g %g\n", tuned[ValueBase], tuned[ValueBase + 1], tuned[ValueBase + 2],
                tuned[ValueBase + 3], tuned[ValueBase + 4]);
    writeSettings(argv[2], tuned);
    return 0;
}
