// Line input for every command loop: whole lines from standard input, cut into
// pieces at each loop's limit.
#include "frontend/lineinput.h"

#include <climits>
#include <cstring>

#include "platform/inputready.h"
#include "platform/stdinput.h"

namespace {

// Bytes read from standard input and not yet handed out as lines. Roomy, since
// a GUI may send a whole game's moves while the engine thinks.
char pending[1 << 16];
size_t pendingStart = 0;
size_t pendingEnd = 0;
bool inputEnded = false;

bool refill() {
    if (inputEnded) return false;
    if (pendingStart == pendingEnd) pendingStart = pendingEnd = 0;
    if (pendingEnd == sizeof pending) {
        std::memmove(pending, pending + pendingStart, pendingEnd - pendingStart);
        pendingEnd -= pendingStart;
        pendingStart = 0;
        if (pendingEnd == sizeof pending) return true;
    }
    const long n = readStandardInput(pending + pendingEnd, sizeof pending - pendingEnd);
    if (n <= 0) {
        inputEnded = true;
        return false;
    }
    pendingEnd += static_cast<size_t>(n);
    return true;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

bool readLine(char* out, size_t maxChars) {
    size_t length = 0;
    for (;;) {
        while (pendingStart < pendingEnd && length < maxChars) {
            const char c = pending[pendingStart++];
            out[length++] = c;
            if (c == '\n') {
                out[length] = '\0';
                return true;
            }
        }
        if (length == maxChars) break;
        if (!refill()) break;
    }
    out[length] = '\0';
    return length > 0;
}

bool pollLine(char* out, size_t maxChars, bool (*wanted)(const char* line, size_t length)) {
    // One read of whatever has arrived, then the complete lines waiting, oldest
    // first. A line that is still being typed stays until its line break comes.
    if (!inputEnded && standardInputReady()) refill();
    for (size_t start = pendingStart; start < pendingEnd;) {
        const void* lineBreak = std::memchr(pending + start, '\n', pendingEnd - start);
        if (lineBreak == nullptr && !inputEnded) return false;
        const size_t end = lineBreak != nullptr ? static_cast<const char*>(lineBreak) - pending + 1 : pendingEnd;
        const size_t length = lineBreak != nullptr ? end - start - 1 : end - start;
        if (!wanted(pending + start, length)) {
            start = end;
            continue;
        }
        const size_t copied = length < maxChars ? length : maxChars;
        std::memcpy(out, pending + start, copied);
        out[copied] = '\0';
        // Lines passed over keep their place in front of what follows.
        std::memmove(pending + start, pending + end, pendingEnd - end);
        pendingEnd -= end - start;
        return true;
    }
    return false;
}

void resetLineInput() {
    pendingStart = pendingEnd = 0;
    inputEnded = false;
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
    long long value = 0;
    while (*c >= '0' && *c <= '9') {
        value = value * 10 + (*c++ - '0');
        if (value > INT_MAX) value = INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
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
