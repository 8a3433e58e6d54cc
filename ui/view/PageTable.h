// A page as data: its groups (the dialog's group boxes, placed on a grid),
// its bindings (control id, kind, name, space:index, range, default and where
// the control sits), which module-skip bit greys which controls and which
// on switch greys an effect's controls. One builder (CParameterPage) turns
// any table into widgets.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

#include "ParameterCatalogue.h"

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
    channelField,    // the part mixer's MIDI channel and key range
    presetSelector,  // "Project" and the effect bank's presets
    // Widgets without a parameter binding:
    button,   // a push button whose work is connected later
    caption,  // a static text (the label)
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
    const char* name = nullptr;  // the tooltip; "%d" stands for nameNumber
    int space = 0;
    int index = 0;
    int range = 0;
    int defaultPosition = 0;
    int tickFrequency = 0;        // sliders
    int pageSize = 0;             // sliders
    const char* off = nullptr;    // switch caption or bitmap image when off
    const char* on = nullptr;     // ... when on
    int part = -1;                // a fixed part, or -1 for the part being edited
    const char* label = nullptr;  // short caption shown with the control ("%d" as in name)
    Place place{};
    int nameNumber = 0;           // the number put for "%d" in name and label
    bool horizontal = false;      // sliders: lying, position 0 at the left
    bool valueField = true;       // sliders: the value text beneath
    std::array<int, 2> meters{};  // sliders: ids of meters beside the slider (0: none)
    // Sliders: the widest usual value text, which sets the value field's
    // width; null: "+00.000".
    const char* fieldSample = nullptr;
};

struct GroupRow {
    const char* title;  // null: the controls sit on the page without a box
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

// Controls that an effect's on switch greys while it is off.
struct SwitchGroup {
    int switchId;
    std::initializer_list<int> ids;
};

struct PageTable {
    const char* title;
    int dialog;  // the dialog resource the page mirrors
    std::span<const GroupRow> groups;
    std::span<const ControlRow> controls;
    std::span<const SkipGroup> skipGroups;
    PageExtensionFactory extension = nullptr;
    std::span<const SwitchGroup> switchGroups = {};
};

constexpr Place Cell(int group, int row, int column, int columnSpan = 1, int rowSpan = 1) {
    return {group, row, column, rowSpan, columnSpan};
}

// Row builders that read like the page tables (sound parameters).
constexpr ControlRow SliderRow(int id, const char* name, int index, int max, int defaultPosition,
                               int ticks, int page, const char* label, Place place) {
    ControlRow row{id, PageControlKind::slider, name, spaceSound, index, max, defaultPosition};
    row.tickFrequency = ticks;
    row.pageSize = page;
    row.label = label;
    row.place = place;
    return row;
}
constexpr ControlRow SwitchRow(int id, const char* name, int index, int defaultPosition,
                               const char* off, const char* on, Place place) {
    ControlRow row{
        id, PageControlKind::switchCaption, name, spaceSound, index, 127, defaultPosition};
    row.off = off;
    row.on = on;
    row.place = place;
    return row;
}
constexpr ControlRow ListRow(int id, PageControlKind kind, const char* name, int index, int entries,
                             int defaultPosition, const char* label, Place place) {
    ControlRow row{id, kind, name, spaceSound, index, entries, defaultPosition};
    row.label = label;
    row.place = place;
    return row;
}

// The sliders of the usual sizes: range 128 with ticks and page 8, coarse
// pitch 96 with 12, fine pitch 100 with 5.
constexpr ControlRow Slider128(int id, const char* name, int index, int defaultPosition,
                               const char* label, Place place) {
    return SliderRow(id, name, index, 128, defaultPosition, 8, 8, label, place);
}
constexpr ControlRow CoarseSlider(int id, const char* name, int index, const char* label,
                                  Place place) {
    return SliderRow(id, name, index, 96, 48, 12, 12, label, place);
}
constexpr ControlRow FineSlider(int id, const char* name, int index, const char* label,
                                Place place) {
    return SliderRow(id, name, index, 100, 50, 5, 5, label, place);
}
constexpr ControlRow BitmapSwitchRow(int id, const char* name, int index, const char* imageOff,
                                     const char* imageOn, const char* label, Place place) {
    ControlRow row{id, PageControlKind::bitmapSwitch, name, spaceSound, index, 127, 0};
    row.off = imageOff;
    row.on = imageOn;
    row.label = label;
    row.place = place;
    return row;
}
// A widget without a parameter: a button or a caption.
constexpr ControlRow PlainRow(int id, PageControlKind kind, const char* name, const char* label,
                              Place place) {
    ControlRow row{id, kind, name};
    row.label = label;
    row.place = place;
    return row;
}

// Modifiers for the rows above.
constexpr ControlRow InSpace(ControlRow row, int space) {
    row.space = space;
    return row;
}
constexpr ControlRow ForPart(ControlRow row, int part) {
    row.part = part;
    row.nameNumber = part + 1;
    return row;
}
constexpr ControlRow Numbered(ControlRow row, int number) {
    row.nameNumber = number;
    return row;
}
constexpr ControlRow WithMeters(ControlRow row, int meter, int secondMeter = 0) {
    row.meters = {meter, secondMeter};
    return row;
}
constexpr ControlRow WithoutValueField(ControlRow row) {
    row.valueField = false;
    return row;
}
constexpr ControlRow Lying(ControlRow row) {
    row.horizontal = true;
    return row;
}
constexpr ControlRow FieldFor(ControlRow row, const char* sample) {
    row.fieldSample = sample;
    return row;
}

// Modulation slots first..first + 4 (6..20) in one group: source selectors
// in row 0, destination selectors in row 1 and amount sliders in row 2, one
// column per slot.
struct ModulationIds {
    std::array<int, 5> sources;
    std::array<int, 5> destinations;
    std::array<int, 5> amounts;
};
constexpr int modulationSourceFirst = 65;
constexpr int modulationDestinationFirst = 85;
constexpr int modulationAmountFirst = 36;
constexpr std::array<ControlRow, 15> ModulationRows(int firstSlot, int group,
                                                    const ModulationIds& ids) {
    std::array<ControlRow, 15> rows{};
    for (int k = 0; k < 5; ++k) {
        const int slot = firstSlot + k;
        const int offset = slot - 1;
        rows[k] = Numbered(
            ListRow(ids.sources[k], PageControlKind::sourceSelector, "Modulation source %d",
                    modulationSourceFirst + offset, 20, 0, "Source %d", Cell(group, 0, k)),
            slot);
        rows[5 + k] =
            Numbered(ListRow(ids.destinations[k], PageControlKind::destinationSelector,
                             "Modulation destination %d", modulationDestinationFirst + offset, 54,
                             0, nullptr, Cell(group, 1, k)),
                     slot);
        rows[10 + k] =
            Numbered(Slider128(ids.amounts[k], "Mod.Amount %d", modulationAmountFirst + offset, 64,
                               "Amount", Cell(group, 2, k)),
                     slot);
    }
    return rows;
}

// The rows of several arrays as one array.
template <std::size_t... N>
constexpr std::array<ControlRow, (N + ...)> Join(const std::array<ControlRow, N>&... parts) {
    std::array<ControlRow, (N + ...)> rows{};
    std::size_t next = 0;
    for (std::span<const ControlRow> part : {std::span<const ControlRow>(parts)...})
        for (const ControlRow& row : part) rows[next++] = row;
    return rows;
}

}  // namespace zendari
