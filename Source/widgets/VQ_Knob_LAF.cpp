/*
 * Draws a rotary knob from images made when it is laid out. setLafBounds derives every length from
 * the knob's side, places the knob's ruler components in its parent, and renders two images
 * through VQ_PixelScale at the display's pixel scale. The face holds the ruler dots, any
 * decorator, the drop shadow and the metal cap, none of which move. The cap shading is a separate
 * image so that it can turn. Paint draws the face as it is, then the lit decorator, then the
 * pointer and the shading rotated by the knob's angle.
 */
#include "VQ_Knob_LAF.h"

#include "PLEMVO_Colours.h"
#include "S500_GlobalHelpers.h"
#include "S500_Knob.h"

#include <cmath>

namespace
{
constexpr juce::uint8 shadowRimAlpha = 0x59;
constexpr int baseRulerDots = 40;
} // namespace

// The divisor's size falls between 7 and 15 and its sign is random, so each knob's shading drifts
// at its own speed and in its own direction.
VQ_Knob_LAF::VQ_Knob_LAF()
    : shadingDivisor ((7.0f + 8.0f * VQ_Random::getNextFloat()) * (float) VQ_Random::getRandomSign())
{
    pixelScale.keep ({ &faceImage, &capShadingImage });
}

float VQ_Knob_LAF::sanitisePosition (float sliderPos) noexcept
{
    // jlimit lets NaN through, because every comparison with NaN is false, so NaN is tested
    // separately. For example, 1.7 gives 1 and -0.2 gives 0.
    return std::isnan (sliderPos) ? 0.0f : juce::jlimit (0.0f, 1.0f, sliderPos);
}

juce::Image VQ_Knob_LAF::makeClearedImage (int side)
{
    // No zero-sized image is requested. Callers test isValid and skip drawing.
    if (side < 1)
        return {};

    return juce::Image (juce::Image::ARGB, side, side, true);
}

float VQ_Knob_LAF::markAngle (float start, float end, int index, int count) noexcept
{
    // Both end marks sit on the arc's ends. With start -2.5, end 2.5, index 5 and count 11, the
    // angle is -2.5 + 5 * 5 / 10 = 0, the top.
    return count > 1 ? start + (float) index * (end - start) / (float) (count - 1) : start;
}

void VQ_Knob_LAF::placeOnCircle (juce::Component& mark, const VQ_Knob& knob, float angle, float radius, int side)
{
    // Angle 0 points straight up and angles grow clockwise, because y grows downward. The knob's
    // position is added because the mark's bounds are in parent coordinates.
    const auto half = (int) std::rint ((float) side / 2.0f);
    const auto x = (int) (std::sin (angle) * radius + (float) knob.getX() + centre) - half;
    const auto y = (int) ((float) knob.getY() + centre - std::cos (angle) * radius) - half;
    mark.setBounds (x, y, side, side);
}

void VQ_Knob_LAF::setScaleFor (int knobSize) noexcept
{
    scale = (float) knobSize / 75.0f;
    size = knobSize;
    centre = (float) knobSize / 2.0f;
}

void VQ_Knob_LAF::setCapGeometry (float marginUnits, float newChamferWidth)
{
    // The margin is at least one pixel. With scale 2 and 10 units, a 150 side gives margin 20,
    // diameter 110 and radius 55.
    margin = juce::jmax (1.0f, std::rint (marginUnits * scale));
    knobDiameter = juce::jmax (0.0f, std::round ((float) size - 2.0f * margin));
    knobRadius = knobDiameter / 2.0f;
    chamferWidth = newChamferWidth;

    // The pointer is a bar centred on x 0 in the cap's own frame, reaching from just inside the
    // chamfer toward the centre. With radius 55 and chamfer 3 it spans x from -3.2 to 3.2 and y
    // from -49.3 to -18.7. Paint rotates it and moves it to the centre.
    pointerPath.clear();
    pointerPath.addRectangle (-0.059f * knobRadius, 1.9f * chamferWidth - knobRadius, 2.0f * knobRadius * 0.059f,
                              knobRadius / 1.8f);
}

void VQ_Knob_LAF::layOut (VQ_Knob& knob)
{
    // Marks are placed on every layout. Images are rendered only when relayout reports it, so a
    // knob that is not on a display waits for its display or its first paint.
    placeRulerMarks (knob);

    if (pixelScale.relayout (knob))
        renderImages (knob);
}

void VQ_Knob_LAF::renderImages (VQ_Knob& knob)
{
    VQ_GuiHelper::prepareConicalGradWithChamfer (capShadingImage, pixelScale.pixels (knobDiameter),
                                                 pixelScale.pixels (chamferWidth), capShading,
                                                 grain.atScale (pixelScale.get()));

    // What does not move is one image, drawn in the order it is seen from below: one draw per paint.
    faceImage = pixelScale.makeImage (size, size);

    // When makeImage yields no valid image the face stays null, and paint skips it.
    if (! faceImage.isValid())
        return;

    juce::Graphics face (faceImage);
    // From here the face is drawn in logical units, so the prepare steps use size, centre and
    // scale. The order matters because later steps cover earlier ones, which puts the cap over its
    // own shadow.
    pixelScale.takeLogicalPixels (face);
    prepareKnobRuller (face, knob);
    prepareKnobRullerDecorator (face, knob);
    prepareKnobShadow (face);
    prepareKnobImage (face);
}

