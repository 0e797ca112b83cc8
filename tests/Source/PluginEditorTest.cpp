/*
 * Tests the plugin editor's two-panel window under googletest. Each test builds an instance
 * through the fixture, opens its editor and then drives it by setting parameters, clicking a
 * panel's window button or stepping time. It then checks the window size, the menu bar, the
 * panels' bounds, their stacking order, their dimming overlays and their channel lights. The
 * window button's sequence runs in two orders. Opening widens the window at once, pauses 350 ms on
 * the editor's timer, then slides the right panel out over 650 ms on the animator. Closing slides
 * the panel back first, pauses, then narrows the window.
 */
#include "ComponentImages.h"
#include "EditorFixture.h"

#include "vq_core/VqDawParameter.h"

using namespace editortest;

namespace
{
// Both bars are 25 high and span one panel (325) or two (650), the editor's width in the single
// and the double window.
const juce::Rectangle<int> menuBarSingle { 0, 0, 325, 25 }, menuBarDouble { 0, 0, 650, 25 };

// JUCE paints later children over earlier ones, so a higher child index means in front; 1 -
// channel is the other panel, so channel must be 0 or 1.
bool inFront (Editor& editor, int channel)
{
    return editor.getIndexOfChildComponent (&editor.getChannelView (channel)) >
           editor.getIndexOfChildComponent (&editor.getChannelView (1 - channel));
}

/** LINK dims nothing and keeps the left panel in front. */
bool showsLink (Editor& editor)
{
    return ! editor.getChannelView (0).overlay.isVisible() && ! editor.getChannelView (1).overlay.isVisible() &&
           inFront (editor, 0);
}

/** The channel-switch light a panel lights: its position, -1 for none and -2 for several. */
int litChannelLight (PLEMVO_MainView& view)
{
    // -1 until a visible light is met; the first sets its position, and any later one turns it
    // into -2, which stays since -2 is not -1. Example: lights 1 and 2 shown gives 1, then -2.
    auto lit = -1;
    auto& lights = view.channelSwitch.lightDiodes;

    for (int i = 0; i < lights.size(); ++i)
        if (lights[i]->isVisible())
            lit = lit == -1 ? i : -2;

    return lit;
}

TEST_F (EditorTest, AWindowOpenedSingleIsNarrowWithTheMenuBarThenTheRightAndTheLeftPanel)
{
    // Default instance: single window, LINK.
    auto& editor = openEditor (createInstance());

    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 325, 595));
    EXPECT_EQ (editor.getMenuBar().getBounds(), menuBarSingle);
    // Child order is menu bar, right panel, left panel, so the left panel is painted over the
    // right one, which is parked under it and hidden.
    EXPECT_EQ (editor.getChildComponent (0), &editor.getMenuBar());
    EXPECT_EQ (editor.getChildComponent (1), &editor.getChannelView (1));
    EXPECT_EQ (editor.getChildComponent (2), &editor.getChannelView (0));
    EXPECT_EQ (editor.getChannelView (0).getBounds(), Editor::parkedBounds());
    EXPECT_EQ (editor.getChannelView (1).getBounds(), Editor::parkedBounds());
    EXPECT_TRUE (editor.getChannelView (0).isVisible());
    EXPECT_FALSE (editor.getChannelView (1).isVisible());
    EXPECT_FALSE (editor.isResizable());
    // isIdle is checked so that a fresh window is known to have no pause or slide pending.
    EXPECT_TRUE (isIdle (editor));
}

TEST_F (EditorTest, AWindowOpenedWithDoubleWindowOnIsWideWithTheRightPanelBesideAndNoSlide)
{
    auto& instance = createInstance();
    // DOUBLE WINDOW set before opening, so the window starts wide with no slide at all.
    set (instance, ParamData::doubleWindow, true);
    auto& editor = openEditor (instance);

    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 650, 595));
    EXPECT_EQ (editor.getMenuBar().getBounds(), menuBarDouble);
    EXPECT_EQ (editor.getChannelView (0).getBounds(), Editor::parkedBounds());
    EXPECT_EQ (editor.getChannelView (1).getBounds(), Editor::besideBounds());
    EXPECT_TRUE (editor.getChannelView (1).isVisible());
    EXPECT_TRUE (isIdle (editor));
}

