// The base of every particle module: its switch. A module holds its settings as fields with their defaults, lists
// them once in its transfer after the switch, and clamps them in its Validate step after every read.
#pragma once

class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool enabledByDefault) : enabled(enabledByDefault) {}
    virtual ~ParticleSystemModule() = default;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }

    bool enabled;
};
