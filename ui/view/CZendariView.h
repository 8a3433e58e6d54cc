// The editor view: the tab control with its ten pages (each scrolled below
// the tab bar when the window is shorter or narrower than it is) with the
// on-screen keyboard below them, and the hub that keeps
// the pages in step with the engine — projects and part sounds into the
// engine, pages from and into the current part's program, greying from the
// module-skip mask, and the live displays that the monitor thread asks for
// (with the mapped MIDI controllers' moves). It keeps the project's path and
// whether the project has a file name. User-interface thread, except
// RefreshLiveDisplays.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "ControlContext.h"
#include "LiveLevels.h"
#include "PageTables.h"
#include "ProjectSession.h"

class QScrollArea;
class QTabWidget;

namespace zendari {

class CKeyboardStrip;
class CMorphPage;
class CParameterPage;
class CZendariMeter;
class CParameterControl;
struct ControllerMap;

class CZendariView final : public QWidget {
public:
    // Initial update: the ten tabs, the pages in their creation order, the
    // 8D page shown, and the pages' default positions stored into the
    // current part's program.
    CZendariView(const ControlContext& context, QWidget* parent = nullptr);

    QTabWidget& Tabs() const { return *tabs_; }
    // The area a page scrolls in when the window is smaller than it is (the
    // tab's widget; the page is its widget).
    QScrollArea& PageArea(int tab) const { return *pageAreas_.at(static_cast<std::size_t>(tab)); }
    CKeyboardStrip& KeyboardStrip() const { return *keyboard_; }
    CParameterPage& Page(int tab) const { return *pages_.at(static_cast<std::size_t>(tab)); }
    // The 8D page (tab 0), whose table page is Page(0).
    CMorphPage& MorphPage() const { return *morphPage_; }
    // The control with this id on any page, or null.
    CParameterControl* Control(int id) const;
    void SelectTab(int tab);

    // The program store that projects load into (its editor hooks are the
    // pages'); it outlives the view.
    void AttachProgramStore(ProgramStore& store) { store_ = &store; }
    // Opens a project: the engine paused around the load, every part's
    // program applied, the pages, selectors and sequencer pages reloaded, the
    // output reopened at its rate. The project has the path as its file name
    // from then on, unless nothing could be read: then everything, the file
    // name too, stays as it was, so Save never writes over the file that
    // failed. Nothing without a program store.
    ProjectLoad LoadProject(const std::filesystem::path& path);
    // The template project of the data folder; the project has no file name
    // afterwards (a template that cannot be read changes nothing).
    ProjectLoad LoadNewProject();
    // A project from its bytes (a plug-in instance's state), loaded the same
    // way; `name` stands for them in the problems. The file name stays.
    ProjectLoad LoadProjectImage(std::span<const uint8_t> image, const std::string& name);
    ProjectSession& Session() { return session_; }
    // The map whose controller moves the live-display pass applies (null: none).
    void SetControllerMap(ControllerMap* map) { controllerMap_ = map; }

    // Every page reloads from the current part's program (the part mixer and
    // global controls stay: they load with the settings), the part's 8D
    // axes, assignments and labels loaded from the program (LoadMorph); each
    // control applies unless suppression is set.
    void RefreshPages();
    // Every page stores into the current part's program, the part's 8D
    // state with them (StoreMorph).
    void StorePages();
    // The same for the program store, which loads and stores the 8D state
    // itself: the controls alone, and the 8D page shows what it holds.
    void ReloadControls();
    void StoreControls() const;
    // The part mixer names the program each part plays.
    void ShowProgramName(int part, const QString& name);
    // Greys and enables from the current part's module-skip mask: only the
    // bits that changed since the last refresh, or all of them.
    void RefreshPartFlags(bool all);

    // Monitor thread, every pass: posts the sequencer's position to the
    // sequencer and song pages, takes the level peaks and posts them with a
    // refresh request to the view; touches no widget. Nothing while the
    // engine is not running.
    void RefreshLiveDisplays();

protected:
    bool event(QEvent* event) override;

private:
    void ShowLiveDisplays(const LiveLevels& levels);
    ProjectLoad FinishLoad(const ProjectLoad& load, const ProjectSession& before);

    ControlContext context_;
    QTabWidget* tabs_;
    std::array<QScrollArea*, tabCount> pageAreas_{};
    CKeyboardStrip* keyboard_ = nullptr;
    std::array<CParameterPage*, tabCount> pages_{};
    CMorphPage* morphPage_ = nullptr;
    std::vector<CZendariMeter*> meters_;  // the meter of each meter row, found once
    uint32_t shownSkipMask_ = 0;
    ProgramStore* store_ = nullptr;
    ProjectSession session_;
    ControllerMap* controllerMap_ = nullptr;
};

}  // namespace zendari
