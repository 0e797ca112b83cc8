/*
 * Connects the unit's MIDI messages to the plug-in's parameters. setConnectedMidiDevice first
 * deletes any earlier objects. It then builds a channel object, one two-channel object per id in
 * Protocol::channelControlIds and one object for the three engage switches, registers them as
 * channel listeners and sends the channel mode. paramReceived routes each reported value by
 * control id to its object and skips any object not built. On/off parameters convert through their
 * own bit of the switch byte; every other parameter converts through its kind.
 */
#include "MidiBridge.h"

#include "ParamTools.h"
#include "ParamsManager.h"
#include "PluginInstance.h"
#include "vq_midi/VqSysexProtocol.h"

using Protocol = juce::VqSysexProtocol;

namespace
{
// The bit of an engage switch in the unit's switch byte; 0 for any other parameter.
int switchBit (int paramIndex)
{
    // An index above channelTwinOffset is taken as channel 2 and shifted down to its channel 1
    // twin, so both channels share the channel 1 case labels below.
    const auto channel1Index =
        paramIndex > ParamData::channelTwinOffset ? paramIndex - ParamData::channelTwinOffset : paramIndex;
    switch (channel1Index)
    {
        case ParamData::engage1: return Protocol::engageBit;
        case ParamData::eq1Engage1: return Protocol::eq1EngageBit;
        case ParamData::eq2Engage1: return Protocol::eq2EngageBit;
        default: return 0;
    }
}
} // namespace

PlemvoMidiBridge::PlemvoMidiBridge (PlemvoPluginInstance& instanceToUse, PlemvoParamsManager& managerToUse)
    : instance (&instanceToUse),
      manager (&managerToUse)
{
}

// The members go in reverse: the switch object, the eight two-channel objects, then the channel object.
PlemvoMidiBridge::~PlemvoMidiBridge() = default;

std::function<int (float)> PlemvoMidiBridge::getLambdaMidiFloatToInt (int paramIndex)
{
    const auto kind = ParamTools::getKind (paramIndex);

    // The bit is looked up once, when the converter is made, so each switch reads and writes only
    // its own bit of the byte the three switches share.
    if (kind == ParamTools::Kind::onOff)
        return [bit = switchBit (paramIndex)] (float value) { return ParamTools::switchToCode (value, bit); };

    return [kind] (float value) { return ParamTools::valueToCode (kind, value); };
}

std::function<float (int)> PlemvoMidiBridge::getLambdaMidiIntToFloat (int paramIndex)
{
    const auto kind = ParamTools::getKind (paramIndex);

    if (kind == ParamTools::Kind::onOff)
        return [bit = switchBit (paramIndex)] (int code) { return ParamTools::codeToSwitch (code, bit); };

    return [kind] (int code) { return ParamTools::codeToValue (kind, code); };
}

int PlemvoMidiBridge::getChannel1Index (int controlId)
{
    using namespace ParamData;

    switch (controlId)
    {
        case Protocol::eq1Gain: return eq1Gain1;
        case Protocol::eq1Q: return eq1Q1;
        case Protocol::eq1Frequency: return eq1Freq1;
        case Protocol::eq2Gain: return eq2Gain1;
        case Protocol::eq2Q: return eq2Q1;
        case Protocol::eq2Frequency: return eq2Freq1;
        case Protocol::lowPass: return lpf1;
        case Protocol::highPass: return hpf1;
        default: return -1;
    }
}

// The member that holds the object of a two-channel control id; null for any other id.
std::unique_ptr<MidiLRParam>* PlemvoMidiBridge::findLRParam (int midiId)
{
    switch (midiId)
    {
        case Protocol::eq1Gain: return &eq1GainMidi;
        case Protocol::eq1Q: return &eq1QMidi;
        case Protocol::eq1Frequency: return &eq1FreqMidi;
        case Protocol::eq2Gain: return &eq2GainMidi;
        case Protocol::eq2Q: return &eq2QMidi;
        case Protocol::eq2Frequency: return &eq2FreqMidi;
        case Protocol::lowPass: return &lpfMidi;
        case Protocol::highPass: return &hpfMidi;
        default: return nullptr;
    }
}

