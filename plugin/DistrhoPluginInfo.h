// What the plug-in framework (DPF) builds for Zendari: an instrument with
// MIDI input and a stereo output, host parameters, a whole-instrument state,
// the factory programs as host presets, the host's time position and a
// reported latency, and an editor: an external window embedded into the
// host's (the editor process, ZendariEditor.cpp), which the user may resize.
// Read by DPF's format wrappers (LV2, VST3, CLAP).
#pragma once

#define DISTRHO_PLUGIN_BRAND "Zendari"
#define DISTRHO_PLUGIN_NAME "Zendari"
#define DISTRHO_PLUGIN_URI "https://zendari.org/plugins/zendari"
#define DISTRHO_PLUGIN_CLAP_ID "org.zendari.zendari"
#define DISTRHO_PLUGIN_BRAND_ID Zndr
#define DISTRHO_PLUGIN_UNIQUE_ID Zndr

#define DISTRHO_PLUGIN_HAS_UI 1
#define DISTRHO_PLUGIN_HAS_EXTERNAL_UI 1
#define DISTRHO_PLUGIN_HAS_EMBED_UI 1
#define DISTRHO_UI_USER_RESIZABLE 1
// The size hosts are told before the editor opens (without it DPF would open
// a throw-away editor, and with it a process, just to ask).
#define DISTRHO_UI_DEFAULT_WIDTH 800
#define DISTRHO_UI_DEFAULT_HEIGHT 600
#define DISTRHO_UI_URI DISTRHO_PLUGIN_URI "#editor"
// The editor reads the instance's values itself (LV2 instance access; CLAP
// and VST3 share the process): what moved inside the instrument reaches it
// whether or not the host passes such changes on.
#define DISTRHO_PLUGIN_WANT_DIRECT_ACCESS 1
#define DISTRHO_PLUGIN_IS_RT_SAFE 1
#define DISTRHO_PLUGIN_IS_SYNTH 1
#define DISTRHO_PLUGIN_NUM_INPUTS 0
#define DISTRHO_PLUGIN_NUM_OUTPUTS 2
#define DISTRHO_PLUGIN_WANT_MIDI_INPUT 1
#define DISTRHO_PLUGIN_WANT_MIDI_OUTPUT 0
#define DISTRHO_PLUGIN_WANT_LATENCY 1
#define DISTRHO_PLUGIN_WANT_PROGRAMS 1
#define DISTRHO_PLUGIN_WANT_STATE 1
#define DISTRHO_PLUGIN_WANT_FULL_STATE 1
#define DISTRHO_PLUGIN_WANT_TIMEPOS 1
#define DISTRHO_PLUGIN_WANT_PARAMETER_VALUE_CHANGE_REQUEST 1

#define DISTRHO_PLUGIN_LV2_CATEGORY "lv2:InstrumentPlugin"
#define DISTRHO_PLUGIN_VST3_CATEGORIES "Instrument|Synth|Stereo"
#define DISTRHO_PLUGIN_CLAP_FEATURES "instrument", "synthesizer", "stereo"
