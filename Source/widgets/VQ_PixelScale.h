#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <vector>

/** The pixel scale of a widget's cached images: that of the display the widget is shown on, or of the
    context it was last painted into (Graphics::getInternalContext().getPhysicalPixelScaleFactor(), 2 on
    a 2x display). A widget renders its images at this scale once the scale is known: when it is laid out
    on a display, when it reaches one, and when a paint finds the context at a scale it has no images of,
    never per paint; it draws them 1:1 onto the context's pixels. A widget laid out before it is shown
    (as every widget of a new window is) renders nothing then, so that a window opening on a 2x display
    renders its images once, at 2. At scale 1 every image and every draw is what it is without a scale.

    The images are kept for the two most recent scales: a paint at another scale (a snapshot of a window
    shown at 2 taken at 1, a window moved to another display) renders them once for it, and the images
    of the display are still there when it paints at its own scale again.
*/
class VQ_PixelScale
{
public:
    float get() const noexcept { return scale; }

    /** Names image members of the widget that it renders at this scale, so that they are kept per
        scale; each must be given a new image when rendered (drawing into the old one would change
        the one kept). */
    void keep (std::initializer_list<juce::Image*> images);

    /** For a new layout or look: forgets the images of every scale. True when the widget is on a
        display, whose scale this takes, so that the widget renders its images now; otherwise they are
        rendered when it reaches a display or first paints. */
    bool relayout (const juce::Component& widget);

    /** For a widget whose window may have changed (it reached a display, or another one): takes the
        scale its display will paint it at, as adopt() takes a context's; false when it is on none. */
    bool adoptDisplayOf (const juce::Component& widget);

    /** Takes the context's scale. At a scale other than the one before, the named images are kept for
        that one and those kept for the new scale are put back; true when there are none (or none have
        been rendered since the last layout), so that the images must be rendered. */
    bool adopt (juce::Graphics& g);

    /** A length in logical pixels in physical ones. */
    float pixels (float length) const noexcept { return length * scale; }

    /** A cleared ARGB image for a logical size, of as many physical pixels (rounded); a null image when
        that is less than one. */
    juce::Image makeImage (int width, int height) const;

    /** Makes the context, drawing onto an image of this scale, take logical pixels. */
    void takeLogicalPixels (juce::Graphics& g) const;

    /** Draws an image of this scale with its top left at a logical point, 1:1 onto the pixels. */
    void drawAt (juce::Graphics& g, const juce::Image& image, float x, float y) const;

    /** Draws an image of this scale through a transform given in logical pixels. */
    void drawTransformed (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& transform) const;

private:
    void forgetOtherScales();

    /** Takes a scale, as adopt() says. */
    bool take (float newScale);

    float scale = 1.0f;
    // Whether the named images are those of this scale and the current layout.
    bool rendered = false;
    std::vector<juce::Image*> images;

    // The images of the scale painted at before this one, when there are any (otherScale > 0).
    float otherScale = 0.0f;
    std::vector<juce::Image> otherImages;
};
