// Whether standard output still reaches a reader.
#include "platform/stdoutput.h"

#include <cstdio>

#ifdef _WIN32
bool standardOutputLost() { return std::ferror(stdout) != 0; }
#else
#include <poll.h>

bool standardOutputLost() {
    if (std::ferror(stdout) != 0) return true;
    // A pipe whose reader has gone reports an error condition at once; a file
    // or a terminal never does. Nothing is written to find out.
    pollfd output{1, POLLOUT, 0};
    if (poll(&output, 1, 0) != 1) return false;
    return (output.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
}
#endif
