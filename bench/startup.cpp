// Start-up time and memory of the game, run on demand, never as a test:
//   startup [program] [runs]
// Runs itself under tools/with-display.sh (its own Xvfb with the evilwm
// window manager, as the smoke tests use), then runs the program `runs` times
// (7 by default), each from the program's folder, and reports the time from
// exec to the main window being mapped on the screen (median, min, max) and
// VmRSS/VmHWM 3 s after start.
// The environment is passed on as it is (SDL_AUDIODRIVER included), so the
// audio device opens as it would for a player.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Die(const std::string& message) {
    std::fprintf(stderr, "startup: %s\n", message.c_str());
    std::exit(1);
}

// Runs this tool again on a display of its own unless it already is on one.
void EnsureOwnDisplay(char** argv) {
    const char* own = std::getenv("VELTRIX_OWN_DISPLAY");
    const char* display = std::getenv("DISPLAY");
    if (own && display && std::strcmp(own, display) == 0) return;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) Die("cannot find myself");
    self[n] = 0;
    std::vector<char*> args{const_cast<char*>("bash"), const_cast<char*>(VELTRIX_WITH_DISPLAY), self};
    for (char** arg = argv + 1; *arg; ++arg) args.push_back(*arg);
    args.push_back(nullptr);
    execvp("bash", args.data());
    Die(std::string("cannot run ") + VELTRIX_WITH_DISPLAY + ": " + std::strerror(errno));
}

// Windows may go away while they are looked at; such errors are no news.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

std::optional<long> WindowPid(Display* x, Window window) {
    static const Atom pidAtom = XInternAtom(x, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) !=
            Success || !data)
        return std::nullopt;
    std::optional<long> pid;
    if (items == 1 && format == 32) pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
    return pid;
}

// The program's main window is on the screen: mapped itself, or (under the
// window manager) the frame around it was mapped. Frames are override-redirect
// windows like the program's own pop-ups, so only a frame's child counts.
bool ShowsWindowOf(Display* x, const XMapEvent& map, pid_t pid) {
    const Window window = map.window;
    if (!map.override_redirect && WindowPid(x, window) == pid) return true;
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, window, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) found = WindowPid(x, children[i]) == pid;
    if (children) XFree(children);
    return found;
}

long StatusKiB(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

struct Run {
    double milliseconds = 0;
    long rssKiB = 0;
    long hwmKiB = 0;
};

Run RunOnce(Display* x, const std::string& program, const std::string& folder) {
    const Window root = DefaultRootWindow(x);
    XSelectInput(x, root, SubstructureNotifyMask);
    XSync(x, True);  // drop events of earlier runs
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Run run;
    const int fd = ConnectionNumber(x);
    for (bool shown = false; !shown;) {
        while (!shown && XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == MapNotify && ShowsWindowOf(x, event.xmap, pid)) {
                run.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                shown = true;
            }
        }
        if (shown) break;
        if (Clock::now() - start > std::chrono::seconds(30)) Die("no window within 30 s");
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) Die("the program ended before its window showed");
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 5);
    }
    std::this_thread::sleep_until(start + std::chrono::seconds(3));
    run.rssKiB = StatusKiB(pid, "VmRSS");
    run.hwmKiB = StatusKiB(pid, "VmHWM");
    kill(pid, SIGTERM);
    int status;
    waitpid(pid, &status, 0);
    return run;
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    EnsureOwnDisplay(argv);
    std::string program = argc > 1 ? argv[1] : "";
    if (program.empty()) {
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) Die("cannot find myself");
        self[n] = 0;
        program = std::string(self, std::strrchr(self, '/')) + "/veltrix";
    }
    if (program.front() != '/') {
        char here[4096];
        if (!getcwd(here, sizeof here)) Die("no current folder");
        program = std::string(here) + "/" + program;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const std::string folder = program.substr(0, program.rfind('/'));

    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const std::string display = std::getenv("DISPLAY");
    Display* x = XOpenDisplay(display.c_str());
    if (!x) Die("cannot open " + display);
    XSetErrorHandler(IgnoreXError);

    std::vector<Run> results;
    for (int i = 0; i < runs; ++i) {
        results.push_back(RunOnce(x, program, folder));
        std::printf("run %d: window after %.1f ms, VmRSS %.1f MiB, VmHWM %.1f MiB\n", i + 1,
                    results.back().milliseconds, results.back().rssKiB / 1024.0, results.back().hwmKiB / 1024.0);
    }
    std::vector<double> times;
    std::vector<long> rss, hwm;
    for (const Run& r : results) {
        times.push_back(r.milliseconds);
        rss.push_back(r.rssKiB);
        hwm.push_back(r.hwmKiB);
    }
    std::printf("start-up to main window: median %.1f ms, min %.1f ms, max %.1f ms (%d runs)\n", Median(times),
                *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()), runs);
    std::printf("memory 3 s after start: VmRSS median %.1f MiB, VmHWM median %.1f MiB\n", Median(rss) / 1024.0,
                Median(hwm) / 1024.0);
    XCloseDisplay(x);
    return 0;
}
