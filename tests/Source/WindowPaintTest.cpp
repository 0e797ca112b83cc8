/*
 * Checks that a change reaching the editor from outside repaints only the widgets that show it,
 * and that a partial repaint leaves the same pixels as a full paint. A PaintingWindow holds the
 * screen image for the editor at a given scale. Each test makes a change, reads the area the
 * window has pending, paints just that area, copies the screen, then paints everything and
 * compares the two. The outsideChanges table supplies the changes through the params manager, each
 * naming the widgets expected to show it. The WindowPaint fixture drives slides one frame at a
 * time on the test's own clock.
 */
#include "ComponentImages.h"
#include "EditorFixture.h"
#include "PaintingWindow.h"

#include <map>

using namespace editortest;

namespace
{
using Slot = PLEMVO_MainView::Slot;

/** Counts the paints of a view's children: it lies behind every widget and over the whole view, so a
    paint of any widget anywhere paints it too. It draws nothing. */
struct WidgetPaintProbe : juce::Component
{
    // The probe spans the whole view, so it must never take a click from the widgets it covers.
    WidgetPaintProbe() { setInterceptsMouseClicks (false, false); }

    // The slide test resets this to zero before each frame, so it counts the paints of a single
    // frame.
    void paint (juce::Graphics&) override { ++paints; }

