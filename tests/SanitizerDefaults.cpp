// Suppressions the sanitizers of the ASan and TSan presets read at start, for
// what happens inside the sound libraries the live tests drive in-process:
// - libpulse objects that RtAudio 5.2's PulseAudio device enumeration
//   (RtApiPulse::collectDeviceInfo) leaves behind on every call;
// - MIDI port buffers that JACK clients of one process hand to each other
//   through the server's shared-memory graph, whose synchronisation
//   (futexes on shared memory) ThreadSanitizer cannot follow; the same for
//   the audio port buffers that the window test's recorder client reads;
// - the Qt libraries' own threads (font and image work of their thread
//   pool), which are not built for ThreadSanitizer, so it cannot see their
//   locks.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\n";
}

extern "C" const char* __tsan_default_suppressions() {
    return "race:jack_midi_event_write\n"
           "race:zendari::test::AudioRecorder::Process\n"
           "race:libQt6Core.so.6\n"
           "race:libQt6Gui.so.6\n"
           "race:libQt6Widgets.so.6\n"
           "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libQt6Gui.so.6\n";
}
