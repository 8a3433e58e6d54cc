// What the editor tests stand on: an Xvfb display of the test's own (a free
// display number chosen by the server), windows and pictures of it through
// Xlib, the editor processes found by their parent in /proc, and the report
// file the editor writes when ZENDARI_EDITOR_REPORT names one ("shown ID
// VALUE", "at ID X Y W H", "widget NAME X Y W H", "loaded PART", "control
// SPACE INDEX POSITION").
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessSupport.h"

namespace zendari::test {

// An X error of a test's request (a window that went while the test looked
// at it) makes the request return a failure instead of ending the process.
inline int KeepGoingOnXError(Display*, XErrorEvent*) { return 0; }

// Xvfb on the first free display; DISPLAY names it while the object lives.
class XvfbDisplay {
public:
    XvfbDisplay() {
        XSetErrorHandler(KeepGoingOnXError);
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // Ended by the system with the test, even one that crashes or runs
        // out of time.
        std::vector<std::string> args = {"setpriv", "--pdeathsig", "TERM",         "Xvfb",
                                         "-displayfd", "3",         "-screen",     "0",
                                         "1280x1024x24", "-nolisten", "tcp",       "-noreset"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "setpriv", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) return;
        name_ = ":" + number;
        setenv("DISPLAY", name_.c_str(), 1);
        display_ = XOpenDisplay(name_.c_str());
    }
    ~XvfbDisplay() {
        if (display_) XCloseDisplay(display_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        unsetenv("DISPLAY");
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    Display* display() const { return display_; }
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

// A mapped top-level window of the size given: the host's window.
inline Window HostWindow(Display* d, int width, int height) {
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width),
                                         static_cast<unsigned>(height), 0, 0, 0x808080);
    XMapWindow(d, w);
    XSync(d, False);
    return w;
}

inline Window ParentOf(Display* d, Window w) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    return parent;
}

// Whether `ancestor` holds `w` somewhere below it.
inline bool IsInside(Display* d, Window w, Window ancestor) {
    for (Window p = ParentOf(d, w); p != 0; p = ParentOf(d, p))
        if (p == ancestor) return true;
    return false;
}

// Every window below `top` whose class name (WM_CLASS) is `name`.
inline void FindByClass(Display* d, Window top, const std::string& name, std::vector<Window>& found) {
    XClassHint hint{};
    if (XGetClassHint(d, top, &hint)) {
        if (hint.res_class && name == hint.res_class) found.push_back(top);
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, top, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) FindByClass(d, children[i], name, found);
    if (children) XFree(children);
}

// A picture of a screen rectangle: 0xRRGGBB per pixel, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    std::size_t DistinctColours() const {
        return std::set<uint32_t>(pixels.begin(), pixels.end()).size();
    }
    // Pixels that differ from `other` inside the rectangle (same picture size).
    int Differences(const Picture& other, int x, int y, int w, int h) const {
        int n = 0;
        for (int r = y; r < y + h && r < height; ++r)
            for (int c = x; c < x + w && c < width; ++c) {
                const std::size_t i = static_cast<std::size_t>(r * width + c);
                n += pixels[i] != other.pixels[i];
            }
        return n;
    }
    // As a PPM file beside the test's other files, for a person to look at.
    void Save(const std::string& path) const {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (uint32_t p : pixels) {
            const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8),
                                 static_cast<char>(p)};
            out.write(rgb, 3);
        }
    }
};

inline Picture TakePicture(Display* d, int x, int y, int width, int height) {
    Picture p;
    XSync(d, False);
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return p;
    p.width = width;
    p.height = height;
    p.pixels.reserve(static_cast<std::size_t>(width * height));
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            p.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, c, r) & 0xffffff));
    XDestroyImage(image);
    return p;
}

// The processes whose parent is `parent` and whose command line holds
// `word` (the editor: "--plugin-editor").
inline std::vector<pid_t> ChildrenWith(pid_t parent, const std::string& word) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(text.substr(close + 2));
        char state = 0;
        pid_t ppid = 0;
        fields >> state >> ppid;
        if (ppid != parent) continue;
        std::string command = ReadText((entry.path() / "cmdline").string());
        if (command.find(word) != std::string::npos) found.push_back(std::stoi(name));
    }
    return found;
}

// Whether process `pid` is gone altogether (not even a zombie left to reap).
inline bool ProcessGone(pid_t pid) {
    return !std::filesystem::exists("/proc/" + std::to_string(pid));
}

struct ControlPlace {
    int x = 0, y = 0, width = 0, height = 0;
};

// The editor's report: the last value shown per parameter, and the places of
// the shown page's controls.
struct EditorReport {
    std::map<int, double> shown;
    std::map<int, ControlPlace> places;
    std::map<std::string, ControlPlace> widgets;  // by object name
    int loads = 0;        // states loaded
    int loadedPart = -1;  // the part edited after the last one
    std::map<std::pair<int, int>, int> controls;  // by space and index, as the last load left them
};

inline EditorReport ReadEditorReport(const std::string& path) {
    EditorReport r;
    std::istringstream lines(ReadText(path));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "widget") {
            std::string name;
            ControlPlace& p = r.widgets[(words >> name, name)];
            words >> p.x >> p.y >> p.width >> p.height;
            continue;
        }
        int id = 0;
        words >> id;
        if (verb == "loaded") {
            ++r.loads;
            r.loadedPart = id;
        } else if (verb == "control") {
            int index = 0, position = 0;
            words >> index >> position;
            r.controls[{id, index}] = position;
        } else if (verb == "shown") {
            words >> r.shown[id];
        } else if (verb == "at") {
            ControlPlace& p = r.places[id];
            words >> p.x >> p.y >> p.width >> p.height;
        }
    }
    return r;
}

// Runs xdotool with `args` (pointer moves, clicks, wheel) on the test's display.
inline bool Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    ChildProcess tool(all, {}, "/dev/null", "/dev/null");
    return tool.Started() && tool.Wait(std::chrono::milliseconds(5000)) == 0;
}

}  // namespace zendari::test
