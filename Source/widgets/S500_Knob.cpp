/*
 * A rotary slider that owns its look-and-feel and a set of companion components: a caption plus
 * ruler labels and diodes, which live in the knob's parent rather than inside the knob. Whenever
 * the knob gains a parent, changes visibility or takes a transform, forEachSibling passes the same
 * change to every companion, so they stay with it. The knob listens to the mouse on each mark, so
 * a press on a mark moves the slider; replacing the marks therefore ends any gesture on them
 * first. The look-and-feel refreshes its images on parent changes and before each paint.
 */
#include "S500_Knob.h"

#include <charconv>
#include <cmath>

VQ_Knob::VQ_Knob()
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
{
}

VQ_Knob::~VQ_Knob()
{
    // Detaches the look-and-feel before destroying it, so the slider never refers to a deleted one
    // while it is torn down.
    setLookAndFeel (nullptr);
    knobLookAndFeel.reset();
}

void VQ_Knob::setKnobLookAndFeel (std::unique_ptr<VQ_Knob_LAF> lookAndFeel)
{
    // The slider switches to the new look-and-feel before the assignment below destroys the old
    // one, so it is never left pointing at a freed object; the stored pointer visibility is then
    // handed on, so an earlier setting carries over.
    setLookAndFeel (lookAndFeel.get());
    knobLookAndFeel = std::move (lookAndFeel);
    knobLookAndFeel->setPointerVisible (pointerVisible);
}

void VQ_Knob::setPointerVisible (bool shouldShow)
{
    // Stored so that a look-and-feel installed later picks it up.
    pointerVisible = shouldShow;

    if (knobLookAndFeel != nullptr)
        knobLookAndFeel->setPointerVisible (shouldShow);

    repaint();
}

template <typename Function> void VQ_Knob::forEachSibling (Function&& function)
{
    function (static_cast<juce::Component&> (caption));

    for (auto* label : rulerLabels)
        function (static_cast<juce::Component&> (*label));

    for (auto* diode : rulerDiodes)
        function (static_cast<juce::Component&> (*diode));
}

void VQ_Knob::setSliderAffineTransform (const juce::AffineTransform& transform)
{
    setTransform (transform);
    // The companions sit in the parent, not inside the knob, so they need the same transform to
    // stay lined up with it.
    forEachSibling ([&] (juce::Component& sibling) { sibling.setTransform (transform); });
}

void VQ_Knob::replaceRulerMarks (const juce::StringArray& rulerTexts, float rangeStart, float rangeEnd)
{
    // Records whether any mark was pressed at the moment its gesture is ended, before the marks
    // are deleted.
    auto markHeld = false;
    auto endGestureOf = [&markHeld] (auto& mark)
    {
        markHeld = markHeld || mark.isMouseButtonDown();
        mark.endPendingGesture();
    };

    for (auto* label : rulerLabels)
        endGestureOf (*label);

    for (auto* diode : rulerDiodes)
        endGestureOf (*diode);

    rulerLabels.clear();
    rulerDiodes.clear();

    // The slider drags along with a press on a mark; once the mark is gone no release reaches it.
    if (markHeld)
        endSliderDrag();

    const auto n = rulerTexts.size();
    auto* parent = getParentComponent();

    for (int i = 0; i < n; ++i)
    {
        // Marks are spaced evenly over the range: three texts from 0 to 1 give the values 0, 0.5
        // and 1, each turned by decimalValue into the double of its shortest decimal form.
        const auto value = decimalValue (rangeStart + (float) i * (rangeEnd - rangeStart) / (float) (n - 1));

        auto* label = rulerLabels.add (std::make_unique<SliderRulerLabel> (rulerTexts[i], value));
        // The knob listens to each mark and its children, so a press on a mark reaches the
        // slider's own mouse handling.
        label->addMouseListener (this, true);

        auto* diode = rulerDiodes.add (std::make_unique<SliderRulerDiode> (value));
        diode->addMouseListener (this, true);

        // Marks made after the knob joined its parent join it at once, knowing their knob.
        for (auto* mark : { static_cast<juce::Component*> (label), static_cast<juce::Component*> (diode) })
        {
            // Without a parent the marks stay unattached until parentHierarchyChanged adds them;
            // with one, each takes the knob's visibility first, since addChildComponent leaves it
            // as it is.
            if (parent != nullptr)
            {
                mark->setVisible (isVisible());
                parent->addChildComponent (mark);
            }
        }
    }
}

