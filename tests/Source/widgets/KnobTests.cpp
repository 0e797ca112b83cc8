/*
 * Tests a rotary knob and its look-and-feel: the LED fade computed by the static getLitLeds,
 * offscreen paints sampled at computed points, value clamping and steps, the ruler marks and
 * caption, and the circular hit area. Most tests use KnobPanel, a 325 × 570 parent holding a
 * frequency knob at x 6 and a gain knob at x 179, both 136 px square, each given the eleven texts
 * over a 0 to 1 range. The marks and caption become children of the parent, not of the knob, so
 * their bounds are read in the panel's coordinates.
 */
#include "ComponentImages.h"
#include "widgets/S500_GlobalHelpers.h"
#include "widgets/S500_Knob_s500.h"
#include "widgets/VQ_Knob_LAF_s500.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Eleven texts give eleven marks. The dots stand for the marks in between and are drawn as dots,
// which the ruler test checks.
const juce::StringArray gainTexts { "-15", ".", ".", ".", ".", "0", ".", ".", ".", ".", "+15" };

/** A panel with one gain and one frequency knob of 136 px, configured as the channel panel does. */
struct KnobPanel : juce::Component
{
    VQ_Knob_s500 gainKnob { VQ_Knob_s500::gain, true };
    VQ_Knob_s500 frequencyKnob { VQ_Knob_s500::frequency, false };

    KnobPanel()
    {
        setBounds (0, 0, 325, 570);
        setVisible (true);

        for (auto* knob : { &gainKnob, &frequencyKnob })
        {
            // No caption, the eleven texts, a 0 to 1 range and a step of 0.01; the other two
            // figures are passed as the channel panel's are.
            knob->defineSliderPrms ({}, gainTexts, 0.0f, 1.0f, 0.01f, 0.5f, 0.1f);
            addAndMakeVisible (knob);
        }

        frequencyKnob.setBounds (6, 66, 136, 136);
        gainKnob.setBounds (179, 66, 136, 136);
    }

    // The knob's look-and-feel as its concrete type, for the radius, centre and image getters the
    // tests read.
    VQ_Knob_LAF_s500& lookOf (VQ_Knob& knob) { return *dynamic_cast<VQ_Knob_LAF_s500*> (knob.getKnobLookAndFeel()); }
};
} // namespace

TEST (KnobLeds, AValueOnAMarkLightsThatLedAloneAndHalfWayLightsBoth)
{
    KnobPanel panel;
    auto& knob = panel.gainKnob;
    // Eleven LEDs have ten gaps, so the marks lie 0.1 apart in proportion.
    const auto step = 1.0f / 10.0f; // eleven LEDs

    for (int i = 0; i < 11; ++i)
    {
        SCOPED_TRACE (i);
        knob.setValue (knob.getRulerDiodes()[i]->getValue(), juce::dontSendNotification);
        // For mark 3 the proportion is 0.3: LED 3 is fully lit and the one above is dark. At 0.35,
        // halfway to the next mark, both are fully lit.
        auto lit = VQ_Knob_LAF_s500::getLitLeds ((float) knob.valueToProportionOfLength (knob.getValue()), step);
        EXPECT_EQ (lit.lower, i);
        EXPECT_FLOAT_EQ (lit.lowerOpacity, 1.0f);
        EXPECT_FLOAT_EQ (lit.upperOpacity, 0.0f);

        // The top mark has no LED above it, so it has no halfway case.
        if (i == 10)
            continue;

        knob.setValue (i / 10.0 + 0.05, juce::dontSendNotification);
        lit = VQ_Knob_LAF_s500::getLitLeds ((float) knob.valueToProportionOfLength (knob.getValue()), step);
        EXPECT_EQ (lit.lower, i);
        EXPECT_FLOAT_EQ (lit.lowerOpacity, 1.0f);
        EXPECT_FLOAT_EQ (lit.upperOpacity, 1.0f);
    }
}

