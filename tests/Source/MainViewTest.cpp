/*
 * Checks the equaliser's main view through the MainViewTest fixture, which holds the plug-in
 * instance, its parameter manager and one view per channel, reached as view(0) and view(1). Each
 * test changes state through params(), the host-facing DAW parameters or simulated mouse input,
 * drains the message loop where changes travel asynchronously, then compares widget state, the
 * gestures and settings an EventLog recorded, or pixels rendered off-screen. Tests that need a
 * fresh start call makeViews() after changing state, and tests of host-dependent modifiers replace
 * the whole instance under another wrapper type before doing so. Most tests begin in link and
 * switch to dual mono with setDualMono(true) where channels must be observed apart.
 */
#include "MainViewFixture.h"
#include "Mouse.h"

#include "vq_core/VqDawParameter.h"
#include "vq_gui/VqDefaultLookAndFeelScope.h"

#include <cmath>

using namespace mainviewtest;
using Slot = PLEMVO_MainView::Slot;

namespace
{
// The centre is in the component's own coordinates, which is the frame every DirectMouse built on
// that same component is given points in throughout this file.
juce::Point<float> centreIn (juce::Component& c)
{
    return c.getLocalBounds().toFloat().getCentre();
}

/** The children the view lays out itself, in the order of its layout. */
std::vector<juce::Component*> laidOut (PLEMVO_MainView& v)
{
    // The order must match the expected rectangles of the first test index by index, so a new
    // child needs its rectangle inserted at the same position there.
    return { &v.panel,      &v.eq1FreqKnob,  &v.eq1GainKnob,   &v.eq2FreqKnob, &v.eq2GainKnob,
             &v.eq1QSwitch, &v.eq2QSwitch,   &v.eq1InButton,   &v.eq2InButton, &v.hpSwitch,
             &v.lpSwitch,   &v.engageButton, &v.channelSwitch, &v.usbLight,    &v.clipLights,
             &v.readOut,    &v.presetKnob,   &v.windowButton,  &v.overlay };
}
} // namespace

TEST_F (MainViewTest, AtThePanelSizeEveryChildLandsOnItsRectangle)
{
    // Pixel rectangles at the panel's own 325 by 570 size, each relative to the view; the panel
    // and the overlay both cover the whole view, and the four EQ knobs and PRESET are 136 pixels
    // square.
    const juce::Rectangle<int> expected[] {
        { 0, 0, 325, 570 },     { 6, 66, 136, 136 },  { 179, 66, 136, 136 }, { 6, 217, 136, 136 },
        { 179, 217, 136, 136 }, { 125, 158, 72, 72 }, { 125, 307, 72, 72 },  { 256, 175, 72, 36 },
        { 256, 324, 72, 36 },   { 13, 348, 112, 49 }, { 202, 348, 112, 49 }, { 12, 398, 62, 49 },
        { 148, 395, 146, 49 },  { 120, 395, 28, 49 }, { 205, 395, 36, 49 },  { 120, 450, 103, 64 },
        { 205, 416, 136, 136 }, { 289, 0, 36, 36 },   { 0, 0, 325, 570 },
    };
    const auto children = laidOut (view());

    // The loop runs over the children, so the expected array must hold at least as many entries
    // (nineteen) or the index would read past its end.
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ (children[i]->getBounds(), expected[i]) << "child " << i;
}

TEST_F (MainViewTest, AtTwiceThePanelSizeEveryRectangleIsTwiceAsLargeWithinAPixelAndKnobsStaySquare)
{
    auto& v = view();
    const auto children = laidOut (v);
    std::vector<juce::Rectangle<int>> atOne;
    for (auto* child : children)
        atOne.push_back (child->getBounds());

    // Exactly twice 325 by 570; a child laid out at a fractional position may round either way,
    // hence a tolerance of one pixel on each edge and size.
    v.setSize (650, 1140);

    for (size_t i = 0; i < children.size(); ++i)
    {
        const auto a = atOne[i], b = children[i]->getBounds();
        EXPECT_LE (std::abs (b.getX() - 2 * a.getX()), 1) << i;
        EXPECT_LE (std::abs (b.getY() - 2 * a.getY()), 1) << i;
        EXPECT_LE (std::abs (b.getWidth() - 2 * a.getWidth()), 1) << i;
        EXPECT_LE (std::abs (b.getHeight() - 2 * a.getHeight()), 1) << i;
    }

    // Rounding each edge separately could make a knob one pixel off square, so squareness is
    // checked on its own.
    for (auto* knob : std::initializer_list<VQ_Knob*> { &v.eq1FreqKnob, &v.eq1GainKnob, &v.eq2FreqKnob, &v.eq2GainKnob,
                                                        &v.presetKnob })
        EXPECT_EQ (knob->getBounds().getWidth(), knob->getBounds().getHeight());
}

