/*
 * Implements the panel's push buttons and the switches built from them. VQ_Button_s500 renders a
 * cap, a drop shadow and a contact shadow into images sized from its diameter at the scale of its
 * VQ_PixelScale member, and paintButton places them, shifted and shrunk while held.
 * VQ_ButtonComponent_s500 carries a button's lights and labels, keeping the labels as children of
 * its parent; PLEMVO_ButtonComp and the two engage buttons show one light for the toggle state.
 * VQ_Switch_PLEMVO maps a value range onto a row of positions chosen by step buttons or by
 * clicking the dark lights. QSwitch, FilterSwitch and ChannelSwitch change how steps, lights and
 * layout behave.
 */
#include "VQ_Button_s500.h"

#include "PLEMVO_Colours.h"
#include "ParamTools.h"
#include "S500_GlobalHelpers.h"

#include <algorithm>
#include <cmath>

using VQ_Layout::round;

namespace
{
// The colour of every dark light made in this file.
const juce::Colour unlitColour { 0xFFFF3B5E };

juce::Path ellipse (float x, float y, float w, float h)
{
    juce::Path path;
    path.addEllipse (x, y, w, h);
    return path;
}
} // namespace

//==============================================================================
VQ_Button_s500::VQ_Button_s500()
    : VQ_Button ("VQ Button PLEMVO")
{
    setClickingTogglesState (true);
    pixelScale.keep ({ &dropShadowImage, &contactShadowImage, &capImage });
}

void VQ_Button_s500::prepareButtonImage()
{
    const auto s = buttonSize;
    // Sizes are relative to a 75-pixel button: at 75 the scale is 1, the cap sits 10 in from each
    // side and is 55 across, and a press shifts the shadow by 2; at 30 these become 0.4, 4, 22 and
    // 0.8. The cap offset never drops below 1.
    renderScale = s / 75.0f;
    capOffset = juce::jmax (1.0f, std::roundf (renderScale * 10.0f));
    capSize = (float) round (s - 2.0f * capOffset);
    pressedShift = renderScale * 2.0f;

    // Images are rendered only when relayout reports that the new size needs them.
    if (pixelScale.relayout (*this))
        renderImages();
}

void VQ_Button_s500::parentHierarchyChanged()
{
    if (pixelScale.adoptDisplayOf (*this))
        renderImages();
}

void VQ_Button_s500::renderImages()
{
    const auto s = buttonSize;
    // At least two pixels, three at the reference size.
    const auto chamfer = (float) juce::jmax (2, round (renderScale * 3.0f));

    // Clearing first means an early return or an image that could not be made leaves nothing
    // stale; paintButton checks each image before drawing it.
    capImage = {};
    dropShadowImage = {};
    contactShadowImage = {};

    const auto cap = (int) capSize, whole = round (s);

    if (cap < 1 || whole < 1)
        return;

    // The cap's pixels are drawn one by one, so it is rendered in physical pixels throughout.
    const auto capPixels = (int) pixelScale.pixels (capSize);
    capImage = pixelScale.makeImage (cap, cap);

    if (capImage.isValid())
    {
        juce::Graphics g (capImage);
        // The face's clip stays, so the shading leaves the outer bevel as it is.
        const auto capGrain = grain.atScale (pixelScale.get());
        VQ_GuiHelper::drawMetalCap (g, capPixels, pixelScale.pixels (chamfer), pixelScale.pixels (capSize), capGrain);

        juce::Image shading;
        VQ_GuiHelper::prepareConicalGradWithChamfer (shading, pixelScale.pixels (capSize), pixelScale.pixels (chamfer),
                                                     capShading, capGrain);

        if (shading.isValid())
            g.drawImageAt (shading, 0, 0);
    }

    dropShadowImage = pixelScale.makeImage (whole, whole);

    if (dropShadowImage.isValid())
    {
        juce::Graphics g (dropShadowImage);
        pixelScale.takeLogicalPixels (g);
        // The drop shadow is centred below and to the right of the button's centre: at size 75, at
        // (39.5, 43.5), 57 across, fading from black at its centre to transparent at its edge.
        const auto cx = s * 0.5f + 2.0f * renderScale, cy = s * 0.5f + 6.0f * renderScale;
        const auto diameter = juce::jmax (2.0f * renderScale, 2.0f) + capSize, radius = diameter * 0.5f;
        g.setGradientFill (juce::ColourGradient (juce::Colours::black, cx, cy, juce::Colours::transparentBlack,
                                                 cx + radius, cy, true));
        g.fillEllipse (cx - radius, cy - radius, diameter, diameter);
    }

    // The shadow's blur works on pixels: its path and radius are taken in physical pixels.
    contactShadowImage = pixelScale.makeImage (whole, whole);

    if (contactShadowImage.isValid())
    {
        juce::Graphics g (contactShadowImage);
        // An ellipse slightly larger than the cap by a tenth of the scale on each side, converted
        // to physical pixels: at size 75 it starts at 9.9 and is 55.2 across before conversion.
        const auto corner = pixelScale.pixels (capOffset - 0.1f * renderScale);
        const auto diameter = pixelScale.pixels (capSize + 0.2f * renderScale);
        // The blur radius is at least one logical pixel before conversion and at least one
        // physical pixel after it.
        const auto radius = juce::jmax (1, round (pixelScale.pixels ((float) juce::jmax (1, round (renderScale)))));
        const juce::DropShadow shadow (juce::Colours::black, radius, {});
        shadow.drawForPath (g, ellipse (corner, corner, diameter, diameter));
    }
}

