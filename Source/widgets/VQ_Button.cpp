/*
 * Lays out and renders two buttons. VQ_Button takes its diameter from the larger side on every
 * resize and leaves the rendering to its subclass. WindowButton rebuilds its fold and corner paths
 * on resize and draws six looks, off and on for each of three states, into images that paintButton
 * then copies through its VQ_PixelScale member.
 */
#include "VQ_Button.h"

void VQ_Button::resized()
{
    // A 30 by 40 button gets size 40 and half-size 20, and prepareButtonImage renders for that.
    buttonSize = (float) juce::jmax (getWidth(), getHeight());
    buttonHalfSize = buttonSize * 0.5f;
    prepareButtonImage();
}

//==============================================================================
WindowButton::WindowButton (const juce::String& name)
    : juce::Button (name)
{
    // Each click flips the toggle state, which the owner reads.
    setClickingTogglesState (true);
    pixelScale.keep ({ &offLooks[plain], &offLooks[highlighted], &offLooks[down], &onLooks[plain],
                       &onLooks[highlighted], &onLooks[down] });
}

void WindowButton::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto quarter = juce::MathConstants<float>::halfPi;
    // Icon sizes are relative to a 40-pixel width: at width 40 the scale is 1.
    windowScale = w / 40.0f;

    foldPath.clear();
    // Arc angles run clockwise from twelve o'clock: the first arc goes from the top-left corner to
    // the bottom-right, the second back to the centre and the third back to the top-left,
    // enclosing the fold.
    foldPath.addCentredArc (0.0f, h, w, h, 0.0f, 0.0f, quarter, true);
    foldPath.addCentredArc (w * 0.5f, h, w * 0.5f, h * 0.5f, 0.0f, quarter, 0.0f);
    foldPath.addCentredArc (0.0f, h * 0.5f, w * 0.5f, h * 0.5f, 0.0f, quarter, 0.0f);
    foldPath.closeSubPath();

    cornerPath.clear();
    // The same first arc, closed through the top-right corner, bounds the corner area above it.
    cornerPath.addCentredArc (0.0f, h, w, h, 0.0f, 0.0f, quarter, true);
    cornerPath.lineTo (w, 0.0f);
    cornerPath.closeSubPath();

    if (pixelScale.relayout (*this))
        renderLooks();
}

void WindowButton::parentHierarchyChanged()
{
    if (pixelScale.adoptDisplayOf (*this))
        renderLooks();
}

void WindowButton::renderLooks()
{
    for (const auto on : { false, true })
    {
        for (const auto look : { plain, highlighted, down })
        {
            auto& image = (on ? onLooks : offLooks)[look];
            image = pixelScale.makeImage (getWidth(), getHeight());

            // An image that could not be made, such as one for a zero size, is skipped, and
            // paintButton then draws nothing for that look.
            if (! image.isValid())
                continue;

            juce::Graphics g (image);
            pixelScale.takeLogicalPixels (g);
            drawLook (g, on, look);
        }
    }
}

void WindowButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    if (pixelScale.adopt (g))
        renderLooks();

    // Held takes precedence over under the pointer.
    const auto& image = (getToggleState() ? onLooks : offLooks)[isDown ? down : isHighlighted ? highlighted : plain];

    if (image.isValid())
        pixelScale.drawAt (g, image, 0.0f, 0.0f);
}

void WindowButton::drawLook (juce::Graphics& g, bool on, Look look) const
{
    // Per look: plain, under the pointer, held.
    constexpr juce::uint8 foldAlphas[numLooks] { 0x40, 0x60, 0x80 }, cornerAlphas[numLooks] { 0x66, 0x33, 0 };
    const juce::Colour crossColours[numLooks] { juce::Colours::grey, juce::Colours::darkgrey,
                                                juce::Colour (0xFF9F9FA0) };

    if (! on)
    {
        g.setColour (juce::Colours::black.withAlpha (foldAlphas[look]));
        g.fillPath (foldPath);

        if (cornerAlphas[look] > 0)
        {
            g.setColour (juce::Colours::white.withAlpha (cornerAlphas[look]));
            g.fillPath (cornerPath);
        }

        return;
    }

    const auto s = windowScale, width = (float) getWidth();
    // The ring is centred: at width 40 and scale 1, d is 9.5, and the cross runs between 15.5 and
    // 24.5 on both axes.
    const auto d = (width - 21.0f * s) * 0.5f;
    const auto a = d + 6.0f * s, b = width - a;

    g.setColour (crossColours[look]);
    g.drawEllipse (d, d, 21.0f * s, 21.0f * s, 4.0f * s);
    g.drawLine (a, a, b, b, 4.0f * s);
    g.drawLine (b, a, a, b, 4.0f * s);
}