TEST_F (EditorTest, InLinkAChangeOfSelectedChannelChangesNothingInTheWindow)
{
    // Both window widths, with a fresh instance, editor and teardown per round.
    for (const bool doubleWindow : { false, true })
    {
        auto& instance = createInstance();
        set (instance, ParamData::doubleWindow, doubleWindow);
        auto& editor = openEditor (instance);
        // Visibility is captured before the change so that any change at all, not just a
        // particular one, fails.
        const auto leftVisible = editor.getChannelView (0).isVisible();
        const auto rightVisible = editor.getChannelView (1).isVisible();

        set (instance, ParamData::selectedChannel, 1);

        EXPECT_EQ (editor.getChannelView (0).isVisible(), leftVisible);
        EXPECT_EQ (editor.getChannelView (1).isVisible(), rightVisible);
        EXPECT_TRUE (showsLink (editor));
        closeEditor (editor);
        destroy (instance);
    }
}

TEST_F (EditorTest, InDualMonoTheSelectedChannelIsUndimmedAndInFrontOrAloneInTheSingleWindow)
{
    struct Case
    {
        // Expected outcome per case: which panels are shown and which carry their dimming overlay.
        bool doubleWindow;
        int selected;
        bool leftVisible, rightVisible, leftDimmed, rightDimmed;
    };

    // In the double window both panels show and only the unselected one is dimmed; in the single
    // window only the selected panel shows and nothing is dimmed.
    for (const auto& c : { Case { true, 1, true, true, true, false }, Case { true, 0, true, true, false, true },
                           Case { false, 1, false, true, false, false }, Case { false, 0, true, false, false, false } })
    {
        SCOPED_TRACE (juce::String (c.doubleWindow ? "double" : "single") + ", channel " +
                      juce::String (c.selected + 1));
        auto& instance = createInstance();
        set (instance, ParamData::doubleWindow, c.doubleWindow);
        auto& editor = openEditor (instance);

        // DUAL MONO is switched on before the channel is chosen, so the selection is made in the
        // mode where it counts.
        setChannelMode (instance, true);
        set (instance, ParamData::selectedChannel, c.selected);

        EXPECT_EQ (editor.getChannelView (0).isVisible(), c.leftVisible);
        EXPECT_EQ (editor.getChannelView (1).isVisible(), c.rightVisible);
        EXPECT_EQ (editor.getChannelView (0).overlay.isVisible(), c.leftDimmed);
        EXPECT_EQ (editor.getChannelView (1).overlay.isVisible(), c.rightDimmed);
        EXPECT_TRUE (inFront (editor, c.selected));
        EXPECT_TRUE (isConsistent (editor, instance));

        // Back to LINK: nothing dimmed, the left panel in front.
        setChannelMode (instance, false);
        EXPECT_TRUE (showsLink (editor));
        closeEditor (editor);
        destroy (instance);
    }
}

// The window reads CHANNEL as the unit does: up to and including 0.5 it is LINK, which dims nothing.
TEST_F (EditorTest, AHostChannelValueUpToOneHalfIsLinkAndDimsNeitherPanelOfTheDoubleWindow)
{
    struct Case
    {
        // Normalised CHANNEL values: 0.3 and 0.5 fall in LINK, 0.7 in DUAL MONO. Starting at 1.0
        // checks that leaving DUAL MONO clears the dimming.
        float from, to;
        bool rightDimmed;
    };

    for (const auto& c : { Case { 0.0f, 0.3f, false }, Case { 1.0f, 0.3f, false }, Case { 1.0f, 0.5f, false },
                           Case { 0.0f, 0.7f, true } })
    {
        SCOPED_TRACE (juce::String (c.from) + " to " + juce::String (c.to));
        // Channel 1 selected in a double window, so in DUAL MONO only the right panel should be
        // dimmed.
        auto& instance = createDualMonoInstance (0, true);
        // The start value is stored before the editor opens, so the window opens in that mode.
        instance.getPlemvoParams().setParamValue (nullptr, ParamData::channel, c.from);
        auto& editor = openEditor (instance);

        // The new value goes through the host-facing parameter. The message loop is then drained
        // so that updates queued for the message thread reach the window before the checks.
        instance.getPlemvoParams().getDawParameter (ParamData::channel)->setValue (c.to);
        vqtest::drainMessageLoop();

        // Guards that the value arrived unchanged, so a dimming failure cannot come from a lost
        // write.
        ASSERT_FLOAT_EQ (instance.getPlemvoParams().getParamValue (ParamData::channel), c.to);
        EXPECT_FALSE (editor.getChannelView (0).overlay.isVisible());
        EXPECT_EQ (editor.getChannelView (1).overlay.isVisible(), c.rightDimmed);
        EXPECT_TRUE (inFront (editor, 0));
        closeEditor (editor);
        destroy (instance);
    }
}