    int paints = 0;
};

// Gives the widget's bounds in the editor's coordinates, the same space the tests compare with the
// window's pending area.
juce::Rectangle<int> inWindow (Editor& editor, juce::Component& component)
{
    return editor.getLocalArea (&component, component.getLocalBounds());
}

// Turns an area in editor units into screen pixels: at scale 2, (10, 10, 5, 5) becomes (20, 20,
// 10, 10). Rounding outward keeps any partly covered edge pixel, and createCopy detaches the clip
// so later paints leave it unchanged.
juce::Image screenArea (const vqtest::PaintingWindow& window, juce::Rectangle<int> area)
{
    const auto pixels = (area.toFloat() * window.getScale()).getSmallestIntegerContainer();
    return window.getScreen().getClippedImage (pixels).createCopy();
}

using Widgets = std::vector<juce::Component*>;

// All the table's rows act on channel view 0 and look for their widgets there.
PLEMVO_MainView& left (Editor& editor)
{
    return editor.getChannelView (0);
}

/** A change from outside the window, with the widgets that show it. */
struct OutsideChange
{
    juce::String what;
    // Receives the view so that a slot can be turned into that panel's parameter index when the
    // change is applied.
    std::function<void (PlemvoParamsManager&, PLEMVO_MainView&)> apply;
    // A plain function pointer, so the table can be built from captureless lambdas and each test
    // can resolve the widgets in its own editor.
    Widgets (*widgets) (Editor&);
};

OutsideChange hostValue (Slot slot, float value, Widgets (*widgets) (Editor&))
{
    // The slot's index is looked up on the view at apply time, not when the row is built.
    return { "a host value of slot " + juce::String ((int) slot),
             [slot, value] (PlemvoParamsManager& params, PLEMVO_MainView& view)
             { params.setParamValue (nullptr, view.getParamIndex (slot), value); },
             widgets };
}

// Writes a non-automatable value by index; the juce::var lets one helper carry both bools and
// other kinds of value.
OutsideChange setting (const char* what, int index, const juce::var& value, Widgets (*widgets) (Editor&))
{
    return { what,
             [index, value] (PlemvoParamsManager& params, PLEMVO_MainView&)
             { params.setNonAutomatableParamValue (nullptr, index, value); },
             widgets };
}

// In order: each row starts from the state the rows before it left.
const OutsideChange outsideChanges[] {
    hostValue (Slot::eq1GainSlot, 0.8f, [] (Editor& e) -> Widgets { return { &left (e).eq1GainKnob }; }),
    hostValue (Slot::eq1FreqSlot, 0.2f, [] (Editor& e) -> Widgets { return { &left (e).eq1FreqKnob }; }),
    hostValue (Slot::eq2GainSlot, 0.3f, [] (Editor& e) -> Widgets { return { &left (e).eq2GainKnob }; }),
    hostValue (Slot::eq2FreqSlot, 0.9f, [] (Editor& e) -> Widgets { return { &left (e).eq2FreqKnob }; }),
    hostValue (Slot::eq1QSlot, 0.75f, [] (Editor& e) -> Widgets { return { &left (e).eq1QSwitch }; }),
    hostValue (Slot::eq2QSlot, 0.13f, [] (Editor& e) -> Widgets { return { &left (e).eq2QSwitch }; }),
    hostValue (Slot::hpfSlot, 0.5f, [] (Editor& e) -> Widgets { return { &left (e).hpSwitch }; }),
    hostValue (Slot::lpfSlot, 0.25f, [] (Editor& e) -> Widgets { return { &left (e).lpSwitch }; }),
    hostValue (Slot::engageSlot, 0.0f, [] (Editor& e) -> Widgets { return { &left (e).engageButton }; }),
    hostValue (Slot::eq1EngageSlot, 1.0f, [] (Editor& e) -> Widgets { return { &left (e).eq1InButton }; }),
    hostValue (Slot::eq2EngageSlot, 1.0f, [] (Editor& e) -> Widgets { return { &left (e).eq2InButton }; }),

    // The read-out: a knob the pointer rests on in the other window, its value from the host, the hold's end.
    setting ("the pointer on EQ1 GAIN elsewhere", ParamData::mouseOverGain1Knob, true,
             [] (Editor& e) -> Widgets { return { &left (e).readOut }; }),
    hostValue (Slot::eq1GainSlot, 0.35f,
               [] (Editor& e) -> Widgets {
                   // The row before has put the pointer on EQ1 GAIN in the other window, so this
                   // host value moves the knob and also shows on the read-out. Either one may be
                   // repainted.
                   return { &left (e).eq1GainKnob, &left (e).readOut };
               }),
    { "the read-out's hold ends",
      [] (PlemvoParamsManager& params, PLEMVO_MainView& view)
      {
          // The pointer flag is cleared first, so the read-out, when its timer callback is called,
          // has nothing left to hold.
          params.setNonAutomatableParamValue (nullptr, ParamData::mouseOverGain1Knob, false);
          // Calling the timer callback directly ends the hold now, without waiting for the real
          // timer.
          view.readOut.timerCallback();
      },
      [] (Editor& e) -> Widgets { return { &left (e).readOut }; } },

    // The lights.
    setting ("the unit connected", ParamData::isConnected, true,
             [] (Editor& e) -> Widgets {
                 // The connection state shows both on the panel's light and on the menu bar's USB
                 // button, so both are allowed to repaint.
                 return { &left (e).usbLight, &e.getMenuBar().getUsbButton() };
             }),
    setting ("clip left", ParamData::clipperDiodeStateL, true,
             [] (Editor& e) -> Widgets { return { &left (e).clipLights }; }),
    setting ("clip right", ParamData::clipperDiodeStateR, true,
             [] (Editor& e) -> Widgets { return { &left (e).clipLights }; }),
    setting ("clip left cleared", ParamData::clipperDiodeStateL, false,
             [] (Editor& e) -> Widgets { return { &left (e).clipLights }; }),
    { "DUAL MONO",
      [] (PlemvoParamsManager& params, PLEMVO_MainView&) { params.setParamValue (nullptr, ParamData::channel, 1.0f); },
      [] (Editor& e) -> Widgets { return { &left (e).channelSwitch }; } },
    setting ("the unit gone", ParamData::isConnected, false,
             [] (Editor& e) -> Widgets {
                 // Disconnecting touches the same pair of widgets as connecting.
                 return { &left (e).usbLight, &e.getMenuBar().getUsbButton() };
             }),
};

// Adds a frame step that advances the fixture's clock, so a slide moves only when the test asks it
// to.
class WindowPaint : public EditorTest
{
protected:
    /** One frame of the slide: the animator's step and the paint of what it asked to repaint; false
        when it asked for none. */
    bool frame (Editor& editor, vqtest::PaintingWindow& window)
    {
        // The clock is advanced before the step, so each call lands exactly one frame after the
        // last.
        clockMs += frameMs;
        editor.getAnimator().stepFrame (clockMs);
        // The pending area is painted in this same call, so once frame returns the screen is
        // current.
        return ! window.paintPending().isEmpty();
    }
};
} // namespace