TEST_F (MainViewTest, TheViewsOfBothChannelsDriveTheirElevenParametersSlotForSlot)
{
    // Channel 0 drives indices 1 to 11 and channel 1 indices 12 to 22, e.g. slot 0 of channel 1
    // gives 1 + 0 + 11 = 12; index 0 belongs to neither, and the channel-switch log below shows it
    // is ParamData::channel.
    for (int channel : { 0, 1 })
        for (int slot = 0; slot < PLEMVO_MainView::numSlots; ++slot)
            EXPECT_EQ (view (channel).getParamIndex (slot), 1 + slot + 11 * channel);

    // Each slot's parameter moves its own widget, in either view.
    struct Case
    {
        Slot slot;
        float value;
        std::function<float (PLEMVO_MainView&)> shown;
    };
    // Buttons are read as 0 or 1 from their toggle state, knobs and switches as their normalised
    // value, so every expected value is compared on the same 0 to 1 scale within 1e-6.
    const Case cases[] {
        { Slot::engageSlot, 0.0f, [] (auto& v) { return v.engageButton.button->getToggleState() ? 1.0f : 0.0f; } },
        { Slot::eq1EngageSlot, 1.0f, [] (auto& v) { return v.eq1InButton.button->getToggleState() ? 1.0f : 0.0f; } },
        { Slot::eq1GainSlot, 0.8f, [] (auto& v) { return (float) v.eq1GainKnob.getValue(); } },
        { Slot::eq1FreqSlot, 0.3f, [] (auto& v) { return (float) v.eq1FreqKnob.getValue(); } },
        { Slot::eq1QSlot, 0.75f, [] (auto& v) { return v.eq1QSwitch.getValue(); } },
        { Slot::eq2EngageSlot, 1.0f, [] (auto& v) { return v.eq2InButton.button->getToggleState() ? 1.0f : 0.0f; } },
        { Slot::eq2GainSlot, 0.2f, [] (auto& v) { return (float) v.eq2GainKnob.getValue(); } },
        { Slot::eq2FreqSlot, 0.9f, [] (auto& v) { return (float) v.eq2FreqKnob.getValue(); } },
        { Slot::eq2QSlot, 0.25f, [] (auto& v) { return v.eq2QSwitch.getValue(); } },
        { Slot::lpfSlot, 0.5f, [] (auto& v) { return v.lpSwitch.getValue(); } },
        { Slot::hpfSlot, 0.75f, [] (auto& v) { return v.hpSwitch.getValue(); } },
    };

    setDualMono (true); // so that neither channel is copied onto the other
    for (int channel : { 0, 1 })
        for (auto& c : cases)
        {
            // The other view's reading is taken before the set, so an equal reading afterwards
            // proves the change was not mirrored onto the second channel.
            const auto other = c.shown (view (1 - channel));
            params().setParamValue (nullptr, view (channel).getParamIndex (c.slot), c.value);
            EXPECT_NEAR (c.shown (view (channel)), c.value, 1.0e-6f) << "channel " << channel << " slot " << c.slot;
            EXPECT_EQ (c.shown (view (1 - channel)), other) << "channel " << channel << " slot " << c.slot;
        }
}

TEST_F (MainViewTest, OpeningAViewShowsTheCurrentStateAndStartsTheReadOutsBlanking)
{
    // Everything here is set before the views exist and ends back in link, so the views built by
    // makeViews() must read the current state rather than rely on having heard the changes.
    setDualMono (true);
    params().setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 1);
    params().setNonAutomatableParamValue (nullptr, ParamData::isConnected, true);
    params().setNonAutomatableParamValue (nullptr, ParamData::clipperDiodeStateR, true);
    params().setNonAutomatableParamValue (nullptr, ParamData::doubleWindow, true);
    params().setParamValue (nullptr, ParamData::eq2Gain2, 0.7f);
    setDualMono (false);
    makeViews();

    for (int channel : { 0, 1 })
    {
        auto& v = view (channel);
        // In link the switch shows LINK (0) although the selected channel was set to 1.
        EXPECT_EQ (v.channelSwitch.currentState.load(), 0);
        EXPECT_TRUE (v.usbLight.lightDiode->isVisible());
        EXPECT_FALSE (v.clipLights.leftLightDiode->isVisible());
        EXPECT_TRUE (v.clipLights.rightLightDiode->isVisible());
        EXPECT_TRUE (v.windowButton.getToggleState());
        EXPECT_TRUE (v.engageButton.button->getToggleState());
        EXPECT_TRUE (v.readOut.isTimerRunning());
    }
    EXPECT_FLOAT_EQ ((float) view (1).eq2GainKnob.getValue(), 0.7f);
}