TEST (KnobLeds, TheLowerLedFadesOutTowardsTheNextMark)
{
    struct Row
    {
        float position, lowerOpacity, upperOpacity;
    };

    // The rows expect, with f the fraction past mark 5, upper = 2f and lower = 2(1 − f), each
    // capped at 1. At 0.525, f is 0.25, giving upper 0.5. At 0.575, f is 0.75, giving lower 0.5.
    // At 0.599 the expected 0.04 is within 0.021 of 0.02.
    for (const auto& row : { Row { 0.525f, 1.0f, 0.5f }, Row { 0.575f, 0.5f, 1.0f }, Row { 0.599f, 0.04f, 1.0f } })
    {
        const auto lit = VQ_Knob_LAF_s500::getLitLeds (row.position, 0.1f);
        EXPECT_EQ (lit.lower, 5) << row.position;
        EXPECT_NEAR (lit.lowerOpacity, row.lowerOpacity, 0.021f) << row.position;
        EXPECT_NEAR (lit.upperOpacity, row.upperOpacity, 0.021f) << row.position;
    }
}

TEST (KnobLeds, PositionsOutsideTheRangeLightTheEndLeds)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    // NaN lights the bottom LED, just as values below the range do.
    for (const auto position : { nan, -inf, -3.0f })
        EXPECT_EQ (VQ_Knob_LAF_s500::getLitLeds (position, 0.1f).lower, 0) << position;

    for (const auto position : { inf, 7.0f })
        EXPECT_EQ (VQ_Knob_LAF_s500::getLitLeds (position, 0.1f).lower, 10) << position;
}

TEST (KnobPaint, PaintingAtOneScaleDrawsTheCachedImagesAndRendersNone)
{
    KnobPanel panel;

    for (const auto scale : { 1.0f, 2.0f })
    {
        // The first render at a scale may create images, so the count is taken only after it.
        vqtest::renderComponent (panel, scale);
        const auto made = VQ_GuiHelper::getImageMakerCallCount();

        for (const auto value : { 0.0, 0.5, 0.55, 1.0 })
        {
            panel.gainKnob.setValue (value, juce::dontSendNotification);
            EXPECT_TRUE (vqtest::renderComponent (panel, scale).isValid());
        }

        // Renders at other values must use only the cached images, leaving the image maker's call
        // count unchanged.
        EXPECT_EQ (VQ_GuiHelper::getImageMakerCallCount(), made) << scale;
    }
}

TEST (KnobPaint, TheGainKnobsMiddleLedLightsRedAndEveryOtherWhite)
{
    KnobPanel panel;

    for (int i = 0; i < 11; ++i)
    {
        SCOPED_TRACE (i);
        for (auto* knob : { &panel.gainKnob, &panel.frequencyKnob })
            knob->setValue (knob->getRulerDiodes()[i]->getValue(), juce::dontSendNotification);

        const auto image = vqtest::renderComponent (panel);
        // The LEDs are siblings of the knob, so their bounds already lie in the rendered panel's
        // pixel space.
        const auto gainLed =
            vqtest::sample (image, panel.gainKnob.getRulerDiodes()[i]->getBounds().toFloat().getCentre());
        const auto frequencyLed =
            vqtest::sample (image, panel.frequencyKnob.getRulerDiodes()[i]->getBounds().toFloat().getCentre());

        // Red means a strong red channel well above green; a white LED fails this because its
        // green is as high as its red.
        const auto isRed = [] (juce::Colour c) { return c.getRed() > 200 && c.getRed() - c.getGreen() > 50; };
        EXPECT_EQ (isRed (gainLed), i == 5) << gainLed.toDisplayString (true);
        EXPECT_FALSE (isRed (frequencyLed)) << frequencyLed.toDisplayString (true);
        EXPECT_GT (frequencyLed.getBlue(), 180) << "lit white, not the unlit yellow";
    }
}

