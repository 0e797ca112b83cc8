/*
 * Adds a printed ruler of texts and dots and a ring of LEDs to the base knob. placeRulerMarks
 * positions the knob's label and diode components and stores the radii and LED step that face
 * rendering and paint read later. The face receives the ruler texts and every LED unlit. The lit
 * white and red LED images are rendered alongside and drawn over the face when painting.
 * getLitLeds reduces the position to at most two LEDs, whose opacities cross-fade as the value
 * moves between marks.
 */
#include "VQ_Knob_LAF_s500.h"

#include "PLEMVO_Colours.h"
#include "S500_GlobalHelpers.h"
#include "S500_Knob.h"
#include "VQ_Label.h"

#include <cmath>

namespace
{
// Positions within a step are counted in hundredths. A position on a mark may come out a
// rounding error short of it; this tolerance keeps it on the mark, so one LED alone is lit.
constexpr float hundredthsTolerance = 0.01f;
} // namespace

// A zero, negative, NaN or infinite step lights LED 0 alone. With step 0.1 (11 LEDs), position
// 0.37 gives 370 hundredths and m 70, so LED 3 shows at |2 - 1.4| = 0.6 and LED 4 at 1. Position
// 0.35 gives m 50 and lights both fully. Position 0.3 gives m 0 and lights LED 3 alone.
VQ_Knob_LAF_s500::LitLeds VQ_Knob_LAF_s500::getLitLeds (float sliderPos, float step) noexcept
{
    if (! (step > 0.0f) || ! std::isfinite (step))
        return {};

    // Without the tolerance, 0.3 could come out as 299.99, floor to 299, and light LED 2 faintly
    // beside LED 3.
    const auto hundredths = (int) std::floor (sanitisePosition (sliderPos) * 100.0f / step + hundredthsTolerance);
    const auto m = (float) (hundredths % 100);

    LitLeds lit;
    lit.lower = hundredths / 100;
    lit.lowerOpacity = m <= 50.0f ? 1.0f : std::abs (2.0f - m / 50.0f);
    lit.upperOpacity = m <= 50.0f ? m / 50.0f : 1.0f;
    return lit;
}

VQ_Knob_LAF_s500::VQ_Knob_LAF_s500()
{
    pixelScale.keep ({ &whiteLedImage, &redLedImage });
}

void VQ_Knob_LAF_s500::setLafBounds (const int& knobSize, VQ_Knob& knob)
{
    setScaleFor (knobSize);
    // Twice the plain knob's margin leaves room for the texts and LEDs outside the cap. The
    // chamfer is not rounded here.
    setCapGeometry (20.0f, juce::jmax (1.0f, 1.5f * scale));
    layOut (knob);
}

void VQ_Knob_LAF_s500::placeRulerMarks (VQ_Knob& knob)
{
    const auto start = knob.getRotaryParameters().startAngleRadians;
    const auto end = knob.getRotaryParameters().endAngleRadians;
    const auto knobCentre = juce::Point<float> ((float) knob.getX() + centre, (float) knob.getY() + centre);

    auto& labels = knob.getRulerLabels();
    const auto radius = 8.2f * scale + knobRadius;
    // The radius is stored on the knob because prepareKnobRuller reads it back. layOut places the
    // marks before rendering, so the value is current when the face is drawn.
    knob.setRulerRadius (radius);
    const auto q = (int) std::rint (textSide() / 4.0f);
    const auto w = (int) textSide() / 2;

    // Each label's square is half a text side wide and centred on the top of the circle. It is
    // rotated to its mark and moved to the knob's centre in parent coordinates. The bounds are
    // then the axis-aligned box around the result.
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setBounds (
            juce::Rectangle<int> (-q, (int) (-radius - (float) q), w, w)
                .transformedBy (juce::AffineTransform::rotation (markAngle (start, end, i, labels.size()))
                                    .translated (knobCentre)));

    auto& diodes = knob.getRulerDiodes();
    decoratorRadius = 14.7f * scale + knobRadius;
    // 11 diodes give a step of 0.1. Fewer than two give 0, which makes drawLedRing draw nothing.
    ledStep = diodes.size() > 1 ? 1.0f / (float) (diodes.size() - 1) : 0.0f;

    for (int i = 0; i < diodes.size(); ++i)
        placeOnCircle (*diodes[i], knob, start + (float) i * (end - start) * ledStep, decoratorRadius, 2 * ledRadius());

    // With no diodes, paint skips the decorator entirely.
    drawDecorator = ! diodes.isEmpty();
}

float VQ_Knob_LAF_s500::textSide() const noexcept
{
    return std::ceil (12.0f * scale);
}

int VQ_Knob_LAF_s500::ledRadius() const noexcept
{
    return (int) std::rint (4.4117646f * scale);
}

