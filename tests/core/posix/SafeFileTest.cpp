// Saved-game files on disk: error texts, safe saving, safe loading.
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "SavesFilesFixture.h"
#include "core/game/ErrorText.h"
#include "core/files/FileError.h"
#include "core/files/SafeFile.h"

namespace veltrix {
namespace {

using testing::FaultyFileSystem;

// Gives the permission, set-id and sticky bits of path, with the file-type bits masked off. The
// stat result is not checked, so a missing file reads as 0 because info starts zeroed.
mode_t Mode(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}
using testing::SavesFolder;

// One row: an errno value, what the path was being used for, and the text the game shows for it.
struct TextCase {
    int error;
    PathUse use;
    const char* text;
};

// The text depends on both the error and the use. ENOENT is File not found when opening an
// existing file, Invalid filename when creating one, and a bare I/O error 2 during a transfer. An
// error with no text of its own becomes I/O error plus its errno, so EBUSY gives I/O error 16.
TEST(FileErrorText, MapsSystemErrorsStraightToTheGamesTexts) {
    const TextCase cases[] = {
        {ENOENT, PathUse::OpenExisting, "File not found"},
        {ENOENT, PathUse::CreateNew, "Invalid filename"},
        {ENOENT, PathUse::Transfer, "I/O error 2"},
        {ENOTDIR, PathUse::OpenExisting, "Invalid filename"},
        {ENAMETOOLONG, PathUse::CreateNew, "Invalid filename"},
        {ELOOP, PathUse::OpenExisting, "Invalid filename"},
        {EINVAL, PathUse::CreateNew, "Invalid filename"},
        {EINVAL, PathUse::Transfer, "I/O error 22"},
        {EMFILE, PathUse::OpenExisting, "Too many open files"},
        {ENFILE, PathUse::CreateNew, "Too many open files"},
        {EACCES, PathUse::OpenExisting, "File access denied"},
        {EPERM, PathUse::CreateNew, "File access denied"},
        {EROFS, PathUse::CreateNew, "File access denied"},
        {EISDIR, PathUse::OpenExisting, "File access denied"},
        {ENOSPC, PathUse::Transfer, "Disk full"},
        {EDQUOT, PathUse::Transfer, "Disk full"},
        {EFBIG, PathUse::Transfer, "Disk full"},
        // errno 5 is EIO, not the game's own code 5 for access denied.
        {EIO, PathUse::Transfer, "I/O error 5"},
        {EIO, PathUse::OpenExisting, "I/O error 5"},
        {EBUSY, PathUse::CreateNew, "I/O error 16"},
        {EXDEV, PathUse::CreateNew, "I/O error 18"},
    };
    // The errno is streamed into each failure, so a mismatch names its row.
    for (const TextCase& c : cases) EXPECT_EQ(FileErrorText(c.error, c.use), c.text) << "errno " << c.error;
}

// ThrowFileError must be catchable as std::runtime_error, and ErrorBoxText adds the closing full
// stop.
TEST(FileErrorText, IsAStdExceptionThatTheBoxEndsWithAFullStop) {
    try {
        ThrowFileError(ENOSPC, PathUse::Transfer);
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(ErrorBoxText(error.what()), "Disk full.");
        return;
    }
    ADD_FAILURE() << "nothing thrown";
}

// Runs action and returns the text of the FileError it throws, or no error if it returns. Any
// other exception type escapes and fails the test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FileError& error) {
        return error.what();
    }
    return "no error";
}

// The new text is shorter than the old one. A save that wrote over the old file without cutting
// its tail would leave old bytes at the end and fail the content checks.
const std::string NewText = "100\r\n0\r\n1\r\n";
const std::string OldText = "old save, longer than the new one\r\n";

using SavesSave = SavesFolder;