TEST (KnobPaint, WithoutThePointerNoMarkShowsButTheShadingStillTurns)
{
    KnobPanel panel;
    auto& knob = panel.gainKnob;
    knob.setValue (0.0, juce::dontSendNotification);
    const auto& look = *knob.getKnobLookAndFeel();
    const auto angle = knob.getRotaryParameters().startAngleRadians;
    // A point on the pointer mark at the start angle: it lies below the centre by the knob radius
    // less the chamfer terms, is rotated to the start angle, and is then moved to the knob's
    // centre in the panel.
    const auto onPointer =
        juce::Point<float> (0.0f, 1.9f * look.getChamferWidth() - look.getKnobRadius() + look.getKnobRadius() / 3.6f)
            .rotatedAboutOrigin (angle) +
        knob.getBounds().toFloat().getCentre();

    // With the pointer shown, that point is dark.
    EXPECT_LT (vqtest::sample (vqtest::renderComponent (panel), onPointer).getBrightness(), 0.15f);

    knob.setPointerVisible (false);
    const auto atStart = vqtest::renderComponent (panel);
    // With the pointer hidden, the surface shows there instead.
    EXPECT_GT (vqtest::sample (atStart, onPointer).getBrightness(), 0.3f);

    knob.setValue (1.0, juce::dontSendNotification);
    const auto atEnd = vqtest::renderComponent (panel);
    int differing = 0;
    for (int y = 0; y < atEnd.getHeight(); ++y)
        for (int x = 0; x < atEnd.getWidth(); ++x)
            differing += atStart.getPixelAt (x, y) != atEnd.getPixelAt (x, y) ? 1 : 0;

    // Even with the pointer hidden, going from the start to the end value must change more than
    // 200 pixels.
    EXPECT_GT (differing, 200) << "the shading turned, and the lit LED moved";
}

TEST (KnobPaint, ADotRulerTextIsDrawnAsADotCentredOnItsMarkAndAnyOtherTextAsText)
{
    KnobPanel panel;
    auto& knob = panel.gainKnob;
    const auto& look = panel.lookOf (knob);
    vqtest::renderComponent (panel);
    const auto& ruler = look.getFaceImage(); // the ruler lies beyond the shadow and short of the LEDs
    const auto rotary = knob.getRotaryParameters();
    ASSERT_TRUE (ruler.isValid());

    for (int i = 0; i < 11; ++i)
    {
        const auto& text = knob.getRulerLabels()[i]->getText();
        SCOPED_TRACE (text);
        // Mark i sits i tenths of the way from the start angle to the end angle, on the ruler
        // radius around the face image's centre.
        const auto angle =
            rotary.startAngleRadians + (float) i * (rotary.endAngleRadians - rotary.startAngleRadians) / 10.0f;
        const auto mark = juce::Point<float> (0.0f, -knob.getRulerRadius()).rotatedAboutOrigin (angle) +
                          juce::Point<float> (look.getCentre(), look.getCentre());

        // The ink around the mark: how much there is, and where its middle lies.
        float ink = 0.0f;
        juce::Point<float> weighted;
        for (int y = (int) mark.y - 2; y <= (int) mark.y + 2; ++y)
            for (int x = (int) mark.x - 2; x <= (int) mark.x + 2; ++x)
            {
                const auto alpha = ruler.getPixelAt (x, y).getFloatAlpha();
                ink += alpha;
                // Weighted by alpha at each pixel's centre (+0.5), over the 5 × 5 block around the
                // mark, to find the middle of the ink.
                weighted += juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f) * alpha;
            }

        ASSERT_GT (ink, 0.5f);
        if (text == ".")
        {
            // A dot's ink stays below 2 × scale², a bound that grows with the area of a pixel at
            // the face image's scale, and its middle lies within half a pixel of the mark.
            EXPECT_LT (ink, look.getScale() * look.getScale() * 2.0f);
            EXPECT_LT ((weighted / ink).getDistanceFrom (mark), 0.5f);
        }
        else
        {
            // Real text lays down much more ink than any dot.
            EXPECT_GT (ink, 8.0f);
        }
    }
}

