/*
 * Gives each control object the channel state that the channel-mode object pushes to it, and
 * derives from it which side takes the unit's values, whether channel 2 goes out, and which
 * command a side's code is sent with.
 */
#include "MidiControlParam.h"

MidiControlParam::MidiControlParam (juce::MidiDevice* deviceToUse, juce::VqParamsManager& managerToUse, int midiIdToUse)
    : manager (&managerToUse),
      device (deviceToUse),
      midiId (midiIdToUse)
{
}

void MidiControlParam::setSelectedChannel (int channel)
{
    selectedChannel = channel;
}

void MidiControlParam::setUnitChannel (int channel)
{
    unitChannel = channel;
}

void MidiControlParam::holdSending (bool shouldHold)
{
    sendingHeld = shouldHold;
}

void MidiControlParam::sendForced()
{
    if (device == nullptr)
        return;

    sendChannel (1);

    // While linked (selected channel 0), isSent is false for the right side, so only channel 1
    // goes out.
    if (isSent (rightSide))
        sendChannel (2);
}

int MidiControlParam::sideOfValuesFromUnit() const noexcept
{
    // A unit channel of -1, meaning unknown, falls to the default, so the unit's values are
    // dropped.
    switch (unitChannel.load())
    {
        case 0:
        case 1: return leftSide;
        case 2: return rightSide;
        default: return -1;
    }
}

bool MidiControlParam::isSent (Side side) const noexcept
{
    return side == leftSide || selectedChannel.load() != 0;
}

void MidiControlParam::sendToUnit (Side side, int code)
{
    // The flag is true when the side's channel is not the one selected: the left side with channel
    // 2 selected, or the right side with channel 1 selected. While linked it is false for both
    // sides.
    if (device != nullptr)
        device->setValue (midiId, code, selectedChannel.load() == (side == leftSide ? 2 : 1));
}