// Position 0 is LINK, 1 and 2 the two channels; the log keeps channel as automatable and
// selectedChannel as a non-automatable setting, and the view's source is named so its events read
// "view".
TEST_F (MainViewTest, TheChannelSwitchSetsChannelInOneGestureThenTheSelectedChannelAndLinkLeavesItAlone)
{
    auto& v = view();
    EventLog log (params(), { ParamData::channel }, { ParamData::selectedChannel });
    log.names.push_back ({ sourceOf (v), "view" });

    v.channelSwitch.getChannelButton().triggerClick(); // LINK to 1
    vqtest::drainMessageLoop();
    v.channelSwitch.getChannelButton().triggerClick(); // 1 to 2
    vqtest::drainMessageLoop();
    // The long press only sets channel back to 0 in its own gesture: the expected log has no
    // setting after it, and selectedChannel stays 1.
    v.channelSwitch.updateCurrentState (0, juce::sendNotificationSync); // back to LINK, as a long press does

    // Each click is one gesture on channel followed by the selected channel's setting; the second
    // click sets channel to 1.00 again although it already was, and only the setting changes from
    // 0 to 1.
    const std::vector<std::string> expected { "begin 0 view", "set 0 1.00 view", "end 0 view", "setting 3 0",
                                              "begin 0 view", "set 0 1.00 view", "end 0 view", "setting 3 1",
                                              "begin 0 view", "set 0 0.00 view", "end 0 view" };
    EXPECT_EQ (log.events, expected);
    EXPECT_EQ ((int) params().getNonAutomatableParamValue (ParamData::selectedChannel), 1);
    EXPECT_EQ (v.channelSwitch.currentState.load(), 0);
    EXPECT_EQ (view (1).channelSwitch.currentState.load(), 0);
}

TEST_F (MainViewTest, InLinkTheChannelSwitchShowsLinkWhateverTheSelectedChannelAndInDualMonoItFollowsIt)
{
    params().setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 1);
    EXPECT_EQ (view().channelSwitch.currentState.load(), 0);

    // At exactly 0.5 the unit is linked, so the window says so too.
    params().setParamValue (nullptr, ParamData::channel, 0.5f);
    EXPECT_EQ (view().channelSwitch.currentState.load(), 0);

    // In dual mono the position is the selected channel plus one: 1 gives 2, then 0 gives 1.
    setDualMono (true);
    EXPECT_EQ (view().channelSwitch.currentState.load(), 2);
    params().setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, 0);
    EXPECT_EQ (view().channelSwitch.currentState.load(), 1);
}

TEST_F (MainViewTest, ASelectedChannelOutsideZeroToOneFromARestoredStateSelectsTheNearestChannel)
{
    setDualMono (true);
    // Finite numbers end on the nearest channel after clamping to 0..1: 5 clamps to 1 (position
    // 2), -3 to 0 (position 1), 1.4 rounds to 1 (position 2); NaN, infinity and a string all fall
    // back to the first channel, position 1.
    const std::pair<juce::var, int> cases[] { { 5, 2 },
                                              { -3, 1 },
                                              { 1.4, 2 },
                                              { std::numeric_limits<double>::quiet_NaN(), 1 },
                                              { std::numeric_limits<double>::infinity(), 1 },
                                              { "two", 1 } };

    // The equaliser's manager refuses these values; stored past its check, the view still shows a channel.
    for (auto& [value, position] : cases)
    {
        // Calling the base class's apply directly stores the value without the derived manager's
        // refusal, with a fresh change stamp so it is not taken as stale.
        params().juce::VqParamsManager::applyNonAutomatableParamValue (nullptr, ParamData::selectedChannel, value,
                                                                       params().takeChangeStamp());
        EXPECT_EQ (view().channelSwitch.currentState.load(), position) << value.toString();
        // Setting channel again makes the switch recompute its position from the stored value; it
        // must still land on the same channel.
        params().setParamValue (nullptr, ParamData::channel, 1.0f);
        EXPECT_EQ (view().channelSwitch.currentState.load(), position) << value.toString();
    }
}

TEST_F (MainViewTest, AHostChangeOfTheSecondChannelsGainWhileItsKnobIsHoveredShowsOnTheReadOutInLinkOnly)
{
    auto& v = view (1);
    vqtest::DirectMouse mouse (v.eq1GainKnob);
    mouse.enter (centreIn (v.eq1GainKnob));
    // Hovering the gain knob is published as a shared setting, which is what the read-out logic
    // keys on.
    EXPECT_TRUE ((bool) params().getNonAutomatableParamValue (ParamData::mouseOverGain1Knob));

    // eq1Gain2 is the second channel's gain, set as a host would through its DAW parameter; the
    // drain lets the asynchronous update reach the view.
    params().getDawParameter (ParamData::eq1Gain2)->setValue (0.9f);
    vqtest::drainMessageLoop();
    EXPECT_FLOAT_EQ ((float) v.eq1GainKnob.getValue(), 0.9f);
    EXPECT_TRUE (readOutShows (v.readOut, params().getCurrentValueAsText (ParamData::eq1Gain2)));

    setDualMono (true);
    const auto before = params().getCurrentValueAsText (ParamData::eq1Gain2);
    params().getDawParameter (ParamData::eq1Gain2)->setValue (0.1f);
    vqtest::drainMessageLoop();
    EXPECT_FLOAT_EQ ((float) v.eq1GainKnob.getValue(), 0.1f);
    // In dual mono the knob still follows the host, but the read-out keeps the text from before
    // the change.
    EXPECT_TRUE (readOutShows (v.readOut, before));
}

