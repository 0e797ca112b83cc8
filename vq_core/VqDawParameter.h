#pragma once

#include "VqParamsManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace juce
{
/** Presents one automatable parameter of a VqParamsManager to the host.

    The host may write it from any thread: the value is stored with the stamp of its arrival and
    carried into the manager on the message thread, several writes between two message-thread turns
    making one update with the last value. Changes and gestures from every other source go out to the
    host. What the host reads is the latest change received, wherever it came from: a change only
    replaces a later one that the host sees, never the other way round.

    A host may echo every value announced to it, on its own thread and maybe late, and the host's
    wrapper writes the echo back when it differs from the value shown. Only the host's side sees which
    of its updates are echoes, so it tells the parameter before the write (tellNextHostWrite). An echo
    brings back a value the parameter received before and announced itself: it is no change, so it never
    wins over a change received after the announcement. Every other write is a change received when it
    came, whatever value it repeats.

    Texts come from the owner: valueToText for the display, and textToValue for what the host's
    user types. The latter is our addition so that a typed text lands on the step whose text is
    nearest (a host would otherwise read "3" in a gain field as a normalised 3); without it the
    text is read as a plain number in range units.
*/
class VqDawParameter : public AudioProcessorParameter,
                       private AsyncUpdater,
                       public VqParamsManager::AutomatableParamListener
{
public:
    using ValueToTextFunction = std::function<String (float normalisedValue)>;
    using TextToValueFunction = std::function<float (const String& text)>;

    VqDawParameter (const String& name, NormalisableRange<double> range, double defaultValue, const String& label,
                    Category category, int numDecimalPlaces, VqParamsManager& manager, int index,
                    ValueToTextFunction valueToText, TextToValueFunction textToValue = {});

    ~VqDawParameter() override;

    float getValue() const override;

    /** The host's entry, any thread. A non-finite value is ignored; others are clamped to 0..1. A write
        that the host's side told to be an echo changes nothing.
    */
    void setValue (float newValue) override;

    /** For a host's side that sees its host's echoes: tells the next write on this thread the value of
        the host's update about to be written, and whether it echoes a set request of the plug-in's. A
        write of that value is then an echo or a change as told; any write clears what was told.
    */
    static void tellNextHostWrite (float normalisedValue, bool isEcho) noexcept;

    float getDefaultValue() const override;
    String getName (int maximumStringLength) const override;
    String getLabel() const override;
    String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const String& text) const override;
    Category getCategory() const override;

    using VqParamsManager::AutomatableParamListener::paramGestureChanged;
    using VqParamsManager::AutomatableParamListener::paramValueChanged;

    /** A change from another source: stored and announced to the host. */
    void paramValueChanged (int index, float value) override;

    /** Shows the host a change received at `received` that reaches the manager by another way (a
        restored state), when it is later than the value the host sees: from now on getValue reports
        it, so a host that reads the parameters right away, and echoes them, sees the value to come.
        Any thread; a non-finite value is ignored.
    */
    void showReceivedValue (float newValue, VqParamsManager::ChangeStamp received);

    /** Host automation replays recorded values. */
    bool replaysRecordedValues() const noexcept override { return true; }

    /** A gesture from another source: the host's touch and release. */
    void paramGestureChanged (int index, bool starting) override;

    int getParamIndex() const noexcept { return index; }
    const NormalisableRange<double>& getRange() const noexcept { return range; }

private:
    ValueToTextFunction valueToText;
    TextToValueFunction textToValue;
    VqParamsManager* manager;
    int index;
    NormalisableRange<double> range;
    std::atomic<float> value;
    SpinLock shownLock; // around changes of value and shownStamp together
    VqParamsManager::ChangeStamp shownStamp = 0;
    float defaultValue;
    String name;
    String label;
    Category category;
    int numDecimalPlaces;

    void handleAsyncUpdate() override;
    bool show (float normalised, VqParamsManager::ChangeStamp received); // under shownLock
    float normalise (float valueInRangeUnits) const;
    float parseNumber (const String& text) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VqDawParameter)
};
} // namespace juce