TEST (KnobValues, AValueOnAStepIsThatStepsFloatAndNaNKeepsTheKnobWhereItIs)
{
    KnobPanel panel;
    auto& knob = panel.gainKnob;

    for (int i = 0; i <= 100; ++i)
    {
        knob.setValue (i / 100.0, juce::dontSendNotification);
        // Each of the 101 values on the 0.01 steps must read back as exactly the same float.
        EXPECT_EQ ((float) knob.getValue(), (float) (i / 100.0)) << i;
    }

    knob.setValue (0.3, juce::dontSendNotification);
    knob.setValue (std::numeric_limits<double>::quiet_NaN(), juce::dontSendNotification);
    // A NaN value leaves the knob at 0.3.
    EXPECT_EQ ((float) knob.getValue(), 0.3f);
}

TEST (KnobMarks, AKnobGivenNoParametersGetsTwoMarksAndTheUnitRangeWhenAdded)
{
    juce::Component parent;
    VQ_Knob_s500 knob (VQ_Knob_s500::gain, false);
    parent.addAndMakeVisible (knob);

    // A knob never given parameters still gets the labels 0 and 1 and two LEDs once it is added to
    // a parent.
    ASSERT_EQ (knob.getRulerLabels().size(), 2);
    EXPECT_EQ (knob.getRulerLabels()[0]->getText(), "0");
    EXPECT_EQ (knob.getRulerLabels()[1]->getText(), "1");
    EXPECT_EQ (knob.getRulerDiodes().size(), 2);
    EXPECT_EQ (knob.getRange(), juce::Range<double> (0.0, 1.0));
    EXPECT_DOUBLE_EQ (knob.getInterval(), 0.01);
}

TEST (KnobMarks, FewerThanTwoTextsKeepTheMarksAndElevenMakeElevenOfEach)
{
    KnobPanel panel;
    auto& knob = panel.frequencyKnob;
    EXPECT_EQ (knob.getRulerLabels().size(), 11);
    EXPECT_EQ (knob.getRulerDiodes().size(), 11);
    EXPECT_DOUBLE_EQ (knob.getRulerLabels()[5]->getValue(), 0.5);

    // A single text keeps the eleven marks already defined, yet the caption still changes to "F".
    knob.defineSliderPrms ("F", { "only" }, 0.0f, 1.0f, 0.01f, 0.5f, 0.1f);
    EXPECT_EQ (knob.getRulerLabels().size(), 11);
    EXPECT_EQ (knob.getRulerLabels()[0]->getText(), "-15");
    EXPECT_EQ (knob.getCaption().getText(), "F");
}

TEST (KnobMarks, TheCaptionAndMarksAreSiblingsThatFollowTheKnobsVisibility)
{
    KnobPanel panel;
    auto& knob = panel.gainKnob;

    for (auto* mark : std::initializer_list<juce::Component*> { &knob.getCaption(), knob.getRulerLabels()[3],
                                                                knob.getRulerDiodes()[7] })
    {
        // Each mark is parented to the panel and shows or hides whenever the knob does.
        EXPECT_EQ (mark->getParentComponent(), &panel);
        EXPECT_TRUE (mark->isVisible());
        knob.setVisible (false);
        EXPECT_FALSE (mark->isVisible());
        knob.setVisible (true);
        EXPECT_TRUE (mark->isVisible());
    }
}

TEST (KnobMarks, MarksSitOnTheirCircleInTheParentsCoordinates)
{
    KnobPanel panel;
    auto& knob = panel.gainKnob;
    const auto centre = knob.getBounds().toFloat().getCentre();
    const auto& look = panel.lookOf (knob);

    for (int i = 0; i < 11; ++i)
    {
        const auto ledCentre = knob.getRulerDiodes()[i]->getBounds().toFloat().getCentre();
        // LEDs lie on the decorator radius and labels on the ruler radius, within 1.5 px, measured
        // from the knob's centre in the panel.
        EXPECT_NEAR (ledCentre.getDistanceFrom (centre), look.getDecoratorRadius(), 1.5f) << i;

        const auto labelCentre = knob.getRulerLabels()[i]->getBounds().toFloat().getCentre();
        EXPECT_NEAR (labelCentre.getDistanceFrom (centre), knob.getRulerRadius(), 1.5f) << i;
    }

    // The first mark of a gain knob lies lower left, the last lower right.
    EXPECT_LT (knob.getRulerDiodes()[0]->getX(), (int) centre.x);
    EXPECT_GT (knob.getRulerDiodes()[10]->getX(), (int) centre.x);
    // In JUCE y grows downward, so a larger y means the first LED is below the centre.
    EXPECT_GT (knob.getRulerDiodes()[0]->getY(), (int) centre.y);
}