void VQ_Button_s500::paintButton (juce::Graphics& g, bool, bool isDown)
{
    if (pixelScale.adopt (g))
        renderImages();

    // The contact shadow shows whether or not the button is held.
    if (contactShadowImage.isValid())
        pixelScale.drawAt (g, contactShadowImage, 0.0f, 0.0f);

    if (! isDown)
    {
        if (dropShadowImage.isValid())
            pixelScale.drawAt (g, dropShadowImage, 0.0f, 0.0f);

        // The cap goes at the offset truncated to whole pixels.
        if (capImage.isValid())
            pixelScale.drawAt (g, capImage, (float) (int) capOffset, (float) (int) capOffset);

        return;
    }

    // Held, the drop shadow rises by the rounded shift, 2 pixels at size 75, while the cap shrinks
    // to 98 percent.
    if (dropShadowImage.isValid())
        pixelScale.drawAt (g, dropShadowImage, 0.0f, (float) -round (pressedShift));

    if (capImage.isValid())
    {
        // Scaling about the origin pulls the cap up and to the left and the shift moves it back:
        // at size 75 the shift is 10 + 0.02 × 37 = 10.74, while the 55-pixel cap shrinks by 1.1.
        const auto shift = capOffset + 0.02f * (float) (round (buttonSize) / 2);
        pixelScale.drawTransformed (g, capImage, juce::AffineTransform::scale (0.98f).translated (shift, shift));
    }
}

//==============================================================================
VQ_ButtonComponent_s500::VQ_ButtonComponent_s500()
    : labelColour (PLEMVO_Colours::panelFontColour)
{
    // The first light, added hidden and letting clicks pass through it; subclasses reach it
    // through lightDiodes.getFirst().
    auto* lit = lightDiodes.add (std::make_unique<ButtonLightDiode> (PLEMVO_Colours::litLedColour));
    lit->setInterceptsMouseClicks (false, false);
    addChildComponent (lit);

    descriptionLabel.setColour (juce::Label::textColourId, labelColour);
    descriptionLabel.setJustificationType (juce::Justification::centred);
}

VQ_ButtonComponent_s500::~VQ_ButtonComponent_s500() = default;

void VQ_ButtonComponent_s500::createSideLabels()
{
    // Replacing the pointers deletes any side labels made before.
    leftLabel = std::make_unique<juce::Label>();
    rightLabel = std::make_unique<juce::Label>();
    leftLabel->setJustificationType (juce::Justification::centredRight);
    rightLabel->setJustificationType (juce::Justification::centredLeft);

    for (auto* label : { leftLabel.get(), rightLabel.get() })
    {
        label->setColour (juce::Label::textColourId, labelColour);
        // The labels belong to the parent; without one yet, parentHierarchyChanged adds them
        // later.
        label->setVisible (isVisible());

        if (auto* parent = getParentComponent())
            parent->addChildComponent (label);
    }
}

void VQ_ButtonComponent_s500::visibilityChanged()
{
    const auto visible = isVisible();

    // Only the labels that exist follow the visibility; side labels may never be created.
    for (auto* label : { &descriptionLabel, leftLabel.get(), rightLabel.get() })
        if (label != nullptr)
            label->setVisible (visible);

    if (visible)
    {
        setAlwaysOnTop (true);
        lightDiodes.getFirst()->setAlwaysOnTop (true);
    }

    if (onVisibilityChanged)
        onVisibilityChanged();
}

void VQ_ButtonComponent_s500::parentHierarchyChanged()
{
    auto* parent = getParentComponent();

    // Without a parent the labels stay where they are.
    if (parent == nullptr)
        return;

    // addChildComponent takes each label from any previous parent, so the labels follow the
    // component to its new one.
    for (auto* label : { &descriptionLabel, leftLabel.get(), rightLabel.get() })
        if (label != nullptr)
            parent->addChildComponent (label);

    if (onParentHierarchyChanged)
        onParentHierarchyChanged();
}

void VQ_ButtonComponent_s500::resized()
{
    layoutAllComponents();
}

