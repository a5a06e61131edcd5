/*
 * Checks reading and writing of settings files by putting exact bytes in a temporary folder,
 * working on them through IniFile, and comparing the whole file afterwards. The write calls reach
 * the disk at once, while setInteger() only changes the object until save(). Comparing every byte
 * shows both the change and that the remaining lines stayed as they were. One test swaps the
 * global fileSync hook for a recorder to see what is synced and in which order.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "FileBytes.h"
#include "IniFile.h"
#include "TempFolder.h"
#include "TestEnvironment.h"

namespace {

TEST(IniFile, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
    TempFolder folder;
    IniFile file(folder / "Zelk.cfg");
    EXPECT_EQ(file.readString("Zelk", "Logfile", "fallback"), "fallback");
    EXPECT_EQ(file.readInteger("Zelk", "Hash", 32), 32);
    // Reading defaults must not create the file; only the write below does, and it adds the
    // section header too.
    EXPECT_FALSE(std::filesystem::exists(folder / "Zelk.cfg"));

    file.writeInteger("Zelk", "Nullmove", 3);
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), "[Zelk]\r\nNullmove=3\r\n");
    file.writeString("Zelk", "Logging", "true");
    EXPECT_EQ(readBytes(folder / "Zelk.cfg"), "[Zelk]\r\nNullmove=3\r\nLogging=true\r\n");
}

TEST(IniFile, ExistingKeyIsReplacedInPlaceAndNewKeyEndsItsSection) {
    TempFolder folder;
    writeBytes(folder / "a.cfg", "; kept comment\r\n[Zelk]\r\nHash=64\r\nPonder=false\r\n\r\n[Other]\r\nHash=1\r\n");
    IniFile file(folder / "a.cfg");
    file.writeInteger("Zelk", "Hash", 128);
    EXPECT_EQ(readBytes(folder / "a.cfg"),
              "; kept comment\r\n[Zelk]\r\nHash=128\r\nPonder=false\r\n\r\n[Other]\r\nHash=1\r\n");
    // The new key goes after the last key of its section and before the blank line, which keeps
    // separating it from [Other].
    file.writeInteger("Zelk", "BookDepth", 12);
    EXPECT_EQ(readBytes(folder / "a.cfg"),
              "; kept comment\r\n[Zelk]\r\nHash=128\r\nPonder=false\r\nBookDepth=12\r\n\r\n[Other]\r\nHash=1\r\n");
    // A new object reads from disk, and the key of the same name in the other section is
    // untouched.
    EXPECT_EQ(IniFile(folder / "a.cfg").readInteger("Other", "Hash", 0), 1);
}

TEST(IniFile, LookupIgnoresCaseAndWritingUsesOurSpelling) {
    TempFolder folder;
    writeBytes(folder / "a.cfg", "[zelk]\r\nWhitePawnFields=1,2,3\r\nlogging=TRUE\r\n");
    IniFile file(folder / "a.cfg");
    EXPECT_EQ(file.readString("Zelk", "whitepawnfields", ""), "1,2,3");
    EXPECT_EQ(file.readString("ZELK", "Logging", ""), "TRUE");
    EXPECT_TRUE(file.hasKey("Zelk", "LOGGING"));
    EXPECT_FALSE(file.hasKey("Zelk", "Ponder"));

    // The rewritten line takes the caller's spelling, "Logging" for "logging", while the header
    // stays "[zelk]".
    file.writeString("Zelk", "Logging", "false");
    EXPECT_EQ(readBytes(folder / "a.cfg"), "[zelk]\r\nWhitePawnFields=1,2,3\r\nLogging=false\r\n");
}

TEST(IniFile, HandEditedFileKeepsItsOtherLinesByteForByte) {
    TempFolder folder;
    // Line feeds only, blanks around "=", a comment, a duplicate key and no
    // line end after the last line, as a hand edit may leave them.
    writeBytes(folder / "a.cfg", "[Zelk]\n# note\nHash = 64 \nHash=8\n;Ponder=true\nLogfile=my.log");
    IniFile file(folder / "a.cfg");
    // Of two equal keys the first counts, and the blanks around its value are dropped: 64, not 8.
    EXPECT_EQ(file.readInteger("Zelk", "Hash", 0), 64);
    EXPECT_FALSE(file.hasKey("Zelk", "Ponder"));
    EXPECT_EQ(file.readString("Zelk", "Logfile", ""), "my.log");

    // Only the first Hash line is replaced, and it alone gets a CR LF end; its neighbours keep
    // their line feeds.
    file.writeInteger("Zelk", "Hash", 16);
    EXPECT_EQ(readBytes(folder / "a.cfg"), "[Zelk]\n# note\nHash=16\r\nHash=8\n;Ponder=true\nLogfile=my.log");
    // The last line has no end, so one is added before the new key; otherwise the two would run
    // together as "my.logPonder=true".
    file.writeString("Zelk", "Ponder", "true");
    EXPECT_EQ(readBytes(folder / "a.cfg"),
              "[Zelk]\n# note\nHash=16\r\nHash=8\n;Ponder=true\nLogfile=my.log\r\nPonder=true\r\n");
}

TEST(IniFile, MissingSectionIsAddedAtTheEnd) {
    TempFolder folder;
    writeBytes(folder / "a.cfg", "[Engine]\r\nThreads=1\r\n");
    IniFile file(folder / "a.cfg");
    // Threads exists only under [Engine], so the default 7 comes back.
    EXPECT_EQ(file.readInteger("Zelk", "Threads", 7), 7);
    file.writeString("Zelk", "Ponder", "true");
    EXPECT_EQ(readBytes(folder / "a.cfg"), "[Engine]\r\nThreads=1\r\n[Zelk]\r\nPonder=true\r\n");
}

// Every sync the core asks for, with what it synced, while a test runs.
class SyncRecorder {
public:
    // The hook is a plain function pointer and its lambda can capture nothing, which is why the
    // calls and the real function are kept in statics. Only one recorder may live at a time: a
    // second would store the hook itself as realSync, and the hook would then call itself without
    // end.
    SyncRecorder() {
        synced().clear();
        realSync = fileSync;
        fileSync = [](std::intptr_t file) {
            synced().push_back(openFileShape(file));
            return realSync(file);
        };
    }
    ~SyncRecorder() { fileSync = realSync; }
    static std::vector<OpenFileShape>& synced() {
        static std::vector<OpenFileShape> calls;
        return calls;
    }

private:
    static inline FileSync realSync = nullptr;
};

TEST(IniFile, EveryWriteIsOnDiskBeforeTheCallReturns) {
    TempFolder folder;
    IniFile writer(folder / "a.cfg");
    SyncRecorder recorder;
    for (int hash = 8; hash <= 64; hash += 8) {
        // Emptied on each round, so front() is the first sync of this write and not of an earlier
        // one.
        SyncRecorder::synced().clear();
        writer.writeInteger("Zelk", "Hash", hash);
        // Taken after the write, this is the size of the finished file: 16 bytes for "Hash=8" with
        // its header, 17 for "Hash=16". A sync made before all bytes were written would show a
        // smaller size.
        const long long size = static_cast<long long>(std::filesystem::file_size(folder / "a.cfg"));
        EXPECT_EQ(IniFile(folder / "a.cfg").readInteger("Zelk", "Hash", 0), hash);
        // The new file was synced whole before it took the old one's place,
        // and where the system asks for it the folder after the rename.
        const std::vector<OpenFileShape>& calls = SyncRecorder::synced();
        // ASSERT ends the test here, as front() on an empty list is undefined.
        ASSERT_FALSE(calls.empty()) << "hash " << hash;
        EXPECT_FALSE(calls.front().folder);
        EXPECT_EQ(calls.front().size, size) << "hash " << hash;
        bool folderSynced = calls.size() > 1 && calls[1].folder;
        EXPECT_EQ(folderSynced, savesSyncTheFolder()) << "hash " << hash;
    }
}

TEST(IniFile, ReadIntegerFallsBackForAnythingButAWholeNumber) {
    struct Case {
        const char* value;
        int expected;
    };
    // No valid entry is -1, so that result can only be the fallback. The limits of int are read as
    // they are, and one past the upper limit, 2147483648, falls back instead of wrapping round.
    const Case cases[] = {
        {"12", 12},
        {" 7 ", 7},
        {"-3", -3},
        {"+4", 4},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", -1},
        {"99999999999", -1},
        {"abc", -1},
        {"12abc", -1},
        {"1.5", -1},
        {"0x10", -1},
        {"", -1},
        {"-", -1},
        {"1 2", -1},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        writeBytes(folder / "a.cfg", std::string("[Zelk]\r\nHash=") + c.value + "\r\n");
        EXPECT_EQ(IniFile(folder / "a.cfg").readInteger("Zelk", "Hash", -1), c.expected) << "value: " << c.value;
    }
}

TEST(IniFile, KeysOfOtherSectionsAndCommentsAreNotFound) {
    TempFolder folder;
    // Four near misses for Hash: before any section, in another section, in a comment, and as the
    // start of the longer HashSize.
    writeBytes(folder / "a.cfg", "Hash=1\r\n[Other]\r\nHash=2\r\n[Zelk]\r\n; Hash=3\r\nHashSize=4\r\n");
    IniFile file(folder / "a.cfg");
    EXPECT_EQ(file.readInteger("Zelk", "Hash", 0), 0);
    file.writeInteger("Zelk", "Hash", 5);
    EXPECT_EQ(readBytes(folder / "a.cfg"),
              "Hash=1\r\n[Other]\r\nHash=2\r\n[Zelk]\r\n; Hash=3\r\nHashSize=4\r\nHash=5\r\n");
}

TEST(IniFile, FailuresRaiseErrorsThatNameTheFile) {
    TempFolder folder;
    std::filesystem::path unreachable = folder / "missing-folder" / "a.cfg";
    // Naming a file in a missing folder is no error yet; only the write throws.
    IniFile file(unreachable);
    try {
        file.writeInteger("Zelk", "Hash", 8);
        FAIL() << "write into a missing folder succeeded";
    } catch (const IniFileError& error) {
        EXPECT_NE(std::string(error.what()).find(unreachable.string()), std::string::npos) << error.what();
    }

    std::filesystem::create_directory(folder / "dir.cfg");
    // Here the constructor itself throws, since a folder cannot be read as a file.
    EXPECT_THROW(IniFile(folder / "dir.cfg"), IniFileError);
}

TEST(IniFile, LineBreaksCannotBeSmuggledIntoTheFile) {
    TempFolder folder;
    IniFile file(folder / "a.cfg");
    file.writeString("Zelk", "Logfile", "Zelk.log");
    // Written as it stands, this value would add a second line that reads back as the key
    // Nullmove. A line break in a key would split the line likewise, and "A=B" would read back as
    // key A.
    EXPECT_THROW(file.writeString("Zelk", "Logfile", "x\r\nNullmove=9"), IniFileError);
    EXPECT_THROW(file.writeString("Zelk", "Bad\nKey", "1"), IniFileError);
    EXPECT_THROW(file.writeString("Zelk", "A=B", "1"), IniFileError);
    // After three refusals the file still holds just the first write.
    EXPECT_EQ(readBytes(folder / "a.cfg"), "[Zelk]\r\nLogfile=Zelk.log\r\n");
}

TEST(IniFileSave, FailedRenameLeavesNoTemporary) {
    TempFolder folder;
    IniFile file(folder / "b.cfg");
    file.setInteger("Zelk", "Hash", 8);
    // The file's place is taken by a folder that is not empty by the time of
    // the save: the new file is written, the rename over the folder fails.
    std::filesystem::create_directories(folder / "b.cfg" / "inside");
    EXPECT_THROW(file.save(), IniFileError);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "b.cfg" / "inside"));
    // Only the folder itself may be left; a temporary file would show up as a second name.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"b.cfg"});
}

TEST(IniFile, ByteOrderMarkIsReadPastAndKept) {
    TempFolder folder;
    const std::string mark = "\xEF\xBB\xBF";
    writeBytes(folder / "a.cfg", mark + "[Zelk]\r\nHash=64\r\n");
    IniFile file(folder / "a.cfg");
    // Unless the mark is skipped, the first line would not begin with "[" and the section would
    // not be found.
    EXPECT_EQ(file.readInteger("Zelk", "Hash", 0), 64);
    file.writeInteger("Zelk", "Hash", 128);
    file.writeString("Zelk", "Ponder", "false");
    // After two saves the mark stands once, at the very start.
    EXPECT_EQ(readBytes(folder / "a.cfg"), mark + "[Zelk]\r\nHash=128\r\nPonder=false\r\n");
}

TEST(IniFile, BytesThatAreNotUtf8AreKept) {
    TempFolder folder;
    const std::string content = "; caf\xE9\r\n[Zelk]\r\nLogfile=caf\xE9.log\r\nHash=8\r\n";
    writeBytes(folder / "a.cfg", content);
    IniFile file(folder / "a.cfg");
    EXPECT_EQ(file.readString("Zelk", "Logfile", ""), "caf\xE9.log");
    // Changing another key rewrites the file, and the two E9 bytes must come through without
    // turning into UTF-8.
    file.writeInteger("Zelk", "Hash", 16);
    EXPECT_EQ(readBytes(folder / "a.cfg"), "; caf\xE9\r\n[Zelk]\r\nLogfile=caf\xE9.log\r\nHash=16\r\n");
}

TEST(IniFile, UnreadableFileNamesTheFileAndTheReason) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "Zelk.cfg");
    try {
        IniFile file(folder / "Zelk.cfg");
        FAIL() << "a folder was read as a settings file";
    } catch (const IniFileError& error) {
        // The full text is compared, with the reason taken from strerror() so that it matches the
        // system's own wording for EISDIR.
        EXPECT_EQ(std::string(error.what()),
                  "Unable to read " + (folder / "Zelk.cfg").string() + ": " + std::strerror(EISDIR));
    }
}

}  // namespace
