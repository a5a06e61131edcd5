/*
 * Loads the program's version resource once and answers each query from that copy: the fixed block
 * gives the four numbers, the string table the texts. Without a resource the numbers are zero and
 * the texts empty.
 */
#include "VersionInfo.h"

#include <vector>

#include <windows.h>

#include "WindowsText.h"

namespace {

// The version resource of the running program, read once; empty when it has none.
const std::vector<char>& versionResource() {
    // Static, because VerQueryValueW hands out pointers into this block and the functions below
    // read through them.
    static const std::vector<char> resource = [] {
        std::wstring program(MAX_PATH, L'\0');
        for (;;) {
            DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
            if (length == 0) return std::vector<char>();
            // A length below the buffer's size means the whole path fitted. A cut path fills the
            // buffer, which is then doubled and the call repeated.
            if (length < program.size()) {
                program.resize(length);
                break;
            }
            program.resize(program.size() * 2);
        }
        DWORD ignored = 0;
        DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
        std::vector<char> data(size);
        if (size == 0 || !GetFileVersionInfoW(program.c_str(), 0, size, data.data())) data.clear();
        return data;
    }();
    return resource;
}

// One text of the resource's string table, in the resource's first language.
std::string versionString(const wchar_t* name) {
    const std::vector<char>& resource = versionResource();
    if (resource.empty()) return "";
    // The call takes a pointer to non-const data, but the block is only read here.
    void* block = const_cast<char*>(resource.data());
    struct Translation {
        WORD language;
        WORD codePage;
    }* translations = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(block, L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &size) ||
        size < sizeof(Translation))
        return "";
    wchar_t path[128];
    // The table is named by language and code page, four hex digits each: 0x0409 and 0x04b0 give
    // "040904b0".
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations[0].language, translations[0].codePage, name);
    wchar_t* text = nullptr;
    if (!VerQueryValueW(block, path, reinterpret_cast<void**>(&text), &size) || size == 0) return "";
    return utf8Text(std::wstring(text));
}

}  // namespace

FileVersion fileVersion() {
    const std::vector<char>& resource = versionResource();
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    if (resource.empty() ||
        !VerQueryValueW(const_cast<char*>(resource.data()), L"\\", reinterpret_cast<void**>(&fixed), &size) ||
        size < sizeof(VS_FIXEDFILEINFO))
        return {};
    // Each 32-bit half packs two numbers, high word first: 0x00010002 in the MS half is major 1,
    // minor 2.
    return {static_cast<int>(HIWORD(fixed->dwFileVersionMS)), static_cast<int>(LOWORD(fixed->dwFileVersionMS)),
            static_cast<int>(HIWORD(fixed->dwFileVersionLS)), static_cast<int>(LOWORD(fixed->dwFileVersionLS))};
}

std::string productVersion() { return versionString(L"ProductVersion"); }

std::string fileDescription() { return versionString(L"FileDescription"); }

std::string legalCopyright() { return versionString(L"LegalCopyright"); }
