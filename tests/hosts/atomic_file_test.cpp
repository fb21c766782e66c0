// Files replaced whole: the old file stays until the commit, no temporary file outlives its
// replacement, and the targets that are refused stay as they were.
#include "hosts/atomic_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/temporary_path.hpp"

namespace rhombic {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder named after it, so that a test can compare the folder's whole
// listing and notice a stray file.
class FileReplacementTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = privateTemporaryPath(
            "atomic-file-test-" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short may have left its folder behind, and old files would falsify
        // `names()`. A folder that does not exist is no error here.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string at(std::string_view name) const { return (folder_ / name).string(); }
    static void write(const std::string& path, std::string_view text) {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the next step looks at it. Binary mode keeps line ends unchanged.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        // The empty braces are the end-of-stream iterator. A file that cannot be opened reads as
        // an empty string, so a missing file and an empty one look alike here.
        return {std::istreambuf_iterator<char>(file), {}};
    }
    // The names in the folder, sorted: a temporary file left behind shows here.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
            found.push_back(entry.path().filename().string());
        }
        // Directory iteration has no specified order; sorting makes two listings comparable.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path folder_;
};

TEST_F(FileReplacementTest, TheOldFileStaysUntilTheCommit) {
    write(at("out.csv"), "old");
    FileReplacement replacement(at("out.csv"), "new contents");
    ASSERT_TRUE(replacement.ready()) << replacement.problem();
    EXPECT_EQ(read(at("out.csv")), "old");
    EXPECT_EQ(names().size(), 2u);   // the target and the temporary file beside it
    // Up to here the new contents exist only beside the target; the commit puts them under its
    // name and leaves no second file.
    ASSERT_TRUE(replacement.commit()) << replacement.problem();
    EXPECT_EQ(read(at("out.csv")), "new contents");
    EXPECT_EQ(names(), std::vector<std::string>{"out.csv"});
}

// A target that does not exist yet is accepted, as long as its folder exists.
TEST_F(FileReplacementTest, AMissingFileIsCreated) {
    FileReplacement replacement(at("new.svg"), "<svg/>");
    ASSERT_TRUE(replacement.ready()) << replacement.problem();
    ASSERT_TRUE(replacement.commit()) << replacement.problem();
    EXPECT_EQ(read(at("new.svg")), "<svg/>");
    EXPECT_EQ(names(), std::vector<std::string>{"new.svg"});
}

TEST_F(FileReplacementTest, OneNotCommittedLeavesTheOldFileAndNothingBeside) {
    write(at("out.csv"), "old");
    {
        // The inner block ends the replacement's life without a commit, so its destructor must
        // have removed the temporary file before the checks below.
        FileReplacement replacement(at("out.csv"), "new");
        ASSERT_TRUE(replacement.ready()) << replacement.problem();
    }
    EXPECT_EQ(read(at("out.csv")), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"out.csv"});
}

TEST_F(FileReplacementTest, RefusedTargetsStayAsTheyWere) {
    fs::create_directory(at("folder"));
    write(at("target"), "old");
    // `name` only labels a failure; `problem` is compared with the reported text word for word.
    struct Refused {
        std::string_view name;
        std::string path;
        std::string_view problem;
    };
    std::vector<Refused> cases{
        {"a folder", at("folder"), "it is a folder"},
        {"in a missing folder", at("missing/out.csv"), "its folder does not exist"},
    };
#ifndef _WIN32
    // The link's target is relative and resolves from the link's own folder, so it names the file
    // `target` written above.
    fs::create_symlink("target", at("link"));
    cases.push_back({"a symbolic link", at("link"),
                     "it is a symbolic link (name the file it points to)"});
#endif
    // Taken once the folder, the file and the link are in place, so a temporary file or a newly
    // made `missing` folder would show as a difference.
    const std::vector<std::string> before = names();
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        const FileReplacement replacement(c.path, "new");
        EXPECT_FALSE(replacement.ready());
        EXPECT_EQ(replacement.problem(), c.problem);
        EXPECT_EQ(names(), before);
    }
    // Writing through the symbolic link would have changed this file.
    EXPECT_EQ(read(at("target")), "old");
}

#ifndef _WIN32
TEST_F(FileReplacementTest, KeepsTheOldFilesPermissions) {
    write(at("private.csv"), "old");
    // Read and write for the owner alone is narrower than a new file gets under a usual umask, so
    // a replacement created with default permissions would fail the comparison.
    fs::permissions(at("private.csv"), fs::perms::owner_read | fs::perms::owner_write);
    FileReplacement replacement(at("private.csv"), "new");
    // `&&` calls `commit()` only once `ready()` holds, and the one message reports whichever step
    // failed.
    ASSERT_TRUE(replacement.ready() && replacement.commit()) << replacement.problem();
    EXPECT_EQ(fs::status(at("private.csv")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileReplacementTest, ADeviceIsWrittenAndNotReplaced) {
    // The device accepts and discards the bytes. Renaming a temporary file over it would leave a
    // regular file at that path, which the last check would catch.
    FileReplacement replacement("/dev/null", "bytes for nobody");
    ASSERT_TRUE(replacement.ready() && replacement.commit()) << replacement.problem();
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}
#endif

}  // namespace
}  // namespace rhombic