TEST_F (MainViewTest, InLinkAHoverOnOneViewShowsTheOtherViewsOwnValueWhichBlanksASecondAfterTheMouseLeaves)
{
    params().setParamValue (nullptr, ParamData::eq2Freq2, 0.9f);
    auto& other = view (1);
    vqtest::DirectMouse mouse (view (0).eq2FreqKnob);

    mouse.enter (centreIn (view (0).eq2FreqKnob));
    // In link a hover on view 0's EQ2 frequency knob puts the second channel's own eq2Freq2 text
    // on view 1's read-out.
    EXPECT_TRUE (readOutShows (other.readOut, params().getCurrentValueAsText (ParamData::eq2Freq2)));
    mouse.exit (centreIn (view (0).eq2FreqKnob));
    EXPECT_TRUE (other.readOut.isTimerRunning());
    // Leaving starts the blanking timer; waiting up to 3000 ms for it to stop lets the one-second
    // blank happen, after which the read-out is empty.
    ASSERT_TRUE (vqtest::runMessageLoopUntil ([&] { return ! other.readOut.isTimerRunning(); }, 3000));
    EXPECT_TRUE (readOutShows (other.readOut, {}));

    setDualMono (true);
    // A marker text that a dual-mono hover on the other view must leave alone, with no blanking
    // timer started.
    other.readOut.setTextToDisplay ("1");
    mouse.enter (centreIn (view (0).eq2FreqKnob));
    mouse.exit (centreIn (view (0).eq2FreqKnob));
    EXPECT_TRUE (readOutShows (other.readOut, "1"));
    EXPECT_FALSE (other.readOut.isTimerRunning());
}

TEST_F (MainViewTest, ADoubleClickOnPresetGivesTwentyThreeTriplesInIndexOrderWithoutASource)
{
    std::vector<int> all;
    for (int i = 0; i < ParamData::numParams; ++i)
        all.push_back (i);
    params().setParamValue (nullptr, ParamData::eq1Gain1, 0.8f);
    // Every parameter index is watched, and eq1Gain1 is moved off its default first so its reset
    // is visible on the knob.
    EventLog log (params(), all);

    vqtest::DirectMouse (view().presetKnob).doubleClick (centreIn (view().presetKnob));

    std::vector<std::string> expected;
    // One begin, set and end per index in order; only "set " has 'e' then 't' at positions 1 and
    // 2, so only its line carries the default with two decimals, and every line ends in "none" as
    // no source is given.
    for (int i = 0; i < ParamData::numParams; ++i)
        for (auto& e : { "begin ", "set ", "end " })
            expected.push_back (e + std::to_string (i) +
                                (e[1] == 'e' && e[2] == 't'
                                     ? " " + juce::String (ParamData::paramDefault[i], 2).toStdString()
                                     : std::string()) +
                                " none");
    EXPECT_EQ (log.events, expected);
    EXPECT_FLOAT_EQ ((float) view().eq1GainKnob.getValue(), 0.5f);
    EXPECT_EQ (view().channelSwitch.currentState.load(), 0);
}

TEST_F (MainViewTest, DraggingOrWheelingPresetChangesNothingAndItsCapHasNoPointer)
{
    auto& preset = view().presetKnob;
    // Indices 0 to 5 cover channel and the first slots of channel 1; any change a drag or wheel
    // slipped through would show as an event.
    EventLog log (params(), { 0, 1, 2, 3, 4, 5 });
    const auto value = preset.getValue();
    vqtest::DirectMouse mouse (preset);

    mouse.down (centreIn (preset));
    mouse.drag (centreIn (preset).translated (0.0f, -60.0f));
    mouse.up (centreIn (preset).translated (0.0f, -60.0f));
    mouse.wheel (centreIn (preset), 1.0f);

    EXPECT_EQ (preset.getValue(), value);
    EXPECT_TRUE (log.events.empty());
    // Both the knob and its look-and-feel must hide the pointer, so neither path draws one on the
    // cap.
    EXPECT_FALSE (preset.isPointerVisible());
    EXPECT_FALSE (preset.getKnobLookAndFeel()->isPointerVisible());
}

TEST_F (MainViewTest, AClickOnAClipLightClearsItWithABoolAndTheOtherViewHidesItsOwnToo)
{
    params().setNonAutomatableParamValue (nullptr, ParamData::clipperDiodeStateL, true);
    params().setNonAutomatableParamValue (nullptr, ParamData::clipperDiodeStateR, true);
    auto& clip = view().clipLights;

    // The dark diode's bounds are in the clip lights' coordinates, the same frame this mouse works
    // in, so its centre hits the left light.
    vqtest::DirectMouse (clip).click (clip.leftDarkDiode->getBounds().toFloat().getCentre());

    const auto left = params().getNonAutomatableParamValue (ParamData::clipperDiodeStateL);
    // The cleared value must stay a bool, not an integer zero, and the right light's setting is
    // untouched.
    EXPECT_TRUE (left.isBool());
    EXPECT_FALSE ((bool) left);
    EXPECT_TRUE ((bool) params().getNonAutomatableParamValue (ParamData::clipperDiodeStateR));
    for (int channel : { 0, 1 })
    {
        EXPECT_FALSE (view (channel).clipLights.leftLightDiode->isVisible());
        EXPECT_TRUE (view (channel).clipLights.rightLightDiode->isVisible());
    }
}

