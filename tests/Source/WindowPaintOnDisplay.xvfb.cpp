#include "ComponentImages.h"
#include "EditorFixture.h"
#include "Mouse.h"
#include "PresetFile.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace editortest;

namespace
{
/** The window's pixels as the display holds them; a null image unless the display keeps a pixel as
    32 bits of 8-bit red, green and blue, as the test server's does, which are copied line by line. */
juce::Image displayedPixels (juce::Component& window)
{
    auto* display = XOpenDisplay (nullptr);
    const auto handle = (::Window) (juce::pointer_sized_int) window.getWindowHandle();
    XWindowAttributes attributes {};
    juce::Image pixels;

    if (XGetWindowAttributes (display, handle, &attributes) != 0)
    {
        if (auto* image = XGetImage (display, handle, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height,
                                     AllPlanes, ZPixmap))
        {
            if (image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
                image->blue_mask == 0xff && image->byte_order == LSBFirst)
            {
                pixels = juce::Image (juce::Image::ARGB, attributes.width, attributes.height, false);
                const juce::Image::BitmapData data (pixels, juce::Image::BitmapData::writeOnly);

                for (int y = 0; y < attributes.height; ++y)
                {
                    const auto* from = reinterpret_cast<const juce::uint32*> (image->data + y * image->bytes_per_line);
                    auto* to = reinterpret_cast<juce::uint32*> (data.getLinePointer (y));

                    for (int x = 0; x < attributes.width; ++x)
                        to[x] = 0xff000000 | from[x];
                }
            }

            XDestroyImage (image);
        }
    }

    XCloseDisplay (display);
    return pixels;
}

/** Moves the display's own pointer, as the user's hand does, to a point of the component. */
void movePointerTo (juce::Component& component, juce::Point<int> point)
{
    const auto onScreen =
        (component.localPointToGlobal (point).toFloat() * juce::Desktop::getInstance().getGlobalScaleFactor())
            .roundToInt();
    auto* display = XOpenDisplay (nullptr);
    XWarpPointer (display, None, DefaultRootWindow (display), 0, 0, 0, 0, onScreen.x, onScreen.y);
    XSync (display, False);
    XCloseDisplay (display);
}

/** A change from outside the window that turns DOUBLE WINDOW on, given the state of the instance with
    it on. */
struct DoubleWindowSource
{
    const char* what;
    std::function<void (PlemvoPluginInstance&, const juce::MemoryBlock& doubleWindowState)> turnOn;
};

const DoubleWindowSource doubleWindowSources[] {
    { "the host", [] (PlemvoPluginInstance& instance, const juce::MemoryBlock&)
      { instance.getPlemvoParams().setNonAutomatableParamValue (nullptr, ParamData::doubleWindow, true); } },
    { "a preset",
      [] (PlemvoPluginInstance& instance, const juce::MemoryBlock& state)
      {
          juce::TemporaryFile file (PresetFile::extension);
          ASSERT_TRUE (file.getFile().replaceWithData (state.getData(), state.getSize()));
          ASSERT_TRUE (PresetFile::load (instance, file.getFile().getFullPathName()).wasOk());
      } },
    { "a restored session state", [] (PlemvoPluginInstance& instance, const juce::MemoryBlock& state)
      { instance.setStateInformation (state.getData(), (int) state.getSize()); } },
};

/** Windows on the display, at the display scale each test sets; their slides run on the test's clock,
    which stands still between the frames the test plays, whatever the vertical blank does. */
class WindowPaintOnDisplay : public EditorTest
{
protected:
    void TearDown() override
    {
        EditorTest::TearDown();
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
    }

    Editor& showEditor (PlemvoPluginInstance& instance)
    {
        auto& editor = openEditor (instance);
        editor.setTopLeftPosition (100, 100);
        editor.addToDesktop (0);
        editor.setVisible (true);

        // The read-outs blank themselves a second after the window opens, a repaint of their own.
        for (int channel : { 0, 1 })
            editor.getChannelView (channel).readOut.stopTimer();

        return editor;
    }

    /** What the display shows once the window has painted everything asked of it: the same pixels in
        two looks a few frames apart. */
    static juce::Image shownOnceSettled (Editor& editor)
    {
        editor.getPeer()->performAnyPendingRepaintsNow();
        auto shown = displayedPixels (editor);

        for (int look = 0; look < 50; ++look)
        {
            vqtest::runMessageLoopFor (40);
            auto now = displayedPixels (editor);

            if (vqtest::samePixels (shown, now))
                break;

            shown = now;
        }

        return shown;
    }

    static juce::Image shownAfterAFullRepaint (Editor& editor)
    {
        editor.repaint();
        return shownOnceSettled (editor);
    }
};
} // namespace

// The user closes the double window with its button and, while the panel slides back, a preset, a
// restored state or the host opens it again: the slide is dropped and the window is double at once,
// showing what a full repaint shows, the window buttons' icons included, with the pointer resting on
// the button or gone. A knob's cap is drawn turned, which the renderer resamples up to two levels
// differently wherever the area repainted with it begins, so a level or two is allowed. Each case
// leaves the window double and settled, as a user who closes it again finds it, so one window per
// scale serves them all.
TEST_F (WindowPaintOnDisplay, DoubleWindowTurnedOnFromOutsideDuringTheClosingSlideLeavesWhatAFullRepaintShows)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (juce::String (scale) + " x");
        juce::Desktop::getInstance().setGlobalScaleFactor (scale);
        auto& instance = createInstance();
        set (instance, ParamData::doubleWindow, true);
        juce::MemoryBlock doubleWindowState;
        instance.getStateInformation (doubleWindowState);
        auto& editor = showEditor (instance);
        auto& button = editor.getChannelView (0).windowButton;
        const auto onButton = button.getLocalBounds().getCentre();
        vqtest::PeerMouse mouse (button); // lives past the window, so it never takes the pointer away
        shownOnceSettled (editor);

        for (const auto& source : doubleWindowSources)
        {
            for (const bool pointerOnButton : { true, false })
            {
                SCOPED_TRACE (juce::String (source.what) +
                              (pointerOnButton ? ", the pointer on the button" : ", the pointer away"));
                // The pointer rests on the button and clicks it, and stays or leaves the window.
                movePointerTo (button, onButton);
                ASSERT_TRUE (vqtest::runMessageLoopUntil ([&] { return button.isOver(); }));
                mouse.click (onButton.toFloat());

                if (! pointerOnButton)
                    movePointerTo (editor, { -50, -50 });

                ASSERT_TRUE (vqtest::runMessageLoopUntil ([&] { return button.isOver() == pointerOnButton; }));

                // A few frames into the slide back; the right panel has moved a little.
                advance (editor, 6 * (int) frameMs);
                ASSERT_FALSE (editor.getAnimator().getTasks().isEmpty());
                shownOnceSettled (editor);

                source.turnOn (instance, doubleWindowState);
                ASSERT_TRUE (vqtest::runMessageLoopUntil (
                    [&] { return button.getToggleState() && editor.getAnimator().getTasks().isEmpty(); }));
                ASSERT_EQ (button.isOver(), pointerOnButton);

                const auto shown = shownOnceSettled (editor);
                const auto full = shownAfterAFullRepaint (editor);
                ASSERT_EQ (shown.getBounds(), (editor.getLocalBounds().toFloat() * scale).toNearestInt());
                EXPECT_EQ (vqtest::countDifferentPixels (shown, full, 2), 0);
            }
        }

        closeEditor (editor);
    }
}
