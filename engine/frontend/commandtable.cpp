// The lookup every command loop shares.
#include "frontend/commandtable.h"

#include <cstring>

const CommandRow* findCommand(std::span<const CommandRow> table, const char* word) {
    for (const CommandRow& row : table)
        if (std::strcmp(word, row.word) == 0) return &row;
    return nullptr;
}
