// The pop-up menus of the parameter controls, as data: the MIDI learn and 8D
// menu of sound parameters, and the menus of the edit-based selectors
// (modulation source and destination, module input, arpeggio key, note time,
// voices). Every item carries its command number; the functions below turn a
// command back into the code or count it stands for (-1: not this menu's).
#pragma once

#include "ControlContext.h"

class QAction;
class QMenu;
class QString;

namespace zendari {

void FillParameterMenu(QMenu& menu, const ParameterMenuState& state);  // "MIDI Learn", 8D
// The axis label fields' menu: "MIDI Learn", "MIDI Forget", "Show 8D Parameterlist...".
void FillAxisLabelMenu(QMenu& menu, const ParameterMenuState& state);
void FillSourceMenu(QMenu& menu);       // "Modulation source", 21 codes
void FillDestinationMenu(QMenu& menu);  // "Modulation destination", 82 codes
void FillInputMenu(QMenu& menu);        // "Module input", 17 codes
void FillArpKeyMenu(QMenu& menu);       // "Arp keys": "next key", "1. key" .. "8. key"
void FillNoteTimeMenu(QMenu& menu);     // "Note time": six lengths, three forms each
void FillVoicesMenu(QMenu& menu);       // "Voices": 0..12, 16, 20, 24, 28, 32

int SourceCode(int command);
int DestinationCode(int command);
int InputCode(int command);
int ArpKeyCode(int command);
int NoteTimeCode(int command);
int VoicesCount(int command);

// "1 X" .. "4 Y": an 8D axis (0..7) as the menus and titles name it.
QString MorphAxisName(int axis);

// The command number an item carries, or -1.
int CommandOf(const QAction* action);
// The item of `menu` or its sub-menus that carries `command`, or null.
QAction* FindCommand(const QMenu& menu, int command);

}  // namespace zendari
