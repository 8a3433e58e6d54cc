// A page as data: its groups (the dialog's group boxes, placed on a grid),
// its bindings (control id, kind, name, space:index, range, default and where
// the control sits) and which module-skip bit greys which controls. One
// builder (CParameterPage) turns any table into widgets.
#pragma once

#include <initializer_list>
#include <span>

namespace zendari {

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
    int id;  // the control id; the widget's objectName is "ctl" + id
    PageControlKind kind;
    const char* name;  // the tooltip
    int space;
    int index;
    int range;
    int defaultPosition;
    int tickFrequency;  // sliders
    int pageSize;       // sliders
    const char* off;    // switch caption or bitmap image when off
    const char* on;     // ... when on
    int part;           // a fixed part, or -1 for the part being edited
    const char* label;  // short caption shown with the control (switches show `off`/`on`)
    Place place;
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
};

// Row builders that read like the page tables.
constexpr ControlRow SliderRow(int id, const char* name, int index, int max, int defaultPosition,
                               int ticks, int page, const char* label, Place place) {
    return {id, PageControlKind::slider, name, 0, index, max, defaultPosition, ticks, page,
            nullptr, nullptr, -1, label, place};
}
constexpr ControlRow SwitchRow(int id, const char* name, int index, int defaultPosition,
                               const char* off, const char* on, Place place) {
    return {id,      PageControlKind::switchCaption, name, 0,  index,   127, defaultPosition, 0, 0,
            off,     on,                             -1,   nullptr, place};
}
constexpr ControlRow ListRow(int id, PageControlKind kind, const char* name, int index,
                             int entries, int defaultPosition, const char* label, Place place) {
    return {id, kind, name, 0, index, entries, defaultPosition, 0, 0, nullptr, nullptr, -1,
            label, place};
}

}  // namespace zendari
