/*
 * Holds a settings file as a list of lines, each with its own line end, and finds sections and
 * keys by scanning that list afresh on each call. The constructor splits the file, the set methods
 * change or insert single lines in memory, and save joins the lines and hands them to
 * replaceFileBytes. Nothing set reaches the disk before save, which writeString and writeInteger
 * call themselves. Indexes from the find methods hold only until the next insertLine.
 */
#include "IniFile.h"

#include <limits>

#include "FileBytes.h"
#include "PathText.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trim(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// Changes only A to Z and ignores the locale, so the bytes of UTF-8 letters compare exactly.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// The name inside "[...]" when the line is a section header.
bool sectionName(const std::string& line, std::string& name) {
    std::string text = trim(line);
    if (text.empty() || text.front() != '[') return false;
    // Text after the first "]" is ignored: "[ Main ] x" gives "Main".
    std::size_t close = text.find(']');
    if (close == std::string::npos) return false;
    name = trim(text.substr(1, close - 1));
    return true;
}

// Splits "key=value" lines; comments and lines without "=" are no key lines.
bool keyAndValue(const std::string& line, std::string& key, std::string& value) {
    std::string text = trim(line);
    if (text.empty() || text.front() == ';') return false;
    // Only the first "=" splits, so "a=b=c" gives the key "a" and the value "b=c".
    std::size_t equals = text.find('=');
    if (equals == std::string::npos) return false;
    key = trim(text.substr(0, equals));
    value = trim(text.substr(equals + 1));
    return true;
}

const std::string Utf8ByteOrderMark = "\xEF\xBB\xBF";

bool holdsLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}  // namespace

// value is written only on success, so a caller's earlier value survives a refused text.
bool parseWholeNumber(const std::string& text, int& value) {
    std::string digits = trim(text);
    bool negative = false;
    std::size_t i = 0;
    if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) {
        negative = digits[i] == '-';
        ++i;
    }
    if (i == digits.size()) return false;
    long long number = 0;
    for (; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9') return false;
        number = number * 10 + (digits[i] - '0');
        // Checking after each digit keeps number far from overflowing, however long the text. One
        // more than the int maximum passes here because "-2147483648" reaches 2147483648 before
        // its sign is applied; the range check below refuses it without the minus.
        if (number > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (negative) number = -number;
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(number);
    return true;
}

IniFile::IniFile(std::filesystem::path path) : filePath(std::move(path)) {
    std::error_code error;
    if (!std::filesystem::exists(filePath, error)) return;
    std::string content;
    std::string reason = readFileBytes(filePath, content);
    if (!reason.empty()) throw IniFileError("Unable to read " + pathText(filePath) + ": " + reason);

    // Left in place, the mark would stand before a "[" on the first line and hide that section
    // header. save writes it back.
    if (content.starts_with(Utf8ByteOrderMark)) {
        byteOrderMark = Utf8ByteOrderMark;
        content.erase(0, byteOrderMark.size());
    }

    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back({content.substr(start), ""});
            break;
        }
        // The line end is stored apart from the text, so that lines of either kind go back as they
        // came. "a=1\r\nb=2" becomes "a=1" with "\r\n" and "b=2" with an empty ending.
        bool crlf = end > start && content[end - 1] == '\r';
        std::size_t textEnd = crlf ? end - 1 : end;
        lines.push_back({content.substr(start, textEnd - start), crlf ? "\r\n" : "\n"});
        start = end + 1;
    }
}

// When a section appears twice, the first one is used for both reading and writing.
int IniFile::findSection(const std::string& section) const {
    std::string name;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (sectionName(lines[i].text, name) && equalsIgnoringCase(name, section)) return static_cast<int>(i);
    return -1;
}

