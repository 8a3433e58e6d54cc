// What the plug-in's editor reaches of its own instance (the framework hands
// the editor the instance itself, in the same process): the instance's
// instrument, null for the framework's dummy instances. The editor side
// calls only the main-thread operations of PluginInstrument.h on it.
#pragma once

namespace zendari {

struct PluginInstrument;

class PluginInstanceAccess {
public:
    virtual PluginInstrument* InstanceInstrument() = 0;

protected:
    ~PluginInstanceAccess() = default;
};

}  // namespace zendari
