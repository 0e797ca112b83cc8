#pragma once

#include "vq_core/VqParamsManager.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

/** One parameter's link to the unit: sends the parameter's codes out through onSend, and turns
    the codes that the unit reports into parameter changes wrapped in host gestures.

    A burst of values from the unit becomes one gesture. The gesture closes after a quiet time:
    300 ms after a lone value, or three times the last gap within a burst (100..1000 ms), counted
    from when the values were received, however late the message thread takes them. Values that
    arrive faster than the message thread takes them are merged; the newest one wins. Each carries
    the stamp of its arrival, so the parameter refuses it when it holds a later change.

    The unit may still disagree at the end of a gesture: a value sent to it may have crossed the
    unit's own (the device says so as the value arrives), a value was sent while the gesture went on
    or before the message thread took the unit's value, or the unit's value was refused. Then the
    parameter's current value is sent once more as the gesture closes (onResend); when nothing
    crossed, nothing is sent back. A report that may predate a value sent, and that the owner cannot
    read as a change, is reconciled the same way: the unit is sent the parameter's value again.
*/
class MidiParam : public juce::AsyncUpdater, public juce::MultiTimer
{
public:
    MidiParam();

    /** Closes a gesture that is still open, so that the host is not left with a control in touch.
        Owners declare their MidiParams after the fields that the callbacks use.
    */
    ~MidiParam() override;

    using ChangeStamp = juce::VqParamsManager::ChangeStamp;

    /** Sets the parameter from a code of the unit received at a stamp, and says whether the parameter
        took it (message thread). */
    std::function<bool (int code, ChangeStamp received)> onValueFromDevice;

    /** Opens (true) or closes (false) a host gesture on the parameter (message thread). */
    std::function<void (bool)> onGesture;

    /** Whether the parameter holds a code already (message thread); see unitHolds. */
    std::function<bool (int code)> holdsCode;

    /** Sends a code to the unit (message thread). */
    std::function<void (int)> onSend;

    /** Sends the parameter's current value to the unit again, where the unit may have been left with
        another (message thread). */
    std::function<void()> onResend;

    /** Sets onGesture to open and close the gestures of one parameter of the manager, in the name
        of the source, so that the source is not told its own gestures back.
    */
    void setGestureTarget (juce::VqParamsManager& manager, juce::VqParamsManager::AutomatableParamListener* source,
                           int index);

    /** A code to be sent to the unit. */
    void dawValueChanged (int value);

    /** Notes that the owner sent the parameter's code to the unit itself (message thread). */
    void noteSent();

    /** A code (0..16383) reported by the unit, called on a MIDI thread and applied later on the
        message thread with a stamp from takeStamp; `mayHaveCrossed` when a value sent for it may not
        have reached the unit before the unit sent its own. */
    void valueFromDevice (int value, bool mayHaveCrossed, const std::function<ChangeStamp()>& takeStamp);

    /** A code that the unit holds whatever crossed its report: a change only when the parameter holds
        another (holdsCode), applied as valueFromDevice applies one. MIDI thread. */
    void unitHolds (int value, bool mayHaveCrossed, const std::function<ChangeStamp()>& takeStamp);

    /** A report that may predate a value sent, and that cannot be read as a change of this parameter:
        the unit may hold another value than the parameter, so it is sent the parameter's value again,
        at the end of the gesture when one is open. MIDI thread. */
    void reconcile();

    void handleAsyncUpdate() override;
    void timerCallback (int timerId) override;

private:
    static constexpr int gestureTimerId = 0;
    static constexpr int loneValueQuietMs = 300;
    static constexpr int minQuietMs = 100;
    static constexpr int maxQuietMs = 1000;

    /** A value received from the unit and not yet applied. */
    struct Received
    {
        int code = 0;
        ChangeStamp stamp = 0; // 0 while nothing waits
        juce::int64 ms = 0;    // when the MIDI layer delivered it
        juce::int64 gapMs = 0; // since the value delivered before it, merged or not
        bool mayHaveCrossed = false;
        bool onlyIfOther = false;     // a change only when the parameter holds another code
        juce::uint32 sendsBefore = 0; // sends made when it arrived
    };

    // What the MIDI thread and the message thread share.
    juce::SpinLock lock;
    Received pending;
    juce::int64 lastReceivedMs = 0;
    bool reconciling = false;
    std::atomic<juce::uint32> sendsMade { 0 };

    bool gestureOpen = false;
    bool mayDisagree = false; // within the open gesture

    void receive (int value, bool mayHaveCrossed, bool onlyIfOther, const std::function<ChangeStamp()>& takeStamp);
    void closeGesture();

    JUCE_DECLARE_NON_COPYABLE (MidiParam)
};