void VQ_ButtonComponent_s500::layoutSideLabels (float labelHeight, int dy)
{
    if (leftLabel == nullptr && rightLabel == nullptr)
        return;

    const auto g = round (labelHeight);
    const auto font = VQ_Layout::boldFont ((float) g);
    // y is the labels' vertical centre: half the label height below the component's top, plus dy;
    // it uses parent coordinates, since the labels are the parent's children.
    const auto y = getY() + g / 2 + dy;

    if (leftLabel != nullptr)
    {
        leftLabel->setBorderSize (juce::BorderSize<int> (0, 0, 0, 1));
        const auto width = round (1.25f * VQ_Layout::textWidth (*leftLabel, font));
        // Centred half its width left of the component, so its right edge meets the component's
        // left edge: a 40-wide label centred at x minus 20 spans x minus 40 to x. The 1-pixel
        // border faces the button.
        VQ_Layout::placeLabel (*leftLabel, font, width, g,
                               { (int) std::ceil ((float) getX() - 0.5f * (float) width), y });
    }

    if (rightLabel != nullptr)
    {
        rightLabel->setBorderSize (juce::BorderSize<int> (0, 1, 0, 0));
        const auto width = round (1.25f * VQ_Layout::textWidth (*rightLabel, font));
        // Mirrored on the right side.
        VQ_Layout::placeLabel (*rightLabel, font, width, g,
                               { (int) std::floor ((float) getRight() + 0.5f * (float) width), y });
    }
}

//==============================================================================
PLEMVO_ButtonComp::PLEMVO_ButtonComp()
    : button (std::make_unique<VQ_Button_s500>()),
      darkDiode (std::make_unique<ButtonDarkDiode> (unlitColour))
{
    button->onClick = [this]
    {
        // This component's only button has index 0.
        clickedButtonIndex.exchange (0);
        // The lit light follows the new toggle state before the owner is told.
        toggleStateChanged (*button);

        if (onToggleStateChanged)
            onToggleStateChanged();
    };
    addAndMakeVisible (*button);

    // A press on the unlit light runs the button's own click path.
    darkDiode->onClick = [this] { button->setToggleState (! button->getToggleState(), juce::sendNotification); };

    onParentHierarchyChanged = [] {};
    onVisibilityChanged = [] {};

    addAndMakeVisible (*darkDiode);
    darkDiode->setAlwaysOnTop (true);
}

PLEMVO_ButtonComp::~PLEMVO_ButtonComp() = default;

void PLEMVO_ButtonComp::renderDefaultSize (const int& size)
{
    // Sets the size directly and renders, without a resize of the button.
    button->buttonSize = (float) size;
    button->buttonHalfSize = (float) size * 0.5f;
    button->prepareButtonImage();
}

void PLEMVO_ButtonComp::toggleStateChanged (juce::Button& b)
{
    // The lit light shows exactly while the button is on.
    lightDiodes.getFirst()->setVisible (b.getToggleState());
}

void PLEMVO_ButtonComp::placeLights (int size, juce::Point<int> centre)
{
    // The dark and the lit light get the same size and centre.
    for (auto* light : { static_cast<ButtonDiode*> (darkDiode.get()), lightDiodes.getFirst() })
        VQ_Layout::placeLight (*light, size, centre);
}

EqEngageButton::EqEngageButton()
{
    lightDiodes.getFirst()->setDiodeColour (PLEMVO_Colours::redColour);
}

void EqEngageButton::layoutAllComponents()
{
    const auto w = getWidth(), h = getHeight();
    // Sizes are relative to a 37.5-unit width: at width 75, u is 2, the button is 39 across at the
    // bottom centre, and the lights are 17 across.
    const auto u = (float) w / 37.5f;
    const auto b = round (19.5f * u);

    button->setBounds ((w - b) / 2, h - b, b, b);
    placeLights (round (8.333334f * u), { round (4.4f * u), round (28.2f * u) - h });

    const auto f = round (6.0f * u);
    const auto font = VQ_Layout::boldFont (0.8f * (float) f);
    // The label is a child of the parent, so its position is given in the parent's coordinates
    // through getX and getY.
    VQ_Layout::placeLabel (descriptionLabel, font, round (1.25f * VQ_Layout::textWidth (descriptionLabel, font)),
                           round (1.85f * (float) f),
                           { getX() - round (9.0f * u), getY() + h + f / 2 - round (12.4f * u) });
}

MainEngageButton::MainEngageButton()
{
    lightDiodes.getFirst()->setDiodeColour (PLEMVO_Colours::redColour);
    descriptionLabel.setColour (juce::Label::textColourId, juce::Colours::black);
    descriptionLabel.setJustificationType (juce::Justification::topLeft);
}

