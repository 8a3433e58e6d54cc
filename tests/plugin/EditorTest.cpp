// The plug-in's editor in real hosts on an Xvfb display of the test's own:
// the LV2 UI module loaded by a small host of the test (a window of its own
// as the editor's parent, the UI's port writes recorded as a host records
// them) and by jalv.gtk3 on a JACK server of the test's own. The editor's
// window must sit inside the host's, show the pages, move its slider for a
// host value, send the slider the user moves back as the parameter's new
// value, and leave no process behind however the editor or the host ends.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <lv2/data-access/data-access.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ClapHost.h"
#include "FileSupport.h"
#include "HostParameters.h"
#include "JackTestSupport.h"
#include "Lv2Host.h"
#include "ParameterCatalogue.h"
#include "PluginInstrument.h"
#include "PluginTestSupport.h"
#include "SequencerApply.h"
#include "SequencerEdit.h"
// Last: Xlib's macros (Bool, None, Status) would break the headers above.
#include "EditorTestSupport.h"

namespace zendari::test {
namespace {

constexpr const char* editorUri = "https://zendari.org/plugins/zendari#editor";
constexpr const char* speedSymbol = "sound298";  // the 8D page's Speed slider
constexpr auto editorWait = std::chrono::milliseconds(20000);

int ParameterId(const std::string& symbol) {
    const std::vector<HostParameter> list = HostParameterList();
    for (std::size_t id = 0; id < list.size(); ++id)
        if (list[id].symbol == symbol) return static_cast<int>(id);
    return -1;
}

const Lv2World& World() {
    static const Lv2World world;
    return world;
}

uint32_t PortIndex(const std::string& symbol) {
    const Lv2World& world = World();
    const LilvPlugin* plugin = world.Plugin(zendariUri);
    LilvNode* node = lilv_new_string(world.world(), symbol.c_str());
    const LilvPort* port = plugin ? lilv_plugin_get_port_by_symbol(plugin, node) : nullptr;
    lilv_node_free(node);
    return port ? lilv_port_get_index(plugin, port) : UINT32_MAX;
}

// The editor writes what it shows and where its controls are into this
// file (the same for every editor the test opens).
std::string UseReportFile() {
    const std::string path = TempPath("editor-report-" + std::to_string(getpid()) + ".txt");
    std::remove(path.c_str());
    setenv("ZENDARI_EDITOR_REPORT", path.c_str(), 1);
    return path;
}

std::string PortSymbol(uint32_t index) {
    const LilvPlugin* plugin = World().Plugin(zendariUri);
    const LilvPort* port = plugin ? lilv_plugin_get_port_by_index(plugin, index) : nullptr;
    return port ? lilv_node_as_string(lilv_port_get_symbol(plugin, port)) : std::string();
}

// An LV2 host with the plug-in (the lilv host of the plug-in tests) and its
// editor, loaded from the plug-in's module as a host loads an LV2 UI: the
// parent window, URID map, options, idle interface and instance access as
// features. A value the host sets goes to the plug-in's port and to the UI
// (port_event); the UI's writes are kept as the host's values and go to the
// plug-in's port; every idle runs one block and then the UI's idle.
class Lv2EditorHost {
public:
    // `scale`: the host's ui:scaleFactor option (0: none given).
    Lv2EditorHost(Window parent, Lv2Host& dsp, float scale = 0.0f) : dsp_(dsp), scale_(scale) {
        module_ = dlopen((LV2Bundle() + "/zendari_plugin_dsp.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module_) return;
        const auto entry =
            reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(module_, "lv2ui_descriptor"));
        for (uint32_t i = 0; entry && (descriptor_ = entry(i)) != nullptr; ++i)
            if (std::string(descriptor_->URI) == editorUri) break;
        if (!descriptor_) return;
        map_ = {this, [](LV2_URID_Map_Handle h, const char* uri) {
                    auto& ids = static_cast<Lv2EditorHost*>(h)->urids_;
                    return ids.emplace(uri, static_cast<LV2_URID>(ids.size() + 1)).first->second;
                }};
        options_[0] = {LV2_OPTIONS_INSTANCE, 0, map_.map(this, LV2_PARAMETERS__sampleRate),
                       sizeof rate_, map_.map(this, LV2_ATOM__Float), &rate_};
        options_[1] = {LV2_OPTIONS_INSTANCE, 0, map_.map(this, LV2_UI__scaleFactor), sizeof scale_,
                       map_.map(this, LV2_ATOM__Float), &scale_};
        options_[scale_ > 0.0f ? 2 : 1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
        dataAccess_.data_access = lilv_instance_get_descriptor(dsp_.Instance())->extension_data;
        features_ = {{LV2_URID__map, &map_},
                     {LV2_UI__parent, reinterpret_cast<void*>(parent)},
                     {LV2_UI__idleInterface, nullptr},
                     {LV2_OPTIONS__options, options_},
                     {LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle(dsp_.Instance())},
                     {LV2_DATA_ACCESS_URI, &dataAccess_}};
        std::vector<const LV2_Feature*> list;
        for (const LV2_Feature& f : features_) list.push_back(&f);
        list.push_back(nullptr);
        handle_ = descriptor_->instantiate(descriptor_, zendariUri, LV2Bundle().c_str(), Write, this,
                                           &widget_, list.data());
        if (handle_ && descriptor_->extension_data)
            idle_ = static_cast<const LV2UI_Idle_Interface*>(
                descriptor_->extension_data(LV2_UI__idleInterface));
    }
    ~Lv2EditorHost() {
        if (handle_) descriptor_->cleanup(handle_);
        if (module_) dlclose(module_);
    }
    Lv2EditorHost(const Lv2EditorHost&) = delete;
    Lv2EditorHost& operator=(const Lv2EditorHost&) = delete;

    bool Open() const { return handle_ != nullptr && idle_ != nullptr; }
    Window Widget() const { return reinterpret_cast<Window>(widget_); }
    void Idle() {
        Run({});
        if (Open()) idle_->idle(handle_);
    }
    void Run(const std::vector<TimedMidi>& events) {
        std::vector<float> left(256), right(256);
        dsp_.Run(256, events, left.data(), right.data());
    }
    void SetPort(uint32_t port, float value) {
        dsp_.SetControl(PortSymbol(port), value);
        descriptor_->port_event(handle_, port, sizeof value, 0, &value);
    }
    // The host's value of a port the UI wrote, if it wrote it.
    std::optional<float> Written(uint32_t port) const {
        const auto at = written_.find(port);
        if (at == written_.end()) return std::nullopt;
        return at->second;
    }
    // The MIDI messages the UI sent to the plug-in's event input.
    const std::vector<std::array<uint8_t, 3>>& Notes() const { return notes_; }
    // How many ports the UI has written.
    std::size_t WrittenCount() const { return written_.size(); }
    // Waits for `condition`, running the UI's idle as a host does meanwhile.
    bool IdleUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds limit = editorWait) {
        return WaitFor(
            [&] {
                Idle();
                return condition();
            },
            limit);
    }

private:
    static std::string LV2Bundle() { return std::string(ZENDARI_LV2_BUNDLE); }
    static void Write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol,
                      const void* buffer) {
        auto* host = static_cast<Lv2EditorHost*>(controller);
        if (protocol == host->map_.map(host, LV2_ATOM__eventTransfer)) {
            const auto* atom = static_cast<const LV2_Atom*>(buffer);
            if (atom->type == host->map_.map(host, LV2_MIDI__MidiEvent) && atom->size == 3) {
                const auto* bytes = reinterpret_cast<const uint8_t*>(atom + 1);
                host->notes_.push_back({bytes[0], bytes[1], bytes[2]});
            }
            return;
        }
        if (protocol != 0 || size != sizeof(float)) return;
        const float value = *static_cast<const float*>(buffer);
        host->written_[port] = value;
        host->dsp_.SetControl(PortSymbol(port), value);
    }