// No one but the editor sizes the window: a size its peer reports after the display's scale changed
// is undone at once, and the panels stay where they are, mid-slide too.
TEST_F (EditorTest, ASizeSetFromOutsideIsUndoneAndThePanelsKeepTheirPlaces)
{
    struct Case
    {
        const char* what;
        bool doubleWindow;
        int closingSlideMs; // how far the user's closing slide has run, 0 for none
    };

    // The mid-slide case clicks on a double window, which starts the closing slide at once, and
    // lets it run 200 ms.
    for (const auto& c : { Case { "double", true, 0 }, Case { "single", false, 0 }, Case { "mid-slide", true, 200 } })
    {
        SCOPED_TRACE (c.what);
        auto& instance = createInstance();
        set (instance, ParamData::doubleWindow, c.doubleWindow);
        auto& editor = openEditor (instance);

        if (c.closingSlideMs > 0)
        {
            clickWindowButton (editor.getChannelView (0));
            advance (editor, c.closingSlideMs);
        }

        const auto size = editor.getBounds();
        const auto right = editor.getChannelView (1).getBounds();

        // Asks for half the size, with the height rounded up: 650 x 595 becomes 325 x 298. The
        // editor must put its own size back within this call.
        editor.setSize (size.getWidth() / 2, (size.getHeight() + 1) / 2);

        EXPECT_EQ (editor.getBounds(), size);
        EXPECT_EQ (editor.getMenuBar().getWidth(), size.getWidth());
        EXPECT_EQ (editor.getChannelView (1).getBounds(), right);
        // The left panel never moves, in every case.
        EXPECT_EQ (editor.getChannelView (0).getBounds(), Editor::parkedBounds());

        // The rest of any slide is run out before the consistency check.
        settleWindow (editor);
        EXPECT_TRUE (isConsistent (editor, instance));
        closeEditor (editor);
    }
}

TEST_F (EditorTest, OpeningWidensAtOncePausesThreeHundredFiftyMsThenSlidesTheRightPanelOutInSixHundredFifty)
{
    // Channel 2 selected, single window, so the right panel is the one shown.
    auto& instance = createDualMonoInstance (1, false);
    auto& editor = openEditor (instance);

    clickWindowButton (editor.getChannelView (1));

    EXPECT_EQ (editor.getWidth(), 650);
    EXPECT_EQ (editor.getMenuBar().getBounds(), menuBarDouble);
    // Width changes first, while the right panel still sits parked under the left one.
    EXPECT_EQ (editor.getChannelView (1).getBounds(), Editor::parkedBounds());
    EXPECT_TRUE (editor.getChannelView (0).isVisible());
    // The left panel, channel 1, is dimmed already because channel 2 is selected.
    EXPECT_TRUE (editor.getChannelView (0).overlay.isVisible());
    EXPECT_TRUE (editor.isTimerRunning());
    EXPECT_EQ (editor.getTimerInterval(), 350);
    // Only the 350 ms pause timer runs; the animator holds no slide task yet.
    EXPECT_TRUE (editor.getAnimator().getTasks().isEmpty());

    // Each panel lights its own channel from the start of the pause.
    EXPECT_EQ (litChannelLight (editor.getChannelView (0)), 1);
    EXPECT_EQ (litChannelLight (editor.getChannelView (1)), 2);

    // Ending the pause hands over to a 650 ms slide task for the right panel.
    ASSERT_TRUE (endPause (editor));
    auto* slide = editor.getAnimator().findTaskFor (&editor.getChannelView (1));
    ASSERT_NE (slide, nullptr);
    EXPECT_EQ (slide->msTotal, 650);

    advance (editor, 325);
    // Linear progress: 325 of 650 ms puts the panel near x 162, with 2 px left for rounding.
    EXPECT_NEAR (editor.getChannelView (1).getX(), 162, 2); // half the time: half the way
    advance (editor, 325);

    EXPECT_EQ (editor.getChannelView (1).getBounds(), Editor::besideBounds());
    EXPECT_TRUE (isIdle (editor));
    EXPECT_TRUE (isConsistent (editor, instance));
}

