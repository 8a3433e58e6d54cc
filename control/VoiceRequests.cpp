// Voice-state requests.
#include "VoiceRequests.h"

namespace zendari {

void PostVoiceRequest(Engine& e, int part, uint32_t bits) {
    e.voiceRequests[part].fetch_or(bits, std::memory_order_release);
}

void ServiceVoiceRequests(Synth& s) {
    for (auto& request : s.engine.voiceRequests) request.exchange(0, std::memory_order_acquire);
}

}  // namespace zendari
