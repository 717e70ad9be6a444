// Saved-game files on Windows: wide-character names, error texts, the old
// file kept through every fault, and the calls that put a save in place.
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "SavesFilesFixture.h"
#include "core/files/FileError.h"
#include "core/files/SafeFile.h"
#include "core/files/UnsavedCopies.h"

namespace veltrix {
namespace {

using testing::FaultyFileSystem;
using testing::FromUtf8;
using WindowsFiles = testing::SavesFolder;

std::wstring Wide(const std::string& utf8) { return FromUtf8(utf8).wstring(); }

std::string SaveError(const std::string& path, const std::string& bytes, FileSystem& fs = SystemFileSystem()) {
    try {
        SaveFileSafely(path, bytes, fs);
    } catch (const FileError& error) {
        return error.what();
    }
    return "";
}

std::string LoadError(const std::string& path) {
    try {
        LoadFileSafely(path, 100);
    } catch (const FileError& error) {
        return error.what();
    }
    return "";
}

TEST(FileErrorText, SystemCodesBecomeTheGameTexts) {
    const struct {
        int error;
        PathUse use;
        const char* text;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, PathUse::OpenExisting, "File not found"},
        {ERROR_FILE_NOT_FOUND, PathUse::CreateNew, "Invalid filename"},
        {ERROR_PATH_NOT_FOUND, PathUse::OpenExisting, "Invalid filename"},
        {ERROR_INVALID_NAME, PathUse::CreateNew, "Invalid filename"},
        {ERROR_FILENAME_EXCED_RANGE, PathUse::CreateNew, "Invalid filename"},
        {ERROR_TOO_MANY_OPEN_FILES, PathUse::OpenExisting, "Too many open files"},
        {ERROR_ACCESS_DENIED, PathUse::CreateNew, "File access denied"},
        {ERROR_SHARING_VIOLATION, PathUse::OpenExisting, "File access denied"},
        {ERROR_LOCK_VIOLATION, PathUse::Transfer, "File access denied"},
        {ERROR_WRITE_PROTECT, PathUse::CreateNew, "File access denied"},
        {ERROR_DISK_FULL, PathUse::Transfer, "Disk full"},
        {ERROR_HANDLE_DISK_FULL, PathUse::Transfer, "Disk full"},
        {1295, PathUse::Transfer, "Disk full"},  // quota exceeded
        {ERROR_FILE_NOT_FOUND, PathUse::Transfer, "I/O error 2"},
        {ERROR_IO_DEVICE, PathUse::Transfer, "I/O error 1117"},
        {ERROR_CRC, PathUse::Transfer, "I/O error 23"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileErrorText(c.error, c.use), c.text) << "error " << c.error;
}

// Names in any script save and load: the path goes to Windows as UTF-16.
TEST_F(WindowsFiles, NamesInAnyScriptSaveAndLoad) {
    for (const std::string name : {"中途存档.savl", "Größe.savl", "игра.savl", "🐍 ß.savl"}) {
        SCOPED_TRACE(name);
        SaveFileSafely(Path(name), "bytes of " + name);
        EXPECT_EQ(LoadFileSafely(Path(name), 100).Bytes, "bytes of " + name);
        EXPECT_TRUE(Names().count(name)) << "saved under its own name";
    }
    EXPECT_EQ(Names().size(), 4u) << "nothing left beside them";
}

TEST_F(WindowsFiles, ASaveReplacesTheOldFileWhole) {
    Put(Path("game.savl"), std::string(5000, 'o'));
    SaveFileSafely(Path("game.savl"), "new");
    EXPECT_EQ(Contents(Path("game.savl")), "new");
    EXPECT_EQ(Names(), std::set<std::string>{"game.savl"});
}

// The faults a player meets on Windows: each is reported, and the file that
// was there stays as it was.
TEST_F(WindowsFiles, RefusedTargetsKeepTheOldFile) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* text;
    };
    HANDLE held = INVALID_HANDLE_VALUE;
    const Case cases[] = {
        {"read-only", [](const std::string& path) { ::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY); },
         "File access denied"},
        {"held open without sharing",
         [&](const std::string& path) {
             held = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
         },
         "File access denied"},
        {"held open for reading only",
         [&](const std::string& path) {
             held = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
         },
         "File access denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Path(std::string(c.what) + ".savl");
        Put(path, "old bytes");
        c.make(path);
        EXPECT_EQ(SaveError(path, "new bytes"), c.text);
        if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held), held = INVALID_HANDLE_VALUE;
        ::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(Contents(path), "old bytes");
    }
    EXPECT_EQ(Names().size(), 3u) << "no temporary file left";
}

TEST_F(WindowsFiles, NamesThatCannotBeFiles) {
    std::filesystem::create_directory(FromUtf8(Path("folder.savl")));
    const struct {
        std::string path;
        const char* text;
    } cases[] = {
        {Path("missing/game.savl"), "Invalid filename"},
        {Path("a*b.savl"), "Invalid filename"},
        {Path("a?b.savl"), "Invalid filename"},
        {Path("folder.savl"), "File access denied"},
        {std::string("bad \xff utf-8.savl"), "Invalid filename"},
        {"", "Invalid filename"},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveError(c.path, "bytes"), c.text) << c.path;
    EXPECT_EQ(Names(), std::set<std::string>{"folder.savl"});
}

