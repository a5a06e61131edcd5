// Line input: the reader thread, the queue of lines it fills, and the ways the
// command loops and the search take lines from it.
#include "frontend/lineinput.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/stdinput.h"
#include "platform/stdoutput.h"

namespace {

struct QueuedLine {
    std::string text;  // without its line break
    bool complete;     // it ended with a line break and nothing of it was dropped
    bool seen;         // an earlier look at the waiting lines has shown it
};

struct LineQueue {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<QueuedLine> lines;
    bool ended = false;
    std::atomic<uint64_t> version{0};
};

// Never destroyed: the reader thread may still wait in a read while the program
// ends, and must not find its queue gone when the read returns.
LineQueue& lineQueue() {
    static LineQueue* queue = new LineQueue;
    return *queue;
}

// Called with the lock held.
void noteChange(LineQueue& queue) {
    queue.version.fetch_add(1, std::memory_order_release);
    queue.changed.notify_all();
}

void queueLines(std::vector<QueuedLine>& lines, bool ended) {
    LineQueue& queue = lineQueue();
    std::lock_guard<std::mutex> hold(queue.lock);
    for (QueuedLine& line : lines) queue.lines.push_back(std::move(line));
    lines.clear();
    if (ended) queue.ended = true;
    noteChange(queue);
}

// Cuts the bytes of standard input into lines. A carriage return right before
// a line break belongs to the line break, so that lines from a GUI that ends
// them with both read the same as any other.
struct LineCutter {
    std::string line;
    bool cut = false;
    bool carriageReturn = false;

    void add(char c) {
        if (line.size() < LongestLineChars)
            line += c;
        else
            cut = true;
    }

    void take(char c, std::vector<QueuedLine>& lines) {
        if (carriageReturn) {
            carriageReturn = false;
            if (c != '\n') add('\r');
        }
        if (c == '\r') {
            carriageReturn = true;
        } else if (c == '\n') {
            lines.push_back(QueuedLine{std::move(line), !cut, false});
            line.clear();
            cut = false;
        } else {
            add(c);
        }
    }

