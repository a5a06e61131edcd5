// Raw reads from standard input, below the line-input layer.
#include "platform/stdinput.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

long readStandardInput(char* buffer, size_t size) {
#ifdef _WIN32
    // In text mode the runtime would end the input at a Ctrl-Z byte and change
    // line ends; the bytes are taken as they come, like on every platform, and
    // the line reader drops the CR of CR LF itself.
    static const bool binary = _setmode(0, _O_BINARY) != -1;
    (void)binary;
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

bool standardInputIsTerminal() {
#ifdef _WIN32
    return _isatty(0) != 0;
#else
    return isatty(0) != 0;
#endif
}