void MainEngageButton::layoutAllComponents()
{
    const auto w = getWidth(), h = getHeight();
    // This button scales from its height instead of its width.
    const auto u = (float) h / 25.313f;
    const auto b = round (19.5f * u);

    button->setBounds (round (0.0625f * (float) w), (h - b) / 2, b, b);
    placeLights (round (9.3f * u), { round (26.6f * u), round (12.6f * u) });

    const auto f = round (7.5f * u);
    const auto font = VQ_Layout::boldFont (0.735f * (float) f);
    descriptionLabel.setBorderSize (juce::BorderSize<int> (0));
    VQ_Layout::placeLabel (
        descriptionLabel, font, round (1.25f * VQ_Layout::textWidth (descriptionLabel, font)), f,
        { getX() + round (35.6f * u), round ((float) (getY() + h) + 0.5f * (float) f - (float) round (22.2f * u)) });
}

//==============================================================================
VQ_Switch_PLEMVO::VQ_Switch_PLEMVO (const unsigned long& numButtons, const unsigned long& numPositions)
    : stateRange (0.0f, numPositions > 0 ? (float) (numPositions - 1) : 0.0f)
{
    for (unsigned long i = 0; i < numButtons; ++i)
        buttonStates.add (std::make_unique<std::atomic<bool>> (false));

    for (int i = 0; i < (int) numPositions; ++i)
    {
        auto* dark = darkDiodes.add (std::make_unique<ButtonDarkDiode> (unlitColour));
        // Clicking a dark light jumps straight to its position and tells the owner at once.
        dark->onClick = [this, i] { updateCurrentState (i, juce::sendNotificationSync); };
        addAndMakeVisible (dark);

        auto* label = positionLabels.add (std::make_unique<DiodeLabel>());
        label->setColour (juce::Label::textColourId, labelColour);
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false);
        // A click on the position's text acts like one on its light.
        label->onClick = dark->onClick;
    }

    // This single lit light moves to the current position; subclasses add more lights of their
    // own.
    lightDiodes.getFirst()->setVisible (true);

    onParentHierarchyChanged = [this]
    {
        for (auto* label : positionLabels)
        {
            // The base runs this only after finding a parent, so the parent is not null here.
            getParentComponent()->addChildComponent (label);
            label->setAlwaysOnTop (true);
        }
    };

    onVisibilityChanged = [this]
    {
        for (auto* label : positionLabels)
        {
            label->setVisible (isVisible());
            label->setAlwaysOnTop (isVisible());
        }
    };
}

VQ_Switch_PLEMVO::~VQ_Switch_PLEMVO() = default;

void VQ_Switch_PLEMVO::setValue (float v, juce::NotificationType notification)
{
    // The value is snapped, then mapped linearly onto the states: with values 0 to 1 and states 0
    // to 4, 0.5 gives state 2. A value range of zero width gives a non-finite state, which changes
    // nothing, and negative states become 0.
    const auto snapped = valueRange.snapToLegalValue (v);
    const auto state = (snapped - valueRange.start) * stateRange.getLength() / (valueRange.end - valueRange.start) +
                       stateRange.getStart();

    if (std::isfinite (state))
        updateCurrentState (juce::jmax (0, round (state)), notification);
}

float VQ_Switch_PLEMVO::getValue()
{
    // With a single state there is nothing to map, so the range start is returned.
    if (stateRange.getLength() <= 0.0f)
        return valueRange.snapToLegalValue (valueRange.start);

    // The inverse mapping: state 2 of 0 to 4 over values 0 to 1 gives 0.5.
    const auto value = ((float) currentState.load() - stateRange.getStart()) * (valueRange.end - valueRange.start) /
                           stateRange.getLength() +
                       valueRange.start;
    return valueRange.snapToLegalValue (value);
}

void VQ_Switch_PLEMVO::timerCallback()
{
    // Each tick toggles the button last clicked, which runs its click handler and so steps the
    // switch again; an index with no button does nothing.
    if (auto* b = buttons[clickedButtonIndex.load()])
        b->setToggleState (! b->getToggleState(), juce::sendNotification);
}

void VQ_Switch_PLEMVO::updateLightDiode()
{
    // A state with no dark light leaves the lit one where it is.
    if (auto* dark = darkDiodes[currentState.load()])
        lightDiodes.getFirst()->setCentrePosition (dark->getBounds().getCentre());
}

void VQ_Switch_PLEMVO::updateCurrentState (const int& k, juce::NotificationType notification)
{
    const auto last = (int) stateRange.getEnd();
    // Clamped so that the cycling below starts from a valid state.
    const auto current = juce::jlimit (0, last, currentState.load());

    // A negative k means a button press: with one button the states cycle, so with five states 4
    // wraps to 0; with more buttons, the first steps down and the others step up.
    if (k >= 0)
        applyState (k, notification);
    else if (buttonStates.size() < 2)
        applyState ((current + 1) % (last + 1), notification);
    else
        stepState (clickedButtonIndex.load() == 0 ? -1 : 1, notification);
}

