// Line input for every command loop and for the search: one reader thread takes
// standard input line by line into a queue without bound, and notes its end;
// the loops and the search's input check take their lines from that queue, so
// nothing else ever reads standard input or asks whether it is ready. Owns the
// queue and the reader thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// The most characters the reader keeps of one line, line break not counted;
// the rest of a longer line is dropped. No command loop reads longer lines. A
// UCI position line of a whole game, as long as the undo stack lets a game be,
// fits.
constexpr size_t LongestLineChars = 32767;

// Starts the reader thread, once. Reading a line starts it too.
void startLineInput();

// Takes the next line, waiting until one comes: at most maxChars characters,
// the line break included when it fits; the rest of a longer line is dropped.
// out must hold maxChars + 1. Returns false at the end of input, once every
// line has been taken.
bool readLine(char* out, size_t maxChars);

// A count that moves whenever a line comes in, a line is taken or the input
// ends: while it stands still, the waiting lines are the same. Asking for it
// also notes, every few milliseconds, whether anyone can still read what the
// engine writes: once standard output is lost the input counts as ended, since
// no answer could reach anyone, and the engine ends as at the end of its input.
// The end of the process that started the engine is no such reason: a launcher
// may end while the engine's input and output stay open.
uint64_t lineInputVersion();

// Whether standard output has lost its reader: every count and search ends at
// once then, whatever the input holds.
bool outputReaderLost();

// Waits until lineInputVersion differs from version.
void waitForLineInput(uint64_t version);

// What a look at the waiting lines makes of one of them: passes over it, takes
// it out of the queue, or stops looking.
enum class LineVerdict { Pass, Take, Halt };

// What a look at the waiting lines ended with.
enum class LookResult { Took, Halted, Passed };

// A judge of waiting lines: any callable taking (line, length, seenBefore) and
// giving a LineVerdict, called where it stands, so that what it finds stays in
// the caller's own variables.
class LineJudge {
public:
    template <typename Judge>
    LineJudge(Judge&& judge)  // NOLINT: made from any callable on purpose
        : object_(const_cast<void*>(static_cast<const void*>(&judge))),
          call_([](void* object, const char* line, size_t length, bool seenBefore) {
              return (*static_cast<std::remove_reference_t<Judge>*>(object))(line, length, seenBefore);
          }) {}

    LineVerdict operator()(const char* line, size_t length, bool seenBefore) const {
        return call_(object_, line, length, seenBefore);
    }

private:
    void* object_;
    LineVerdict (*call_)(void*, const char*, size_t, bool);
};

// What a look at the waiting lines found: how it ended, and whether standard
// input has ended.
struct LookOutcome {
    LookResult result;
    bool inputEnded;
};

// Looks at the waiting lines, oldest first, without waiting: judge sees each
// line without its line break, its length, and whether an earlier look has
// already shown it. A line judged Take is copied into out (at most maxChars
// characters; out holds maxChars + 1) and leaves the queue; lines passed over
// keep their places.
LookOutcome lookAtWaitingLines(LineJudge judge, char* out, size_t maxChars);

// The number of the digits from line[start] on, up to the first other character
// or length; a number beyond limit gives limit, and no digits give value. value
// is a number whose digits came before, carried on. end, when given, gets the
// index after the digits.
int32_t readDigits(const char* line, size_t length, size_t start, int32_t limit = INT32_MAX, int32_t value = 0,
                   size_t* end = nullptr);

// readDigits for counts that may go beyond 32 bits, such as nodes.
int64_t readCount(const char* line, size_t length, size_t start, int64_t limit = INT64_MAX, int64_t value = 0,
                  size_t* end = nullptr);

// Reads a whole number from the line starting at index, as a command argument:
// leading white space skipped, an optional sign, digits up to the first other
// character, at most 15 characters looked at; no number gives 0. A number too
// large for an int gives the largest int.
int readNumberAt(const char* line, size_t index);

// Whether c separates words: a blank, a tab or a line break.
bool isBlank(char c);

// The first word of a line: the first run of characters that are not blanks,
// tabs or line breaks, copied into word (which holds maxChars + 1).
void firstWord(const char* line, char* word, size_t maxChars);

// Whether the first word of a waiting line (length characters, after any
// blanks or tabs) is word.
bool firstWordIs(const char* line, size_t length, const char* word);