// One instance and one window per scale carry all the rows in order, so each row starts from the
// state the rows before it left.
TEST_F (WindowPaint, AChangeFromOutsideRepaintsOnlyTheWidgetsShowingItAndTheWindowThenShowsWhatAFullPaintShows)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        auto& instance = createInstance();
        auto& editor = openEditor (instance);
        auto& view = editor.getChannelView (0);
        vqtest::PaintingWindow window (editor, scale);
        // Painting everything first means the pending area read next comes from the change alone.
        window.paintAll();

        for (const auto& change : outsideChanges)
        {
            SCOPED_TRACE (juce::String (scale) + " x, " + change.what);
            change.apply (instance.getPlemvoParams(), view);

            // The widgets' union is used, so an asked rectangle that spans two of them still
            // counts as covered.
            juce::RectangleList<int> shown;
            for (auto* widget : change.widgets (editor))
                shown.add (inWindow (editor, *widget));

            const auto asked = window.getPendingArea();
            EXPECT_FALSE (asked.isEmpty());

            for (const auto& r : asked)
                EXPECT_TRUE (shown.containsRectangle (r)) << r.toString() << " beyond the widgets showing the change";

            // The screen after the partial paint must match a full paint with no pixel counted as
            // different.
            window.paintPending();
            const auto partial = window.getScreen().createCopy();
            window.paintAll();
            EXPECT_EQ (vqtest::countDifferentPixels (partial, window.getScreen()), 0);
        }
    }
}

TEST_F (WindowPaint, InTheDoubleWindowInLinkAValueFromTheUnitRepaintsTheKnobOfEachPanelAndNothingElse)
{
    auto& instance = createInstance();
    set (instance, ParamData::doubleWindow, true);
    auto& editor = openEditor (instance);

    // The read-outs blank themselves a second after the window opens; that is not the change watched here.
    for (int channel : { 0, 1 })
        editor.getChannelView (channel).readOut.stopTimer();

    vqtest::PaintingWindow window (editor, 2.0f);
    window.paintAll();

    // The second panel follows a moment later, as a value from the unit reaches both in LINK.
    instance.getPlemvoParams().setParamValue (nullptr, ParamData::eq1Gain1, 0.7f);
    // Draining the message loop lets the second panel's delayed update arrive before the pending
    // area is read.
    vqtest::drainMessageLoop();

    juce::RectangleList<int> knobs;
    for (int channel : { 0, 1 })
        knobs.add (inWindow (editor, editor.getChannelView (channel).eq1GainKnob));

    const auto asked = window.getPendingArea();

    // Checked both ways: nothing is asked beyond the two knobs, and each knob is asked in full.
    for (const auto& r : asked)
        EXPECT_TRUE (knobs.containsRectangle (r)) << r.toString();

    for (const auto& knob : knobs)
        EXPECT_TRUE (asked.containsRectangle (knob)) << knob.toString();
}

TEST_F (WindowPaint, WhileThePanelSlidesAFramePaintsNoWidgetAndAValueFromTheHostShowsAtTheNextFrame)
{
    for (const auto opening : { true, false })
    {
        SCOPED_TRACE (opening ? "opening" : "closing");
        auto& instance = createInstance();
        // Opening slides from a single window to a double one; closing slides the other way.
        set (instance, ParamData::doubleWindow, ! opening);
        auto& editor = openEditor (instance);
        WidgetPaintProbe probes[2];

        for (int channel : { 0, 1 })
        {
            auto& view = editor.getChannelView (channel);
            // Each probe is inserted at index 1 of its view and stretched over the whole view by
            // the next line.
            view.addAndMakeVisible (probes[channel], 1);
            probes[channel].setBounds (view.getLocalBounds());
        }

        auto& left = editor.getChannelView (0);
        const auto knob = inWindow (editor, left.eq1GainKnob);
        // Held by a pointer so it can be destroyed before the editor is closed, since it was built
        // on that editor.
        auto windowOnScreen = std::make_unique<vqtest::PaintingWindow> (editor, 2.0f);
        auto& window = *windowOnScreen;
        window.paintAll();

        clickWindowButton (left);
        // Paints what the click on the window button asked for, so the frames that follow start
        // from a settled screen.
        window.paintPending();

        if (opening)
        {
            // An opening slide needs endPause to succeed before the frames move the panel; the
            // test stops if it fails.
            ASSERT_TRUE (endPause (editor));
        }

        // The first frame that moves the panel renders the pictures of both.
        while (! editor.getAnimator().getTasks().isEmpty() && ! frame (editor, window))
        {
        }

        int frames = 0, framesPaintingWidgets = 0;
        const auto before = screenArea (window, knob);
        juce::Image shownAtOnce;

        while (! editor.getAnimator().getTasks().isEmpty())
        {
            probes[0].paints = probes[1].paints = 0;
            // Frame 10 also carries a host value of 0.95 to EQ1 GAIN. That frame may paint the
            // knob, so it is kept out of the count.
            const auto changing = ++frames == 10;

            if (changing)
                instance.getPlemvoParams().setParamValue (nullptr, left.getParamIndex (Slot::eq1GainSlot), 0.95f);

            frame (editor, window);

            // The screen is captured right after that frame's paint, which shows whether the value
            // appeared at once.
            if (changing)
                shownAtOnce = screenArea (window, knob);
            else if (probes[0].paints + probes[1].paints > 0)
                ++framesPaintingWidgets;
        }

        // More than 30 frames puts the change at frame 10 well inside the slide.
        EXPECT_GT (frames, 30);
        EXPECT_EQ (framesPaintingWidgets, 0);

        vqtest::drainMessageLoop();
        // After the message loop drains, both panels have dropped their cached pictures.
        EXPECT_EQ (left.getCachedComponentImage(), nullptr) << "the pictures go with the slide";
        EXPECT_EQ (editor.getChannelView (1).getCachedComponentImage(), nullptr);

        window.paintAll();
        // The knob at frame 10 must differ from before by more than 100 pixels beyond 2 levels,
        // and must match a final full paint.
        EXPECT_GT (vqtest::countDifferentPixels (before, shownAtOnce, 2), 100);
        EXPECT_EQ (vqtest::countDifferentPixels (screenArea (window, knob), shownAtOnce, 2), 0);

        for (int channel : { 0, 1 })
            editor.getChannelView (channel).removeChildComponent (&probes[channel]);

        windowOnScreen.reset();
        closeEditor (editor);
    }
}

