// Whether standard input has something to read, asked without blocking.
#include "platform/inputready.h"

#ifdef _WIN32
#include <windows.h>

bool standardInputReady() {
    static HANDLE input = nullptr;
    static bool console = false;
    static bool prepared = false;
    if (!prepared) {
        // Decided once: a console answers the mode query, a pipe does not. At a
        // console only key presses should count as input, so window and mouse
        // events are switched off and whatever is pending is dropped.
        prepared = true;
        input = GetStdHandle(STD_INPUT_HANDLE);
        DWORD mode = 0;
        console = GetConsoleMode(input, &mode) != 0;
        if (console) {
            SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT));
            FlushConsoleInputBuffer(input);
        }
    }
    if (!console) {
        DWORD waiting = 0;
        // A failed peek means the writer has gone: the read will see the end.
        if (!PeekNamedPipe(input, nullptr, 0, nullptr, &waiting, nullptr)) return true;
        return waiting > 0;
    }
    DWORD events = 0;
    GetNumberOfConsoleInputEvents(input, &events);
    return events > 1;
}
#else
#include <poll.h>

bool standardInputReady() {
    pollfd entry{0, POLLIN, 0};
    const int ready = poll(&entry, 1, 0);
    // Hang-up and errors count as ready, so the next read reports the end of input.
    return ready > 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}
#endif