int IniFile::findKey(int header, const std::string& key) const {
    std::string name;
    std::string value;
    for (std::size_t i = header + 1; i < lines.size(); ++i) {
        // Stops at the next header, so a key of the same name in a later section is not found.
        if (sectionName(lines[i].text, name)) break;
        if (keyAndValue(lines[i].text, name, value) && equalsIgnoringCase(name, key)) return static_cast<int>(i);
    }
    return -1;
}

// Blank lines before the next header stay below the new key. With the header at 0, keys at 1 and
// 2, a blank at 3 and the next header at 4, the result is 3. Comment lines count as filled, and an
// empty section gives header + 1.
int IniFile::sectionInsertPoint(int header) const {
    int lastFilled = header;
    std::string name;
    for (std::size_t i = header + 1; i < lines.size(); ++i) {
        if (sectionName(lines[i].text, name)) break;
        if (!trim(lines[i].text).empty()) lastFilled = static_cast<int>(i);
    }
    return lastFilled + 1;
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    int header = findSection(section);
    if (header < 0) return defaultValue;
    int index = findKey(header, key);
    if (index < 0) return defaultValue;
    std::string name;
    std::string value;
    // findKey has already split this line with success, so the result needs no check.
    keyAndValue(lines[index].text, name, value);
    return value;
}

int IniFile::readInteger(const std::string& section, const std::string& key, int defaultValue) const {
    int value = 0;
    // The empty default is no whole number, so a missing key and a malformed value both end in
    // defaultValue.
    if (!parseWholeNumber(readString(section, key, ""), value)) return defaultValue;
    return value;
}

bool IniFile::hasKey(const std::string& section, const std::string& key) const {
    int header = findSection(section);
    return header >= 0 && findKey(header, key) >= 0;
}

// index may be anything from 0 to lines.size(), the latter to append. Lines from index on move
// down by one.
void IniFile::insertLine(int index, std::string text) {
    // A last line without its line end must get one before anything follows it.
    if (index > 0 && lines[index - 1].ending.empty()) lines[index - 1].ending = "\r\n";
    lines.insert(lines.begin() + index, Line{std::move(text), "\r\n"});
}

void IniFile::setString(const std::string& section, const std::string& key, const std::string& value) {
    // A line break would turn one entry into several lines at the next read. Both checks run
    // before any change, so a refused call leaves lines as they were.
    if (holdsLineBreak(section) || holdsLineBreak(key) || holdsLineBreak(value))
        throw IniFileError("Unable to write to " + pathText(filePath) + ": a line break cannot be stored");
    // A key "a=b" would read back as the key "a".
    if (key.empty() || key.find('=') != std::string::npos)
        throw IniFileError("Unable to write to " + pathText(filePath) + ": not a valid key");

    std::string line = key + "=" + value;
    int header = findSection(section);
    if (header < 0) {
        insertLine(static_cast<int>(lines.size()), "[" + section + "]");
        // The size is taken anew here, which puts the key below the header just added.
        insertLine(static_cast<int>(lines.size()), line);
    } else {
        int index = findKey(header, key);
        if (index >= 0) {
            // The whole line is replaced, so the key takes the caller's spelling and blanks around
            // "=" go.
            lines[index].text = line;
            lines[index].ending = "\r\n";
        } else {
            insertLine(sectionInsertPoint(header), line);
        }
    }
}

void IniFile::setInteger(const std::string& section, const std::string& key, int value) {
    setString(section, key, std::to_string(value));
}

void IniFile::writeString(const std::string& section, const std::string& key, const std::string& value) {
    setString(section, key, value);
    save();
}

void IniFile::writeInteger(const std::string& section, const std::string& key, int value) {
    setInteger(section, key, value);
    save();
}

void IniFile::save() const {
    std::string content = byteOrderMark;
    // Lines that were not set go out with their own text and ending, byte for byte.
    for (const Line& line : lines) content += line.text + line.ending;

    std::string reason = replaceFileBytes(filePath, content);
    if (!reason.empty()) throw IniFileError("Unable to write to " + pathText(filePath) + ": " + reason);
}
