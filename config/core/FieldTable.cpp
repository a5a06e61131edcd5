/*
 * Converts between a table's comma-separated text and its 16-bit values, and leaves the file work
 * to IniFile. Loading fetches the text under the table's key and parses it part by part. A bad
 * number comes back as text in FieldParseResult, whereas a file that cannot be read or written
 * raises IniFileError.
 */
#include "FieldTable.h"

#include <cstdint>
#include <limits>

#include "IniFile.h"
#include "SettingsSchema.h"

namespace {

bool fitsField(int value) {
    return value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

std::string fieldKeyName(const std::string& itemText) {
    std::string key;
    for (char c : itemText)
        if (c != ' ') key += c;
    return key + "Fields";
}

bool isAllowedFieldChar(char32_t c) { return c == '-' || (c >= '0' && c <= '9'); }

bool isAllowedFieldText(const std::string& text) {
    std::size_t digits = text.starts_with('-') ? 1 : 0;
    // Catches both the empty text (0 == 0) and a lone "-" (1 == 1).
    if (digits == text.size()) return false;
    // parseWholeNumber would also take a plus sign and surrounding blanks, so this loop has to
    // refuse them first.
    for (std::size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    int value = 0;
    return parseWholeNumber(text, value) && fitsField(value);
}

FieldParseResult parseFieldValues(const std::string& text) {
    FieldParseResult result;
    std::size_t start = 0;
    for (int index = 0; index < FieldCount; ++index) {
        std::size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int value = 0;
        if (!parseWholeNumber(part, value)) {
            result.error = "'" + part + "' is not a valid integer value";
            return result;
        }
        if (!fitsField(value)) {
            result.error = "'" + part + "' is outside the field value range -32768 to 32767";
            return result;
        }
        result.values[index] = static_cast<std::int16_t>(value);
        // The last part has no comma after it, so a short table ends here with its other entries
        // still 0. In "1,2," the part after the last comma is empty and fails the parse.
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    result.ok = true;
    return result;
}

std::string joinFieldTexts(const std::array<std::string, FieldCount>& texts) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) joined += ',';
        joined += texts[i];
    }
    return joined;
}

FieldParseResult loadFieldValues(const std::filesystem::path& file, const std::string& key,
                                 const FieldValues& defaults) {
    std::string text = IniFile(file).readString(SettingsSection, key, "");
    // A missing file, section or key reads as "" just like an empty value, so one test covers
    // them.
    if (text.empty()) return {true, defaults, ""};
    return parseFieldValues(text);
}

void writeIniValue(const std::filesystem::path& file, const std::string& section, const std::string& key,
                   const std::string& text) {
    IniFile(file).writeString(section, key, text);
}
