// Raw reads from standard input, below the line-input layer.
#include "platform/stdinput.h"

#ifdef _WIN32
#include <io.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

long readStandardInput(char* buffer, size_t size) {
#ifdef _WIN32
    const int n = _read(0, buffer, static_cast<unsigned>(size));
    return n < 0 ? 0 : n;
#else
    for (;;) {
        const ssize_t n = read(0, buffer, size);
        if (n >= 0) return static_cast<long>(n);
        if (errno != EINTR) return 0;
    }
#endif
}
