#include "SingleInstance.h"

#include <windows.h>

#include "WindowsText.h"

std::string SingleInstance::lockName(const std::string& name) { return "Local\\" + name; }

SingleInstance::SingleInstance(const std::string& name) {
    // Opening a mutex that exists already hands back the same mutex and says
    // so: another copy made it, and holds it for as long as it runs.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, wideText(lockName(name)).c_str());
    if (!mutex) {
        lockState = GetLastError() == ERROR_ACCESS_DENIED ? State::HeldElsewhere : State::Unavailable;
        return;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        lockState = State::HeldElsewhere;
        return;
    }
    lock = reinterpret_cast<std::intptr_t>(mutex);
    lockState = State::Acquired;
}

SingleInstance::~SingleInstance() {
    if (lock != -1) CloseHandle(reinterpret_cast<HANDLE>(lock));
}

bool SingleInstance::takeWakeUps() { return false; }

bool SingleInstance::wakeHolder(const std::string&) { return false; }