void VQ_Switch_PLEMVO::stepState (int step, juce::NotificationType notification)
{
    // At either end a further step changes nothing, so nothing is told either.
    const auto last = (int) stateRange.getEnd();
    // With last state 4, a step up from 4 gives 5, which is rejected.
    const auto next = juce::jlimit (0, last, currentState.load()) + step;

    if (juce::isPositiveAndNotGreaterThan (next, last))
        applyState (next, notification);
}

void VQ_Switch_PLEMVO::applyState (int state, juce::NotificationType notification)
{
    // A restored or host-written value may lie outside the states: the lights are indexed with it.
    currentState = juce::jlimit ((int) stateRange.getStart(), (int) stateRange.getEnd(), state);
    updateLightDiode();

    // Only a notifying call reaches onStateChanged; a call with dontSendNotification moves the
    // lights without telling the owner.
    if (notification != juce::dontSendNotification && onStateChanged)
        onStateChanged();
}

void VQ_Switch_PLEMVO::setDiodeLabelsText (const juce::StringArray& texts)
{
    // Labels beyond the texts given get empty text.
    for (int i = 0; i < positionLabels.size(); ++i)
        positionLabels[i]->setText (texts[i], juce::dontSendNotification);
}

void VQ_Switch_PLEMVO::renderDefaultSize (const int& size)
{
    for (auto* b : buttons)
    {
        b->buttonSize = (float) size;
        b->buttonHalfSize = (float) size * 0.5f;
        b->prepareButtonImage();
    }
}

void VQ_Switch_PLEMVO::setDiodeLabelColour (const juce::Colour& c)
{
    for (auto* label : positionLabels)
        label->setColour (juce::Label::textColourId, c);
}

void VQ_Switch_PLEMVO::toggleStateChanged (juce::Button& b)
{
    // The flag of the clicked button; a click that leaves its toggle state as recorded does not
    // step.
    auto* lastSeen = buttonStates[clickedButtonIndex.load()];

    if (lastSeen == nullptr || b.getToggleState() == lastSeen->load())
        return;

    lastSeen->store (b.getToggleState());
    // -1 asks for a step rather than a direct position.
    updateCurrentState (-1, juce::sendNotificationSync);
}

VQ_Button_s500& VQ_Switch_PLEMVO::addStepButton (std::unique_ptr<VQ_Button_s500> newButton)
{
    const auto index = buttons.size();
    auto* b = buttons.add (std::move (newButton));
    // The button records its index before the switch reacts, so updateCurrentState knows which way
    // to step.
    b->onClick = [this, index, b]
    {
        clickedButtonIndex.exchange (index);
        toggleStateChanged (*b);
    };
    // Every step button starts off, matching its flag's false.
    b->setToggleState (false, juce::dontSendNotification);
    addAndMakeVisible (b);
    return *b;
}

void VQ_Switch_PLEMVO::addLightDiode (juce::Colour colour)
{
    auto* lit = lightDiodes.add (std::make_unique<ButtonLightDiode> (colour));
    lit->setInterceptsMouseClicks (false, false);
    addChildComponent (lit);
}

void VQ_Switch_PLEMVO::placePositionLight (int i, int size, juce::Point<int> centre)
{
    // Positions with no lit light of their own, as in the base switch, place only the dark one.
    for (auto* light : { darkDiodes[i], lightDiodes[i] })
        if (light != nullptr)
            VQ_Layout::placeLight (*light, size, centre);
}

void VQ_Switch_PLEMVO::placePositionLabels (const juce::Font& font, int height, int centreY,
                                            const std::function<int (int, float)>& labelWidth)
{
    // The lights may run either way along the row; the spreading takes the texts from left to right.
    std::vector<int> order;

    // Only positions that have both a label and a light are placed.
    for (int i = 0; i < positionLabels.size() && i < darkDiodes.size(); ++i)
        order.push_back (i);

    const auto lightX = [this] (int i) { return getX() + darkDiodes[i]->getBounds().getCentreX(); };
    // Sorted by the lights' centres in the parent's coordinates.
    std::sort (order.begin(), order.end(), [&lightX] (int a, int b) { return lightX (a) < lightX (b); });

    std::vector<float> wanted, widths;

    for (const auto i : order)
    {
        wanted.push_back ((float) lightX (i));
        widths.push_back (VQ_Layout::textWidth (*positionLabels[i], font));
    }

    // spreadApart gives a centre per label from its wanted centre, its width and positionTextGap;
    // each label's box width then comes from labelWidth.
    const auto centres = VQ_Layout::spreadApart (wanted, widths, positionTextGap);

    for (size_t k = 0; k < order.size(); ++k)
    {
        const auto i = order[k];
        VQ_Layout::placeLabel (*positionLabels[i], font, labelWidth (i, widths[k]), height,
                               { round (centres[k]), centreY });
    }
}