void VQ_Knob::endSliderDrag()
{
    // The slider ends its drag on any release; it reads nothing of the event.
    const auto now = juce::Time::getCurrentTime();
    juce::Slider::mouseUp (
        juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                          juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                          juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                          juce::MouseInputSource::defaultTiltY, this, this, now, {}, now, 1, false));
}

double VQ_Knob::decimalValue (float value)
{
    char text[32];
    // to_chars writes the shortest text that reads back as the same float, and from_chars reads
    // that text as a double, so 0.1f becomes 0.1 rather than 0.100000001490116; if parsing fails,
    // the float's own value is returned.
    const auto written = std::to_chars (text, text + sizeof (text), value);
    double result = value;
    std::from_chars (text, written.ptr, result);
    return result;
}

void VQ_Knob::setKnobRange (float rangeStart, float rangeEnd, float interval)
{
    const juce::NormalisableRange<double> plain (decimalValue (rangeStart), decimalValue (rangeEnd),
                                                 decimalValue (interval));
    // The conversions delegate to the plain linear range; the snap function also replaces a NaN
    // with the slider's current value before snapping to the interval.
    juce::NormalisableRange<double> range (
        plain.start, plain.end,
        [plain] (double, double, double proportion) { return plain.convertFrom0to1 (proportion); },
        [plain] (double, double, double value) { return plain.convertTo0to1 (value); },
        [this, plain] (double, double, double value)
        { return plain.snapToLegalValue (std::isnan (value) ? getValue() : value); });
    // The lambda constructor leaves the interval at zero, so the plain range's interval is copied
    // in.
    range.interval = plain.interval;
    setNormalisableRange (range);
}

void VQ_Knob::parentHierarchyChanged()
{
    if (auto* parent = getParentComponent())
    {
        // A knob that was never given parameters falls back to a default defineSliderPrms call
        // before its companions are attached.
        if (! parametersDefined)
            defineSliderPrms ({}, { "0", "1" }, 0.0f, 1.0f, 0.01f, 0.0f, 0.1f);

        forEachSibling (
            [&] (juce::Component& sibling)
            {
                sibling.setVisible (isVisible());
                // addChildComponent leaves each companion's visibility alone, so it is copied from
                // the knob first.
                parent->addChildComponent (sibling);
            });
    }

    if (knobLookAndFeel != nullptr)
        knobLookAndFeel->updateImagesForDisplay (*this);
}

void VQ_Knob::visibilityChanged()
{
    juce::Slider::visibilityChanged();
    forEachSibling ([&] (juce::Component& sibling) { sibling.setVisible (isVisible()); });
}

void VQ_Knob::mouseEnter (const juce::MouseEvent& e)
{
    if (onMouseEnterFunc)
        onMouseEnterFunc();

    juce::Slider::mouseEnter (e);
}

void VQ_Knob::mouseExit (const juce::MouseEvent& e)
{
    if (onMouseExitFunc)
        onMouseExitFunc();

    juce::Slider::mouseExit (e);
}

bool VQ_Knob::hitTest (int x, int y)
{
    const auto hw = getWidth() / 2;
    const auto hh = getHeight() / 2;
    // Only the disc of radius half the width around the centre is hit: on a 40 by 40 knob, (35,
    // 20) lies 15 from the centre and hits, while the corner (0, 0) lies about 28.3 away and
    // misses.
    return (float) hw > std::hypot ((float) (x - hw), (float) (y - hh));
}

void VQ_Knob::resized()
{
    juce::Slider::resized();

    // Squared from the larger side; sizes below 2 skip setSliderBounds.
    const auto side = juce::jmax (getWidth(), getHeight());

    if (side >= 2)
        setSliderBounds (getX(), getY(), side);
}

void VQ_Knob::paint (juce::Graphics& g)
{
    if (knobLookAndFeel != nullptr)
        knobLookAndFeel->updateImagesFor (g, *this);

    juce::Slider::paint (g);
}