    Lv2Host& dsp_;
    LV2_Extension_Data_Feature dataAccess_{};
    void* module_ = nullptr;
    const LV2UI_Descriptor* descriptor_ = nullptr;
    LV2UI_Handle handle_ = nullptr;
    LV2UI_Widget widget_ = nullptr;
    const LV2UI_Idle_Interface* idle_ = nullptr;
    std::map<std::string, LV2_URID> urids_;
    LV2_URID_Map map_{};
    float rate_ = 48000.0f;
    float scale_;
    LV2_Options_Option options_[3]{};
    std::vector<LV2_Feature> features_;
    std::map<uint32_t, float> written_;
    std::vector<std::array<uint8_t, 3>> notes_;
};

class EditorInHost : public ::testing::Test {
protected:
    void SetUp() override {
        UseNoUserDataFolder();
        ASSERT_NE(x_.display(), nullptr) << "Xvfb did not start (scripts/setup.sh installs it)";
        report_ = UseReportFile();
        speedId_ = ParameterId(speedSymbol);
        speedPort_ = PortIndex(speedSymbol);
        ASSERT_GE(speedId_, 0);
        ASSERT_NE(speedPort_, UINT32_MAX);
    }
    // The pictures stay for a person to look at only when something failed.
    void TearDown() override {
        unsetenv("ZENDARI_EDITOR_REPORT");
        std::remove(report_.c_str());
        if (!HasFailure())
            for (const std::string& picture : pictures_) std::remove(picture.c_str());
    }
    void Save(const Picture& picture, const std::string& name) {
        pictures_.push_back(TempPath(name));
        picture.Save(pictures_.back());
    }
    EditorReport Report() const { return ReadEditorReport(report_); }

