#include "vq_midi/MidiOutbox.h"

#include <algorithm>

namespace juce
{
using Protocol = VqSysexProtocol;

MidiOutbox::MidiOutbox()
{
    // One value per control, and a mode or two between them, without growing while the cable is busy.
    line.reserve (64);
}

int MidiOutbox::keyOf (const Message& message) noexcept
{
    return (message[Protocol::idByte] & (numIds - 1)) * 2 +
           (message[Protocol::commandByte] == Protocol::commandOtherChannel ? 1 : 0);
}

int MidiOutbox::codeOf (const Message& message) noexcept
{
    return message[Protocol::valueLowByte] | (message[Protocol::valueHighByte] << 7);
}

bool MidiOutbox::isMode (const Message& message) noexcept
{
    return message[Protocol::idByte] == Protocol::channelMode;
}

bool MidiOutbox::post (const Message& message, juce::int64 nowMs, Message& next)
{
    const SpinLock::ScopedLockType sl (lock);

    if (closed)
        return false;

    if (isMode (message))
    {
        line.push_back (message);
        ++modesInLine;
        return takeNext (nowMs, next);
    }

    const auto key = keyOf (message);
    const auto code = codeOf (message);
    auto& control = controls[(size_t) key];

    // After a mode in line, the unit's codes under what the commands will address are unknown.
    const auto held = modesInLine > 0 ? -1 : control.expected;

    for (auto waiting = line.rbegin(); waiting != line.rend() && ! isMode (*waiting); ++waiting)
    {
        if (keyOf (*waiting) != key)
            continue;

        if (code == held)
        {
            line.erase (std::next (waiting).base());
            --control.waiting;
        }
        else
        {
            *waiting = message;
        }

        return false;
    }

    if (code == held)
        return false;

    line.push_back (message);
    ++control.waiting;
    return takeNext (nowMs, next);
}

bool MidiOutbox::takeNext (juce::int64 nowMs, Message& next)
{
    if (onCable || holds > 0 || closed || line.empty())
        return false;

    next = line.front();
    line.erase (line.begin());
    onCable = true;
    keyOnCable = keyOf (next);

    if (isMode (next))
    {
        --modesInLine;
        forgetHeldCodes();
        controls[(size_t) keyOnCable].onCable = true;
        return true;
    }

    const auto code = codeOf (next);
    auto& control = controls[(size_t) keyOnCable];
    --control.waiting;
    settle (control, nowMs);
    control.onCable = true;
    control.expected = code;
    control.lastHandedOver = code;
    control.sentSinceReport = true;

    control.sentSet |= code;
    control.sentClear |= ~code & allBits;
    return true;
}

void MidiOutbox::forgetHeldCodes()
{
    for (auto& control : controls)
    {
        control.expected = -1;
        control.sentSinceReport = false;
        control.heldSet = control.heldClear = allBits;
        control.sentSet = control.sentClear = 0;
    }
}

bool MidiOutbox::sent (bool arrived, juce::int64 nowMs, Message& next)
{
    const SpinLock::ScopedLockType sl (lock);
    onCable = false;
    lastLeftMs = nowMs;

    if (keyOnCable >= 0)
    {
        auto& control = controls[(size_t) std::exchange (keyOnCable, -1)];
        control.onCable = false;
        control.leftMs = nowMs;

        if (! arrived)
            control.expected = -1;
    }

    return takeNext (nowMs, next);
}

void MidiOutbox::hold()
{
    const SpinLock::ScopedLockType sl (lock);
    ++holds;
}

bool MidiOutbox::release (juce::int64 nowMs, Message& next)
{
    const SpinLock::ScopedLockType sl (lock);
    holds = jmax (0, holds - 1);
    return takeNext (nowMs, next);
}

void MidiOutbox::close()
{
    const SpinLock::ScopedLockType sl (lock);
    closed = true;
    line.clear();
}

bool MidiOutbox::mayHaveCrossed (const Control& control, juce::int64 nowMs) const noexcept
{
    return control.waiting > 0 || control.onCable || nowMs - control.leftMs <= unitReplyMs;
}

void MidiOutbox::settle (Control& control, juce::int64 nowMs) const noexcept
{
    if (mayHaveCrossed (control, nowMs))
        return;

    // Everything sent has arrived: after the unit's last report it holds the last code sent; before it,
    // either that report's code or one sent after it.
    if (control.sentSinceReport)
    {
        control.heldSet = control.lastHandedOver;
        control.heldClear = ~control.lastHandedOver & allBits;
    }
    else
    {
        control.heldSet |= control.sentSet;
        control.heldClear |= control.sentClear;
    }

    control.sentSet = control.sentClear = 0;
}

MidiOutbox::Crossing MidiOutbox::unitReported (int id, int value, juce::int64 nowMs)
{
    const SpinLock::ScopedLockType sl (lock);
    Crossing crossing;
    crossing.anyMayHaveCrossed = onCable || ! line.empty() || nowMs - lastLeftMs <= unitReplyMs;

    if (! isPositiveAndBelow (id, numIds))
        return crossing;

    // The unit reports the channel selected on it, which the plug-in addresses with its first command.
    auto& control = controls[(size_t) id * 2];
    crossing.mayHaveCrossed = mayHaveCrossed (control, nowMs);

    if (id == Protocol::channelMode)
    {
        // The commands address other channels now.
        crossing.mayHaveCrossed = crossing.mayHaveCrossed || modesInLine > 0;
        forgetHeldCodes();
        return crossing;
    }

    settle (control, nowMs);

    crossing.heldSet = control.heldSet;
    crossing.heldClear = control.heldClear;
    crossing.sentSet = control.sentSet;
    crossing.sentClear = control.sentClear;

    // It held its own code as it sent it; a code sent that crossed it may still take its place.
    control.heldSet = value & allBits;
    control.heldClear = ~value & allBits;
    control.sentSinceReport = false;

    // Its own since: a code sent before is not taken as held any more, on either channel.
    control.expected = -1;
    controls[(size_t) id * 2 + 1].expected = -1;
    return crossing;
}
} // namespace juce