//==============================================================================
namespace
{
// The highest of the Q switch's nine states.
constexpr int qLastState = 8;
// The state chosen by clicking each of the five lights: the outer two give 0, the second and
// fourth give 4 and the middle gives 8.
constexpr int qStateOfLight[] = { 0, 4, 8, 4, 0 };
} // namespace

QSwitch::QSwitch()
    : VQ_Switch_PLEMVO (2, 5)
{
    // The base made five positions; the range is widened afterwards so that nine states share the
    // five lights.
    stateRange = { 0.0f, (float) qLastState };
    addStepButton (std::make_unique<VQ_Button_s500>());
    addStepButton (std::make_unique<VQ_Button_s500>());

    // With the base's first light these make five lit lights, the middle one red; all stay visible
    // while updateLightDiode fades them.
    for (auto colour : { PLEMVO_Colours::litLedColour, PLEMVO_Colours::redColour, PLEMVO_Colours::litLedColour,
                         PLEMVO_Colours::litLedColour })
        addLightDiode (colour);

    for (auto* lit : lightDiodes)
    {
        lit->setVisible (true);
        lit->setAlpha (1.0f);
    }

    for (int i = 0; i < darkDiodes.size(); ++i)
        darkDiodes[i]->onClick = [this, i] { updateCurrentState (qStateOfLight[i], juce::sendNotification); };

    setAlwaysOnTop (true);
}

void QSwitch::updateCurrentState (const int& k, juce::NotificationType notification)
{
    // The first button steps up, the opposite of the generic switch's.
    if (k >= 0)
        applyState (k, notification);
    else
        stepState (clickedButtonIndex.load() == 0 ? 1 : -1, notification);
}

void QSwitch::updateLightDiode()
{
    // Alphas fade across the states: at 0 only the outer pair shows, at 2 the outer and inner
    // pairs, at 3 the outer pair is at half, at 4 the inner pair shows alone, at 5 the centre is
    // at about half, at 6 the inner pair and centre show, at 7 the inner pair is at half and at 8
    // only the centre shows. The centre's alpha is rounded to a multiple of 1/255.
    const auto v = (float) juce::jlimit (0, qLastState, currentState.load());
    const auto e = (float) qLastState;
    const auto outer = v <= e / 4.0f ? 1.0f : (v < e / 2.0f ? 2.0f - 4.0f * v / e : 0.0f);
    const auto inner = v <= e / 4.0f ? 4.0f * v / e : (v <= 3.0f * e / 4.0f ? 1.0f : 4.0f - 4.0f * v / e);
    const auto centre = v <= e / 2.0f         ? 0.0f
                        : v < 3.0f * e / 4.0f ? (float) round ((4.0f * v / e - 2.0f) * 255.0f) / 255.0f
                                              : 1.0f;
    const float alphas[] = { outer, inner, centre, inner, outer };

    for (int i = 0; i < lightDiodes.size(); ++i)
        lightDiodes[i]->setAlpha (alphas[i]);
}

bool QSwitch::hitTest (int x, int y)
{
    // Only the buttons and the dark lights, with three pixels to spare, take clicks; everywhere
    // else they pass to what lies below.
    for (auto* b : buttons)
        if (b->getBounds().contains (x, y))
            return true;

    for (auto* dark : darkDiodes)
        if (dark->getBounds().expanded (3).contains (x, y))
            return true;

    return false;
}

void QSwitch::layoutAllComponents()
{
    const auto w = getWidth(), h = getHeight();
    // At height 75, u is 2: the buttons are 39 across and about 37 apart, centre to centre, and
    // the lights are 17 across, one every 11 pixels.
    const auto u = (float) h / 37.5f;
    const auto b = round (19.5f * u), gap = round (18.5f * u);

    buttons[0]->setSize (b, b);
    buttons[0]->setCentrePosition ((w - gap) / 2, h - b / 2);
    buttons[1]->setSize (b, b);
    buttons[1]->setCentrePosition ((gap + w) / 2, h - b / 2);

    const auto lightSize = round (8.333334f * u);
    const auto n = darkDiodes.size();
    const auto step = round (5.5f * u);
    // Centres the row: the span of the lights, n - 1 steps of 5.5 u, is taken off the width and
    // the rest halved.
    const auto first = round (((float) w - (float) (n - 1) * 5.5f * u) / 2.0f);
    const auto lightY = round (12.4f * u);

    for (auto* lit : lightDiodes)
        lit->setSize (lightSize, lightSize);

    for (int i = 0; i < n; ++i)
    {
        const auto x = first + i * step;
        placePositionLight (i, lightSize, { x, lightY });

        auto& label = *positionLabels[i];

        // A position with no text gets only its light.
        if (label.getText().isEmpty())
            continue;

        const auto labelHeight = round (8.0f * u);
        const auto font = VQ_Layout::boldFont (0.8f * (float) labelHeight);
        label.setBorderSize (juce::BorderSize<int> (0));
        VQ_Layout::placeLabel (label, font, (int) std::ceil (1.25f * VQ_Layout::textWidth (label, font)), labelHeight,
                               { getX() + x, getY() + step });
        // Clicks on these texts pass through, unlike the base's clickable labels.
        label.setInterceptsMouseClicks (false, false);
    }

    const auto f = round (6.0f * u);
    const auto font = VQ_Layout::boldFont (0.8f * (float) f);
    descriptionLabel.setBorderSize (juce::BorderSize<int> (0));
    VQ_Layout::placeLabel (descriptionLabel, font, round (1.25f * VQ_Layout::textWidth (descriptionLabel, font)),
                           round (1.85f * (float) f), { getX() + w / 2, getY() + h + f / 2 - round (22.0f * u) });

    layoutSideLabels (5.5f * u, round (24.0f * u));
    // The lights' alphas are applied again after the layout.
    updateLightDiode();
}

