/*
 * Covers the widgets drawn round the diode lights and the window button. ButtonDiode images are
 * made on layout and reused in paint. ClipperDiodes hit-tests presses and places its labels in the
 * parent, and DiodeLabel ignores presses. WindowButton is checked for its pixels in each state and
 * at any place in a window's paint image, and VQ_Layout::spreadApart for how it spaces texts.
 * paintedWindowButton paints a WindowButton into a window-sized image, scaled and offset as a
 * window would, then cuts the button's area back out, so the same look painted at different places
 * can be compared.
 */
#include "widgets/VQ_Label.h"
#include "ComponentImages.h"
#include "Mouse.h"
#include "PaintingWindow.h"
#include "widgets/S500_GlobalHelpers.h"
#include "widgets/VQ_Button.h"

#include <gtest/gtest.h>

namespace
{
/** A window button painted as a window paints it: into an image of the window's pixels at the scale,
    its top left at the given place of that image. Returns the button's pixels. */
juce::Image paintedWindowButton (bool on, bool highlighted, bool down, int size = 40, float scale = 1.0f,
                                 juce::Point<int> place = {})
{
    WindowButton button;
    button.setSize (size, size);
    button.setToggleState (on, juce::dontSendNotification);
    // The button's rectangle moved to place and scaled: for size 36 at (289, 25) and scale 2 it is
    // (578, 50, 72, 72), and the window image is 650 by 122.
    const auto area = juce::Rectangle<int> (size, size).withPosition (place).toFloat() * scale;
    juce::Image window (juce::Image::ARGB, juce::roundToInt (area.getRight()), juce::roundToInt (area.getBottom()),
                        true);
    {
        juce::Graphics g (window);
        // Scale first, then origin, so the offset is in logical units and lands at place * scale
        // in the image.
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setOrigin (place);
        button.paintButton (g, highlighted, down);
    }

    // createCopy gives the caller its own pixels instead of a view into the window image, which
    // goes out of scope on return.
    return window.getClippedImage (area.toNearestInt()).createCopy();
}
} // namespace

TEST (ButtonDiode, OnADisplayALightRendersItsImageOnLayoutOnlyAndPaintingRendersNothing)
{
    ButtonLightDiode lit;
    ButtonDarkDiode dark;
    juce::Component parent;
    parent.setSize (40, 40);
    parent.addAndMakeVisible (lit);
    parent.addAndMakeVisible (dark);
    vqtest::PaintingWindow window (parent, 1.0f);
    // Counting starts here, after the parent and window exist.
    const auto before = VQ_GuiHelper::getImageMakerCallCount();

    lit.setDiodeColour (juce::Colours::red);
    EXPECT_EQ (VQ_GuiHelper::getImageMakerCallCount(), before) << "no size yet: the colour is only stored";

    lit.setSize (16, 16);
    dark.setSize (16, 16);
    // Sizing makes exactly one image per diode, one for the lit and one for the dark.
    EXPECT_EQ (VQ_GuiHelper::getImageMakerCallCount(), before + 2);

    lit.setDiodeColour (juce::Colours::blue);
    // A colour change on a laid-out light remakes only that light's image.
    EXPECT_EQ (VQ_GuiHelper::getImageMakerCallCount(), before + 3);
    EXPECT_EQ (vqtest::imageMakerCallsWhilePainting (lit), 0);
    EXPECT_EQ (vqtest::imageMakerCallsWhilePainting (dark), 0);
    // The blue image is drawn: the centre pixel of a render is not transparent.
    EXPECT_GT (vqtest::renderComponent (lit).getPixelAt (8, 8).getAlpha(), 0);
}

TEST (ButtonDiode, ALightLaidOutAtZeroOrOnePixelDrawsNothing)
{
    // At 0 and 1 pixel the diode paints nothing, not even in the image's corner.
    for (const int size : { 0, 1 })
    {
        ButtonDarkDiode dark;
        dark.setSize (size, size);
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        juce::Graphics g (image);
        dark.paint (g);
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    }
}

