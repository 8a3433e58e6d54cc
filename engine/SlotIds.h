// Named slot numbers of the per-part PartSlots / PartTargets arrays. A slot's
// number is the sound-parameter index that writes it; the slots that no
// parameter writes hold values derived from the others. Per-group bases are
// followed by their stride (EG n at base + 7n, LFO n at base + 4n, ...).
#pragma once

namespace zendari {

// Smoothed control values (targets written by the apply operations).
constexpr int slotOsc1Wm = 1;
constexpr int slotOsc2Wm = 3;
constexpr int slotOsc2FmAmount = 4;
constexpr int slotOsc3FmAmount = 6;
constexpr int slotMixLevel1 = 7;  // 7..11
constexpr int slotWaveDelayLevel = 12;
constexpr int slotWaveDelayCutoff = 13;
constexpr int slotWaveDelayFeedback = 14;
constexpr int slotShaperLevel = 15;
constexpr int slotFilter1Cutoff = 16;
constexpr int slotFilter1Resonance = 17;
constexpr int slotFilter1Drive = 18;
constexpr int slotFilter1Shift = 19;
constexpr int slotAmpVolume = 20;
constexpr int slotAmpPanning = 21;
constexpr int slotFormant1Frequency = 22;  // band n: 22 + 3n
constexpr int slotFormant1Resonance = 23;  // band n: 23 + 3n
constexpr int slotFormant1Level = 24;      // band n: 24 + 3n
constexpr int slotFormantDepth = 31;
constexpr int slotFilter2Cutoff = 32;
constexpr int slotFilter2Resonance = 33;
constexpr int slotFilter2Drive = 34;
constexpr int slotFilter2Shift = 35;
constexpr int slotModAmount1 = 36;  // 36..55, one per modulation slot
constexpr int slotModWheel = 56;
constexpr int slotPitchBend = 57;
constexpr int slotControllerA = 58;  // 58..61
constexpr int slotAmpOverdrive = 62;
constexpr int slotMultiOscWm = 63;
constexpr int slotMultiOscDetune = 64;

// Modulation routing derived per slot j = 0..19 (written by ApplyModRouting).
constexpr int slotModSourceField1 = 65;   // 65 + j: VoiceControl field of the source
constexpr int slotModMulField1 = 85;      // 85 + j: multiplicative destination field
constexpr int slotModAddField1 = 105;     // 105 + j: additive destination field
constexpr int slotModOffset1 = 125;       // 125 + j: offset
constexpr int modSlotCount = 20;

constexpr int slotPortamentoCoef = 145;
constexpr int slotPitchBendRange = 146;
constexpr int slotMasterPitch = 147;
constexpr int slotMasterCoarse = 148;
constexpr int slotMasterFine = 149;

// Oscillators: pitch sum, tracking, ratio switch, coarse, fine, waveform.
constexpr int slotOsc1PitchSum = 150;
constexpr int slotOsc1Tracking = 151;
constexpr int slotOsc1Ratio = 152;
constexpr int slotOsc1Coarse = 153;
constexpr int slotOsc1Fine = 154;
constexpr int slotOsc1Waveform = 155;
constexpr int slotOsc1WmRef = 156;
constexpr int slotOsc2PitchSum = 158;
constexpr int slotOsc2Tracking = 159;
constexpr int slotOsc2Ratio = 160;
constexpr int slotOsc2Coarse = 161;
constexpr int slotOsc2Fine = 162;
constexpr int slotOsc2Waveform = 163;
constexpr int slotOsc2WmRef = 164;
constexpr int slotOsc2Sync = 166;
constexpr int slotOsc3PitchSum = 167;
constexpr int slotOsc3Tracking = 168;
constexpr int slotOsc3Ratio = 169;
constexpr int slotOsc3Coarse = 170;
constexpr int slotOsc3Fine = 171;
constexpr int slotOsc3Waveform = 172;
constexpr int slotOsc3Sync = 175;
constexpr int slotWaveDelayPitchSum = 176;
constexpr int slotWaveDelayTracking = 177;
constexpr int slotWaveDelayCoarse = 180;
constexpr int slotWaveDelayFine = 181;
constexpr int slotWaveshape = 182;

// Envelope n (0..3): base + 7n.
constexpr int egSlotStride = 7;
constexpr int slotEgDelay = 185;
constexpr int slotEgAttack = 186;
constexpr int slotEgDecay = 187;
constexpr int slotEgSustain = 188;
constexpr int slotEgRelease = 189;
constexpr int slotEgOffCoef = 190;
constexpr int slotEgTrigger = 191;

// LFO n (0..3): base + 4n.
constexpr int lfoSlotStride = 4;
constexpr int slotLfoWaveform = 213;
constexpr int slotLfoRate = 215;
constexpr int slotLfoSync = 216;

constexpr int slotFilter1Type = 229;
constexpr int slotFilter1Tracking = 230;
constexpr int slotFilter1K1 = 231;
constexpr int slotFilter1K2 = 232;
constexpr int slotFilter2Type = 233;
constexpr int slotFilter2Tracking = 234;
constexpr int slotFilter2K1 = 235;
constexpr int slotFilter2K2 = 236;

// Routing references (VoiceSignal storage indices).
constexpr int slotOsc2FmSource = 238;
constexpr int slotOsc3FmSource = 239;
constexpr int slotRingSource1 = 240;
constexpr int slotRingSource2 = 241;
constexpr int slotMixSource1 = 242;  // 242..246
constexpr int slotShaperSource = 248;
constexpr int slotFilter1Source = 250;
constexpr int slotFilter1SecondInput = 251;
constexpr int slotFilter1AddedSignal = 252;
constexpr int slotWaveguideSource = 253;
constexpr int slotWaveguideFeedbackSource = 254;
constexpr int slotAmpSource = 255;
constexpr int slotFormantSource = 256;
constexpr int slotFilter2Source = 257;
constexpr int slotFilter2SecondInput = 258;
constexpr int slotFilter2AddedSignal = 259;
constexpr int slotPhaseSync = 260;
constexpr int slotOsc1RatioN = 261;  // OSC n: 261 + 2n ratio, 262 + 2n fine amount
constexpr int slotOsc1RatioFine = 262;

constexpr int slotPortamentoMode = 267;
constexpr int slotPortamentoType = 268;
constexpr int slotKeyPriority = 269;
constexpr int slotSkipMask = 270;
constexpr int slotBitMask = 271;
constexpr int slotSubsamplingCode = 272;
constexpr int slotPitchCorrection = 273;
constexpr int slotCutoffCorrection = 274;
constexpr int slotSubsamplingStep = 275;
constexpr int slotRampFactor = 277;

// Part insert effects.
constexpr int slotModFxType = 278;
constexpr int slotModFxSpeed = 279;
constexpr int slotModFxSpread = 280;
constexpr int slotModFxDelay = 281;
constexpr int slotModFxDepth = 282;
constexpr int slotModFxFeedback = 283;
constexpr int slotModFxLevel = 284;
constexpr int slotEchoType = 285;
constexpr int slotEchoTime1 = 286;
constexpr int slotEchoTime2 = 287;
constexpr int slotEchoFeedback = 288;
constexpr int slotEchoLevel = 289;
constexpr int slotEchoHiCut = 290;
constexpr int slotEchoSync = 291;
constexpr int slotOverdriveType = 292;
constexpr int slotOverdriveCutoff = 293;
constexpr int slotOverdriveTone = 294;
constexpr int slotOverdriveOutput = 295;
constexpr int slotOverdriveInput = 296;

// 8D morph.
constexpr int slotMorphFactor = 298;
constexpr int slotMorphTarget = 299;   // 299..306
constexpr int slotMorphCurrent = 307;  // 307..314
constexpr int morphAxisCount = 8;
// The assignments: 8 entries per axis, axis k at 416 + 8k. The user
// interface alone reads and writes them; the audio thread never does.
constexpr int slotMorphAssignments = 416;  // 416..479
constexpr int morphEntriesPerAxis = 8;

constexpr int slotOverdriveOn = 315;
constexpr int slotEchoOn = 316;
constexpr int slotModFxOn = 317;
constexpr int slotEgPunch = 318;  // 318..321
constexpr int slotMultiOscPitchSum = 322;
constexpr int slotMultiOscTracking = 323;
constexpr int slotMultiOscPitch = 324;
constexpr int slotMultiOscWaveform = 325;
constexpr int slotMultiOscWmOn = 326;
constexpr int slotFormantMode = 327;

// Peak-hold registers (largest squared value since the last read).
constexpr int slotPeakFilter1 = 412;
constexpr int slotPeakFilter2 = 413;
constexpr int slotPeakAmp = 414;
constexpr int slotPeakPart = 415;

// Global slot array (working and target), indexed by global parameter index.
constexpr int globalControllerA = 1;  // 1..4: MIDI controller numbers A..D
constexpr int globalSmoothing = 5;
constexpr int globalMasterLevel = 6;
constexpr int globalMasterPanning = 7;
constexpr int globalReverbLevel = 8;
constexpr int globalChorusLevel = 9;
constexpr int globalReverbPreset = 10;
constexpr int globalReverbPredelay = 11;
constexpr int globalReverbTime = 12;
constexpr int globalReverbSize = 13;
constexpr int globalReverbStructure = 14;
constexpr int globalReverbDiffusion = 15;
constexpr int globalReverbDamping = 16;
constexpr int globalChorusPreset = 17;
constexpr int globalChorusSpeed = 18;
constexpr int globalChorusSpread = 19;
constexpr int globalChorusDelay = 20;
constexpr int globalChorusDepth = 21;
constexpr int globalChorusFeedback = 22;
constexpr int globalReverbOn = 23;
constexpr int globalChorusOn = 24;
constexpr int globalPeakLeft = 126;
constexpr int globalPeakRight = 127;

// PartMix words (the part mixer columns).
constexpr int mixReverbSend = 0;
constexpr int mixChorusSend = 1;
constexpr int mixVolume = 2;
constexpr int mixPan = 3;
constexpr int mixChannel = 4;
constexpr int mixKeyLow = 5;
constexpr int mixKeyHigh = 6;
constexpr int mixMute = 9;
constexpr int mixVoices = 10;
constexpr int mixSolo = 11;
constexpr int mixSoloActive = 12;

}  // namespace zendari
