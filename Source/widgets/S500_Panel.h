#pragma once

#include "S500_Knob_s500.h"
#include "VQ_PixelScale.h"

/** The front-panel picture of one channel, stretched over the whole component. The stretched
    picture is made when the panel is laid out, at the pixel scale of its display (VQ_PixelScale), and
    kept for the two most recent scales, so that painting is a plain copy; panels of one pixel size
    share it through the image cache.
*/
class PLEMVO_Panel : public juce::Component
{
public:
    explicit PLEMVO_Panel (const juce::Image& picture);

    /** The embedded front-panel picture (650 x 1140, twice the panel), decoded once and then shared
        through the image cache.
    */
    static juce::Image loadFrontPanelPicture();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;

    const juce::Image& getImage() const noexcept { return image; }
    const juce::Image& getStretchedImage() const noexcept { return stretched; }

private:
    /** Makes the stretched picture for the panel's size at the current pixel scale. */
    void stretchPicture();

    juce::Image image, stretched;
    VQ_PixelScale pixelScale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PLEMVO_Panel)
};

/** The PRESET control: it looks like a panel knob but never turns; a double-click runs
    `onMouseDoubleClickFunc`, which the main view sets to the reset of all parameters.
*/
class PresetFakeKnob : public VQ_Knob_s500
{
public:
    using VQ_Knob_s500::VQ_Knob_s500;

    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetFakeKnob)
};