TEST_F (EditorTest, ClosingSlidesBackInSixHundredFiftyMsPausesThreeHundredFiftyThenNarrowsKeepingBothPanelsStacked)
{
    // Starts wide in DUAL MONO with channel 2 selected, so the click closes the window.
    auto& instance = createDualMonoInstance (1, true);
    auto& editor = openEditor (instance);

    clickWindowButton (editor.getChannelView (1));

    // Closing reverses the order: the slide starts at once and no pause timer runs.
    auto* slide = editor.getAnimator().findTaskFor (&editor.getChannelView (1));
    ASSERT_NE (slide, nullptr);
    EXPECT_EQ (slide->msTotal, 650);
    EXPECT_FALSE (editor.isTimerRunning());

    // At 600 of 650 ms the panel is still out and the window still wide; the last 50 ms park it.
    advance (editor, 600);
    EXPECT_GT (editor.getChannelView (1).getX(), 0);
    EXPECT_EQ (editor.getWidth(), 650);
    EXPECT_FALSE (editor.isTimerRunning());
    advance (editor, 50);

    EXPECT_EQ (editor.getChannelView (1).getBounds(), Editor::parkedBounds());
    EXPECT_EQ (editor.getWidth(), 650);
    // Narrowing waits for the pause after the slide.
    ASSERT_TRUE (endPause (editor));

    EXPECT_EQ (editor.getWidth(), 325);
    EXPECT_EQ (editor.getMenuBar().getBounds(), menuBarSingle);
    EXPECT_EQ (editor.getChannelView (1).getBounds(), Editor::parkedBounds());

    // Visibility is not recomputed: both stay shown, the selected one on top.
    EXPECT_TRUE (editor.getChannelView (0).isVisible());
    // Channel 2 is selected, so the right panel stays over the left one.
    EXPECT_TRUE (inFront (editor, 1));
    EXPECT_TRUE (isIdle (editor));
    EXPECT_TRUE (isConsistent (editor, instance));
}

TEST_F (EditorTest, AReversalHalfWayTakesExactlyTheTimeTheSlideHadRun)
{
    auto& instance = createInstance();
    auto& editor = openEditor (instance);
    auto& right = editor.getChannelView (1);

    // The click on a single window widens it; ending the pause starts the slide, which is then
    // stopped 320 ms in, part way out.
    clickWindowButton (editor.getChannelView (0));
    ASSERT_TRUE (endPause (editor));
    advance (editor, 320);
    const auto elapsed = editor.getAnimator().findTaskFor (&right)->msElapsed;
    EXPECT_EQ (elapsed, 320);
    const auto standing = right.getX();
    ASSERT_TRUE (standing > 0 && standing < Editor::panelWidth);

    // A second click during the slide reverses it.
    clickWindowButton (editor.getChannelView (0));

    auto* back = editor.getAnimator().findTaskFor (&right);
    ASSERT_NE (back, nullptr);
    // The way back lasts as long as the way out had run: 320 ms, not the full 650. It replaces the
    // old task instead of adding a second one.
    EXPECT_EQ (back->msTotal, elapsed);
    EXPECT_EQ (back->destination, Editor::parkedBounds());
    EXPECT_EQ (editor.getAnimator().getTasks().size(), 1);

    // The way back starts where the panel stands, not from the end of the way out.
    EXPECT_EQ (right.getX(), standing);
    EXPECT_EQ (back->left, standing);
    advance (editor, 16);
    EXPECT_LE (right.getX(), standing);

    // 16 + (320 - 32) = 304 ms, 16 short of the end, so the panel is not yet parked; the last 16
    // ms reach 320.
    advance (editor, elapsed - 32);
    EXPECT_GT (right.getX(), 0);
    advance (editor, 16);
    EXPECT_EQ (right.getBounds(), Editor::parkedBounds());

    // After the way back comes the closing pause, and then the narrowing.
    ASSERT_TRUE (endPause (editor));
    EXPECT_EQ (editor.getWidth(), 325);
    EXPECT_TRUE (isIdle (editor));
    EXPECT_TRUE (isConsistent (editor, instance));
}