TEST_F (WindowPaint, AfterASnapshotAtAnotherScaleTheWindowShowsWhatItShowedAndAChangeRepaintsAsAFullPaintDoes)
{
    // A knob, and a button: a partial repaint of either must not show its cap beside caps of another render.
    const OutsideChange* changes[] { &outsideChanges[0], &outsideChanges[9] };

    // Each case uses a fresh window. 3 − scale gives a snapshot at the other scale: 1 when the
    // window is at 2, and 2 when it is at 1. Rows 0 and 9 are the EQ1 GAIN knob and the EQ1 IN
    // button.
    for (const auto scale : { 2.0f, 1.0f })
        for (const auto* changing : changes)
        {
            const auto& change = *changing;
            SCOPED_TRACE (juce::String (scale) + " x, " + change.what);
            auto& instance = createInstance();
            auto& editor = openEditor (instance);
            auto& view = editor.getChannelView (0);
            vqtest::PaintingWindow window (editor, scale);
            window.paintAll();
            const auto shownBefore = window.getScreen().createCopy();

            vqtest::renderComponent (editor, 3.0f - scale);
            change.apply (instance.getPlemvoParams(), view);
            window.paintPending();
            const auto shown = window.getScreen().createCopy();
            window.paintAll();
            EXPECT_EQ (vqtest::countDifferentPixels (shown, window.getScreen()), 0);

            // Beyond the widget that changed, the window shows what it showed before the snapshot.
            auto outside = shownBefore.createCopy(), outsideNow = window.getScreen().createCopy();

            for (auto* widget : change.widgets (editor))
            {
                // Scaled and rounded outward as in screenArea. The same area is cleared in both
                // images, so only the pixels beyond the changed widgets are compared.
                const auto area = (inWindow (editor, *widget).toFloat() * scale).getSmallestIntegerContainer();
                outside.clear (area);
                outsideNow.clear (area);
            }

            EXPECT_EQ (vqtest::countDifferentPixels (outside, outsideNow), 0);
        }
}

TEST_F (WindowPaint, ANewWindowRendersEachImageOnceAtItsDisplaysScaleBeforeItsFirstPaint)
{
    std::map<float, int> rendered;

    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (juce::String (scale) + " x");
        auto& instance = createInstance();
        set (instance, ParamData::doubleWindow, true);

        const auto before = vqtest::imagesRendered();
        auto& editor = openEditor (instance);
        {
            vqtest::PaintingWindow window (editor, scale);
            // Counts the images rendered while the window is being built, before it has painted
            // anything.
            const auto shown = vqtest::imagesRendered() - before;

            window.paintAll();
            rendered[scale] = vqtest::imagesRendered() - before;
            // The first paint must leave the count unchanged, so every image was ready before it.
            EXPECT_EQ (rendered[scale], shown) << "the first paint only draws";
        }
        closeEditor (editor);
    }

    EXPECT_GT (rendered[1.0f], 0);
    // At scale 2 the count must equal the count at scale 1: each image is rendered once at the
    // window's scale and never again at scale 1.
    EXPECT_EQ (rendered[2.0f], rendered[1.0f]) << "at scale 2 every image is rendered once, as at scale 1";
}
