// Suppressions the sanitizers of the ASan and TSan presets read at start, for
// what happens inside the sound libraries the live tests drive in-process:
// - libpulse objects that RtAudio 5.2's PulseAudio device enumeration
//   (RtApiPulse::collectDeviceInfo) leaves behind on every call;
// - MIDI port buffers that JACK clients of one process hand to each other
//   through the server's shared-memory graph, whose synchronisation
//   (futexes on shared memory) ThreadSanitizer cannot follow.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\n";
}

extern "C" const char* __tsan_default_suppressions() {
    return "race:jack_midi_event_write\n";
}