//==============================================================================
FilterSwitch::FilterSwitch (FilterType type)
    : VQ_Switch_PLEMVO (1, 5),
      filterType (type)
{
    // One button; the base's five positions and first light plus four more red ones give a light
    // per position.
    addStepButton (std::make_unique<VQ_Button_s500>());

    for (int i = 0; i < 4; ++i)
        addLightDiode (PLEMVO_Colours::redColour);
}

void FilterSwitch::updateLightDiode()
{
    // Only the current position's light is shown.
    for (int i = 0; i < lightDiodes.size(); ++i)
        lightDiodes[i]->setVisible (i == currentState.load());
}

void FilterSwitch::layoutAllComponents()
{
    const auto w = getWidth();
    const auto u = (float) getHeight() / 25.313f;
    const auto b = round (19.5f * u), margin = round (0.803f * u);
    // A low-pass switch is laid out mirrored: the button on the right, the lights counted from the
    // right edge.
    const auto mirrored = filterType == lowPass;

    buttons[0]->setBounds (mirrored ? w - (b + margin) : margin, round (4.753f * u), b, b);

    const auto lightSize = round (8.333334f * u), lightY = round (14.0f * u);
    // At u of 1 the light centres lie 25, 35, 42, 49 and 56 pixels from the edge: the first gap is
    // the widest.
    auto distance = margin + round (24.0f * u);

    for (int i = 0; i < darkDiodes.size(); ++i)
    {
        if (i == 1)
            distance += round (10.0f * u);
        else if (i > 1)
            distance += round (6.6f * u);

        placePositionLight (i, lightSize, { mirrored ? w - distance : distance, lightY });
    }

    // "120" and "240" are wider than the steps between their lights: the texts are a little smaller and
    // narrower than the captions, so that the row spreads only a pixel or two from the lights.
    const auto labelHeight = round (5.6f * u);
    // Each text box is twice the width of its text.
    placePositionLabels (VQ_Layout::boldFont (0.72f * (float) labelHeight).withHorizontalScale (0.95f), labelHeight,
                         getY() + round (8.5f * u),
                         [] (int, float textWidth) { return (int) std::ceil (2.0f * textWidth); });

    const auto f = round (6.5f * u);
    const auto font = VQ_Layout::boldFont (0.8f * (float) f);
    const auto& firstLabel = *positionLabels.getFirst();
    const auto inset = round (7.0f * u);
    // The caption lines up with the first position's label, inset from that label's outer edge.
    VQ_Layout::placeLabel (
        descriptionLabel, font, round (1.7f * VQ_Layout::textWidth (descriptionLabel, font)), f,
        { mirrored ? firstLabel.getRight() - inset : firstLabel.getX() + inset, getY() + round (3.4f * u) });

    updateLightDiode();
}

//==============================================================================
VQ_ChanelButton::VQ_ChanelButton (const std::atomic<int>& switchState)
    : statePointer (&switchState)
{
}

void VQ_ChanelButton::mouseDown (const juce::MouseEvent& e)
{
    // A long press is timed only when the switch is off position 0.
    if (statePointer->load() != 0)
    {
        longPressFired = false;
        buttonTimer.startTimer (longPressMs);
    }

    VQ_Button_s500::mouseDown (e);
}

void VQ_ChanelButton::mouseUp (const juce::MouseEvent& e)
{
    // A release before the timer fires is a plain click, left to the base.
    if (buttonTimer.isTimerRunning())
    {
        longPressFired = false;
        buttonTimer.stopTimer();
    }
    else if (longPressFired)
    {
        // The long press has clicked already: released from the normal state, the button adds no click.
        longPressFired = false;
        setState (buttonNormal);
    }

    VQ_Button_s500::mouseUp (e);
}

void VQ_ChanelButton::ButtonTimer::timerCallback()
{
    // The click runs while the timer is still running, which tells buttonClicked that this is a
    // long press; the timer stops only after it.
    button.longPressFired = true;

    if (button.onClick)
        button.onClick();

    stopTimer();
}