TEST (ClipperDiodes, APressTellsTheUnlitLightUnderItAndNothingElse)
{
    struct Case
    {
        juce::Point<float> at;
        int left, right;
    };
    juce::Component parent;
    parent.setSize (100, 100);
    ClipperDiodes clip;
    parent.addAndMakeVisible (clip);
    clip.setBounds (10, 10, 36, 49);
    clip.leftLightDiode->setVisible (true); // lit lights ignore the mouse: the press still counts
    int left = 0, right = 0;
    clip.onLeftDiodeClicked = [&] { ++left; };
    clip.onRightDiodeClicked = [&] { ++right; };

    const auto leftCentre = clip.leftDarkDiode->getBounds().getCentre().toFloat();
    const auto rightCentre = clip.rightDarkDiode->getBounds().getCentre().toFloat();
    // Counts are cumulative: the left centre adds a left click and the right centre a right click,
    // while (18, 45) and (1, 2) hit neither, so the totals stay at 1 and 1.
    const Case cases[] = {
        { leftCentre, 1, 0 }, { rightCentre, 1, 1 }, { { 18.0f, 45.0f }, 1, 1 }, { { 1.0f, 2.0f }, 1, 1 }
    };
    // The clipper itself, not its diode, takes the hit at the left diode's centre.
    EXPECT_EQ (clip.getComponentAt (leftCentre.toInt()), &clip);
    vqtest::DirectMouse mouse (clip);

    for (const auto& c : cases)
    {
        mouse.click (c.at);
        EXPECT_EQ (left, c.left) << c.at.toString();
        EXPECT_EQ (right, c.right) << c.at.toString();
    }
}

TEST (ClipperDiodes, ItsLabelsLiveInTheParentAtItsPlaceAndFollowItsVisibility)
{
    juce::Component parent;
    parent.setSize (300, 300);
    ClipperDiodes clip;
    UsbDiode usb;
    parent.addAndMakeVisible (clip);
    parent.addAndMakeVisible (usb);
    clip.setBounds (205, 100, 36, 49);
    usb.setBounds (120, 100, 28, 49);

    for (auto* label : { &clip.clipLabel, static_cast<juce::Label*> (clip.leftNumberLabel.get()),
                         static_cast<juce::Label*> (usb.usbLabel.get()) })
    {
        // Each label's parent is the clipper's or USB light's parent, not the light itself.
        EXPECT_EQ (label->getParentComponent(), &parent);
        EXPECT_TRUE (label->isVisible());
    }

    // The left number is centred over the left dark diode, in parent coordinates since the clipper
    // starts at x 205.
    EXPECT_EQ (clip.leftNumberLabel->getBounds().getCentreX(), 205 + clip.leftDarkDiode->getBounds().getCentreX());
    // The clip label spans the clipper's width, at y 132 with height 14.
    EXPECT_EQ (clip.clipLabel.getBounds(), juce::Rectangle<int> (205, 132, 36, 14));
    EXPECT_EQ (usb.usbLabel->getText(), "USB");

    // Hiding the lights must also hide the labels they put into the parent.
    clip.setVisible (false);
    usb.setVisible (false);
    EXPECT_FALSE (clip.clipLabel.isVisible());
    EXPECT_FALSE (clip.rightNumberLabel->isVisible());
    EXPECT_FALSE (usb.usbLabel->isVisible());
}

TEST (DiodeLabel, APressOnALabelDoesNotRunItsHandler)
{
    juce::Component parent;
    parent.setSize (50, 50);
    DiodeLabel label;
    label.setText ("LINK", juce::dontSendNotification);
    parent.addAndMakeVisible (label);
    label.setBounds (0, 0, 50, 50);
    int clicks = 0;
    label.onClick = [&] { ++clicks; };

    // A press in the label's middle leaves onClick unrun.
    vqtest::DirectMouse (label).click ({ 25.0f, 25.0f });
    EXPECT_EQ (clicks, 0);
}