TEST_F (MainViewTest, TheWindowButtonSetsTheSharedFlagBeforeDoubleWindowAndBothButtonsFollow)
{
    // Records, at each doubleWindow change, the value the shared windowChangeByUser flag had at
    // that moment, together with the new value.
    struct FlagAtChange : juce::VqParamsManager::NonAutomatableParamListener
    {
        explicit FlagAtChange (bool& f)
            : flag (f)
        {
        }
        void nonAutomatableParamValueChanged (int, juce::var value) override
        {
            seen.push_back ({ flag, (bool) value });
        }
        bool& flag;
        std::vector<std::pair<bool, bool>> seen;
    } listener (windowChangeByUser);
    params().addNonAutomatableParamListener (&listener, ParamData::doubleWindow, juce::VqParamsManager::registerOnly);

    view().windowButton.triggerClick();
    vqtest::drainMessageLoop();
    params().removeNonAutomatableParamListener (&listener, ParamData::doubleWindow);

    ASSERT_EQ (listener.seen.size(), 1u);
    // One change only, and the flag was already true when it arrived, so the button sets the flag
    // before it sets doubleWindow.
    EXPECT_EQ (listener.seen[0], std::make_pair (true, true));
    EXPECT_TRUE (view (0).windowButton.getToggleState());
    EXPECT_TRUE (view (1).windowButton.getToggleState());
}

TEST_F (MainViewTest, UnderEachHostOnlyItsResetModifierReturnsAKnobToItsDefaultInOneGesture)
{
    using Keys = juce::ModifierKeys;
    // The reset modifier each wrapper type must honour: alt under AAX and AudioUnit, command under
    // VST3.
    const std::pair<juce::AudioProcessor::WrapperType, int> hosts[] {
        { juce::AudioProcessor::wrapperType_AAX, Keys::altModifier },
        { juce::AudioProcessor::wrapperType_AudioUnit, Keys::altModifier },
        { juce::AudioProcessor::wrapperType_VST3, Keys::commandModifier },
    };

    for (auto& [host, reset] : hosts)
    {
        // The views are dropped before the instance they were made for is replaced, and the new
        // instance is created under the wrapper type set just before it.
        views.clear();
        juce::AudioProcessor::setTypeOfNextNewPlugin (host);
        instance = std::make_unique<PlemvoPluginInstance>();
        makeViews();
        setDualMono (true);
        params().setParamValue (nullptr, ParamData::eq1Freq1, 0.9f);
        auto& knob = view().eq1FreqKnob;
        EventLog log (params(), { ParamData::eq1Freq1 });
        log.names.push_back ({ sourceOf (view()), "view" });

        // A click with the other host's reset modifier must leave the knob at 0.9.
        for (const int mods : { (int) Keys::altModifier, (int) Keys::commandModifier })
        {
            if (mods == reset)
                continue;
            vqtest::DirectMouse (knob).click (centreIn (knob), Keys (mods | Keys::leftButtonModifier));
            EXPECT_FLOAT_EQ ((float) knob.getValue(), 0.9f) << host;
        }

        log.events.clear();
        vqtest::DirectMouse (knob).click (centreIn (knob), Keys (reset | Keys::leftButtonModifier));
        // The reset is one gesture on index 4, eq1Freq1 here, setting its default 0.5 with the
        // view as source.
        const std::vector<std::string> expected { "begin 4 view", "set 4 0.50 view", "end 4 view" };
        EXPECT_EQ (log.events, expected) << host;
        EXPECT_FLOAT_EQ (params().getParamValue (ParamData::eq1Freq1), 0.5f) << host;
    }
}

TEST_F (MainViewTest, UnderEachHostOnlyItsSwapModifierGivesAnEqKnobTheFineDrag)
{
    using Keys = juce::ModifierKeys;
    struct Case
    {
        juce::AudioProcessor::WrapperType host;
        int swap;
        std::vector<int> plain; // neither the swap nor the reset modifier
    };
    // The fine-drag modifier is command under AAX and shift under the other two; each plain list
    // holds no modifier and one that is neither that host's swap nor its reset.
    const Case cases[] {
        { juce::AudioProcessor::wrapperType_AAX, Keys::commandModifier, { 0, Keys::shiftModifier } },
        { juce::AudioProcessor::wrapperType_AudioUnit, Keys::shiftModifier, { 0, Keys::commandModifier } },
        { juce::AudioProcessor::wrapperType_VST3, Keys::shiftModifier, { 0, Keys::altModifier } },
    };

    for (const auto& c : cases)
    {
        views.clear();
        juce::AudioProcessor::setTypeOfNextNewPlugin (c.host);
        instance = std::make_unique<PlemvoPluginInstance>();
        makeViews();
        auto& knob = view().eq1GainKnob;

        // 64 pixels up in steps of 8: a plain drag turns a quarter of the range, a fine one a hundredth.
        const auto turnedBy = [&] (int modifiers)
        {
            params().setParamValue (nullptr, ParamData::eq1Gain1, 0.5f);
            vqtest::DirectMouse mouse (knob);
            const auto from = centreIn (knob);
            mouse.down (from, Keys (modifiers | Keys::leftButtonModifier));
            // Eight drag steps of 8 pixels, 64 in all, all upward.
            for (int dy = 8; dy <= 64; dy += 8)
                mouse.drag (from.translated (0.0f, (float) -dy));
            mouse.up (from.translated (0.0f, -64.0f));
            // The turn is measured from the 0.5 set before each drag, so each call starts from the
            // same value.
            return params().getParamValue (ParamData::eq1Gain1) - 0.5f;
        };

        const auto fine = turnedBy (c.swap);
        // A fine drag of a hundredth turns about 0.01; the bound of 0.05 keeps it clearly apart
        // from a plain quarter turn.
        EXPECT_TRUE (fine > 0.0f && fine < 0.05f) << c.host << ": " << fine;

        for (const auto modifiers : c.plain)
            EXPECT_NEAR (turnedBy (modifiers), 0.25f, 0.02f) << c.host << ", modifiers " << modifiers;
    }
}