void VQ_Knob_LAF::setLafBounds (const int& knobSize, VQ_Knob& knob)
{
    setScaleFor (knobSize);
    setCapGeometry (10.0f, juce::jmax (2.0f, std::rint (1.5f * scale)));
    layOut (knob);
}

void VQ_Knob_LAF::updateImagesForDisplay (VQ_Knob& knob)
{
    if (pixelScale.adoptDisplayOf (knob))
        renderImages (knob);
}

void VQ_Knob_LAF::updateImagesFor (juce::Graphics& g, VQ_Knob& knob)
{
    if (pixelScale.adopt (g))
        renderImages (knob);
}

void VQ_Knob_LAF::drawRullerDecorator (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) {}

float VQ_Knob_LAF::rulerRadius() const noexcept
{
    return 6.0f * scale + knobRadius;
}

void VQ_Knob_LAF::placeRulerMarks (VQ_Knob& knob)
{
    const auto start = knob.getRotaryParameters().startAngleRadians;
    const auto end = knob.getRotaryParameters().endAngleRadians;
    auto& diodes = knob.getRulerDiodes();

    for (int i = 0; i < diodes.size(); ++i)
        placeOnCircle (*diodes[i], knob, markAngle (start, end, i, diodes.size()), rulerRadius(),
                       (int) (10.0f * scale));
}

void VQ_Knob_LAF::prepareKnobRuller (juce::Graphics& g, VQ_Knob& knob)
{
    g.setColour (PLEMVO_Colours::panelFontColour);

    const auto radius = rulerRadius();
    const auto start = knob.getRotaryParameters().startAngleRadians;
    const auto end = knob.getRotaryParameters().endAngleRadians;

    // Indices 1 to 39 out of 41 evenly spread positions are drawn, so the 39 dots leave the arc's
    // two end positions empty.
    for (int i = 1; i < baseRulerDots; ++i)
    {
        const auto angle = markAngle (start, end, i, baseRulerDots + 1);
        g.fillEllipse (centre + std::sin (angle) * radius - scale / 2.0f,
                       centre - std::cos (angle) * radius - scale / 2.0f, scale, scale);
    }
}

void VQ_Knob_LAF::prepareKnobRullerDecorator (juce::Graphics&, VQ_Knob&) {}

void VQ_Knob_LAF::prepareKnobShadow (juce::Graphics& g)
{
    const auto half = (float) size / 2.0f;

    g.setColour (juce::Colours::black.withAlpha (shadowRimAlpha));
    g.drawEllipse (half - knobRadius, half - knobRadius, knobDiameter, knobDiameter, 0.5f * scale);

    // The shadow disc is at least 2 wider than the cap and is shifted one unit right and three
    // units down. Its radial fill stays black out to half its radius, then fades to transparent at
    // the rim.
    const auto diameter = juce::jmax (2.0f * scale, 2.0f) + knobDiameter;
    const auto cx = half + scale;
    const auto cy = half + 3.0f * scale;

    juce::ColourGradient gradient (juce::Colours::black, cx, cy, juce::Colours::transparentBlack, cx + diameter / 2.0f,
                                   cy, true);
    gradient.addColour (0.5, juce::Colours::black);
    g.setGradientFill (gradient);
    g.fillEllipse (cx - diameter / 2.0f, cy - diameter / 2.0f, diameter, diameter);
}

void VQ_Knob_LAF::prepareKnobImage (juce::Graphics& g)
{
    // The cap is rendered in device pixels and drawn at the margin truncated to whole units.
    const auto side = (int) std::rint (pixelScale.pixels (knobDiameter));
    auto cap = makeClearedImage (side);

    if (! cap.isValid())
        return;

    {
        juce::Graphics capGraphics (cap);
        VQ_GuiHelper::drawMetalCap (capGraphics, side, pixelScale.pixels (chamferWidth),
                                    pixelScale.pixels (knobDiameter), grain.atScale (pixelScale.get()));
    }

    pixelScale.drawAt (g, cap, (float) (int) margin, (float) (int) margin);
}

void VQ_Knob_LAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    sliderPos = sanitisePosition (sliderPos);

    if (faceImage.isValid())
        pixelScale.drawAt (g, faceImage, 0.0f, 0.0f);

    // The lit LEDs lie beyond the shadow and the cap, so drawing them over the face shows what drawing
    // them beneath those would.
    if (drawDecorator)
        drawRullerDecorator (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider);

    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    g.setColour (juce::Colours::black);

    if (drawPointer)
        g.fillPath (pointerPath, juce::AffineTransform::rotation (angle).translated (centre, centre));

    // The translation centres the diameter-wide shading on the origin before it turns. It turns by
    // minus the knob's turn divided by the divisor: with divisor 10, a 3 radian turn turns the
    // shading by -0.3. A negative divisor makes it turn with the knob.
    if (capShadingImage.isValid())
        pixelScale.drawTransformed (g, capShadingImage,
                                    juce::AffineTransform::translation (-knobRadius, -knobRadius)
                                        .rotated ((rotaryStartAngle - angle) / shadingDivisor)
                                        .translated (centre, centre));
}
