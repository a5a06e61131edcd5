// The single instance on Linux: a lock on a file in the user's runtime folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <poll.h>

#include "SingleInstance.h"
#include "TempFolder.h"

namespace {

// Points XDG_RUNTIME_DIR at a folder of the test's own for its lifetime.
class RuntimeFolder {
public:
    // The old value is copied into a string before setenv, since the pointer from getenv may not
    // outlive a change to the environment.
    RuntimeFolder() {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) previous = old;
        ::setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
    }
    // A variable that was unset is removed again, not left empty. This body runs before folder is
    // destroyed, so the variable never names a folder already deleted.
    ~RuntimeFolder() {
        if (previous)
            ::setenv("XDG_RUNTIME_DIR", previous->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    const TempFolder& path() const { return folder; }

private:
    TempFolder folder;
    // Empty when the variable was not set at all.
    std::optional<std::string> previous;
};

TEST(SingleInstance, LockLivesInTheUsersRuntimeFolder) {
    RuntimeFolder runtime;
    EXPECT_EQ(SingleInstance::lockName("ZelkConfigInstance01"),
              (runtime.path() / "ZelkConfigInstance01.lock").string());
    EXPECT_EQ(InstanceName.size(), 20u);
}

TEST(SingleInstance, WithoutARuntimeFolderTheLockNamesTheUser) {
    // Here only for its destructor, which restores the variable that the next line removes.
    RuntimeFolder runtime;
    ::unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::path path = SingleInstance::lockName("ZelkConfigInstance01");
    EXPECT_EQ(path.parent_path(), std::filesystem::temp_directory_path());
    // The temporary folder is shared between users, so the user id keeps their locks apart.
    EXPECT_EQ(path.filename().string(), "ZelkConfigInstance01-" + std::to_string(::getuid()) + ".lock");
}

TEST(SingleInstance, SecondHolderIsTurnedAwayUntilTheFirstEnds) {
    RuntimeFolder runtime;
    {
        SingleInstance first;
        ASSERT_EQ(first.state(), SingleInstance::State::Acquired);
        // Both objects live in one process, so the lock must conflict there too; classic fcntl
        // record locks, owned by the process, would let the second through.
        SingleInstance second;
        EXPECT_EQ(second.state(), SingleInstance::State::HeldElsewhere);
        SingleInstance otherTool("SomeOtherToolLock001");
        EXPECT_EQ(otherTool.state(), SingleInstance::State::Acquired);
    }
    SingleInstance afterwards;
    EXPECT_EQ(afterwards.state(), SingleInstance::State::Acquired);
}

// A wake-up reaches only the holder of InstanceName. The holder has a descriptor of zero or more,
// and an instance that was turned away has a negative one.
TEST(SingleInstance, LaterStartsWakeTheHolder) {
    RuntimeFolder runtime;
    // Nobody holds the lock: nobody hears a later start.
    EXPECT_FALSE(SingleInstance::wakeHolder());
    {
        SingleInstance first;
        ASSERT_EQ(first.state(), SingleInstance::State::Acquired);
        ASSERT_GE(first.wakeUps(), 0);
        EXPECT_FALSE(first.takeWakeUps());
        SingleInstance second;
        ASSERT_EQ(second.state(), SingleInstance::State::HeldElsewhere);
        EXPECT_LT(second.wakeUps(), 0);
        for (int start = 0; start < 3; ++start) EXPECT_TRUE(SingleInstance::wakeHolder());
        // The descriptor is readable, as the window's watcher sees it.
        pollfd watched{static_cast<int>(first.wakeUps()), POLLIN, 0};
        // A timeout of 0 returns at once, and 1 is the number of ready descriptors.
        EXPECT_EQ(::poll(&watched, 1, 0), 1);
        // One call takes all three pending wake-ups together, so the next finds none.
        EXPECT_TRUE(first.takeWakeUps());
        EXPECT_FALSE(first.takeWakeUps());
        // Another tool's lock hears nothing of ours.
        SingleInstance otherTool("SomeOtherToolLock001");
        EXPECT_TRUE(SingleInstance::wakeHolder());
        EXPECT_FALSE(otherTool.takeWakeUps());
    }
    // With the holder gone there is no one to wake, and its ".wake" entry beside the lock has been
    // removed.
    EXPECT_FALSE(SingleInstance::wakeHolder());
    EXPECT_FALSE(std::filesystem::exists(SingleInstance::lockName(InstanceName) + ".wake"));
}

// The link's target does not exist. Opening the lock through the link could create a file there,
// so the instance reports Unavailable, which is distinct from HeldElsewhere, and the target must
// still be absent.
TEST(SingleInstance, LockPathThatIsALinkGivesNoGuard) {
    RuntimeFolder runtime;
    std::filesystem::create_symlink(runtime.path() / "elsewhere", SingleInstance::lockName(InstanceName));
    SingleInstance instance;
    EXPECT_EQ(instance.state(), SingleInstance::State::Unavailable);
    EXPECT_FALSE(std::filesystem::exists(runtime.path() / "elsewhere"));
}

}  // namespace
