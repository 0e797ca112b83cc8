#pragma once

#include "S500_GlobalHelpers.h"
#include "VQ_PixelScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VQ_Knob;

/** Draws a knob from images rendered when the knob is laid out: its face (the ruler, the metal cap
    and its drop shadow, which never move) and the cap shading that turns at a fraction of the knob's
    turn, with the pointer mark. Painting only draws those images, the shading rotated by the knob's
    angle. The images are rendered at the pixel scale
    of the knob's display (VQ_PixelScale), so that they are drawn 1:1 onto its pixels.

    All lengths scale from one unit, the knob's side / 75.
*/
class VQ_Knob_LAF : public juce::LookAndFeel_V4
{
public:
    VQ_Knob_LAF();

    /** Sets the geometry for a knob of this side, places the ruler marks and renders every image. */
    virtual void setLafBounds (const int& knobSize, VQ_Knob& knob);

    /** When the knob reached a display: renders the images for its scale unless they are kept. */
    void updateImagesForDisplay (VQ_Knob& knob);

    /** Before the knob paints: takes the images kept for the context's pixel scale, or renders them
        for the same layout and cap when there are none. */
    void updateImagesFor (juce::Graphics& g, VQ_Knob& knob);

    /** Draws the lit LEDs of the ring; the plain knob has none. */
    virtual void drawRullerDecorator (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                      float rotaryStartAngle, float rotaryEndAngle, juce::Slider&);

    /** Places the knob's ruler marks, which are siblings in its parent, for the current geometry. */
    virtual void placeRulerMarks (VQ_Knob& knob);

    /** Draws the ruler (dots) onto the face, in logical pixels, as every prepare... below. */
    virtual void prepareKnobRuller (juce::Graphics& face, VQ_Knob& knob);

    /** Renders the lit LED images and draws the unlit LEDs onto the face; the plain knob has none. */
    virtual void prepareKnobRullerDecorator (juce::Graphics& face, VQ_Knob& knob);

    /** Draws the cap's drop shadow onto the face. */
    virtual void prepareKnobShadow (juce::Graphics& face);

    /** Renders the metal cap and draws it onto the face. */
    virtual void prepareKnobImage (juce::Graphics& face);

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    void setPointerVisible (bool shouldDraw) noexcept { drawPointer = shouldDraw; }
    bool isPointerVisible() const noexcept { return drawPointer; }

    float getScale() const noexcept { return scale; }
    float getCentre() const noexcept { return centre; }
    float getKnobRadius() const noexcept { return knobRadius; }
    float getChamferWidth() const noexcept { return chamferWidth; }

    const juce::Image& getFaceImage() const noexcept { return faceImage; }

protected:
    /** The slider position limited to 0..1; NaN counts as 0, so no transform gets a NaN angle. */
    static float sanitisePosition (float sliderPos) noexcept;

    /** An image of the given side, cleared; a null image for a side below 1 (skipped when drawn). */
    static juce::Image makeClearedImage (int side);

    /** The angle of mark index of count marks spread evenly over the arc (the start for one mark). */
    static float markAngle (float start, float end, int index, int count) noexcept;

    /** Places a square mark of the given side in the knob's parent, centred on the circle of this
        radius about the knob's centre at the given angle.
    */
    void placeOnCircle (juce::Component& mark, const VQ_Knob& knob, float angle, float radius, int side);

    /** The first step of every layout: scale, size and centre. */
    void setScaleFor (int knobSize) noexcept;

    /** The cap geometry and pointer mark for a margin of marginUnits scale units and the given chamfer
        width. */
    void setCapGeometry (float marginUnits, float newChamferWidth);

    /** The last step of every layout: places the marks, and renders the images when the knob is on a
        display (else its display or first paint does). */
    void layOut (VQ_Knob& knob);

    /** Renders every image of the current geometry. */
    void renderImages (VQ_Knob& knob);

    /** The images' pixel scale; every image of the knob is rendered at it and kept per scale. */
    VQ_PixelScale pixelScale;

    bool drawPointer = true;
    bool drawDecorator = true;

    float scale = 1.0f;
    int size = 75;
    float centre = 37.5f;

    float knobDiameter = 55.0f;
    float knobRadius = 27.5f;
    float margin = 10.0f;
    float chamferWidth = 1.5f;

    juce::Image faceImage, capShadingImage;
    juce::Path pointerPath;

    // The shading turns by 1/divisor of the knob's turn; 7 <= |divisor| <= 15, random sign.
    float shadingDivisor = 7.0f;
    // The cap's reflections and grain, the knob's own for its life.
    const VQ_GuiHelper::CapShading capShading = VQ_GuiHelper::CapShading::random();
    const VQ_Grain grain = VQ_Grain::random();

private:
    /** The radius of the plain knob's ruler dots and LEDs. */
    float rulerRadius() const noexcept;

    JUCE_DECLARE_NON_COPYABLE (VQ_Knob_LAF)
};