// Names holding only the target shows that no temporary file outlives a successful save.
TEST_F(SavesSave, NewFileGetsTheUsualPermissionBits) {
    SaveFileSafely(Path("game.savl"), NewText);
    EXPECT_EQ(Contents(Path("game.savl")), NewText);
    EXPECT_EQ(Mode(Path("game.savl")), 0644u);
    EXPECT_EQ(Names(), std::set<std::string>{"game.savl"});
}

// 0604 differs from the 0644 a new file gets, so the check shows the mode is carried over from the
// replaced file.
TEST_F(SavesSave, ReplacesAnExistingFileKeepingItsPermissionBits) {
    Put(Path("game.savl"), OldText);
    ASSERT_EQ(chmod(Path("game.savl").c_str(), 0604), 0);
    SaveFileSafely(Path("game.savl"), NewText);
    EXPECT_EQ(Contents(Path("game.savl")), NewText);
    EXPECT_EQ(Mode(Path("game.savl")), 0604u);
    EXPECT_EQ(Names(), std::set<std::string>{"game.savl"});
}

// Both links must stay links: the bytes go to the file each one names, and the dangling link gets
// its missing target created. Listing the real file's folder checks that nothing is left over
// there.
TEST_F(SavesSave, FollowsSymbolicLinksToTheFileTheyName) {
    std::filesystem::create_directory(Path("real"));
    Put(Path("real/game.savl"), OldText);
    ASSERT_EQ(symlink("real/game.savl", Path("link.savl").c_str()), 0);
    ASSERT_EQ(symlink("missing.savl", Path("dangling.savl").c_str()), 0);

    SaveFileSafely(Path("link.savl"), NewText);
    SaveFileSafely(Path("dangling.savl"), NewText);

    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.savl")));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("dangling.savl")));
    EXPECT_EQ(Contents(Path("real/game.savl")), NewText);
    EXPECT_EQ(Contents(Path("missing.savl")), NewText);
    EXPECT_EQ(Names("real"), std::set<std::string>{"game.savl"});
}