// A full disk cannot be made under every system the tests run on: the
// file calls fail as a full disk makes them fail.
TEST_F(WindowsFiles, CallFailuresKeepTheOldFile) {
    struct Case {
        const char* what;
        std::function<void(FaultyFileSystem&)> fault;
        const char* text;
    };
    const Case cases[] = {
        {"disk full at once", [](FaultyFileSystem& fs) { fs.writeError = ERROR_DISK_FULL, fs.writeAllowance = 0; },
         "Disk full"},
        {"disk full midway", [](FaultyFileSystem& fs) { fs.writeError = ERROR_DISK_FULL, fs.writeAllowance = 4; },
         "Disk full"},
        {"no room for the new file", [](FaultyFileSystem& fs) { fs.createError = ERROR_DISK_FULL; }, "Disk full"},
        {"flush fails", [](FaultyFileSystem& fs) { fs.flushError = ERROR_IO_DEVICE; }, "I/O error 1117"},
        {"replace refused", [](FaultyFileSystem& fs) { fs.replaceError = ERROR_SHARING_VIOLATION; },
         "File access denied"},
        {"replace and move fail",
         [](FaultyFileSystem& fs) { fs.replaceError = ERROR_INVALID_FUNCTION, fs.renameError = ERROR_IO_DEVICE; },
         "I/O error 1117"},
        {"too many open files", [](FaultyFileSystem& fs) { fs.openError = ERROR_TOO_MANY_OPEN_FILES; },
         "Too many open files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(Path("game.savl"), "old bytes");
        FaultyFileSystem fs;
        c.fault(fs);
        EXPECT_EQ(SaveError(Path("game.savl"), "new bytes, longer", fs), c.text);
        EXPECT_EQ(Contents(Path("game.savl")), "old bytes");
        EXPECT_EQ(Names(), std::set<std::string>{"game.savl"}) << "no temporary file left";
    }
}

// A new file is moved into place; an existing one replaced, which keeps its
// attributes; where the file system cannot replace, the move does it.
TEST_F(WindowsFiles, AnExistingFileIsReplacedANewOneMovedIntoPlace) {
    FaultyFileSystem fresh;
    SaveFileSafely(Path("game.savl"), "first", fresh);
    EXPECT_EQ(fresh.calls, std::vector<std::string>{"move"});

    FaultyFileSystem existing;
    SaveFileSafely(Path("game.savl"), "second", existing);
    EXPECT_EQ(existing.calls, std::vector<std::string>{"replace"});
    EXPECT_EQ(Contents(Path("game.savl")), "second");

    FaultyFileSystem unsupported;
    unsupported.replaceError = ERROR_INVALID_FUNCTION;
    SaveFileSafely(Path("game.savl"), "third", unsupported);
    EXPECT_EQ(unsupported.calls, (std::vector<std::string>{"replace", "move"}));
    EXPECT_EQ(Contents(Path("game.savl")), "third");
    EXPECT_EQ(Names(), std::set<std::string>{"game.savl"});
}

// A replace that fails half-way can take the old file away and leave the
// new bytes under the temporary name: if the move then fails too, those
// bytes are all there is, and they stay.
struct HalfWayReplace : FaultyFileSystem {
    bool Replace(const std::wstring& target, const std::wstring&) override {
        calls.push_back("replace");
        ::DeleteFileW(target.c_str());
        ::SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
        return false;
    }
};

// The move to the target fails; a move to any other name works.
struct HalfWayReplaceStuck : HalfWayReplace {
    bool Move(const std::wstring& from, const std::wstring& to, DWORD flags) override {
        calls.push_back("move");
        if (to.size() >= 9 && to.compare(to.size() - 9, 9, L"game.savl") == 0) {
            ::SetLastError(ERROR_IO_DEVICE);
            return false;
        }
        return FileSystem::Move(from, to, flags);
    }
};

TEST_F(WindowsFiles, AHalfWayReplaceKeepsTheNewBytes) {
    Put(Path("game.savl"), "old bytes");
    HalfWayReplace moved;
    SaveFileSafely(Path("game.savl"), "new bytes", moved);
    EXPECT_EQ(moved.calls, (std::vector<std::string>{"replace", "move"}));
    EXPECT_EQ(Contents(Path("game.savl")), "new bytes");
}

// When the move after a half-way replace fails too, the new bytes are all
// there is: they get a name no clean-up takes, and the error names it.
TEST_F(WindowsFiles, BytesAHalfWayReplaceLeftAloneAreKeptUnderTheirOwnName) {
    HalfWayReplaceStuck movesAside;  // the temporary file moves to the kept name
    HalfWayReplace copiesAside;      // no move works: the bytes are written there anew
    copiesAside.renameError = ERROR_IO_DEVICE;
    const std::string kept = Path("game.savl.unsaved-20261213-011500");
    const struct {
        FaultyFileSystem* fs;
        std::string bytes, kept;
    } saves[] = {{&movesAside, "newer bytes", kept}, {&copiesAside, "newest bytes", kept + "-2"}};
    for (const auto& save : saves) {
        SCOPED_TRACE(save.bytes);
        Put(Path("game.savl"), "old bytes");
        EXPECT_EQ(SaveError(Path("game.savl"), save.bytes, *save.fs), KeptSaveText("I/O error 1117", save.kept));
        EXPECT_EQ(Contents(save.kept), save.bytes);
    }
    EXPECT_EQ(Names(), (std::set<std::string>{"game.savl.unsaved-20261213-011500",
                                              "game.savl.unsaved-20261213-011500-2"}));

    SaveFileSafely(Path("game.savl"), "a later save");
    EXPECT_EQ(UnsavedCopiesOf(Path("game.savl")), (std::vector<std::string>{kept + "-2", kept}))
        << "no clean-up takes them";
}

// A save killed before its move leaves its temporary file; the next save of
// the same name removes it, and no other file.
TEST_F(WindowsFiles, LeftoversOfTheSameNameAreRemoved) {
    Put(Path(".game.savl.0123abcd.tmp"), "leftover");
    Put(Path(".other.savl.0123abcd.tmp"), "another game's");
    Put(Path(".game.savl.0123abcg.tmp"), "not a name a save makes");
    SaveFileSafely(Path("game.savl"), "bytes");
    EXPECT_EQ(Names(), (std::set<std::string>{"game.savl", ".other.savl.0123abcd.tmp", ".game.savl.0123abcg.tmp"}));
}

TEST_F(WindowsFiles, LoadsRefuseWhatIsNoFile) {
    std::filesystem::create_directory(FromUtf8(Path("folder.savl")));
    EXPECT_EQ(LoadError(Path("none.savl")), "File not found");
    EXPECT_EQ(LoadError(Path("missing/none.savl")), "Invalid filename");
    EXPECT_EQ(LoadError(Path("folder.savl")), "File access denied");
    EXPECT_EQ(LoadError("NUL"), "File access denied") << "a device is no saved game";
}

TEST_F(WindowsFiles, ALoadStopsAtItsLimit) {
    Put(Path("big.savl"), std::string(150, 'x'));
    const LoadedFile loaded = LoadFileSafely(Path("big.savl"), 100);
    EXPECT_EQ(loaded.Bytes, std::string(100, 'x'));
    EXPECT_TRUE(loaded.CutShort);
}

// Whether a failed load may work a moment later: the file is fine, the
// moment is not.
TEST_F(WindowsFiles, PassingLoadFailuresAreToldApartFromTheFilesOwn) {
    Put(Path("game.savl"), "bytes");
    Put(Path("held.savl"), "bytes");
    std::filesystem::create_directory(FromUtf8(Path("folder.savl")));
    // Another program writing it, sharing nothing.
    const HANDLE held = ::CreateFileW(Wide(Path("held.savl")).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                      nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const struct {
        const char* name;
        std::string path;
        std::function<void(FaultyFileSystem&)> fault;
        bool passing;
    } cases[] = {
        {"held without sharing", Path("held.savl"), [](FaultyFileSystem&) {}, true},
        {"too many open files", Path("game.savl"),
         [](FaultyFileSystem& fs) { fs.openError = ERROR_TOO_MANY_OPEN_FILES; }, true},
        {"read I/O error", Path("game.savl"), [](FaultyFileSystem& fs) { fs.readError = ERROR_IO_DEVICE; }, false},
        {"folder", Path("folder.savl"), [](FaultyFileSystem&) {}, false},
        {"device", "NUL", [](FaultyFileSystem&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FaultyFileSystem fs;
        c.fault(fs);
        try {
            LoadFileSafely(c.path, 100, fs);
            ADD_FAILURE() << "loaded";
        } catch (const FileError& error) {
            EXPECT_EQ(error.Passing(), c.passing) << error.what();
        }
    }
    ::CloseHandle(held);
}

// Setting a file aside never replaces another: not one that was there
// before, nor one that another program makes just before the move.
TEST_F(WindowsFiles, RenamingNeverReplacesAFile) {
    const auto makeTaken = [this](const std::wstring&) { Put(Path("aside"), "someone else's"); };
    const std::vector<RenameCase> cases = {
        {"free name", false, [](FaultyFileSystem&) {}, RenameOutcome::Renamed},
        {"taken name", true, [](FaultyFileSystem&) {}, RenameOutcome::NameTaken},
        {"taken just before", false, [&](FaultyFileSystem& fs) { fs.beforeMove = makeTaken; },
         RenameOutcome::NameTaken},
        {"refused", false, [](FaultyFileSystem& fs) { fs.renameError = ERROR_ACCESS_DENIED; }, RenameOutcome::Failed},
    };
    CheckRenames(cases);
}

} // namespace
} // namespace veltrix