void VQ_Knob_LAF_s500::prepareKnobRuller (juce::Graphics& g, VQ_Knob& knob)
{
    auto& labels = knob.getRulerLabels();
    const auto radius = knob.getRulerRadius();
    juce::Path dot;
    // The dot is built at the top of the ruler circle, so a rotation alone carries it to any mark.
    dot.addEllipse (-scale / 2.0f, -radius - scale / 2.0f, scale, scale);

    const auto side = (int) textSide();
    const auto h = (int) std::rint ((float) side / 2.0f);
    const auto start = knob.getRotaryParameters().startAngleRadians;
    const auto end = knob.getRotaryParameters().endAngleRadians;

    g.setColour (PLEMVO_Colours::panelFontColour);
    g.setFont (VQ_Layout::boldFont (6.25f * scale));

    for (int i = 0; i < labels.size(); ++i)
    {
        const auto inImage =
            juce::AffineTransform::rotation (markAngle (start, end, i, labels.size())).translated (centre, centre);
        const auto& text = labels[i]->getText();

        // A "." label becomes a dot one unit across. Any other text is fitted on one line into the
        // upright bounding box of its rotated square, so the text stays level.
        if (text == ".")
            g.fillPath (dot, inImage);
        else
            g.drawFittedText (
                text, juce::Rectangle<int> (-h, (int) (-radius - (float) h), side, side).transformedBy (inImage),
                juce::Justification::centred, 1);
    }
}

void VQ_Knob_LAF_s500::prepareKnobRullerDecorator (juce::Graphics& g, VQ_Knob& knob)
{
    auto& diodes = knob.getRulerDiodes();

    if (diodes.isEmpty())
        return;

    const auto ledPixels = pixelScale.pixels ((float) ledRadius());
    juce::Image unlit;
    VQ_GuiHelper::prepareOffDiodeImageEncoder (unlit, (int) std::rint (ledPixels), PLEMVO_Colours::unlitLedColour);
    VQ_GuiHelper::prepareOnDiodeImage (whiteLedImage, ledPixels, PLEMVO_Colours::litLedColour);
    VQ_GuiHelper::prepareOnDiodeImage (redLedImage, ledPixels, PLEMVO_Colours::redColour);

    // The lit images are prepared before this test, so they exist even when the unlit image is
    // null.
    if (! unlit.isValid())
        return;

    const auto start = knob.getRotaryParameters().startAngleRadians;
    const auto end = knob.getRotaryParameters().endAngleRadians;

    for (int i = 0; i < diodes.size(); ++i)
        drawLed (g, unlit, start + (float) i * (end - start) * ledStep);
}

void VQ_Knob_LAF_s500::drawLed (juce::Graphics& g, const juce::Image& image, float angle) const
{
    // The image's size is converted back to logical units so that it is centred on (0,
    // -decoratorRadius) before turning with the angle.
    const auto width = (float) image.getWidth() / pixelScale.get();
    const auto height = (float) image.getHeight() / pixelScale.get();
    pixelScale.drawTransformed (g, image,
                                juce::AffineTransform::translation (-width / 2.0f, -decoratorRadius - height / 2.0f)
                                    .rotated (angle)
                                    .translated (centre, centre));
}

void VQ_Knob_LAF_s500::drawLedRing (juce::Graphics& g, float sliderPos, float start, float end, bool middleInRed)
{
    if (! (ledStep > 0.0f))
        return;

    const auto lit = getLitLeds (sliderPos, ledStep);
    // Angles are compared after scaling by 10000 and rounding, so float error in either formula
    // does not break the match. With 11 LEDs, index 5 matches. With an even count, no LED sits at
    // the middle.
    const auto middle = std::rint ((start + 0.5f * (end - start)) * 10000.0f);

    const auto drawLit = [&] (int index, float opacity)
    {
        const auto angle = start + (float) index * ledStep * (end - start);
        const auto& image = middleInRed && std::rint (angle * 10000.0f) == middle ? redLedImage : whiteLedImage;

        // An LED at opacity 0 (the one past the last mark among them) leaves no trace.
        if (opacity <= 0.0f || ! image.isValid())
            return;

        g.setOpacity (opacity);
        drawLed (g, image, angle);
    };

    drawLit (lit.lower, lit.lowerOpacity);
    drawLit (lit.lower + 1, lit.upperOpacity);
    // Opacity is restored because the same context goes on to draw the pointer and the shading.
    g.setOpacity (1.0f);
}

void VQ_Knob_LAF_s500::drawRullerDecorator (juce::Graphics& g, int, int, int, int, float sliderPos, float start,
                                            float end, juce::Slider&)
{
    drawLedRing (g, sliderPos, start, end, false);
}

void VQ_Knob_LAF_s500_Gain::drawRullerDecorator (juce::Graphics& g, int, int, int, int, float sliderPos, float start,
                                                 float end, juce::Slider&)
{
    drawLedRing (g, sliderPos, start, end, true);
}