TEST_F (EditorTest, DoubleWindowFromAPresetWidensAtOnceWithBothPanelsSideBySide)
{
    auto& instance = createInstance();
    auto& editor = openEditor (instance);

    // Setting the parameter directly skips the pause and the slide: the width and the right panel
    // change at once, both ways.
    set (instance, ParamData::doubleWindow, true);

    EXPECT_EQ (editor.getWidth(), 650);
    EXPECT_EQ (editor.getChannelView (1).getBounds(), Editor::besideBounds());
    EXPECT_TRUE (editor.getChannelView (1).isVisible());
    EXPECT_TRUE (isIdle (editor));

    set (instance, ParamData::doubleWindow, false);

    EXPECT_EQ (editor.getWidth(), 325);
    EXPECT_EQ (editor.getChannelView (1).getBounds(), Editor::parkedBounds());
    EXPECT_FALSE (editor.getChannelView (1).isVisible());
}

// However DOUBLE WINDOW changes, the panels end with the same lights: side by side in DUAL MONO each
// lights its own channel, in the single window both light the selected one; in LINK both light LINK.
TEST_F (EditorTest, TheChannelLightsEndTheSameWhetherTheWindowButtonOrAPresetChangesDoubleWindow)
{
    struct Case
    {
        // Expected lit light positions: left and right panel in the double window, and the one
        // value both show in the single window.
        bool dualMono;
        int selected;
        int doubleLeft, doubleRight, single;
    };

    for (const bool byUser : { true, false })
    {
        // Position 0 is LINK's light and 1 or 2 a channel's. With channel 2 selected in DUAL MONO
        // the double window shows 1 and 2, and the single window 2 on both.
        for (const auto& c : { Case { true, 0, 1, 2, 1 }, Case { true, 1, 1, 2, 2 }, Case { false, 0, 0, 0, 0 } })
        {
            SCOPED_TRACE (juce::String (byUser ? "window button" : "preset") + (c.dualMono ? ", dual mono" : ", link") +
                          ", channel " + juce::String (c.selected + 1));
            // setChannelMode afterwards overrides DUAL MONO for the LINK case.
            auto& instance = createDualMonoInstance (c.selected, false);
            setChannelMode (instance, c.dualMono);
            auto& editor = openEditor (instance);
            auto& left = editor.getChannelView (0);
            auto& right = editor.getChannelView (1);

            const auto change = [&] (bool doubleWindow)
            {
                if (byUser)
                    clickWindowButton (left.isVisible() ? left : right);
                else
                    set (instance, ParamData::doubleWindow, doubleWindow);

                // Both paths are settled before reading lights, so they are compared at rest.
                settleWindow (editor);
                ASSERT_TRUE (isConsistent (editor, instance));
            };

            change (true);
            EXPECT_EQ (litChannelLight (left), c.doubleLeft);
            EXPECT_EQ (litChannelLight (right), c.doubleRight);

            change (false);
            EXPECT_EQ (litChannelLight (left), c.single);
            EXPECT_EQ (litChannelLight (right), c.single);
            closeEditor (editor);
            destroy (instance);
        }
    }
}

