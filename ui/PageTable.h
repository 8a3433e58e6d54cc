// A page as data: its groups (the dialog's group boxes, placed on a grid),
// its bindings (control id, kind, name, space:index, range, default and where
// the control sits) and which module-skip bit greys which controls. One
// builder (CParameterPage) turns any table into widgets.
#pragma once

#include <initializer_list>
#include <span>

namespace zendari {

class CPageExtension;
class CParameterPage;
struct ControlContext;

// Adds a page's own widgets (the step rows, the song list) to the groups of
// the built page; the page owns the result.
using PageExtensionFactory = CPageExtension* (*)(CParameterPage& page,
                                                 const ControlContext& context);

enum class PageControlKind {
    slider,
    switchCaption,
    bitmapSwitch,
    selector,
    sourceSelector,
    destinationSelector,
    inputSelector,
    arpKeyField,
    noteTimeField,
    voicesField,
};

// A cell of a group's grid.
struct Place {
    int group = 0;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

struct ControlRow {
    int id = 0;  // the control id; the widget's objectName is "ctl" + id
    PageControlKind kind = PageControlKind::slider;
    const char* name = nullptr;  // the tooltip
    int space = 0;
    int index = 0;
    int range = 0;
    int defaultPosition = 0;
    int tickFrequency = 0;        // sliders
    int pageSize = 0;             // sliders
    const char* off = nullptr;    // switch caption or bitmap image when off
    const char* on = nullptr;     // ... when on
    int part = -1;                // a fixed part, or -1 for the part being edited
    const char* label = nullptr;  // short caption shown with the control
    Place place{};
};

struct GroupRow {
    const char* title;
    int row;
    int column;
    int rowSpan;
    int columnSpan;
};

// Controls that a module-skip bit greys while it is set.
struct SkipGroup {
    int bit;
    std::initializer_list<int> ids;
};

struct PageTable {
    const char* title;
    int dialog;  // the dialog resource the page mirrors
    std::span<const GroupRow> groups;
    std::span<const ControlRow> controls;
    std::span<const SkipGroup> skipGroups;
    PageExtensionFactory extension = nullptr;
};

// Row builders that read like the page tables (sound parameters).
constexpr ControlRow SliderRow(int id, const char* name, int index, int max, int defaultPosition,
                               int ticks, int page, const char* label, Place place) {
    ControlRow row{id, PageControlKind::slider, name, 0, index, max, defaultPosition};
    row.tickFrequency = ticks;
    row.pageSize = page;
    row.label = label;
    row.place = place;
    return row;
}
constexpr ControlRow SwitchRow(int id, const char* name, int index, int defaultPosition,
                               const char* off, const char* on, Place place) {
    ControlRow row{id, PageControlKind::switchCaption, name, 0, index, 127, defaultPosition};
    row.off = off;
    row.on = on;
    row.place = place;
    return row;
}
constexpr ControlRow ListRow(int id, PageControlKind kind, const char* name, int index, int entries,
                             int defaultPosition, const char* label, Place place) {
    ControlRow row{id, kind, name, 0, index, entries, defaultPosition};
    row.label = label;
    row.place = place;
    return row;
}

}  // namespace zendari
