// Our own INI file layer: the settings files are meant to be edited by hand
// as well, so a write replaces only the line of its key (or appends one at the
// end of the section) and leaves every other line, comment and blank as it was.
// Owns no global state; each IniFile works on one file path.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Raised when a file cannot be read or written; what() is a sentence fit for
// an error box.
class IniFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IniFile {
public:
    // Reads the file if it exists; a missing file reads as empty and is
    // created by the first save. An unreadable file raises IniFileError with
    // the file and the reason. Bytes are kept as they are, whatever their
    // encoding; a UTF-8 byte-order mark is read past.
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return filePath; }

    // Section and key names are compared ignoring (ASCII) case; the value is
    // the text after the first "=", without surrounding blanks.
    std::string readString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    // Falls back to the default when the key is missing or its value is not a
    // whole number that fits an int.
    int readInteger(const std::string& section, const std::string& key, int defaultValue) const;
    bool hasKey(const std::string& section, const std::string& key) const;

    // Sets key=value in memory: an existing key's line is replaced where it
    // stands, a new key goes after the last line of its section, a missing
    // section is added at the end of the file. Lines we write end in CR LF.
    // Raises IniFileError for a key or value that cannot be stored.
    void setString(const std::string& section, const std::string& key, const std::string& value);
    void setInteger(const std::string& section, const std::string& key, int value);

    // Writes the whole file once: into a new file in the same folder, flushed
    // to disk, then renamed over the old one, so a failure or a crash at any
    // moment leaves either the old file or the new one, never a part. The
    // old file's permissions are kept. Raises IniFileError naming the file
    // and the reason; the old file is then untouched.
    void save() const;

    // setString or setInteger followed by save().
    void writeString(const std::string& section, const std::string& key, const std::string& value);
    void writeInteger(const std::string& section, const std::string& key, int value);

private:
    struct Line {
        std::string text;    // without its line end
        std::string ending;  // "\r\n", "\n" or "" (last line of a file without a final line end)
    };

    // Index of the section's header line, or -1.
    int findSection(const std::string& section) const;
    // Index of the key's line within the section that starts at header, or -1.
    int findKey(int header, const std::string& key) const;
    // Index one past the section's last line that is not blank.
    int sectionInsertPoint(int header) const;
    void insertLine(int index, std::string text);

    std::filesystem::path filePath;
    std::string byteOrderMark;  // a UTF-8 mark the file began with, written back as found
    std::vector<Line> lines;
};

// True when text (after trimming blanks) is an optional sign followed by
// decimal digits and fits an int; the number is stored in value.
bool parseWholeNumber(const std::string& text, int& value);