    XvfbDisplay x_;
    std::string report_;
    int speedId_ = -1;
    uint32_t speedPort_ = 0;
    std::vector<std::string> pictures_;
};

TEST_F(EditorInHost, ShowsThePagesInsideTheHostsWindowAndBindsBothWays) {
    Display* d = x_.display();
    const Window parent = HostWindow(d, 820, 640);
    Lv2Host dsp(World(), 48000.0, 256);
    auto host = std::make_unique<Lv2EditorHost>(parent, dsp);
    ASSERT_TRUE(host->Open());
    const std::vector<pid_t> editors = ChildrenWith(getpid(), "--plugin-editor");
    ASSERT_EQ(editors.size(), 1u);
    ASSERT_NE(host->Widget(), 0u);
    EXPECT_TRUE(IsInside(d, host->Widget(), parent));

    // The 8D page shows, its Speed slider placed on the screen.
    ASSERT_TRUE(host->IdleUntil([&] { return Report().places.count(speedId_) > 0; }));
    const ControlPlace slider = Report().places.at(speedId_);
    Picture first;
    EXPECT_TRUE(host->IdleUntil([&] {
        first = TakePicture(d, 0, 0, 820, 640);
        return first.DistinctColours() > 50u;
    })) << "the editor's window looks empty";
    Save(first, "editor-in-host.ppm");

    // The host sets the value: the slider moves to it.
    host->SetPort(speedPort_, 40.0f);
    ASSERT_TRUE(host->IdleUntil([&] {
        const EditorReport r = Report();
        return r.shown.count(speedId_) && r.shown.at(speedId_) == 40.0;
    }));
    ASSERT_TRUE(host->IdleUntil([&] {
        return TakePicture(d, 0, 0, 820, 640)
                   .Differences(first, slider.x, slider.y, slider.width, slider.height) > 0;
    })) << "the slider did not move on the screen";
    EXPECT_FALSE(host->Written(speedPort_)) << "the host's own value came back as an edit";

    // A MIDI program change played into the plug-in: the values it moved
    // inside the instrument reach the editor, told by no host.
    const auto shownLines = [&] { return CountOf(ReadText(report_), "shown "); };
    const int shownBefore = shownLines();
    host->Run({ProgramChange(0, 4)});
    EXPECT_TRUE(host->IdleUntil([&] { return shownLines() >= shownBefore + 5; }))
        << "the program change did not reach the editor: " << shownLines() - shownBefore;

    // The user turns the wheel over the slider: the host gets the new value.
    ASSERT_TRUE(Xdotool({"mousemove", std::to_string(slider.x + slider.width / 2),
                         std::to_string(slider.y + slider.height / 2), "click", "5", "click", "5"}));
    ASSERT_TRUE(host->IdleUntil([&] { return host->Written(speedPort_).has_value(); }));
    const float edited = *host->Written(speedPort_);
    EXPECT_NE(edited, 40.0f);
    EXPECT_GE(edited, 0.0f);
    EXPECT_LE(edited, 128.0f);
    EXPECT_EQ(edited, std::round(edited)) << "a slider's host value is a whole step";

    // The user picks the next program in the toolbar's selector: the part's
    // sound parameters that differ reach the host.
    const EditorReport places = Report();
    ASSERT_TRUE(places.widgets.count("ctl34001"));
    const ControlPlace selector = places.widgets.at("ctl34001");
    const std::size_t writtenBefore = host->WrittenCount();
    ASSERT_TRUE(Xdotool({"mousemove", std::to_string(selector.x + selector.width / 2),
                         std::to_string(selector.y + selector.height / 2), "click", "1"}));
    host->IdleUntil([] { return false; }, std::chrono::milliseconds(300));  // the list opens
    ASSERT_TRUE(Xdotool({"key", "Down", "Return"}));
    EXPECT_TRUE(host->IdleUntil([&] { return host->WrittenCount() >= writtenBefore + 5; }))
        << "the program's values did not reach the host: " << host->WrittenCount() - writtenBefore;

    // A key of the on-screen keyboard, pressed and let go: a note on and off
    // for the plug-in's MIDI input.
    ASSERT_TRUE(places.widgets.count("keyboardKeys"));
    const ControlPlace keys = places.widgets.at("keyboardKeys");
    ASSERT_TRUE(Xdotool({"mousemove", std::to_string(keys.x + keys.width / 3),
                         std::to_string(keys.y + keys.height * 3 / 4), "click", "1"}));
    EXPECT_TRUE(host->IdleUntil([&] { return host->Notes().size() >= 2; }));
    ASSERT_GE(host->Notes().size(), 2u);
    EXPECT_EQ(host->Notes()[0][0] & 0xf0, 0x90);
    EXPECT_GT(host->Notes()[0][2], 0);
    EXPECT_EQ(host->Notes()[1][0] & 0xf0, 0x80);
    EXPECT_EQ(host->Notes()[1][1], host->Notes()[0][1]);

    // Closing the editor ends and reaps its process at once.
    host.reset();
    EXPECT_TRUE(ProcessGone(editors[0]));
}

// Two instances' editors in one host, closed first-opened-first and the other
// way round: the one left keeps working, and nothing stays behind.
TEST_F(EditorInHost, TwoEditorsClosedInEitherOrderLeaveNoProcess) {
    Display* d = x_.display();
    for (const bool firstOpenedFirst : {true, false}) {
        SCOPED_TRACE(firstOpenedFirst ? "first opened closes first" : "last opened closes first");
        std::array<std::unique_ptr<Lv2Host>, 2> dsps;
        std::array<std::unique_ptr<Lv2EditorHost>, 2> hosts;
        std::array<pid_t, 2> pids{};
        for (int i = 0; i < 2; ++i) {
            const std::vector<pid_t> before = ChildrenWith(getpid(), "--plugin-editor");
            dsps[i] = std::make_unique<Lv2Host>(World(), 48000.0, 256);
            hosts[i] = std::make_unique<Lv2EditorHost>(HostWindow(d, 820, 640), *dsps[i]);
            ASSERT_TRUE(hosts[i]->Open());
            const std::vector<pid_t> after = ChildrenWith(getpid(), "--plugin-editor");
            ASSERT_EQ(after.size(), before.size() + 1);
            for (pid_t p : after)
                if (std::find(before.begin(), before.end(), p) == before.end()) pids[i] = p;
        }
        const int closing = firstOpenedFirst ? 0 : 1;
        const int staying = 1 - closing;
        hosts[closing].reset();
        EXPECT_TRUE(ProcessGone(pids[closing]));
        EXPECT_FALSE(ProcessGone(pids[staying]));
        const float value = firstOpenedFirst ? 17.0f : 23.0f;
        hosts[staying]->SetPort(speedPort_, value);
        EXPECT_TRUE(hosts[staying]->IdleUntil([&] {
            const EditorReport r = Report();
            return r.shown.count(speedId_) && r.shown.at(speedId_) == value;
        })) << "the editor left open stopped answering";
        hosts[staying].reset();
        EXPECT_TRUE(ProcessGone(pids[staying]));
    }
    EXPECT_TRUE(ChildrenWith(getpid(), "--plugin-editor").empty());
}

const clap_plugin_gui_t* ClapGui(ClapHost& host) {
    return static_cast<const clap_plugin_gui_t*>(
        host.Plugin()->get_extension(host.Plugin(), CLAP_EXT_GUI));
}

// Embeds the CLAP editor into `parent` and shows it.
bool ShowClapEditor(ClapHost& host, const clap_plugin_gui_t& gui, Window parent) {
    clap_window_t window{};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = parent;
    return gui.set_parent(host.Plugin(), &window) && gui.show(host.Plugin());
}

// Waits for `condition`, running the host's blocks and timers (the editor's
// idle) meanwhile.
bool ClapIdleUntil(ClapHost& host, const std::function<bool()>& condition) {
    std::vector<float> left(256), right(256);
    return WaitFor(
        [&] {
            host.Process(256, {}, left.data(), right.data());
            host.RunTimers();
            return condition();
        },
        editorWait);
}

// The CLAP module's editor: created for X11, embedded with set_parent,
// idled through the host's timer; a host value sent in a process block
// reaches it, the user's edit comes back as a parameter event, and the
// host's size is followed. Then floating: a window of its own.
TEST_F(EditorInHost, ClapGuiEmbedsTheEditorAndBindsBothWays) {
    Display* d = x_.display();
    ClapHost host(BuildTreeClapModule(), 48000.0, 256);
    const clap_plugin_gui_t* gui = ClapGui(host);
    ASSERT_NE(gui, nullptr);
    ASSERT_TRUE(gui->is_api_supported(host.Plugin(), CLAP_WINDOW_API_X11, false));
    ASSERT_TRUE(gui->create(host.Plugin(), CLAP_WINDOW_API_X11, false));
    EXPECT_TRUE(ChildrenWith(getpid(), "--plugin-editor").empty()) << "started before it had a window";
    const Window parent = HostWindow(d, 820, 640);
    ASSERT_TRUE(ShowClapEditor(host, *gui, parent));
    const std::vector<pid_t> editors = ChildrenWith(getpid(), "--plugin-editor");
    ASSERT_EQ(editors.size(), 1u);
    ASSERT_GT(host.Timers(), 0u) << "no timer for the editor's idle";
    const auto idleUntil = [&](const std::function<bool()>& condition) {
        return ClapIdleUntil(host, condition);
    };
    ASSERT_TRUE(idleUntil([&] { return Report().places.count(speedId_) > 0; }));
    std::vector<Window> zendari;
    FindByClass(d, parent, "Zendari", zendari);
    EXPECT_FALSE(zendari.empty()) << "the editor's window is not inside the host's";

    std::vector<float> left(256), right(256);
    host.Process(256, {ClapParam(0, static_cast<clap_id>(speedId_), 40.0)}, left.data(), right.data());
    ASSERT_TRUE(idleUntil([&] {
        const EditorReport r = Report();
        return r.shown.count(speedId_) && r.shown.at(speedId_) == 40.0;
    })) << "the host's value did not reach the editor";

    const ControlPlace slider = Report().places.at(speedId_);
    const std::size_t before = host.Sent().size();
    ASSERT_TRUE(Xdotool({"mousemove", std::to_string(slider.x + slider.width / 2),
                         std::to_string(slider.y + slider.height / 2), "click", "5"}));
    std::optional<double> edited;
    ASSERT_TRUE(idleUntil([&] {
        for (std::size_t i = before; i < host.Sent().size(); ++i)
            if (host.Sent()[i].first == static_cast<clap_id>(speedId_)) edited = host.Sent()[i].second;
        return edited.has_value();
    })) << "the edit did not reach the host";
    EXPECT_NE(*edited, 40.0);
    EXPECT_EQ(host.Value(static_cast<clap_id>(speedId_)), *edited) << "the plug-in has another value";

    // The host gives the editor another size: its window follows.
    ASSERT_TRUE(gui->set_size(host.Plugin(), 900, 700));
    EXPECT_TRUE(idleUntil([&] {
        XWindowAttributes a{};
        return XGetWindowAttributes(d, zendari.front(), &a) && a.width == 900 && a.height == 700;
    })) << "the editor's window kept its size";

    gui->hide(host.Plugin());
    gui->destroy(host.Plugin());
    EXPECT_TRUE(ProcessGone(editors[0]));
    EXPECT_EQ(host.Timers(), 0u);

    // Floating, where a host asks for it: a window of its own.
    ASSERT_TRUE(gui->create(host.Plugin(), CLAP_WINDOW_API_X11, true));
    ASSERT_TRUE(gui->show(host.Plugin()));
    const std::vector<pid_t> floating = ChildrenWith(getpid(), "--plugin-editor");
    ASSERT_EQ(floating.size(), 1u);
    EXPECT_EQ(ReadText("/proc/" + std::to_string(floating[0]) + "/cmdline").find("--parent-window"),
              std::string::npos);
    EXPECT_TRUE(idleUntil([&] {
        std::vector<Window> own;
        FindByClass(d, DefaultRootWindow(d), "Zendari", own);
        for (Window w : own) {
            XWindowAttributes a{};
            if (ParentOf(d, w) == DefaultRootWindow(d) && XGetWindowAttributes(d, w, &a) &&
                a.map_state == IsViewable)
                return true;
        }
        return false;
    })) << "no window of its own shown";
    gui->hide(host.Plugin());
    gui->destroy(host.Plugin());
    EXPECT_TRUE(ProcessGone(floating[0]));
}

// A scale the CLAP host sets after the editor opened (set_scale): the
// editor starts again at it inside the same parent window, the host is told
// the scaled size, and the old process is gone.
TEST_F(EditorInHost, AClapScaleChangeAfterOpeningRescalesTheEditor) {
    Display* d = x_.display();
    ClapHost host(BuildTreeClapModule(), 48000.0, 256);
    const clap_plugin_gui_t* gui = ClapGui(host);
    ASSERT_NE(gui, nullptr);
    ASSERT_TRUE(gui->create(host.Plugin(), CLAP_WINDOW_API_X11, false));
    const Window parent = HostWindow(d, 1300, 1000);
    ASSERT_TRUE(ShowClapEditor(host, *gui, parent));
    const auto idleUntil = [&](const std::function<bool()>& condition) {
        return ClapIdleUntil(host, condition);
    };
    const auto shownWidth = [&] {
        std::vector<Window> inside;
        FindByClass(d, parent, "Zendari", inside);
        for (Window w : inside) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return a.width;
        }
        return 0;
    };
    ASSERT_TRUE(idleUntil([&] { return std::abs(shownWidth() - 800) <= 2; })) << shownWidth();
    const std::vector<pid_t> first = ChildrenWith(getpid(), "--plugin-editor");
    ASSERT_EQ(first.size(), 1u);

