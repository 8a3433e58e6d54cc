// The keyboard's command and its way into the MIDI inlet.
#include "KeyboardCommands.h"

#include <QAction>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "CKeyboardStrip.h"
#include "CommandHost.h"
#include "MainMenu.h"
#include "MidiDevices.h"

namespace zendari {

void ConnectKeyboardCommands(CommandHost& host, CKeyboardStrip& keyboard, MidiDevices* midi) {
    QAction* show = host.Action(command::showKeyboard);
    show->setCheckable(true);
    show->setChecked(!keyboard.isHidden());
    host.ConnectCommand(command::showKeyboard,
                        [show, &keyboard] { keyboard.setHidden(!show->isChecked()); });
    if (!midi) return;
    // The inlet's only producer is this thread; its time stamps lie on the
    // inputs' shared time line.
    keyboard.SetSender([midi](uint32_t message) {
        const double ms = MidiClockMs(midi->clock, std::chrono::steady_clock::now());
        PostToInlet(midi->keyboardInlet, message,
                    static_cast<uint32_t>(std::llround(std::max(0.0, ms))));
    });
}

}  // namespace zendari
