/*
 * Exposes one manager parameter to the host as a normalised 0 to 1 value. Host writes through
 * setValue are stamped, shown at once and passed to the manager later on the message thread
 * through one coalesced async update. Changes coming from the manager side are shown through
 * paramValueChanged or showReceivedValue. Because every path compares stamps under shownLock, an
 * older change never overwrites a newer one. tellNextHostWrite marks the next host write on the
 * same thread as an echo, so that write is dropped.
 */
#include "VqDawParameter.h"

namespace juce
{
namespace
{
/** What the host's side told the next write on this thread. */
struct ToldHostWrite
{
    float value;
    bool isEcho;
};

// Thread-local, so a told write only affects the next setValue on the thread that told it.
thread_local ToldHostWrite toldHostWrite { 0.0f, false };

bool isToldEcho (float written) noexcept
{
    // Clears the told write, so it is used once, even when the value does not match; the match is
    // exact float equality.
    const auto told = std::exchange (toldHostWrite, ToldHostWrite { 0.0f, false });
    return told.isEcho && told.value == written;
}
} // namespace

VqDawParameter::VqDawParameter (const String& parameterName, NormalisableRange<double> parameterRange,
                                double defaultInRangeUnits, const String& parameterLabel, Category parameterCategory,
                                int decimalPlaces, VqParamsManager& owner, int parameterIndex,
                                ValueToTextFunction valueToTextFunction, TextToValueFunction textToValueFunction)
    : valueToText (std::move (valueToTextFunction)),
      textToValue (std::move (textToValueFunction)),
      manager (&owner),
      index (parameterIndex),
      range (std::move (parameterRange)),
      value ((float) range.convertTo0to1 (range.snapToLegalValue (defaultInRangeUnits))),
      defaultValue (value.load()),
      name (parameterName),
      label (parameterLabel),
      category (parameterCategory),
      numDecimalPlaces (decimalPlaces)
{
}

VqDawParameter::~VqDawParameter()
{
    // Stops a pending handleAsyncUpdate from running on a deleted parameter.
    cancelPendingUpdate();
}

float VqDawParameter::getValue() const
{
    return value.load();
}

void VqDawParameter::setValue (float newValue)
{
    // An echo brings back a value shown before, received no later than the one shown now: it adds nothing.
    if (isToldEcho (newValue) || ! std::isfinite (newValue))
        return;

    // A write of 1.3, for example, is shown as 1.0.
    const auto normalised = jlimit (0.0f, 1.0f, newValue);
    bool shown;

    {
        // The stamp is taken while the lock is held, so no other show can come between taking the
        // stamp and comparing it.
        const SpinLock::ScopedLockType lock (shownLock);

        // Also a write of the value shown goes on: it is later than any change still on its way.
        shown = show (normalised, manager->takeChangeStamp());
    }

    // Several triggers before the callback runs make only one handleAsyncUpdate.
    if (shown)
        triggerAsyncUpdate();
}

void VqDawParameter::tellNextHostWrite (float normalisedValue, bool isEcho) noexcept
{
    toldHostWrite = { normalisedValue, isEcho };
}

void VqDawParameter::handleAsyncUpdate()
{
    float latest;
    VqParamsManager::ChangeStamp received;

    {
        // Reads the value and its stamp together, so the manager gets a stamp that matches the
        // value.
        const SpinLock::ScopedLockType lock (shownLock);
        latest = value.load();
        received = shownStamp;
    }

    // Several writes make one update with the last; what the manager already holds changes nothing.
    manager->applyParamValue (this, index, (float) range.convertFrom0to1 ((double) latest), received,
                              VqParamsManager::Unchanged::keepQuiet);
}

// Callers must hold shownLock. A change with an equal stamp is still shown, because the test is
// for a strictly older stamp.
bool VqDawParameter::show (float normalised, VqParamsManager::ChangeStamp received)
{
    // The change that the host sees already is also announced when the manager applies it.
    if (received < shownStamp)
        return false;

    shownStamp = received;
    value.store (normalised);
    return true;
}

float VqDawParameter::normalise (float valueInRangeUnits) const
{
    return (float) range.convertTo0to1 (range.snapToLegalValue ((double) valueInRangeUnits));
}

void VqDawParameter::paramValueChanged (int, float newValue)
{
    const auto normalised = normalise (newValue);
    const auto received = manager->getParamStamp (index);

    {
        const SpinLock::ScopedLockType lock (shownLock);

        // Host listeners are told only of a value that was actually shown.
        if (! show (normalised, received))
            return;
    }

    sendValueChangedMessageToListeners (normalised);
}

void VqDawParameter::showReceivedValue (float newValue, VqParamsManager::ChangeStamp received)
{
    if (! std::isfinite (newValue))
        return;

    const SpinLock::ScopedLockType lock (shownLock);
    // Updates the shown value without telling the host listeners.
    show (normalise (newValue), received);
}

void VqDawParameter::paramGestureChanged (int, bool starting)
{
    if (starting)
        beginChangeGesture();
    else
        endChangeGesture();
}

float VqDawParameter::getDefaultValue() const
{
    return defaultValue;
}

String VqDawParameter::getName (int) const
{
    return name;
}

String VqDawParameter::getLabel() const
{
    return label;
}

AudioProcessorParameter::Category VqDawParameter::getCategory() const
{
    return category;
}

String VqDawParameter::getText (float normalisedValue, int) const
{
    if (valueToText)
        return valueToText (normalisedValue);

    return String ((float) range.snapToLegalValue (range.convertFrom0to1 ((double) normalisedValue)), numDecimalPlaces);
}

float VqDawParameter::getValueForText (const String& text) const
{
    const auto result = textToValue ? textToValue (text) : parseNumber (text);
    // Text that parses to a non-finite value leaves the current value in place.
    return std::isfinite (result) ? jlimit (0.0f, 1.0f, result) : getValue();
}

float VqDawParameter::parseNumber (const String& text) const
{
    // With label "dB", " +3.5dB" becomes "+3.5", then "3.5". "2,5" parses as 2.5. Text without
    // digits gives 0 in range units, snapped to a legal value.
    auto number = text.trimStart();

    if (label.isNotEmpty() && number.endsWith (label))
        number = number.dropLastCharacters (label.length());

    while (number.startsWithChar ('+'))
        number = number.substring (1).trimStart();

    const auto digits = number.initialSectionContainingOnly ("0123456789.,-").replaceCharacter (',', '.');
    return (float) range.convertTo0to1 (range.snapToLegalValue (digits.getDoubleValue()));
}
} // namespace juce
