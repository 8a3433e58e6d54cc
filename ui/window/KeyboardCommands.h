// "&View" > "&Keyboard": shows or hides the on-screen keyboard below the
// pages (checked while it shows), and connects the keyboard to the MIDI
// devices' keyboard inlet, so that its notes reach the event queue the way
// every MIDI input's do. User-interface thread.
#pragma once

namespace zendari {

class CKeyboardStrip;
class CommandHost;
struct MidiDevices;

// `midi`: where the notes go; null: the keyboard plays nothing. Both outlive
// the window's commands.
void ConnectKeyboardCommands(CommandHost& host, CKeyboardStrip& keyboard, MidiDevices* midi);

}  // namespace zendari