// A same-size setBounds calls no resized: a layout flag set for it would make the next real resize
// skip the panels, leaving the right panel at x 325 of a 325-wide window.
TEST_F (EditorTest, AResizeThatDoesNotHappenLeavesNoPanelLayoutSkippedForTheNextOne)
{
    enum class Step
    {
        reopenDuringClosingPause,
        presetNarrowsDuringClosingPause
    };

    for (const auto step : { Step::reopenDuringClosingPause, Step::presetNarrowsDuringClosingPause })
    {
        SCOPED_TRACE ((int) step);
        auto& instance = createDualMonoInstance (1, true);
        auto& editor = openEditor (instance);

        // The closing slide runs its full 650 ms; a running timer means the window is in the
        // closing pause, still 650 wide.
        clickWindowButton (editor.getChannelView (1));
        advance (editor, 650);
        ASSERT_TRUE (editor.isTimerRunning());

        if (step == Step::reopenDuringClosingPause)
        {
            // Reopening while still 650 wide asks for a size the window already has.
            clickWindowButton (editor.getChannelView (1));
            EXPECT_EQ (editor.getWidth(), 650);
            settleWindow (editor);
            EXPECT_EQ (editor.getChannelView (1).getBounds(), Editor::besideBounds());
        }
        else
        {
            set (instance, ParamData::doubleWindow, false);
            EXPECT_EQ (editor.getWidth(), 325);
            // Called by hand after the preset already narrowed to 325, so the pause's own
            // narrowing asks for an unchanged size.
            editor.timerCallback(); // as if the pause ended after all
        }

        // Presets toggling DOUBLE WINDOW: every real resize lays the panels out.
        for (const bool doubleWindow : { false, true, false })
        {
            set (instance, ParamData::doubleWindow, doubleWindow);
            EXPECT_EQ (editor.getChannelView (1).getBounds(),
                       doubleWindow ? Editor::besideBounds() : Editor::parkedBounds());
            EXPECT_TRUE (isConsistent (editor, instance));
        }

        closeEditor (editor);
        destroy (instance);
    }
}

TEST_F (EditorTest, ASelectedChannelOutsideZeroToOneShowsTheFirstChannelsPanel)
{
    // A too large, a negative, a fractional and a non-numeric stored selection.
    for (const auto& stored : { juce::var (5), juce::var (-1), juce::var (0.5), juce::var ("two") })
    {
        SCOPED_TRACE (stored.toString());
        auto& instance = createDualMonoInstance (stored, false);

        for (const bool doubleWindow : { false, true })
        {
            set (instance, ParamData::doubleWindow, doubleWindow);
            auto& editor = openEditor (instance);

            // Expected as for channel 1 selected: the left panel shown and undimmed, the right
            // dimmed only when it is beside it.
            EXPECT_TRUE (editor.getChannelView (0).isVisible());
            EXPECT_FALSE (editor.getChannelView (0).overlay.isVisible());
            EXPECT_EQ (editor.getChannelView (1).overlay.isVisible(), doubleWindow);
            closeEditor (editor);
        }

        destroy (instance);
    }
}

TEST_F (EditorTest, DoubleWindowSetByTheHostInAnyPhaseOfTheSlideEndsTheSlideInAConsistentWindow)
{
    struct Phase
    {
        const char* name;
        bool startDouble;
        int msIntoIt; // after the click; -1: into the pause that follows the slide back
    };

    // Click times: 100 ms is inside the 350 ms opening pause, and 650 ms is 300 ms into the
    // opening slide. The closing slide is 300 ms in, and slideMs puts the closing case into the
    // pause after its slide.
    for (const auto& phase : { Phase { "opening pause", false, 100 }, Phase { "opening slide", false, 350 + 300 },
                               Phase { "closing slide", true, 300 }, Phase { "closing pause", true, -1 } })
        for (const bool hostSets : { false, true })
            for (const int selected : { 0, 1 })
            {
                SCOPED_TRACE (juce::String (phase.name) + ", host sets " + (hostSets ? "on" : "off") + ", channel " +
                              juce::String (selected + 1));
                auto& instance = createDualMonoInstance (selected, phase.startDouble);
                auto& editor = openEditor (instance);

                clickWindowButton (editor.getChannelView (0));

                runSinceClick (editor, phase.msIntoIt < 0 ? Editor::slideMs : phase.msIntoIt);

                if (phase.msIntoIt < 0)
                {
                    // Proves the closing case really sits in the pause before the host acts.
                    ASSERT_TRUE (editor.isTimerRunning());
                }

                set (instance, ParamData::doubleWindow, hostSets);
                expectSettlesConsistent (editor, instance);
                closeEditor (editor);
                destroy (instance);
            }
}