void PlemvoMidiBridge::setConnectedMidiDevice (juce::MidiDevice* newDevice)
{
    device = newDevice;
    deleteMidiObjects();

    using namespace ParamData;
    channelMidi = std::make_unique<MidiChannelParam> (device, *manager, channel, selectedChannel);

    // findLRParam's result is dereferenced without a check, so every id in channelControlIds must
    // be one of the eight ids findLRParam knows.
    for (const auto midiId : Protocol::channelControlIds)
    {
        const auto left = getChannel1Index (midiId);
        *findLRParam (midiId) =
            std::make_unique<MidiLRParam> (device, *manager, left, left + channelTwinOffset, midiId,
                                           getLambdaMidiIntToFloat (left), getLambdaMidiFloatToInt (left));
    }

    const auto switchOf = [] (int left) -> MidiBoolParams::Switch {
        return { left, left + channelTwinOffset, getLambdaMidiIntToFloat (left), getLambdaMidiFloatToInt (left) };
    };

    // This order sets each switch's position k inside MidiBoolParams: engage first, then EQ 1,
    // then EQ 2.
    std::array<MidiBoolParams::Switch, MidiBoolParams::numSwitches> switches { switchOf (engage1),
                                                                               switchOf (eq1Engage1),
                                                                               switchOf (eq2Engage1) };
    switchesMidi = std::make_unique<MidiBoolParams> (device, *manager, Protocol::switches, std::move (switches));

    // This comes after every object is built, because getControlObjects also returns the switch
    // object and would otherwise hand null to addChannelListener.
    for (auto* object : getControlObjects())
        channelMidi->addChannelListener (object);

    // The channel mode goes out last, once every listener is registered, so each object hears the
    // set-up from its start.
    channelMidi->sendChannelMode();
}

void PlemvoMidiBridge::giveUpUnit (juce::MidiManager* midiManager)
{
    if (midiManager != nullptr)
        midiManager->disconnect (this);

    setConnectedMidiDevice (nullptr);
}

void PlemvoMidiBridge::hidConnectionCallback (bool connected)
{
    if (connected)
        return;

    // The instance is told of the loss before the objects go, and the objects are not rebuilt
    // here.
    instance->connectionLost();
    deleteMidiObjects();
}

void PlemvoMidiBridge::paramReceived (int id, int value, const juce::MidiDevice::Crossing& crossing)
{
    // The device delivers nothing while the objects are being built or deleted.
    if (auto* lrParam = findLRParam (id))
    {
        // The slot exists for every two-channel id, but its object is null after a delete or a
        // lost connection.
        if (*lrParam != nullptr)
            (*lrParam)->paramMidiChanged (value, crossing);
    }
    else if (id == Protocol::channelMode)
    {
        if (channelMidi != nullptr)
            channelMidi->paramMidiChanged (value, crossing);
    }
    else if (id == Protocol::switches)
    {
        if (switchesMidi != nullptr)
            switchesMidi->paramMidiChanged (value, crossing);

        // The channel object hears of the switch byte only after the switch object has applied it,
        // and even when there is no switch object.
        if (channelMidi != nullptr)
            channelMidi->switchesReceived();
    }
}

juce::Array<MidiChannelParam::ChannelRecallingListener*> PlemvoMidiBridge::getControlObjects() const
{
    return { eq1GainMidi.get(), eq1QMidi.get(), eq1FreqMidi.get(), eq2GainMidi.get(), eq2QMidi.get(),
             eq2FreqMidi.get(), lpfMidi.get(),  hpfMidi.get(),     switchesMidi.get() };
}

void PlemvoMidiBridge::deleteMidiObjects()
{
    // Listeners are removed while the channel object still exists, because reset would leave
    // nothing to remove them from.
    if (channelMidi != nullptr)
        for (auto* object : getControlObjects())
            channelMidi->removeChannelListener (object);

    // Deleting an object closes a gesture that the unit left open.
    channelMidi.reset();

    for (auto* object :
         { &eq1GainMidi, &eq1FreqMidi, &eq1QMidi, &eq2GainMidi, &eq2FreqMidi, &eq2QMidi, &lpfMidi, &hpfMidi })
        object->reset();

    switchesMidi.reset();
}