// The double-click return stays enabled for the reset click, yet a double-click alone resets nothing.
TEST_F (MainViewTest, APlainDoubleClickOnAnEqKnobChangesNothingThoughItsResetClickIsEnabled)
{
    auto& v = view();
    setDualMono (true);
    for (const auto index : { ParamData::eq1Freq1, ParamData::eq1Gain1, ParamData::eq2Freq1, ParamData::eq2Gain1 })
        params().setParamValue (nullptr, index, 0.9f);

    for (auto* knob : { &v.eq1FreqKnob, &v.eq1GainKnob, &v.eq2FreqKnob, &v.eq2GainKnob })
    {
        ASSERT_TRUE (knob->isDoubleClickReturnEnabled());
        // Every EQ knob's parameter is watched, so a double-click that reset another knob would
        // also show.
        EventLog log (params(), { ParamData::eq1Freq1, ParamData::eq1Gain1, ParamData::eq2Freq1, ParamData::eq2Gain1 });

        vqtest::DirectMouse (*knob).doubleClick (centreIn (*knob));

        EXPECT_FLOAT_EQ ((float) knob->getValue(), 0.9f);
        // gesturesAndSettings holds only the gesture and setting events, so equal sizes mean
        // nothing was set.
        EXPECT_EQ (log.gesturesAndSettings().size(), log.events.size()) << "no value set";
    }
}

TEST_F (MainViewTest, TheChannelSwitchsCaptionAndPositionLabelsArePrintedBlackAsEveryTextOfTheLightPlate)
{
    auto& channelSwitch = view().channelSwitch;
    auto& caption = channelSwitch.descriptionLabel;
    ASSERT_EQ (caption.getText(), "CH.");
    EXPECT_EQ (channelSwitch.labelColour, juce::Colours::black);
    EXPECT_EQ (caption.findColour (juce::Label::textColourId), channelSwitch.labelColour);

    const auto drawn = vqtest::renderComponent (caption);
    // Near-black opaque pixels count as the text's ink, any clearly bright pixel as a wrong
    // colour; at least five dark pixels and no light one are required.
    const auto dark = [] (juce::Colour c) { return c.getAlpha() > 200 && c.getBrightness() < 0.1f; };
    const auto light = [] (juce::Colour c) { return c.getAlpha() > 100 && c.getBrightness() > 0.5f; };
    EXPECT_GT (vqtest::countPixels (drawn, dark, caption.getLocalBounds()), 5);
    EXPECT_EQ (vqtest::countPixels (drawn, light, caption.getLocalBounds()), 0);

    for (auto* label : channelSwitch.positionLabels)
        EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colours::black) << label->getText();
}

namespace
{
/** The box of a text's ink, every pixel of any alpha, as drawn at the scale, in the view's coordinates. */
juce::Rectangle<float> inkBox (PLEMVO_MainView& v, juce::Label& label, float scale)
{
    // The label is rendered at the scale, then every pixel with any alpha widens the box; right
    // and left start crossed so that no ink leaves right below left.
    const auto image = vqtest::renderComponent (label, scale);
    int left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }

    if (right < left)
        return {};

    // The exclusive right and bottom edges are divided back by the scale; e.g. ink in columns 10
    // to 19 at scale 2 gives 5 to 10 in label units, then shifted by the label's position in the
    // view.
    const auto ink = juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1).toFloat() / scale;
    return ink + v.getLocalPoint (&label, juce::Point<int>()).toFloat();
}

// Depth first: a hidden component is skipped with its whole subtree, and a match is still searched
// inside for nested matches.
template <typename Type> std::vector<Type*> visibleDescendants (juce::Component& parent)
{
    std::vector<Type*> found;

    for (auto* child : parent.getChildren())
    {
        if (! child->isVisible())
            continue;

        if (auto* typed = dynamic_cast<Type*> (child))
            found.push_back (typed);

        for (auto* inner : visibleDescendants<Type> (*child))
            found.push_back (inner);
    }

    return found;
}
} // namespace

