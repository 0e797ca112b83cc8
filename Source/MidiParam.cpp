#include "MidiParam.h"

#include "vq_midi/MidiDevice.h"

MidiParam::MidiParam() = default;

MidiParam::~MidiParam()
{
    // Going with its unit: nothing is sent any more.
    cancelPendingUpdate();
    mayDisagree = false;
    closeGesture();
}

void MidiParam::dawValueChanged (int value)
{
    if (! onSend)
        return;

    onSend (value);
    noteSent();
}

void MidiParam::noteSent()
{
    ++sendsMade;

    // Sent while the unit's own gesture goes on: which of the two the unit ends with is unknown.
    if (gestureOpen)
        mayDisagree = true;
}

void MidiParam::setGestureTarget (juce::VqParamsManager& manager,
                                  juce::VqParamsManager::AutomatableParamListener* source, int index)
{
    onGesture = [&manager, source, index] (bool starting)
    {
        if (starting)
            manager.beginParamGesture (source, index);
        else
            manager.endParamGesture (source, index);
    };
}

void MidiParam::valueFromDevice (int value, bool mayHaveCrossed, const std::function<ChangeStamp()>& takeStamp)
{
    receive (value, mayHaveCrossed, false, takeStamp);
}

void MidiParam::unitHolds (int value, bool mayHaveCrossed, const std::function<ChangeStamp()>& takeStamp)
{
    receive (value, mayHaveCrossed, true, takeStamp);
}

void MidiParam::receive (int value, bool mayHaveCrossed, bool onlyIfOther,
                         const std::function<ChangeStamp()>& takeStamp)
{
    const auto now = juce::MidiDevice::now();

    {
        const juce::SpinLock::ScopedLockType sl (lock);

        // Merged values keep a crossing of any of them.
        pending = { value,
                    takeStamp(),
                    now,
                    now - lastReceivedMs,
                    mayHaveCrossed || pending.mayHaveCrossed,
                    onlyIfOther,
                    pending.stamp != 0 ? pending.sendsBefore : sendsMade.load() };
        lastReceivedMs = now;
    }

    triggerAsyncUpdate();
}

void MidiParam::reconcile()
{
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        reconciling = true;
    }

    triggerAsyncUpdate();
}

void MidiParam::handleAsyncUpdate()
{
    Received received;
    bool toReconcile = false;

    {
        // Taken, not just read: an update triggered while this one runs must not apply it twice.
        const juce::SpinLock::ScopedLockType sl (lock);
        received = std::exchange (pending, {});
        toReconcile = std::exchange (reconciling, false);
    }

    // The unit holds what the parameter holds: nothing to apply.
    if (received.onlyIfOther && holdsCode && holdsCode (received.code))
        received.stamp = 0;

    if (received.stamp == 0)
    {
        if (toReconcile)
        {
            if (gestureOpen)
                mayDisagree = true;
            else if (onResend)
                onResend();
        }

        return;
    }

    // A send made after the value arrived went out before it was applied: it crossed it too.
    if (toReconcile || received.mayHaveCrossed || received.sendsBefore != sendsMade.load())
        mayDisagree = true;

    stopTimer (gestureTimerId);
    auto quietMs = loneValueQuietMs;

    if (gestureOpen)
    {
        // 64-bit, so that a clock that jumps by days still gives the longest quiet time.
        quietMs = (int) juce::jlimit<juce::int64> (minQuietMs, maxQuietMs, 3 * received.gapMs);
    }
    else
    {
        if (onGesture)
            onGesture (true);

        gestureOpen = true;
    }

    // The quiet time runs from the value's arrival; what the message thread's delay took of it is gone.
    const auto waitedMs = juce::jlimit<juce::int64> (0, quietMs - 1, juce::MidiDevice::now() - received.ms);
    startTimer (gestureTimerId, quietMs - (int) waitedMs);

    if (onValueFromDevice && ! onValueFromDevice (received.code, received.stamp))
        mayDisagree = true;
}

void MidiParam::timerCallback (int timerId)
{
    if (timerId == gestureTimerId)
        closeGesture();
}

void MidiParam::closeGesture()
{
    stopTimer (gestureTimerId);

    if (! gestureOpen)
        return;

    gestureOpen = false;

    if (onGesture)
        onGesture (false);

    if (std::exchange (mayDisagree, false) && onResend)
        onResend();
}