TEST_F (EditorTest, TenClicksWithinOneSlideEndInAConsistentWindow)
{
    for (const int gapMs : { 0, 16, 48, 100 })
    {
        SCOPED_TRACE (gapMs);
        auto& instance = createInstance();
        auto& editor = openEditor (instance);

        clickWindowButton (editor.getChannelView (0));
        // Clicks begin once the opening slide has started.
        ASSERT_TRUE (endPause (editor));

        for (int click = 0; click < 10; ++click)
        {
            advance (editor, gapMs);
            // Alternates clicks between the left and the right panel, so each click reverses the
            // movement again.
            clickWindowButton (editor.getChannelView (click % 2));
        }

        expectSettlesConsistent (editor, instance);
        closeEditor (editor);
        destroy (instance);
    }
}

TEST_F (EditorTest, AnEditorDeletedMidSlideOrDuringThePauseLeavesNothingRunningOrListening)
{
    // 0 and 100 ms fall in the opening pause, 550 is 200 ms into the slide and 1100 is 100 ms
    // after the slide ended.
    for (const int msAfterClick : { 0, 100, 350 + 200, 350 + 650 + 100 })
    {
        SCOPED_TRACE (msAfterClick);
        auto& instance = createInstance();
        // Counted before opening, so equal counts after closing show that the editor removed every
        // listener it added.
        const auto listenersBefore = listenerCounts (instance);
        auto& editor = openEditor (instance);

        clickWindowButton (editor.getChannelView (0));
        runSinceClick (editor, msAfterClick);
        closeEditor (editor);

        // Nothing left to call back into the deleted window, and the click's setting kept.
        EXPECT_EQ (listenerCounts (instance), listenersBefore);
        // The click turned DOUBLE WINDOW on, and closing the editor keeps that.
        EXPECT_TRUE ((bool) instance.getPlemvoParams().getNonAutomatableParamValue (ParamData::doubleWindow));
        setChannelMode (instance, true);
        set (instance, ParamData::selectedChannel, 1);
        set (instance, ParamData::doubleWindow, false);
        // Settings changed with no editor, then the loop runs so that any callback still queued
        // would fire now.
        vqtest::runMessageLoopFor (50);

        // The next window opens at rest, as the settings say.
        auto& next = openEditor (instance);
        EXPECT_TRUE (isIdle (next));
        EXPECT_TRUE (isConsistent (next, instance));
        closeEditor (next);
        destroy (instance);
    }
}

TEST_F (EditorTest, TwoEditorsOfTwoInstancesSlideIndependently)
{
    auto& first = createInstance();
    auto& second = createInstance();
    // Two separate instances, each with its own editor.
    auto& a = openEditor (first);
    auto& b = openEditor (second);

    clickWindowButton (a.getChannelView (0));
    // One is clicked, the other set by a preset, so one pauses while the other changes at once.
    set (second, ParamData::doubleWindow, true);

    EXPECT_TRUE (a.isTimerRunning());
    EXPECT_TRUE (isIdle (b));
    EXPECT_EQ (b.getChannelView (1).getBounds(), Editor::besideBounds());

    expectSettlesConsistent (a, first);
    EXPECT_TRUE (isConsistent (b, second));
}

TEST_F (EditorTest, AnEditorClosedAtEveryStageOfItsSlideOpensConsistentEveryTime)
{
    auto& instance = createInstance();
    setChannelMode (instance, true);

    // Ten rounds close the window at each of five stages of its slide twice: once on the way to each
    // width, each time with the other channel selected.
    for (int round = 0; round < 10; ++round)
    {
        // The selected channel alternates with each round.
        set (instance, ParamData::selectedChannel, round % 2);
        auto& editor = openEditor (instance);
        EXPECT_TRUE (isConsistent (editor, instance));

        clickWindowButton (editor.getChannelView (0));
        // 0, 48, 96, 144 or 192 ms after the click. Rounds r and r + 5 share a stage but differ in
        // parity, and so in channel and in the direction the click moves the window.
        advance (editor, 48 * (round % 5));
        closeEditor (editor);
    }

    // Opened once more after the last close, which may have come mid-slide.
    EXPECT_TRUE (isConsistent (openEditor (instance), instance));
}
} // namespace