TEST (KnobCaption, TheCaptionSitsByOrientation)
{
    struct Row
    {
        VQ_Knob_s500::Orientation orientation;
        juce::Rectangle<int> bounds;
        juce::Justification justification;
    };
    // At 136 px: scale 1.8133, font 11.79, offsets 22 and 102, height 14, four characters 47 wide.
    for (const auto& row :
         { Row { VQ_Knob_s500::gain, { 10 + 22, 20 + 102, 47, 14 }, juce::Justification::left },
           Row { VQ_Knob_s500::frequency, { 10 + 136 - 22 - 47, 20 + 102, 47, 14 }, juce::Justification::right },
           Row { VQ_Knob_s500::centred, { 10, 20 + 102, 136, 14 }, juce::Justification::centred } })
    {
        juce::Component parent;
        VQ_Knob_s500 knob (row.orientation, false);
        knob.defineSliderPrms ("GAIN", {}, 0.0f, 1.0f, 0.1f, 0.0f, 0.1f);
        parent.addAndMakeVisible (knob);
        // The knob is placed at (10, 20), so the caption bounds above are that offset plus the 22
        // px inset: left for gain, mirrored at 136 − 22 − 47 for frequency, and the full width
        // when centred.
        knob.setBounds (10, 20, 136, 136);

        EXPECT_EQ (knob.getCaption().getBounds(), row.bounds) << (int) row.orientation;
        EXPECT_EQ (knob.getCaption().getJustificationType(), row.justification) << (int) row.orientation;
        // The font height is 6.5 × 136 / 75 ≈ 11.79.
        EXPECT_NEAR (knob.getCaption().getFont().getHeight(), 6.5f * 136.0f / 75.0f, 0.01f);
    }
}

TEST (KnobMouse, OnlyTheCircleInscribedInTheSquareTakesTheMouse)
{
    KnobPanel panel;
    auto& knob = panel.gainKnob;

    // The circle's centre is (68, 68) with radius 68. The point (68, 2) lies 66 from it, so it is
    // inside. The corner (3, 3) lies about 92 away, so it is outside.
    EXPECT_TRUE (knob.hitTest (68, 68));
    EXPECT_TRUE (knob.hitTest (68, 2));
    EXPECT_FALSE (knob.hitTest (3, 3));
    EXPECT_FALSE (knob.hitTest (133, 133));
    // The panel answers for a corner, so a click there passes the knob by.
    EXPECT_EQ (panel.getComponentAt (knob.getX() + 3, knob.getY() + 3), &panel);
    EXPECT_EQ (panel.getComponentAt (knob.getX() + 68, knob.getY() + 68), &knob);
}

TEST (KnobBadInput, OddSizesAndValuesLayOutAndPaintWithoutFault)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    for (const auto size : { 0, 1, 2, 3, 2000 })
    {
        KnobPanel panel;
        auto& knob = panel.gainKnob;
        knob.setBounds (0, 0, size, size);

        for (const auto value : { nan, inf, -inf, 7.0, -7.0, 0.5 })
        {
            knob.setValue (value, juce::dontSendNotification);
            // NaN, the infinities and out-of-range values all end inside 0 to 1.
            EXPECT_TRUE (knob.getValue() >= 0.0 && knob.getValue() <= 1.0) << size << " " << value;

            if (size <= 200)
                knob.createComponentSnapshot (
                    knob.getLocalBounds().withSize (juce::jmax (1, size), juce::jmax (1, size)));
        }
    }
}
