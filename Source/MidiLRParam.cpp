/*
 * Ties a left and a right parameter to one control id of the unit through two MidiParams, one per
 * side. Host changes go out per side, with channel 2 skipped while linked. While the set-up lock
 * holds, onSend keeps each side's newest code, and lockReceiving sends those codes when the lock
 * lifts. Codes from the unit go to the side that the unit has selected.
 */
#include "MidiLRParam.h"

MidiLRParam::MidiLRParam (juce::MidiDevice* deviceToUse, juce::VqParamsManager& managerToUse, int leftIndexToUse,
                          int rightIndexToUse, int midiIdToUse, IntToFloat intToFloatToUse, FloatToInt floatToIntToUse)
    : MidiControlParam (deviceToUse, managerToUse, midiIdToUse),
      leftIndex (leftIndexToUse),
      rightIndex (rightIndexToUse),
      intToFloat (std::move (intToFloatToUse)),
      floatToInt (std::move (floatToIntToUse))
{
    manager->addParamListener (this, leftIndex, juce::VqParamsManager::registerOnly);
    manager->addParamListener (this, rightIndex, juce::VqParamsManager::registerOnly);

    // The pending member is captured by reference, so onSend fills the same slot that
    // lockReceiving empties.
    install (left, leftIndex, pendingLeft, leftSide);
    install (right, rightIndex, pendingRight, rightSide);
}

MidiLRParam::~MidiLRParam()
{
    manager->removeParamListener (this, leftIndex);
    manager->removeParamListener (this, rightIndex);
}

void MidiLRParam::install (MidiParam& param, int index, int& pending, Side side)
{
    param.onValueFromDevice = [this, index] (int code, MidiParam::ChangeStamp received)
    { return manager->applyParamValue (this, index, intToFloat (code), received); };
    param.setGestureTarget (*manager, this, index);
    param.onResend = [this, side]
    {
        if (isSent (side))
            sendChannel (side == leftSide ? 1 : 2);
    };

    param.onSend = [this, &pending, side] (int code)
    {
        // While locked, a later code overwrites an earlier one, so only the newest per side goes
        // out on unlock.
        if (locked.load())
            pending = code;
        else
            sendToUnit (side, code);
    };
}

void MidiLRParam::paramMidiChanged (int value, const juce::MidiDevice::Crossing& crossing)
{
    // Also during a set-up: the move is later than the mode sent, and the resend that ends the set-up
    // carries it back to the channel where the unit made it.
    const auto takeStamp = [this] { return manager->takeChangeStamp(); };

    // A value of -1, meaning the unit's channel is unknown, matches no side and is dropped.
    switch (sideOfValuesFromUnit())
    {
        case leftSide: left.valueFromDevice (value, crossing.mayHaveCrossed, takeStamp); break;
        case rightSide: right.valueFromDevice (value, crossing.mayHaveCrossed, takeStamp); break;
        default: break;
    }
}

void MidiLRParam::paramValueChanged (int index, float value)
{
    // While held, the channel object sends what is needed through sendChannel or sendForced once
    // its change is applied.
    if (sendingHeld)
        return;

    const auto code = floatToInt (value);

    if (index == leftIndex)
        left.dawValueChanged (code);
    else if (index == rightIndex && isSent (rightSide))
        right.dawValueChanged (code);
}

void MidiLRParam::sendChannel (int channel)
{
    if (device == nullptr)
        return;

    // Any channel but 1 maps to the right side.
    if (sideOfChannel (channel) == leftSide)
        left.dawValueChanged (floatToInt (manager->getParamValue (leftIndex)));
    else
        right.dawValueChanged (floatToInt (manager->getParamValue (rightIndex)));
}

void MidiLRParam::lockReceiving (bool shouldLock)
{
    locked = shouldLock;

    if (shouldLock)
        return;

    // Exchanging with -1 clears the slot as it sends, because -1 marks an empty slot.
    if (pendingLeft >= 0)
        left.dawValueChanged (std::exchange (pendingLeft, -1));

    // Held back before the channels were linked: while linked channel 2 is not sent at all.
    if (pendingRight >= 0 && isSent (rightSide))
        right.dawValueChanged (pendingRight);

    // This is cleared even when it was not sent, so a code held before linking cannot go out at a
    // later unlock.
    pendingRight = -1;
}