// A reader takes texts side by side for one word unless empty columns part them: three pixels do
// ("30" and "60" of the high-pass switch have four), the gap between letters is one.
TEST_F (MainViewTest, EveryTwoTextsSideBySideStandThreePixelsApartAndNoneLiesUnderALightOrAButtonCapAtScaleOneAndTwo)
{
    // The views are rebuilt while the default look-and-feel scope lives, so the measured labels
    // are made under it.
    juce::VqDefaultLookAndFeelScope embeddedFaces;
    makeViews();
    auto& v = view();
    constexpr float minimumGap = 3.0f;

    for (const auto scale : { 1.0f, 2.0f })
    {
        std::vector<std::pair<juce::String, juce::Rectangle<float>>> texts;

        for (auto* label : visibleDescendants<juce::Label> (v))
            if (const auto ink = inkBox (v, *label, scale); ! ink.isEmpty())
                texts.emplace_back (label->getText(), ink);

        // Guards against a search that finds no labels and so passes every comparison below.
        ASSERT_GT (texts.size(), 30u);

        for (size_t i = 0; i < texts.size(); ++i)
        {
            for (size_t j = i + 1; j < texts.size(); ++j)
            {
                const auto& [a, inkA] = texts[i];
                const auto& [b, inkB] = texts[j];

                // Texts whose vertical ranges do not overlap are never read as one line.
                if (inkA.getY() >= inkB.getBottom() || inkB.getY() >= inkA.getBottom())
                    continue; // one above the other

                // The larger of the two one-sided distances is the horizontal gap, negative when
                // the boxes overlap; e.g. A at 10..20 and B at 22..30 gives max(2, -20) = 2, which
                // fails the three-pixel minimum.
                const auto gap = juce::jmax (inkB.getX() - inkA.getRight(), inkA.getX() - inkB.getRight());
                EXPECT_GE (gap, minimumGap) << "\"" << a << "\" and \"" << b << "\" at scale " << scale;
            }

            // A light's box holds its glow too: a text may touch it, not lie a quarter under it.
            const auto& [text, ink] = texts[i];

            for (auto* light : visibleDescendants<ButtonDiode> (v))
            {
                // The light's area is mapped into the view's coordinates before intersecting with
                // the text's ink box.
                const auto covered = ink.getIntersection (v.getLocalArea (light, light->getLocalBounds()).toFloat());
                EXPECT_LT (covered.getWidth() * covered.getHeight(), 0.25f * ink.getWidth() * ink.getHeight())
                    << "\"" << text << "\" under a light at scale " << scale;
            }

            // A push button's metal cap is the middle 55/75 of its width; its shadow may lie over a text.
            for (auto* button : visibleDescendants<VQ_Button_s500> (v))
            {
                const auto box = v.getLocalArea (button, button->getLocalBounds()).toFloat();
                const auto centre = box.getCentre();
                // Clamping the button's centre into the ink box gives the box's nearest point; its
                // distance must reach the cap's radius, e.g. 0.5 × 72 × 55 / 75 = 26.4 pixels for
                // a 72-pixel button.
                const auto nearest = juce::Point<float> (juce::jlimit (ink.getX(), ink.getRight(), centre.x),
                                                         juce::jlimit (ink.getY(), ink.getBottom(), centre.y));
                EXPECT_GE (nearest.getDistanceFrom (centre), 0.5f * box.getWidth() * 55.0f / 75.0f)
                    << "\"" << text << "\" under a button at scale " << scale;
            }
        }
    }
}

TEST_F (MainViewTest, ClicksReachTheControlsBeneathTheOverlay)
{
    auto& v = view();
    v.overlay.setVisible (true);
    const auto at = v.eq1GainKnob.getBounds().getCentre();

    // The overlay, though visible and drawn over the knob, is not what the hit test finds at the
    // knob's centre.
    EXPECT_EQ (v.getComponentAt (at), &v.eq1GainKnob);
    // The overlay's pixel near its corner must be the translucent black of colour 0x66000000.
    EXPECT_TRUE (vqtest::coloursNear (vqtest::sample (vqtest::renderComponent (v.overlay), { 5.0f, 5.0f }),
                                      juce::Colour (0x66000000)));
}

TEST_F (MainViewTest, TheChannelButtonNotPresetTakesTheClicksInsideTheChannelSwitch)
{
    auto& v = view();
    auto& button = v.channelSwitch.getChannelButton();
    // The button's bounds are relative to the channel switch, so the switch's position turns its
    // centre into view coordinates.
    const auto buttonCentre = button.getBounds().getCentre() + v.channelSwitch.getPosition();
    const auto presetCentre = v.presetKnob.getBounds().getCentre();

    // PRESET's hit circle covers the button's centre, yet the button is found there.
    ASSERT_TRUE (v.presetKnob.hitTest (buttonCentre.x - v.presetKnob.getX(), buttonCentre.y - v.presetKnob.getY()));
    EXPECT_EQ (v.getComponentAt (buttonCentre), &button);
    EXPECT_EQ (v.getComponentAt (presetCentre), &v.presetKnob);

    // The clip lights lie inside the channel switch and take the clicks there.
    auto* atClip = v.getComponentAt (v.clipLights.getBounds().getCentre());
    // Either the clip lights themselves or one of their children takes the click.
    EXPECT_TRUE (atClip == &v.clipLights || v.clipLights.isParentOf (atClip));
}