TEST (WindowButton, EachStateDrawsTheFoldOrTheCircledCrossWithItsAlpha)
{
    struct Case
    {
        bool on, highlighted, down;
        juce::Point<int> at;
        juce::Colour expected;
    };
    // Black or white at a given alpha; an empty {} expectation is transparent black, meaning
    // nothing drawn.
    const auto black = [] (int alpha) { return juce::Colours::black.withAlpha ((juce::uint8) alpha); };
    const auto white = [] (int alpha) { return juce::Colours::white.withAlpha ((juce::uint8) alpha); };
    // Sample points within the 40-pixel button: fold and corner for the off look, ring and centre
    // for the on look's circled cross.
    const juce::Point<int> fold { 26, 20 }, corner { 38, 2 }, ring { 9, 20 }, centre { 20, 20 };
    // Off, the fold darkens from alpha 0x40 to 0x60 to 0x80 with hover and press, while the white
    // corner fades from 0x66 to 0x33 to nothing. On, the cross is grey, dark grey when hovered and
    // 0xFF9F9FA0 when pressed.
    const Case cases[] = {
        { false, false, false, fold, black (0x40) },
        { false, false, false, corner, white (0x66) },
        { false, false, false, ring, {} },
        { false, true, false, fold, black (0x60) },
        { false, true, false, corner, white (0x33) },
        { false, true, true, fold, black (0x80) },
        { false, true, true, corner, {} },
        { true, false, false, ring, juce::Colours::grey },
        { true, false, false, centre, juce::Colours::grey },
        { true, false, false, corner, {} },
        { true, true, false, ring, juce::Colours::darkgrey },
        { true, true, true, ring, juce::Colour (0xFF9F9FA0) },
    };

    // Each colour may differ by up to 3 per channel.
    for (const auto& c : cases)
        EXPECT_TRUE (vqtest::coloursNear (paintedWindowButton (c.on, c.highlighted, c.down).getPixelAt (c.at.x, c.at.y),
                                          c.expected, 3))
            << "on " << c.on << " highlighted " << c.highlighted << " down " << c.down << " at " << c.at.toString();
}

// A platform paints a window's repainted areas into an image that begins where they begin, so a widget
// lands at another place of it in each paint: an icon drawn there as paths came out a little different
// at each place, and a partial repaint left pixels that a full paint draws otherwise.
TEST (WindowButton, EachLookIsTheSamePixelsWhereverTheWindowsPaintImageBegins)
{
    constexpr int panelSide = 36;

    for (const auto scale : { 1.0f, 2.0f })
        for (const auto on : { false, true })
            for (const auto& [highlighted, down] : { std::pair { false, false }, { true, false }, { true, true } })
            {
                const auto atOrigin = paintedWindowButton (on, highlighted, down, panelSide, scale);

                // Odd and far places of the button in the window's paint image; each must give
                // exactly the pixels painted at the origin.
                for (const auto place :
                     { juce::Point<int> (289, 25), juce::Point<int> (614, 25), juce::Point<int> (7, 3) })
                    EXPECT_EQ (vqtest::countDifferentPixels (
                                   atOrigin, paintedWindowButton (on, highlighted, down, panelSide, scale, place)),
                               0)
                        << scale << " x, on " << on << " highlighted " << highlighted << " down " << down << " at "
                        << place.toString();
            }
}

TEST (VQ_Layout, SpreadApartKeepsTextsThatFitAndMovesOnlyTheCrowdedOnesAsLittleAsTheGapAllows)
{
    struct Case
    {
        const char* what;
        std::vector<float> wanted, widths, expected;
    };

    // With gap 3, two texts need their centres half their widths apart plus 3, so two 10-wide ones
    // need 13 and centres 10 apart part by 1.5 each. Centres 30 and 42 with widths 14 and 10 need
    // 15 but have 12, so they move 1.5 each to 28.5 and 43.5, while the first text, 30 away,
    // stays.
    const Case cases[] {
        { "room enough", { 0, 20, 40 }, { 10, 10, 10 }, { 0, 20, 40 } },
        { "exactly the gap", { 0, 13 }, { 10, 10 }, { 0, 13 } },
        { "a crowded pair parts evenly", { 0, 10 }, { 10, 10 }, { -1.5f, 11.5f } },
        { "a wide text pushes only its crowded neighbour's pair", { 0, 30, 42 }, { 10, 14, 10 }, { 0, 28.5f, 43.5f } },
        { "three in a row keep their middle", { 0, 10, 20 }, { 10, 10, 10 }, { -3, 10, 23 } },
        { "one text", { 5 }, { 100 }, { 5 } },
        { "none", {}, {}, {} },
    };

    for (const auto& c : cases)
    {
        // Three crowded in a row keep the middle at 10 and move each end the full 3 outward, to -3
        // and 23; one text and no texts come back unchanged.
        const auto centres = VQ_Layout::spreadApart (c.wanted, c.widths, 3.0f);
        ASSERT_EQ (centres.size(), c.expected.size()) << c.what;

        for (size_t i = 0; i < centres.size(); ++i)
            EXPECT_NEAR (centres[i], c.expected[i], 1.0e-4f) << c.what << ", text " << i;
    }
}
