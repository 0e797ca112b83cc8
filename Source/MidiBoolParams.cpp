#include "MidiBoolParams.h"

MidiBoolParams::MidiBoolParams (juce::MidiDevice* deviceToUse, juce::VqParamsManager& managerToUse, int midiIdToUse,
                                std::array<Switch, numSwitches> switches)
    : MidiControlParam (deviceToUse, managerToUse, midiIdToUse)
{
    for (int k = 0; k < numSwitches; ++k)
    {
        auto& entry = switches[(size_t) k];
        indices[leftSide][k] = entry.leftIndex;
        indices[rightSide][k] = entry.rightIndex;
        intToFloat[k] = std::move (entry.intToFloat);
        floatToInt[k] = std::move (entry.floatToInt);
        bits[k] = floatToInt[k](1.0f);
    }

    for (auto& sideIndices : indices)
        for (auto index : sideIndices)
            manager->addParamListener (this, index, juce::VqParamsManager::registerOnly);

    for (int s = 0; s < numSides; ++s)
    {
        for (int k = 0; k < numSwitches; ++k)
        {
            auto& param = params[s][k];
            const auto index = indices[s][k];

            param.onValueFromDevice = [this, index, k] (int code, MidiParam::ChangeStamp received)
            { return manager->applyParamValue (this, index, intToFloat[k](code), received); };
            param.holdsCode = [this, index, k] (int code)
            { return floatToInt[k](manager->getParamValue (index)) == code; };
            param.setGestureTarget (*manager, this, index);

            // The byte carries the whole side: switches resent together go out as one message.
            param.onResend = [this, s]
            {
                changed[s] = true;
                triggerAsyncUpdate();
            };
        }
    }
}

MidiBoolParams::~MidiBoolParams()
{
    cancelPendingUpdate();

    for (auto& sideIndices : indices)
        for (auto index : sideIndices)
            manager->removeParamListener (this, index);
}

void MidiBoolParams::paramMidiChanged (int value, const juce::MidiDevice::Crossing& crossing)
{
    if (locked.load())
        return;

    const auto side = sideOfValuesFromUnit();

    if (side < 0)
        return;

    // One stamp for the switches of the byte.
    MidiParam::ChangeStamp received = 0;
    const std::function<MidiParam::ChangeStamp()> takeStamp = [this, &received]
    { return received != 0 ? received : (received = manager->takeChangeStamp()); };

    for (int k = 0; k < numSwitches; ++k)
    {
        const auto bit = bits[k];
        const bool isSet = (value & bit) != 0;
        const auto same = [isSet, bit] (int set, int clear) { return ((isSet ? set : clear) & bit) != 0; };
        const auto other = [isSet, bit] (int set, int clear) { return ((isSet ? clear : set) & bit) != 0; };
        auto& param = params[side][k];

        if (! other (crossing.sentSet, crossing.sentClear))
        {
            // Nothing sent in question puts the switch the other way: the unit ends as it reports.
            param.unitHolds (value & bit, crossing.mayHaveCrossed, takeStamp);
        }
        else if (other (crossing.heldSet, crossing.heldClear) && ! same (crossing.heldSet, crossing.heldClear) &&
                 ! same (crossing.sentSet, crossing.sentClear))
        {
            // Held the other way before the byte sent, and sent that way: pressed, before it or after it.
            param.valueFromDevice (value & bit, true, takeStamp);
        }
        else
        {
            // As before a byte sent the other way that reached the unit after this one left it, or pressed
            // after that byte: which is unknown, so the unit is sent the switches' values again.
            param.reconcile();
        }
    }
}

void MidiBoolParams::paramValueChanged (int index, float)
{
    if (sendingHeld)
        return;

    for (int s = 0; s < numSides; ++s)
    {
        if (! isSent ((Side) s))
            break;

        // The byte carries all three switches: it goes out once this turn's changes are in.
        for (int k = 0; k < numSwitches; ++k)
        {
            if (indices[s][k] == index)
            {
                changed[s] = true;
                triggerAsyncUpdate();
            }
        }
    }
}

void MidiBoolParams::sendChannel (int channel)
{
    if (device == nullptr)
        return;

    const auto side = sideOfChannel (channel);
    changed[side] = false;
    sendSide (side, storedCodeOfSide (side));
}

void MidiBoolParams::handleAsyncUpdate()
{
    for (int s = 0; s < numSides; ++s)
        if (std::exchange (changed[s], false) && isSent ((Side) s))
            sendSide ((Side) s, storedCodeOfSide ((Side) s));
}

void MidiBoolParams::lockReceiving (bool shouldLock)
{
    locked = shouldLock;

    if (shouldLock)
    {
        pending[leftSide] = pending[rightSide] = -1;
        return;
    }

    if (pending[leftSide] >= 0)
        sendSide (leftSide, std::exchange (pending[leftSide], -1));

    // Held back before the channels were linked: while linked channel 2 is not sent at all.
    if (pending[rightSide] >= 0 && isSent (rightSide))
        sendSide (rightSide, pending[rightSide]);

    pending[rightSide] = -1;
}

int MidiBoolParams::storedCodeOfSide (Side side) const
{
    int code = 0;

    for (int k = 0; k < numSwitches; ++k)
        code |= floatToInt[k](manager->getParamValue (indices[side][k]));

    return code;
}

void MidiBoolParams::sendSide (Side side, int combined)
{
    if (locked.load())
    {
        pending[side] = combined;
        return;
    }

    sendToUnit (side, combined);

    for (auto& param : params[side])
        param.noteSent();
}