TEST_F (MainViewTest, BadValuesFromTheHostLeaveEveryWidgetInItsRangeAndNoGestureOpen)
{
    // Non-finite values and values on either side of 0 to 1, each sent to every DAW parameter
    // before the views are checked.
    const float bad[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), -1.0f, 2.0f };

    for (auto value : bad)
    {
        for (int i = 0; i < ParamData::numParams; ++i)
            params().getDawParameter (i)->setValue (value);
        vqtest::drainMessageLoop();

        for (auto& v : views)
        {
            for (auto* knob : { &v->eq1FreqKnob, &v->eq1GainKnob, &v->eq2FreqKnob, &v->eq2GainKnob })
            {
                EXPECT_TRUE (std::isfinite (knob->getValue()));
                EXPECT_GE (knob->getValue(), 0.0);
                EXPECT_LE (knob->getValue(), 1.0);
            }
            // The number of positions each switch has: nine for the Q switches, five for the
            // filters, three for the channel switch.
            const std::pair<VQ_Switch_PLEMVO*, int> switches[] { { &v->eq1QSwitch, 9 },
                                                                 { &v->eq2QSwitch, 9 },
                                                                 { &v->hpSwitch, 5 },
                                                                 { &v->lpSwitch, 5 },
                                                                 { &v->channelSwitch, 3 } };
            for (auto& [s, numStates] : switches)
                EXPECT_TRUE (juce::isPositiveAndBelow (s->currentState.load(), numStates));
        }
    }
}

TEST_F (MainViewTest, AViewResizedToNothingOrToFourTimesItsSizePaintsWithoutFault)
{
    // Every image the view draws scales with its width: four times the panel's size is far beyond any
    // window's and keeps a sanitizer's run short.
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (1300, 2280),
                       juce::Point<int> (325, 570) })
    {
        view().setSize (size.x, size.y);
        vqtest::renderComponent (view());
    }

    // Back at the panel's size, layout must return exactly to the read-out's rectangle from the
    // first test.
    EXPECT_EQ (view().readOut.getBounds(), juce::Rectangle<int> (120, 450, 103, 64));
}

TEST_F (MainViewTest, AViewDeletedInTheMiddleOfADragOrWhileItsReadOutTimerRunsLeavesNoGestureOpen)
{
    EventLog log (params(), { ParamData::eq1Gain1 });
    auto& knob = view().eq1GainKnob;
    vqtest::DirectMouse mouse (knob);
    mouse.enter (centreIn (knob));
    mouse.down (centreIn (knob));
    mouse.drag (centreIn (knob).translated (0.0f, -30.0f));
    // The mouse leaves while the drag is still open, which starts the read-out's timer that the
    // deleted view owned.
    mouse.exit (centreIn (knob));
    ASSERT_TRUE (view().readOut.isTimerRunning());

    // Erasing the first view destroys view(0) mid-drag; the loop then runs 50 ms so pending
    // messages and timers get their chance after the deletion.
    views.erase (views.begin());
    vqtest::runMessageLoopFor (50);

    // The drag's gesture on index 3, eq1Gain1, is closed exactly once, with no second gesture
    // opened after deletion.
    const std::vector<std::string> expected { "begin 3 other", "end 3 other" };
    EXPECT_EQ (log.gesturesAndSettings(), expected);
}

TEST_F (MainViewTest, BothViewsDrawOneStretchedPictureAtEachPixelScale)
{
    // Comparing data pointers, not pixels, proves both images share one buffer rather than hold
    // equal copies.
    const auto pixelsOf = [] (const juce::Image& image)
    { return juce::Image::BitmapData (image, juce::Image::BitmapData::readOnly).data; };

    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);

        for (int channel : { 0, 1 })
            vqtest::renderComponent (view (channel).panel, scale);

        const auto& stretched = view (0).panel.getStretchedImage();
        // The stretched image is the panel's size times the pixel scale, rounded, so it can be
        // copied one to one.
        ASSERT_EQ (stretched.getBounds(), (view (0).panel.getLocalBounds().toFloat() * scale).toNearestInt());
        EXPECT_EQ (stretched.getFormat(), juce::Image::RGB) << "opaque, so copied rather than blended";
        EXPECT_EQ (pixelsOf (stretched), pixelsOf (view (1).panel.getStretchedImage()));
    }
}

TEST_F (MainViewTest, BothViewsShareOneDecodedPictureOfTheDarkFaceAndTheLightPlateAtTwiceThePanelsSize)
{
    const auto& picture = view (0).panel.getImage();
    // Twice the 325 by 570 panel, the size the picture is decoded at.
    ASSERT_EQ (picture.getWidth(), 650);
    ASSERT_EQ (picture.getHeight(), 1140);
    EXPECT_EQ (picture.getFormat(), juce::Image::ARGB);
    // Same buffer pointer: the picture is decoded once and shared by both views.
    EXPECT_EQ (juce::Image::BitmapData (picture, juce::Image::BitmapData::readOnly).data,
               juce::Image::BitmapData (view (1).panel.getImage(), juce::Image::BitmapData::readOnly).data);

    // Panel coordinates: the face under the band titles, the plate under the maker's line, a knob's well.
    const auto brightness = [&] (float x, float y) { return vqtest::sample (picture, { x, y }, 2.0f).getBrightness(); };
    EXPECT_LT (brightness (162.0f, 140.0f), 0.25f);
    EXPECT_GT (brightness (60.0f, 460.0f), 0.7f);
    EXPECT_LT (brightness (74.0f, 134.0f), 0.1f);
}
