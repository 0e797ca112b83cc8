#include "VQ_Button.h"

void VQ_Button::resized()
{
    buttonSize = (float) juce::jmax (getWidth(), getHeight());
    buttonHalfSize = buttonSize * 0.5f;
    prepareButtonImage();
}

//==============================================================================
WindowButton::WindowButton (const juce::String& name)
    : juce::Button (name)
{
    setClickingTogglesState (true);
    pixelScale.keep ({ &offLooks[plain], &offLooks[highlighted], &offLooks[down], &onLooks[plain],
                       &onLooks[highlighted], &onLooks[down] });
}

void WindowButton::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto quarter = juce::MathConstants<float>::halfPi;
    windowScale = w / 40.0f;

    foldPath.clear();
    foldPath.addCentredArc (0.0f, h, w, h, 0.0f, 0.0f, quarter, true);
    foldPath.addCentredArc (w * 0.5f, h, w * 0.5f, h * 0.5f, 0.0f, quarter, 0.0f);
    foldPath.addCentredArc (0.0f, h * 0.5f, w * 0.5f, h * 0.5f, 0.0f, quarter, 0.0f);
    foldPath.closeSubPath();

    cornerPath.clear();
    cornerPath.addCentredArc (0.0f, h, w, h, 0.0f, 0.0f, quarter, true);
    cornerPath.lineTo (w, 0.0f);
    cornerPath.closeSubPath();

    pixelScale.forgetOtherScales();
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

    const auto& image = (getToggleState() ? onLooks : offLooks)[isDown ? down : isHighlighted ? highlighted : plain];

    if (image.isValid())
        pixelScale.drawAt (g, image, 0.0f, 0.0f);
}

void WindowButton::drawLook (juce::Graphics& g, bool on, Look look) const
{
    if (! on)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) (look == down          ? 0x80
                                                                    : look == highlighted ? 0x60
                                                                                          : 0x40)));
        g.fillPath (foldPath);

        if (look != down)
        {
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (look == highlighted ? 0x33 : 0x66)));
            g.fillPath (cornerPath);
        }

        return;
    }

    const auto s = windowScale, width = (float) getWidth();
    const auto d = (width - 21.0f * s) * 0.5f;
    const auto a = d + 6.0f * s, b = width - a;

    g.setColour (look == down          ? juce::Colour (0xFF9F9FA0)
                 : look == highlighted ? juce::Colours::darkgrey
                                       : juce::Colours::grey);
    g.drawEllipse (d, d, 21.0f * s, 21.0f * s, 4.0f * s);
    g.drawLine (a, a, b, b, 4.0f * s);
    g.drawLine (b, a, a, b, 4.0f * s);
}