    ASSERT_TRUE(gui->set_scale(host.Plugin(), 1.5));
    EXPECT_TRUE(idleUntil([&] { return std::abs(shownWidth() - 1200) <= 2; })) << shownWidth();
    EXPECT_TRUE(ProcessGone(first[0]));
    EXPECT_EQ(ChildrenWith(getpid(), "--plugin-editor").size(), 1u);
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(gui->get_size(host.Plugin(), &width, &height));
    EXPECT_NEAR(width, 1200, 2);
    EXPECT_NEAR(height, 900, 2);
    gui->hide(host.Plugin());
    gui->destroy(host.Plugin());
    EXPECT_TRUE(ChildrenWith(getpid(), "--plugin-editor").empty());
}

// An editor program that is missing, or ends without a window, leaves the
// host an empty window to embed (given none, a GTK host ends on the X
// error), and nothing running.
TEST_F(EditorInHost, WithoutItsProgramTheHostStillGetsAWindow) {
    Display* d = x_.display();
    Lv2Host dsp(World(), 48000.0, 256);
    const std::string quitter = TempPath("editor-that-quits");
    std::ofstream(quitter) << "#!/bin/sh\nexit 0\n";
    chmod(quitter.c_str(), 0755);
    for (const std::string& program : {TempPath("no-such-editor"), quitter}) {
        SCOPED_TRACE(program);
        setenv("ZENDARI_EDITOR_PROGRAM", program.c_str(), 1);
        const Window parent = HostWindow(d, 820, 640);
        {
            Lv2EditorHost host(parent, dsp);
            ASSERT_TRUE(host.Open());
            ASSERT_NE(host.Widget(), 0u);
            EXPECT_TRUE(IsInside(d, host.Widget(), parent));
            host.Idle();
            EXPECT_TRUE(ChildrenWith(getpid(), "--plugin-editor").empty());
        }
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned count = 0;
        ASSERT_TRUE(XQueryTree(d, parent, &root, &up, &children, &count));
        if (children) XFree(children);
        EXPECT_EQ(count, 0u) << "the empty window stayed";
    }
    unsetenv("ZENDARI_EDITOR_PROGRAM");
    std::remove(quitter.c_str());
}

// The host's scale factor (LV2 ui:scaleFactor) scales the editor, and the
// host is told the scaled size.
TEST_F(EditorInHost, TheHostsScaleFactorScalesTheEditor) {
    Display* d = x_.display();
    Lv2Host dsp(World(), 48000.0, 256);
    for (const float scale : {1.0f, 1.5f}) {
        SCOPED_TRACE(scale);
        Lv2EditorHost host(HostWindow(d, 1300, 1000), dsp, scale);
        ASSERT_TRUE(host.Open());
        XWindowAttributes a{};
        ASSERT_TRUE(host.IdleUntil([&] {
            return XGetWindowAttributes(d, host.Widget(), &a) && a.map_state == IsViewable;
        }));
        EXPECT_NEAR(a.width, 800 * scale, 2);
        EXPECT_NEAR(a.height, 600 * scale, 2);
    }
}

// The instrument's state in a session an LV2 host saved (Turtle) replaced by
// `value`.
std::string WithStateValue(const std::string& turtle, const std::string& value) {
    const std::size_t key = turtle.find("urn:distrho:instrument");
    const std::size_t open = turtle.find_first_not_of('"', turtle.find('"', key));
    const std::size_t close = turtle.find('"', open);
    if (key == std::string::npos || close == std::string::npos) return {};
    return turtle.substr(0, open) + value + turtle.substr(close);
}

// The instrument's state in a session an LV2 host saved.
std::string StateText(const std::string& turtle) {
    const std::size_t key = turtle.find("urn:distrho:instrument");
    if (key == std::string::npos) return {};
    const std::size_t open = turtle.find_first_not_of('"', turtle.find('"', key));
    return turtle.substr(open, turtle.find('"', open) - open);
}

// A state made on an instrument of the test's own: part 3 edited, its Speed
// slider at `speed` (part 5's too) and step 6 of its pattern playing key
// `key`.
struct PartThreeState {
    std::string text;
    int speedPosition = 0;
    int stepPosition = 0;  // the step-note control's position for the key
};

PartThreeState PartThreeStateWith(int speedIndex, int speed, int key) {
    PluginPlaces places;
    places.factoryFolder = ZENDARI_BUILD_DATA_DIR;
    const auto p = CreatePluginInstrument(48000.0, 256, places);
    SoundData& data = *p->instrument.data;
    PartSequence& sequence = p->instrument.synth->sequencerData.parts[2];
    sequence.rows[static_cast<std::size_t>(EditedPattern(data, 2) + sequence.measure)].steps[5][stepNote] = key;
    data.currentProgram[2][static_cast<std::size_t>(speedIndex)] = static_cast<uint8_t>(speed);
    data.currentProgram[4][static_cast<std::size_t>(speedIndex)] = static_cast<uint8_t>(speed);
    DecodedState decoded = DecodePluginState(SavePluginState(*p));
    decoded.state->editedPart = 2;
    return {EncodePluginState(*decoded.state), speed, PositionFor(data, 2, spaceStepNote, 5)};
}

// The editor shows the instance's own state (every part, the patterns): the
// one the host restored before opening it, and one restored while it is open.
TEST_F(EditorInHost, ShowsTheStateTheInstancePlays) {
    Display* d = x_.display();
    const int speedIndex = HostParameterList()[static_cast<std::size_t>(speedId_)].index;
    const PartThreeState first = PartThreeStateWith(speedIndex, 40, 72);
    const PartThreeState second = PartThreeStateWith(speedIndex, 90, 60);
    ASSERT_NE(first.stepPosition, second.stepPosition);
    Lv2Host dsp(World(), 48000.0, 256);
    const std::string session = dsp.SaveState();
    ASSERT_TRUE(dsp.RestoreState(WithStateValue(session, first.text)));

    Lv2EditorHost host(HostWindow(d, 820, 640), dsp);
    ASSERT_TRUE(host.Open());
    const std::pair<int, int> speed{spaceSound, speedIndex}, step{spaceStepNote, 5};
    ASSERT_TRUE(host.IdleUntil([&] { return Report().loads == 1; }));
    EditorReport r = Report();
    EXPECT_EQ(r.loadedPart, 2);
    EXPECT_EQ(r.controls[speed], first.speedPosition) << "part 3's sound";
    EXPECT_EQ(r.controls[step], first.stepPosition) << "part 3's pattern";

    ASSERT_TRUE(dsp.RestoreState(WithStateValue(session, second.text)));
    ASSERT_TRUE(host.IdleUntil([&] { return Report().loads == 2; }));
    r = Report();
    EXPECT_EQ(r.controls[speed], second.speedPosition);
    EXPECT_EQ(r.controls[step], second.stepPosition);
    EXPECT_EQ(host.WrittenCount(), 0u) << "the loaded state came back as edits";
}

// A MIDI program change for part 3 (no host parameter carries its sound),
// while the editor shows part 3: the editor takes the instance's state again
// and shows the new program's values.
TEST_F(EditorInHost, AProgramChangeOnAnotherPartMovesTheEditorsControls) {
    Display* d = x_.display();
    const int speedIndex = HostParameterList()[static_cast<std::size_t>(speedId_)].index;
    const PartThreeState edited = PartThreeStateWith(speedIndex, 113, 72);
    Lv2Host dsp(World(), 48000.0, 256);
    ASSERT_TRUE(dsp.RestoreState(WithStateValue(dsp.SaveState(), edited.text)));
    Lv2EditorHost host(HostWindow(d, 820, 640), dsp);
    ASSERT_TRUE(host.Open());
    const std::pair<int, int> speed{spaceSound, speedIndex};
    ASSERT_TRUE(host.IdleUntil([&] { return Report().loads == 1; }));
    ASSERT_EQ(Report().loadedPart, 2);
    ASSERT_EQ(Report().controls[speed], 113);

    host.Run({ProgramChange(0, 4, 2)});
    ASSERT_TRUE(host.IdleUntil([&] { return Report().loads == 2; }, std::chrono::milliseconds(5000)))
        << "the program change on part 3 did not reach the editor";
    PluginPlaces places;
    places.factoryFolder = ZENDARI_BUILD_DATA_DIR;
    const auto probe = CreatePluginInstrument(48000.0, 256, places);
    ASSERT_TRUE(LoadPluginState(*probe, StateText(dsp.SaveState())));
    ASSERT_NE(CurrentSoundPosition(*probe->instrument.data, 2, speedIndex), 113)
        << "part 3 did not load the program";
    const EditorReport r = Report();
    EXPECT_EQ(r.loadedPart, 2);
    int compared = 0;
    for (const HostParameter& h : HostParameterList()) {
        if (h.space != spaceSound || !r.controls.count({spaceSound, h.index})) continue;
        ++compared;
        EXPECT_EQ(r.controls.at({spaceSound, h.index}), CurrentSoundPosition(*probe->instrument.data, 2, h.index))
            << "sound parameter " << h.index;
    }
    EXPECT_GT(compared, 50);
    EXPECT_EQ(host.WrittenCount(), 0u) << "the program's values came back as edits";
}

// What the user edits in the editor that has no host parameter (the part
// being edited, part 3's sound, a pattern step) reaches the instance: the
// state its host saves holds it.
TEST_F(EditorInHost, EditsWithoutHostParametersReachTheInstance) {
    Display* d = x_.display();
    const int speedIndex = HostParameterList()[static_cast<std::size_t>(speedId_)].index;
    Lv2Host dsp(World(), 48000.0, 256);
    Lv2EditorHost host(HostWindow(d, 820, 640), dsp);
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(host.IdleUntil([&] {
        const EditorReport r = Report();
        return r.loads == 1 && r.widgets.count("partButton3") && r.places.count(speedId_);
    }));
    const EditorReport first = Report();
    // The host's session, decoded into an instrument of the test's own.
    PluginPlaces places;
    places.factoryFolder = ZENDARI_BUILD_DATA_DIR;
    const auto probe = CreatePluginInstrument(48000.0, 256, places);
    const auto session = [&] {
        const std::string text = StateText(dsp.SaveState());
        EXPECT_TRUE(LoadPluginState(*probe, text));
        return DecodePluginState(text).state.value_or(PluginState{});
    };
    const auto speedOf = [&](int part) { return CurrentSoundPosition(*probe->instrument.data, part, speedIndex); };
    const auto centre = [](const ControlPlace& p) {
        return std::vector<std::string>{"mousemove", std::to_string(p.x + p.width / 2),
                                        std::to_string(p.y + p.height / 2)};
    };
    const auto click = [&](const ControlPlace& p, const std::string& button) {
        std::vector<std::string> args = centre(p);
        args.insert(args.end(), {"click", button, "click", button});
        return Xdotool(args);
    };
    EXPECT_EQ(session().editedPart, 0);
    const int partOneSpeed = speedOf(0);
    const int partThreeSpeed = speedOf(2);

    // Part 3's button, then the wheel over the Speed slider it now shows.
    std::vector<std::string> press = centre(first.widgets.at("partButton3"));
    press.insert(press.end(), {"click", "1"});
    ASSERT_TRUE(Xdotool(press));
    EXPECT_TRUE(host.IdleUntil([&] { return session().editedPart == 2; }, std::chrono::milliseconds(5000)))
        << "the part switch did not reach the instance";
    ASSERT_TRUE(click(first.places.at(speedId_), "5"));
    EXPECT_TRUE(host.IdleUntil([&] { return session(), speedOf(2) != partThreeSpeed; },
                               std::chrono::milliseconds(5000)))
        << "part 3's Speed did not reach the instance";
    EXPECT_EQ(speedOf(0), partOneSpeed) << "part 1's sound moved";
    EXPECT_FALSE(host.Written(speedPort_)) << "part 3's edit went out as part 1's parameter";

    // The next program in the toolbar's selector, for part 3: its sound
    // reaches the instance's part 3, part 1's stays.
    const auto soundOf = [&](int part) {
        std::vector<int> positions;
        for (const HostParameter& h : HostParameterList())
            if (h.space == spaceSound) positions.push_back(CurrentSoundPosition(*probe->instrument.data, part, h.index));
        return positions;
    };
    session();
    const std::vector<int> partOne = soundOf(0), partThree = soundOf(2);
    const auto differing = [](const std::vector<int>& a, const std::vector<int>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    };
    std::vector<std::string> open = centre(first.widgets.at("ctl34001"));
    open.insert(open.end(), {"click", "1"});
    ASSERT_TRUE(Xdotool(open));
    host.IdleUntil([] { return false; }, std::chrono::milliseconds(300));  // the list opens
    ASSERT_TRUE(Xdotool({"key", "Down", "Return"}));
    EXPECT_TRUE(host.IdleUntil([&] { return session(), differing(soundOf(2), partThree) >= 5; },
                               std::chrono::milliseconds(5000)))
        << "the program chosen for part 3 did not reach the instance: "
        << differing(soundOf(2), partThree);
    EXPECT_EQ(differing(soundOf(0), partOne), 0) << "part 1's sound moved";

    // The sequencer page, and the wheel over its sixth note.
    ASSERT_TRUE(Xdotool(centre(first.widgets.at("tab7"))) && Xdotool({"click", "1"}));
    ASSERT_TRUE(host.IdleUntil([&] { return Report().widgets.count("step5") > 0; }));
    PartSequence& probed = probe->instrument.synth->sequencerData.parts[2];
    const auto noteOfStep6 = [&] {
        return probed.rows[static_cast<std::size_t>(EditedPattern(*probe->instrument.data, 2) + probed.measure)]
            .steps[5][zendari::stepNote];
    };
    session();
    const int32_t note = noteOfStep6();
    ASSERT_TRUE(click(Report().widgets.at("step5"), "4"));
    EXPECT_TRUE(host.IdleUntil([&] { return session(), noteOfStep6() != note; }, std::chrono::milliseconds(5000)))
        << "the pattern step did not reach the instance";
}

// A project opened in the editor (here the template, "New" with Ctrl+N)
// replaces the instance's whole state.
TEST_F(EditorInHost, AProjectOpenedInTheEditorBecomesTheInstancesState) {
    Display* d = x_.display();
    const int speedIndex = HostParameterList()[static_cast<std::size_t>(speedId_)].index;
    const PartThreeState edited = PartThreeStateWith(speedIndex, 40, 72);
    PluginPlaces places;
    places.factoryFolder = ZENDARI_BUILD_DATA_DIR;
    const auto probe = CreatePluginInstrument(48000.0, 256, places);
    PartSequence& probed = probe->instrument.synth->sequencerData.parts[2];
    const auto probedNote = [&] {
        return probed.rows[static_cast<std::size_t>(EditedPattern(*probe->instrument.data, 2) + probed.measure)]
            .steps[5][zendari::stepNote];
    };
    const auto probedSpeed = [&](int part = 2) {
        return CurrentSoundPosition(*probe->instrument.data, part, speedIndex);
    };
    const int templateSpeed = probedSpeed(), templatePartFive = probedSpeed(4);
    const int32_t templateNote = probedNote();
    ASSERT_NE(templateSpeed, edited.speedPosition);
    Lv2Host dsp(World(), 48000.0, 256);
    ASSERT_TRUE(dsp.RestoreState(WithStateValue(dsp.SaveState(), edited.text)));

    Lv2EditorHost host(HostWindow(d, 820, 640), dsp);
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(host.IdleUntil([&] { return Report().loads == 1 && Report().widgets.count("tab0"); }));
    ASSERT_TRUE(LoadPluginState(*probe, StateText(dsp.SaveState())));
    ASSERT_EQ(probedSpeed(), edited.speedPosition);
    ASSERT_EQ(probedSpeed(4), edited.speedPosition);
    const ControlPlace tab = Report().widgets.at("tab0");
    ASSERT_TRUE(Xdotool({"mousemove", std::to_string(tab.x + tab.width / 2),
                         std::to_string(tab.y + tab.height / 2), "click", "1", "key", "ctrl+n"}));
    EXPECT_TRUE(host.IdleUntil([&] {
        if (!LoadPluginState(*probe, StateText(dsp.SaveState()))) return false;
        // Part 5 is not edited: only the state carries it.
        return probedSpeed() == templateSpeed && probedNote() == templateNote &&
               probedSpeed(4) == templatePartFive;
    }, std::chrono::milliseconds(5000))) << "the instance kept its state: Speed " << probedSpeed(4);
    EXPECT_EQ(Report().loads, 1) << "the editor was sent its own project back";
}

// Whether the process has ended: gone, or a zombie its new parent has not
// reaped yet.
bool ProcessEnded(pid_t pid) {
    const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
    if (stat.empty()) return true;
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

// 8D axis values the host sets move the pad's markers in the editor.
TEST_F(EditorInHost, TheHostsAxisValuesShowOnThePad) {
    Display* d = x_.display();
    Lv2Host dsp(World(), 48000.0, 256);
    Lv2EditorHost host(HostWindow(d, 820, 640), dsp);
    ASSERT_TRUE(host.Open());
    ASSERT_TRUE(host.IdleUntil([&] { return Report().widgets.count("ctl1990") > 0; }));
    const ControlPlace pad = Report().widgets.at("ctl1990");
    Picture before;
    ASSERT_TRUE(host.IdleUntil([&] {
        before = TakePicture(d, 0, 0, 820, 640);
        return before.DistinctColours() > 50u;
    }));
    const uint32_t x = PortIndex("part01_axis1"), y = PortIndex("part01_axis2");
    ASSERT_NE(x, UINT32_MAX);
    const float startX = dsp.Control("part01_axis1");
    host.SetPort(x, startX < 0.5f ? 0.9f : 0.1f);
    host.SetPort(y, startX < 0.5f ? 0.9f : 0.1f);
    EXPECT_TRUE(host.IdleUntil([&] {
        return TakePicture(d, 0, 0, 820, 640).Differences(before, pad.x, pad.y, pad.width, pad.height) > 20;
    }, std::chrono::milliseconds(5000))) << "the pad did not move";
}

// A floating editor with an unsaved edit, closed by hand (the window
// manager's close button: WM_DELETE_WINDOW), ends at once: the host's
// session keeps the instrument, and no "Save changes?" question holds it.
TEST_F(EditorInHost, AFloatingEditorClosesWithoutAskingToSave) {
    Display* d = x_.display();
    Lv2Host dsp(World(), 48000.0, 256);
    Lv2EditorHost host(0, dsp);
    ASSERT_TRUE(host.Open());
    const std::vector<pid_t> editors = ChildrenWith(getpid(), "--plugin-editor");
    ASSERT_EQ(editors.size(), 1u);
    ASSERT_TRUE(host.IdleUntil([&] { return Report().places.count(speedId_) > 0; }));
    const ControlPlace slider = Report().places.at(speedId_);
    ASSERT_TRUE(Xdotool({"mousemove", std::to_string(slider.x + slider.width / 2),
                         std::to_string(slider.y + slider.height / 2), "click", "5"}));
    ASSERT_TRUE(host.IdleUntil([&] { return host.Written(speedPort_).has_value(); }));

    std::vector<Window> found;
    FindByClass(d, DefaultRootWindow(d), "Zendari", found);
    Window own = 0;
    for (Window w : found)
        if (ParentOf(d, w) == DefaultRootWindow(d)) own = w;
    ASSERT_NE(own, 0u) << "no window of its own";
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = own;
    close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, own, False, NoEventMask, &close);
    XFlush(d);
    EXPECT_TRUE(host.IdleUntil([&] { return ProcessEnded(editors[0]); }, std::chrono::milliseconds(5000)))
        << "the editor did not end (a question holds it?)";
}

// jalv.gtk3 shows LV2 X11 editors through suil inside its own window. The
// editor must appear there with the host's value, and go when jalv is closed
// (SIGTERM: jalv closes the editor) or dies (SIGKILL: the editor notices
// its socket closing).
class EditorInJalvOnJack : public EditorInHost {};

TEST_F(EditorInJalvOnJack, EmbedsTheEditorAndLeavesNothingBehindItsEnd) {
    Display* d = x_.display();
    const std::string serverName = "zendari-editor-" + std::to_string(getpid());
    JackServer server(serverName);
    ASSERT_TRUE(server.Start(48000));
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGTERM ? "jalv closed" : "jalv killed");
        std::remove(report_.c_str());
        const std::string out = TempPath("jalv-editor.out");
        const std::string err = TempPath("jalv-editor.err");
        ChildProcess jalv({"jalv.gtk3", "-x", "--jack-name", "zendari-editor", "-c",
                           std::string(speedSymbol) + "=40", zendariUri},
                          {"JACK_DEFAULT_SERVER=" + serverName, "JACK_NO_AUDIO_RESERVATION=1"},
                          out, err);
        ASSERT_TRUE(jalv.Started());
        std::vector<pid_t> editors;
        ASSERT_TRUE(WaitFor(
            [&] {
                editors = ChildrenWith(jalv.Pid(), "--plugin-editor");
                return !editors.empty();
            },
            editorWait))
            << jalv.Err();
        std::vector<Window> zendari;
        std::vector<Window> jalvWindows;
        ASSERT_TRUE(WaitFor(
            [&] {
                zendari.clear();
                jalvWindows.clear();
                FindByClass(d, DefaultRootWindow(d), "Zendari", zendari);
                FindByClass(d, DefaultRootWindow(d), "Jalv.gtk3", jalvWindows);
                for (Window z : zendari)
                    for (Window j : jalvWindows)
                        if (IsInside(d, z, j)) return true;
                return false;
            },
            editorWait))
            << "the editor's window is not inside jalv's";
        ASSERT_TRUE(WaitFor(
            [&] {
                const EditorReport r = Report();
                return r.shown.count(speedId_) && r.shown.at(speedId_) == 40.0 &&
                       r.places.count(speedId_);
            },
            editorWait))
            << "jalv's value did not reach the editor";
        Picture picture;
        EXPECT_TRUE(WaitFor(
            [&] {
                picture = TakePicture(d, 0, 0, 820, 660);
                return picture.DistinctColours() > 50u;
            },
            editorWait))
            << "jalv's window looks empty";
        if (signal == SIGTERM) Save(picture, "editor-in-jalv.ppm");

        kill(jalv.Pid(), signal);
        jalv.Wait(std::chrono::milliseconds(10000));
        EXPECT_TRUE(WaitFor([&] { return ProcessEnded(editors[0]); }, std::chrono::milliseconds(5000)))
            << "the editor outlived jalv";
        std::remove(out.c_str());
        std::remove(err.c_str());
    }
}

}  // namespace
}  // namespace zendari::test