// A folder as the target is an access error. A missing parent folder, a regular file used as a
// folder, a 300-byte name over the 255-byte limit, a link to itself and an empty path are all bad
// names.
TEST_F(SavesSave, BadNamesAndFoldersAreRefused) {
    std::filesystem::create_directory(Path("folder"));
    Put(Path("plain"), OldText);
    ASSERT_EQ(symlink("loop.savl", Path("loop.savl").c_str()), 0);
    const struct {
        std::string path;
        const char* text;
    } cases[] = {
        {Path("folder"), "File access denied"},
        {Path("no-such-folder/game.savl"), "Invalid filename"},
        {Path("plain/game.savl"), "Invalid filename"},
        {Path(std::string(300, 'a') + ".savl"), "Invalid filename"},
        {Path("loop.savl"), "Invalid filename"},
        {"", "Invalid filename"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf([&] { SaveFileSafely(c.path, NewText); }), c.text) << c.path;
    // Refused saves change nothing: the plain file keeps its bytes and no new name appears.
    EXPECT_EQ(Contents(Path("plain")), OldText);
    EXPECT_EQ(Names(), (std::set<std::string>{"folder", "plain", "loop.savl"}));
}

// A named fault to arm on the file system, and the text the save must then fail with.
struct FaultCase {
    const char* name;
    std::function<void(FaultyFileSystem&)> fault;
    const char* text;
};
// gtest uses this to print a parameter, so failures show the row's name instead of the struct's
// raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class SavesSaveFaults : public SavesFolder, public ::testing::WithParamInterface<FaultCase> {};

// Whatever fails, the old save stays byte for byte and nothing is left over.
TEST_P(SavesSaveFaults, LeaveTheOldFileAsItWas) {
    Put(Path("game.savl"), OldText);
    FaultyFileSystem fs;
    GetParam().fault(fs);
    EXPECT_EQ(ErrorOf([&] { SaveFileSafely(Path("game.savl"), NewText, fs); }), GetParam().text);
    EXPECT_EQ(Contents(Path("game.savl")), OldText);
    EXPECT_EQ(Names(), std::set<std::string>{"game.savl"});
}

// DiskFullMidway lets 4 bytes through before ENOSPC, leaving a half-written temporary file that
// must go. createError strikes only opens with O_CREAT, openWriteError only opens of an existing
// file for writing, and openError every open. ENOSPC on create ends the save, unlike the EACCES of
// the next test.
INSTANTIATE_TEST_SUITE_P(
    SavesFaults, SavesSaveFaults,
    ::testing::Values(
        FaultCase{"DiskFullAtOnce", [](FaultyFileSystem& fs) { fs.writeError = ENOSPC, fs.writeAllowance = 0; },
                  "Disk full"},
        FaultCase{"DiskFullMidway", [](FaultyFileSystem& fs) { fs.writeError = ENOSPC, fs.writeAllowance = 4; },
                  "Disk full"},
        FaultCase{"QuotaExceeded", [](FaultyFileSystem& fs) { fs.writeError = EDQUOT, fs.writeAllowance = 0; },
                  "Disk full"},
        FaultCase{"WriteIoError", [](FaultyFileSystem& fs) { fs.writeError = EIO, fs.writeAllowance = 0; },
                  "I/O error 5"},
        FaultCase{"FlushFails", [](FaultyFileSystem& fs) { fs.fsyncError = EIO; }, "I/O error 5"},
        FaultCase{"RenameFails", [](FaultyFileSystem& fs) { fs.renameError = EBUSY; }, "I/O error 16"},
        FaultCase{"FileRefusesWrites", [](FaultyFileSystem& fs) { fs.openWriteError = EACCES; },
                  "File access denied"},
        FaultCase{"ReadOnlyFileSystem", [](FaultyFileSystem& fs) { fs.openWriteError = EROFS; },
                  "File access denied"},
        FaultCase{"NoRoomForNewFile", [](FaultyFileSystem& fs) { fs.createError = ENOSPC; }, "Disk full"},
        FaultCase{"TooManyOpenFiles", [](FaultyFileSystem& fs) { fs.openError = EMFILE; }, "Too many open files"}),
    [](const auto& info) { return std::string(info.param.name); });

// With the folder refusing new files, an existing target is written in place. A target that does
// not exist yet has nothing to write into, so that save fails and leaves no file behind.
TEST_F(SavesSave, FolderRefusingNewFilesWritesAWritableFileInPlace) {
    Put(Path("game.savl"), OldText);
    FaultyFileSystem fs;
    fs.createError = EACCES;
    SaveFileSafely(Path("game.savl"), NewText, fs);
    EXPECT_EQ(Contents(Path("game.savl")), NewText);

    EXPECT_EQ(ErrorOf([&] { SaveFileSafely(Path("new.savl"), NewText, fs); }), "File access denied");
    EXPECT_EQ(Names(), std::set<std::string>{"game.savl"});
}

// The folder refuses new files, so the file is written in place; when that
// fails part-way the old bytes go back and the error is still reported.
TEST_F(SavesSave, FailedInPlaceWritePutsTheOldBytesBack) {
    // The second row sets the allowance to exactly the old length, so the write fails right at the
    // old end and the file never grows. In the third row the shorter text is written in full and
    // only cutting the old tail fails. truncateError is still set while the old bytes go back, so
    // putting them back cannot depend on a truncate that works.
    const struct {
        const char* name;
        std::string newText;
        std::function<void(FaultyFileSystem&)> fault;
        const char* text;
    } cases[] = {
        {"disk full midway", NewText, [](FaultyFileSystem& fs) { fs.writeError = ENOSPC, fs.writeAllowance = 4; },
         "Disk full"},
        {"longer text, disk full past the old end", std::string(OldText.size() * 2, '9'),
         [](FaultyFileSystem& fs) { fs.writeError = ENOSPC, fs.writeAllowance = OldText.size(); }, "Disk full"},
        {"cutting the tail fails", NewText, [](FaultyFileSystem& fs) { fs.truncateError = EIO; }, "I/O error 5"},
    };
    for (const auto& c : cases) {
        Put(Path("game.savl"), OldText);
        FaultyFileSystem fs;
        fs.createError = EACCES;
        // The fault strikes once, so the writes that put the old bytes back succeed.
        fs.writeErrorOnce = true;
        c.fault(fs);
        EXPECT_EQ(ErrorOf([&] { SaveFileSafely(Path("game.savl"), c.newText, fs); }), c.text) << c.name;
        fs.truncateError = 0;
        EXPECT_EQ(Contents(Path("game.savl")), OldText) << c.name;
        EXPECT_EQ(Names(), std::set<std::string>{"game.savl"}) << c.name;
    }
}

// Once the new file has taken the old one's place the save is done; a folder
// that cannot be flushed afterwards is no reason to report a failure.
TEST_F(SavesSave, FolderFlushFailingAfterTheRenameIsNoError) {
    Put(Path("game.savl"), OldText);
    FaultyFileSystem fs;
    // folderFsyncError strikes only an fsync on a folder, so the file itself flushes and only the
    // flush after the rename fails.
    fs.folderFsyncError = EIO;
    EXPECT_EQ(ErrorOf([&] { SaveFileSafely(Path("game.savl"), NewText, fs); }), "no error");
    EXPECT_EQ(Contents(Path("game.savl")), NewText);
}

// A save killed between writing its hidden temporary file and the rename
// leaves that file behind; the next save of the same target clears such
// leftovers, and only those.
TEST_F(SavesSave, NextSaveRemovesLeftoverTemporaryFilesOfItsTarget) {
    // A leftover of game.savl is a dot, the target name, a dot, eight hexadecimal digits and .tmp.
    // Each name here breaks that pattern in one place and must keep its bytes.
    const std::set<std::string> others = {
        ".other.savl.0badf00d.tmp",   // another target's leftover
        ".game.savl.0badf00d.tmp.x",  // not the pattern
        ".game.savl.0badf0.tmp",      // tag too short
        ".game.savl.zzzzzzzz.tmp",    // tag not hexadecimal
        "game.savl.0badf00d.tmp",     // not hidden
        ".game.savl.bak",
    };
    for (const auto& name : others) Put(Path(name), "keep");
    // Two names that do match the pattern; both must be gone after the save.
    Put(Path(".game.savl.0badf00d.tmp"), "half a save");
    Put(Path(".game.savl.12345678.tmp"), "another half");
    Put(Path("game.savl"), OldText);

    SaveFileSafely(Path("game.savl"), NewText);

    // Only the kept names and the saved file remain, so both matching leftovers and the save's own
    // temporary file are gone.
    std::set<std::string> expected = others;
    expected.insert("game.savl");
    EXPECT_EQ(Names(), expected);
    for (const auto& name : others) EXPECT_EQ(Contents(Path(name)), "keep") << name;
}

// Temporary names are cut to fit the 255-byte limit of a file name; the
// clean-up after a save must still tell a target's own leftovers from those
// of a longer name starting with the same bytes. Names that fit whole have
// their leftovers cleared; a cut one could be another target's and stays.
TEST_F(SavesSave, LeftoversOfLongNamesAreTakenOnlyByTheirOwnTarget) {
    // A leftover name is the target plus 14 bytes, so a 241-byte name gives 1 + 241 + 1 + 8 + 4 =
    // 255 and fits whole, while 242 gives 256 and is cut. Each row gives the saved length, the
    // other length, and whether the saved name's own leftover is cleared. In no row may the other
    // name's leftover be taken.
    const struct {
        std::size_t saved, other;
        bool ownCleared;
    } cases[] = {
        {241, 242, true}, {241, 255, true}, {240, 241, true}, {100, 241, true}, {242, 243, false}, {255, 241, false},
    };
    for (const auto& c : cases) {
        const std::string saved(c.saved, 'a'), other(c.other, 'a');
        // A save that dies before its rename leaves its temporary file.
        FaultyFileSystem dying;
        // renameError stops the save before its rename and unlinkError stops its clean-up, so the
        // temporary file stays.
        dying.renameError = EIO;
        dying.unlinkError = EIO;
        // Saves name through the dying file system and returns the one name this added besides the
        // target, which is that save's leftover.
        const auto leftoverOf = [&](const std::string& name) {
            const std::set<std::string> before = Names();
            Put(Path(name), OldText);
            EXPECT_NE(ErrorOf([&] { SaveFileSafely(Path(name), NewText, dying); }), "no error");
            std::set<std::string> added = Names();
            for (const auto& old : before) added.erase(old);
            added.erase(name);
            EXPECT_EQ(added.size(), 1u) << c.saved << "/" << c.other;
            // An empty name stands in when nothing was added, and the failed count above already
            // reports it.
            return added.empty() ? std::string() : *added.begin();
        };
        const std::string own = leftoverOf(saved);
        const std::string others = leftoverOf(other);

        // A save on the real file system, whose clean-up is what the row checks.
        SaveFileSafely(Path(saved), NewText);

        EXPECT_EQ(Contents(Path(saved)), NewText);
        EXPECT_EQ(Names().count(others), 1u) << "a " << c.saved << "-byte name took the leftover of a " << c.other
                                             << "-byte one";
        EXPECT_EQ(Names().count(own), c.ownCleared ? 0u : 1u) << "own leftover of a " << c.saved << "-byte name";
        // The folder is emptied between rows, so one row's leftovers are not counted in the next.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
    }
}

using SavesLoad = SavesFolder;

// A file exactly as long as the limit is read whole and not marked cut. With limit 4 the first
// four bytes come back and CutShort is set.
TEST_F(SavesLoad, ReadsRegularFilesUpToTheLimit) {
    Put(Path("game.savl"), "0123456789");
    const LoadedFile whole = LoadFileSafely(Path("game.savl"), 10);
    EXPECT_EQ(whole.Bytes, "0123456789");
    EXPECT_FALSE(whole.CutShort);
    const LoadedFile cut = LoadFileSafely(Path("game.savl"), 4);
    EXPECT_EQ(cut.Bytes, "0123");
    EXPECT_TRUE(cut.CutShort);
}

// Only regular files load: a folder, a FIFO and /dev/null are access errors. Missing files and
// malformed paths get the same texts as when saving, except that a missing file is File not found.
TEST_F(SavesLoad, RefusesWhatIsNotARegularFile) {
    std::filesystem::create_directory(Path("folder.savl"));
    ASSERT_EQ(mkfifo(Path("pipe.savl").c_str(), 0644), 0);  // no writer: a blocking open would hang
    Put(Path("plain"), "");
    ASSERT_EQ(symlink("loop.savl", Path("loop.savl").c_str()), 0);
    const struct {
        std::string path;
        const char* text;
    } cases[] = {
        {Path("missing.savl"), "File not found"},
        {Path("no-such-folder/game.savl"), "Invalid filename"},
        {Path("plain/game.savl"), "Invalid filename"},
        {Path(std::string(300, 'a') + ".savl"), "Invalid filename"},
        {Path("loop.savl"), "Invalid filename"},
        {"", "Invalid filename"},
        {Path("folder.savl"), "File access denied"},
        {Path("pipe.savl"), "File access denied"},
        {"/dev/null", "File access denied"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf([&] { LoadFileSafely(c.path, 100); }), c.text) << c.path;
}

TEST_F(SavesLoad, SystemFailuresGetTheirTexts) {
    Put(Path("game.savl"), NewText);
    const FaultCase cases[] = {
        {"ReadIoError", [](FaultyFileSystem& fs) { fs.readError = EIO; }, "I/O error 5"},
        {"TooManyOpenFiles", [](FaultyFileSystem& fs) { fs.openError = ENFILE; }, "Too many open files"},
        {"AccessDenied", [](FaultyFileSystem& fs) { fs.openError = EACCES; }, "File access denied"},
    };
    for (const FaultCase& c : cases) {
        FaultyFileSystem fs;
        c.fault(fs);
        EXPECT_EQ(ErrorOf([&] { LoadFileSafely(Path("game.savl"), 100, fs); }), c.text) << c.name;
    }
}

// Whether a failed load may work a moment later: the file is fine, the
// moment is not.
TEST_F(SavesLoad, PassingFailuresAreToldApartFromTheFilesOwn) {
    Put(Path("game.savl"), NewText);
    std::filesystem::create_directory(Path("folder.savl"));
    ASSERT_EQ(mkfifo(Path("pipe.savl").c_str(), 0644), 0);
    const struct {
        const char* name;
        std::string path;
        std::function<void(FaultyFileSystem&)> fault;
        bool passing;
    } cases[] = {
        {"too many open files", Path("game.savl"), [](FaultyFileSystem& fs) { fs.openError = EMFILE; }, true},
        {"interrupted for ever", Path("game.savl"),
         [](FaultyFileSystem& fs) { fs.readError = EINTR, fs.readErrorTimes = 1000; }, true},
        {"read I/O error", Path("game.savl"), [](FaultyFileSystem& fs) { fs.readError = EIO; }, false},
        {"folder", Path("folder.savl"), [](FaultyFileSystem&) {}, false},
        {"FIFO", Path("pipe.savl"), [](FaultyFileSystem&) {}, false},
        {"missing folder", Path("none/game.savl"), [](FaultyFileSystem&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FaultyFileSystem fs;
        c.fault(fs);
        try {
            LoadFileSafely(c.path, 100, fs);
            // Reached only if the load succeeded, which no row allows.
            ADD_FAILURE() << "loaded";
        } catch (const FileError& error) {
            EXPECT_EQ(error.Passing(), c.passing) << error.what();
        }
    }
}

using SavesRename = SavesFolder;

// Setting a file aside never replaces another: not one that was there
// before, nor one that another program makes just before the rename.
TEST_F(SavesRename, NeverReplacesAFile) {
    // Each row gives a label, whether the name is taken beforehand, a fault, and the expected
    // outcome. Without renameat2 (EINVAL or ENOSYS) the move falls back and still works.
    // beforeRename also runs before link, so a file made just then is still not replaced.
    const auto makeTaken = [this](const char*) { Put(Path("aside"), "someone else's"); };
    const std::vector<RenameCase> cases = {
        {"free name", false, [](FaultyFileSystem&) {}, RenameOutcome::Renamed},
        {"taken name", true, [](FaultyFileSystem&) {}, RenameOutcome::NameTaken},
        {"taken just before", false, [&](FaultyFileSystem& fs) { fs.beforeRename = makeTaken; },
         RenameOutcome::NameTaken},
        {"no renameat2 on this file system, free name", false,
         [](FaultyFileSystem& fs) { fs.noReplaceError = EINVAL; }, RenameOutcome::Renamed},
        {"no renameat2 in this kernel, free name", false, [](FaultyFileSystem& fs) { fs.noReplaceError = ENOSYS; },
         RenameOutcome::Renamed},
        {"no renameat2, taken just before", false,
         [&](FaultyFileSystem& fs) { fs.noReplaceError = EINVAL, fs.beforeRename = makeTaken; },
         RenameOutcome::NameTaken},
        {"refused", false, [](FaultyFileSystem& fs) { fs.renameError = EACCES; }, RenameOutcome::Failed},
    };
    CheckRenames(cases);
    // A missing source is a plain failure, not a taken name.
    EXPECT_EQ(RenameWithoutReplacing(Path("missing"), Path("elsewhere")), RenameOutcome::Failed);
}

} // namespace
} // namespace veltrix