ChannelSwitch::ChannelSwitch (int channel, juce::VqParamsManager& pm)
    : VQ_Switch_PLEMVO (1, 3),
      channelId (channel),
      paramsManager (pm)
{
    for (int i = 0; i < darkDiodes.size(); ++i)
    {
        auto select = [this, i]
        {
            // Clicking the current position does nothing.
            if (currentState.load() != i)
                updateCurrentState (i, juce::sendNotificationSync);
        };
        darkDiodes[i]->onClick = select;

        auto& label = *positionLabels[i];
        label.setJustificationType (juce::Justification::centredTop);
        label.setBorderSize (juce::BorderSize<int> (0));
        label.onClick = select;
    }

    // Printed black, as every text of the light plate the switch sits on.
    labelColour = juce::Colours::black;
    setDiodeLabelColour (labelColour);
    descriptionLabel.setColour (juce::Label::textColourId, labelColour);

    lightDiodes.getFirst()->setDiodeColour (PLEMVO_Colours::redColour);
    // The base's first light plus these two give one red light per position.
    addLightDiode (PLEMVO_Colours::redColour);
    addLightDiode (PLEMVO_Colours::redColour);

    // Added directly rather than through addStepButton, so clicks go to buttonClicked, and the
    // button reads the switch's state for long presses.
    auto* b = buttons.add (std::make_unique<VQ_ChanelButton> (currentState));
    channelButton = static_cast<VQ_ChanelButton*> (b);
    b->onClick = [this] { buttonClicked(); };
    addAndMakeVisible (b);
}

bool ChannelSwitch::isDoubleWindow() const
{
    // False when the manager holds too few parameters to include this flag.
    return paramsManager.getNumNonAutomatableParams() > ParamData::doubleWindow &&
           (bool) paramsManager.getNonAutomatableParamValue (ParamData::doubleWindow);
}

void ChannelSwitch::buttonClicked()
{
    const auto current = currentState.load();

    // A long press sends the switch to position 0.
    if (channelButton->buttonTimer.isTimerRunning())
    {
        if (current != 0)
            updateCurrentState (0, juce::sendNotificationSync);

        return;
    }

    const auto ownChannel = channelId + 1;

    if (isDoubleWindow())
    {
        // In the doubled window the button selects its own channel, position channelId + 1.
        if (current != ownChannel)
            updateCurrentState (ownChannel, juce::sendNotificationSync);

        return;
    }

    // Otherwise it alternates: 0 and 2 go to 1, and 1 goes to 2.
    updateCurrentState (current == 1 ? 2 : 1, juce::sendNotificationSync);
}

void ChannelSwitch::updateLightDiode()
{
    const auto current = currentState.load();
    // In the doubled window any state but 0 lights this channel's own light: for channelId 1 in
    // state 1, light 2.
    const auto lit = isDoubleWindow() && current != 0 ? channelId + 1 : current;

    for (int i = 0; i < lightDiodes.size(); ++i)
        lightDiodes[i]->setVisible (i == lit);
}

void ChannelSwitch::layoutAllComponents()
{
    const auto w = getWidth();
    const auto u = (float) getHeight() / 25.313f;
    const auto b = round (19.5f * u), margin = round (0.803f * u);

    // The button sits at the right edge; the lights run from the left, one every 9 u.
    channelButton->setBounds (w - (b + margin), round (4.753f * u), b, b);

    const auto lightSize = round (9.3f * u), lightY = round (14.0f * u);
    const auto first = margin + round (6.5f * u), step = round (9.0f * u);

    for (int i = 0; i < darkDiodes.size(); ++i)
        placePositionLight (i, lightSize, { first + i * step, lightY });

    const auto labelHeight = round (7.5f * u);
    // The first text box is 1.1 times its text's width, the others 1.5 times.
    placePositionLabels (VQ_Layout::boldFont (0.735f * (float) labelHeight), labelHeight, getY() + round (8.5f * u),
                         [] (int i, float textWidth) { return (int) std::ceil ((i == 0 ? 1.1f : 1.5f) * textWidth); });

    // "CH." stands under the lights of channels 1 and 2, in the size and row of "CLIP" under the clip
    // lights beside them: at the lights' row the LINK light would cover it.
    const auto captionHeight = round (7.0f * u);
    const auto font = VQ_Layout::boldFont (0.735f * (float) captionHeight);
    // The caption is centred between the second and third lights.
    const auto below = (darkDiodes[1]->getBounds().getCentreX() + darkDiodes[2]->getBounds().getCentreX()) / 2;
    VQ_Layout::placeLabel (descriptionLabel, font, round (1.7f * VQ_Layout::textWidth (descriptionLabel, font)),
                           captionHeight,
                           { getX() + below, getY() + getHeight() - round (9.0f * u) + captionHeight / 2 });

    updateLightDiode();
}
