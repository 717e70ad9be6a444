// A save in a process of its own whose file calls each run for real, the
// last one followed by TerminateProcess on itself: it dies with no
// clean-up of any kind. Windows has no fork, so the test program starts
// itself again, running only the child test below.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "SafeSaveCrash.h"
#include "system/windows/FileSystem.h"

namespace veltrix::testing {

namespace {

// The exit code the child gives TerminateProcess. The parent tells a kill apart from an ordinary
// end of the child by this code alone.
constexpr UINT KilledCode = 0xDEAD;
constexpr char CaseVariable[] = "VELTRIX_CRASH_CASE";
constexpr char FolderVariable[] = "VELTRIX_CRASH_FOLDER";
constexpr char CallsVariable[] = "VELTRIX_CRASH_CALLS";

// Each file call runs for real first, and only then is counted. The call that brings the count to
// zero has its effect on disk, but its caller never sees the result. For example, with 3, an Open,
// a Write and a Flush all complete, and the process dies right after the Flush.
class KillingFileSystem : public FileSystem {
public:
    explicit KillingFileSystem(int calls) : left_(calls) {}

    HANDLE Open(const std::wstring& path, DWORD access, DWORD sharing, DWORD disposition, DWORD flags) override {
        return Then(FileSystem::Open(path, access, sharing, disposition, flags));
    }
    bool Read(HANDLE file, void* buffer, DWORD size, DWORD* got) override {
        return Then(FileSystem::Read(file, buffer, size, got));
    }
    bool Write(HANDLE file, const void* buffer, DWORD size, DWORD* written) override {
        return Then(FileSystem::Write(file, buffer, size, written));
    }
    bool Flush(HANDLE file) override { return Then(FileSystem::Flush(file)); }
    bool Close(HANDLE file) override { return Then(FileSystem::Close(file)); }
    DWORD FileType(HANDLE file) override { return Then(FileSystem::FileType(file)); }
    DWORD Attributes(const std::wstring& path) override { return Then(FileSystem::Attributes(path)); }
    bool Replace(const std::wstring& target, const std::wstring& replacement) override {
        return Then(FileSystem::Replace(target, replacement));
    }
    bool Move(const std::wstring& from, const std::wstring& to, DWORD flags) override {
        return Then(FileSystem::Move(from, to, flags));
    }
    bool Remove(const std::wstring& path) override { return Then(FileSystem::Remove(path)); }
    std::vector<std::wstring> ListFolder(const std::wstring& folder) override {
        return Then(FileSystem::ListFolder(folder));
    }
    SYSTEMTIME LocalTime() override { return Then(FileSystem::LocalTime()); }

private:
    template <typename Result>
    Result Then(Result result) {
        // The count is decremented before the test. A start of 0 or less passes zero without ever
        // equalling it, so that child is never killed and its save runs to the end.
        if (--left_ == 0) ::TerminateProcess(::GetCurrentProcess(), KilledCode);
        return result;
    }
    int left_;
};

std::wstring Wide(const std::string& text) {
    // Each UTF-8 byte yields at most one UTF-16 unit, so text.size() units already suffice. Empty
    // text or a failed conversion returns 0, which gives an empty string.
    std::wstring wide(text.size() * 2 + 1, L'\0');
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                           static_cast<int>(wide.size()));
    wide.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return wide;
}

// The child's part: nothing unless started by RunSaveKilledAfter.
TEST(SafeSaveCrashChild, SavesUntilKilled) {
    const char* index = std::getenv(CaseVariable);
    const char* folder = std::getenv(FolderVariable);
    const char* calls = std::getenv(CallsVariable);
    // The same program also runs this test in an ordinary run. Without all three variables it
    // skips instead of saving.
    if (!index || !folder || !calls) GTEST_SKIP() << "runs only as the child of the crash test";
    KillingFileSystem fs(std::atoi(calls));
    // The index is taken as given. It must be within CrashCases, because nothing here checks it.
    RunCrashSave(CrashCases[std::strtoul(index, nullptr, 10)], folder, fs);
}

} // namespace

// The test program is started again, filtered to the child test, and gets its case, folder and
// call budget through inherited environment variables. The parent waits for it to end. A missing
// path or a failed start gives Broken.
CrashRun RunSaveKilledAfter(std::size_t index, const std::string& folder, int calls) {
    wchar_t self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    // A length of MAX_PATH means the path was cut short, so it cannot be used to start the child.
    if (length == 0 || length >= MAX_PATH) return CrashRun::Broken;
    // The quotes keep an executable path with spaces as one argument.
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=SafeSaveCrashChild.SavesUntilKilled";

    // The child inherits the variables; the folder's name may be any UTF-8.
    ::SetEnvironmentVariableW(Wide(CaseVariable).c_str(), std::to_wstring(index).c_str());
    ::SetEnvironmentVariableW(Wide(FolderVariable).c_str(), Wide(folder).c_str());
    ::SetEnvironmentVariableW(Wide(CallsVariable).c_str(), std::to_wstring(calls).c_str());
    // The handle must be inheritable, with inheritance turned on at CreateProcessW, for the
    // child's output to go to NUL.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE quiet = ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = quiet;
    startup.hStdOutput = quiet;
    startup.hStdError = quiet;
    PROCESS_INFORMATION child{};
    const bool started = ::CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                          &startup, &child) != 0;
    // The variables are cleared straight after the start. Otherwise a later run of the child test
    // in this process would find them and save instead of skipping.
    for (const char* name : {CaseVariable, FolderVariable, CallsVariable})
        ::SetEnvironmentVariableW(Wide(name).c_str(), nullptr);
    if (quiet != INVALID_HANDLE_VALUE) ::CloseHandle(quiet);
    if (!started) return CrashRun::Broken;

    ::WaitForSingleObject(child.hProcess, INFINITE);
    // If GetExitCodeProcess fails, this start value of 1 makes the run count as Broken.
    DWORD code = 1;
    ::GetExitCodeProcess(child.hProcess, &code);
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
    if (code == KilledCode) return CrashRun::Killed;
    return code == 0 ? CrashRun::Finished : CrashRun::Broken;
}

} // namespace veltrix::testing
