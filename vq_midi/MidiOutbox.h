#pragma once

#include "vq_midi/VqSysexProtocol.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace juce
{
/** The sending side of one unit's cable: parameter messages wait here and go out one at a time, the
    next when the MIDI service says the one before has left.

    A value for a control (a control id with its command) replaces that control's value still waiting,
    keeping its place in line, and a code equal to what the unit holds from the plug-in, with nothing of
    the unit's own since, is not sent at all. A channel-mode message changes what the commands address:
    values after it never replace values before it, and nothing sent before it counts as held.

    Knowing what waits and what is on the cable, it tells for a value the unit reports whether one sent
    for the control may have crossed it, and which codes the unit may have held when it sent it.

    Any thread: the message thread posts, the service's completion thread takes the next message, the
    input thread reports the unit's values. Times are milliseconds of one clock, given by the caller.
*/
class MidiOutbox
{
public:
    using Message = std::array<std::uint8_t, VqSysexProtocol::parameterMessageLength>;

    /** What the plug-in had sent of a control when a value of the unit's own for it arrived. */
    struct Crossing
    {
        /** A value sent for the control may not have reached the unit before it sent its own. */
        bool mayHaveCrossed = false;

        /** The same for any control: a value sent under a selection of the unit may land under another. */
        bool anyMayHaveCrossed = false;

        /** Bits that the unit may have held set, and clear, before the values that may have crossed
            reached it: one code when the plug-in knows it, any after a change of mode. */
        int heldSet = allBits;
        int heldClear = allBits;

        /** Bits set, and clear, in the codes sent that may have reached the unit before it sent its value
            or only after it; none when nothing sent may have crossed it. */
        int sentSet = 0;
        int sentClear = 0;
    };

    /** Every bit of a code. */
    static constexpr int allBits = 0xFF;

    /** How long a value from the unit may take to reach the plug-in: a value that arrives within this
        time after one sent has left may have been sent by the unit before that one reached it. */
    static constexpr int unitReplyMs = 20;

    MidiOutbox();

    /** Queues a message (message thread). Returns true with `next` when the cable is free: the caller
        hands `next` to the service now and calls sent once it has left. */
    bool post (const Message& message, juce::int64 nowMs, Message& next);

    /** The message handed over has left (`arrived`), or could not be sent. Returns true with the next
        message to hand over. */
    bool sent (bool arrived, juce::int64 nowMs, Message& next);

    /** While held, nothing is handed over; release returns the first message to hand over, if any. */
    void hold();
    bool release (juce::int64 nowMs, Message& next);

    /** Nothing more goes out: what waits is dropped and later posts are ignored. */
    void close();

    /** A value of the unit's own for a control id, arrived at `nowMs` (input thread): what may have
        crossed it. A channel mode makes nothing held known any more. */
    Crossing unitReported (int id, int value, juce::int64 nowMs);

private:
    static constexpr int numIds = 0x80;
    static constexpr juce::int64 neverMs = std::numeric_limits<juce::int64>::min() / 2;

    struct Control
    {
        int expected = -1; // what the unit holds once what was handed over has arrived; -1 unknown
        int waiting = 0;   // messages in line
        bool onCable = false;
        bool sentSinceReport = false;
        int lastHandedOver = -1;
        juce::int64 leftMs = neverMs;               // when the last one handed over left
        int heldSet = allBits, heldClear = allBits; // before the codes sent since
        int sentSet = 0, sentClear = 0;             // codes sent that may not have arrived before the unit's report
    };

    static int keyOf (const Message& message) noexcept;
    static int codeOf (const Message& message) noexcept;
    static bool isMode (const Message& message) noexcept;

    bool mayHaveCrossed (const Control& control, juce::int64 nowMs) const noexcept;
    void settle (Control& control, juce::int64 nowMs) const noexcept;
    bool takeNext (juce::int64 nowMs, Message& next); // under the lock
    void forgetHeldCodes();                           // under the lock

    juce::SpinLock lock;
    std::vector<Message> line;
    std::array<Control, numIds * 2> controls {};
    int modesInLine = 0;
    int holds = 0;
    bool onCable = false;
    bool closed = false;
    int keyOnCable = -1;
    juce::int64 lastLeftMs = neverMs;

    JUCE_DECLARE_NON_COPYABLE (MidiOutbox)
};
} // namespace juce