    // The end of input: a last line without its line break still counts.
    void finish(std::vector<QueuedLine>& lines) {
        if (!line.empty()) lines.push_back(QueuedLine{std::move(line), false, false});
        line.clear();
    }
};

// After the end of input the reader stays, waiting, until the program ends.
// The program mostly ends right after its input does, and a thread that ends
// on its own while the program ends is a race in some runtimes: under Wine the
// program was now and then killed at its exit, or lost its tie to the Wine
// server, in about one of a few hundred runs. A thread that waits is ended
// with the program, as the reader always is when a quit command ends the
// program while its input is still open.
[[noreturn]] void waitForProgramEnd() {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

void readStandardInputLines() {
    // Roomy, so that what a GUI sends in one go mostly arrives in one piece.
    static char buffer[1 << 16];
    LineCutter cutter;
    std::vector<QueuedLine> lines;
    for (;;) {
        const long n = readStandardInput(buffer, sizeof buffer);
        if (n <= 0) break;
        for (long i = 0; i < n; ++i) cutter.take(buffer[i], lines);
        if (!lines.empty()) queueLines(lines, false);
    }
    cutter.finish(lines);
    queueLines(lines, true);
    waitForProgramEnd();
}

// Copies at most maxChars characters of the line into out.
void copyText(const std::string& text, char* out, size_t maxChars) {
    const size_t n = std::min(text.size(), maxChars);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// How often the output and the parent are looked at: often enough that a lost
// GUI is noticed at once, seldom enough to cost nothing.
constexpr int64_t ReaderCheckMs = 10;

std::atomic<bool> readerLost{false};

// Ends the input once no one can read the engine's output any more; looks
// only when the last look is a while ago, unless always.
void checkForReader(bool always) {
    static std::atomic<int64_t> nextCheck{0};
    const int64_t now = clockMs();
    if (!always && now < nextCheck.load(std::memory_order_relaxed)) return;
    nextCheck.store(now + ReaderCheckMs, std::memory_order_relaxed);
    if (!standardOutputLost()) return;
    readerLost.store(true, std::memory_order_relaxed);
    LineQueue& queue = lineQueue();
    std::lock_guard<std::mutex> hold(queue.lock);
    if (queue.ended) return;
    queue.ended = true;
    noteChange(queue);
}

// While a command loop or a search waits for input, the reader is looked at now
// and then: a GUI that has gone ends the engine even when its input stays open.
constexpr auto ReaderWatchInterval = std::chrono::milliseconds(250);

// Waits, with the lock held by hold, until done() is true.
template <typename Done>
void waitWatchingReader(std::unique_lock<std::mutex>& hold, Done done) {
    LineQueue& queue = lineQueue();
    while (!done()) {
        if (queue.changed.wait_for(hold, ReaderWatchInterval, done)) return;
        hold.unlock();
        checkForReader(true);
        hold.lock();
    }
}

}  // namespace

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void startLineInput() {
    static std::once_flag started;
    std::call_once(started, [] { std::thread(readStandardInputLines).detach(); });
}

bool readLine(char* out, size_t maxChars) {
    startLineInput();
    checkForReader(true);
    LineQueue& queue = lineQueue();
    std::unique_lock<std::mutex> hold(queue.lock);
    waitWatchingReader(hold, [&] { return !queue.lines.empty() || queue.ended; });
    if (queue.lines.empty()) {
        out[0] = '\0';
        return false;
    }
    const QueuedLine line = std::move(queue.lines.front());
    queue.lines.pop_front();
    noteChange(queue);
    hold.unlock();

    if (line.complete && line.text.size() < maxChars) {
        std::memcpy(out, line.text.data(), line.text.size());
        out[line.text.size()] = '\n';
        out[line.text.size() + 1] = '\0';
    } else {
        copyText(line.text, out, maxChars);
    }
    return true;
}

uint64_t lineInputVersion() {
    checkForReader(false);
    return lineQueue().version.load(std::memory_order_acquire);
}

bool outputReaderLost() {
    checkForReader(false);
    return readerLost.load(std::memory_order_relaxed);
}

void waitForLineInput(uint64_t version) {
    startLineInput();
    LineQueue& queue = lineQueue();
    std::unique_lock<std::mutex> hold(queue.lock);
    waitWatchingReader(hold, [&] { return queue.version.load(std::memory_order_relaxed) != version; });
}

LookOutcome lookAtWaitingLines(LineJudge judge, char* out, size_t maxChars) {
    LineQueue& queue = lineQueue();
    std::lock_guard<std::mutex> hold(queue.lock);
    const bool ended = queue.ended;
    for (auto line = queue.lines.begin(); line != queue.lines.end(); ++line) {
        const LineVerdict verdict = judge(line->text.c_str(), line->text.size(), line->seen);
        line->seen = true;
        if (verdict == LineVerdict::Halt) return LookOutcome{LookResult::Halted, ended};
        if (verdict == LineVerdict::Take) {
            copyText(line->text, out, maxChars);
            queue.lines.erase(line);
            noteChange(queue);
            return LookOutcome{LookResult::Took, ended};
        }
    }
    return LookOutcome{LookResult::Passed, ended};
}

int readNumberAt(const char* line, size_t index) {
    if (index > std::strlen(line)) return 0;
    char piece[16];
    std::strncpy(piece, line + index, 15);
    piece[15] = '\0';
    const char* c = piece;
    while (*c == ' ' || *c == '\t' || *c == '\n' || *c == '\r' || *c == '\f' || *c == '\v') ++c;
    bool negative = false;
    if (*c == '+' || *c == '-') negative = *c++ == '-';
    const int32_t value = readDigits(c, std::strlen(c), 0);
    return negative ? -value : value;
}

int64_t readCount(const char* line, size_t length, size_t start, int64_t limit, int64_t value, size_t* end) {
    size_t i = start;
    for (; i < length && line[i] >= '0' && line[i] <= '9'; ++i) {
        const int digit = line[i] - '0';
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    if (end != nullptr) *end = i;
    return value;
}

int32_t readDigits(const char* line, size_t length, size_t start, int32_t limit, int32_t value, size_t* end) {
    return static_cast<int32_t>(readCount(line, length, start, limit, value, end));
}

bool firstWordIs(const char* line, size_t length, const char* word) {
    size_t i = 0;
    while (i < length && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t n = std::strlen(word);
    if (length - i < n || std::strncmp(line + i, word, n) != 0) return false;
    return i + n == length || line[i + n] == ' ' || line[i + n] == '\t';
}

void firstWord(const char* line, char* word, size_t maxChars) {
    while (*line != '\0' && isBlank(*line)) ++line;
    size_t n = 0;
    while (line[n] != '\0' && !isBlank(line[n]) && n < maxChars) {
        word[n] = line[n];
        ++n;
    }
    word[n] = '\0';
}
