/*
 * Two ways to drive a component with the mouse in tests. DirectMouse builds each MouseEvent itself
 * and calls the target's handlers directly. It remembers the last press's position and time, the
 * click count and whether the press has moved, so that drags, releases and double clicks carry
 * them. PeerMouse sends raw events to the top-level component's peer, so JUCE does the routing,
 * and it times them on its own clock that advances 20 ms per event. It shows the top level on the
 * desktop when that has no peer, and its destructor releases a held button or moves the pointer
 * away before removing what it added.
 */
#include "Mouse.h"

namespace vqtest
{
DirectMouse::DirectMouse (juce::Component& targetToUse)
    : target (targetToUse)
{
}

juce::MouseEvent DirectMouse::event (juce::Point<float> position, juce::ModifierKeys mods) const
{
    // The target is both the event component and the originator. The down position, down time,
    // click count and dragged flag come from the last down.
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             mods,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &target,
             &target,
             juce::Time::getCurrentTime(),
             downPosition,
             downTime,
             clicks,
             dragged };
}

void DirectMouse::enter (juce::Point<float> position)
{
    target.mouseEnter (event (position, {}));
}
void DirectMouse::move (juce::Point<float> position)
{
    target.mouseMove (event (position, {}));
}
void DirectMouse::exit (juce::Point<float> position)
{
    target.mouseExit (event (position, {}));
}

void DirectMouse::down (juce::Point<float> position, juce::ModifierKeys newButtons)
{
    // Each press starts afresh: a new button set, position and time, and no drag yet.
    buttons = newButtons;
    downPosition = position;
    downTime = juce::Time::getCurrentTime();
    dragged = false;
    target.mouseDown (event (position, buttons));
}

void DirectMouse::drag (juce::Point<float> position)
{
    // Once the pointer leaves the down position the press stays dragged, even if it moves back.
    dragged = dragged || position != downPosition;
    target.mouseDrag (event (position, buttons));
}

void DirectMouse::up (juce::Point<float> position)
{
    // Handlers read the released button from the event, as JUCE sends it.
    target.mouseUp (event (position, buttons));
    // The buttons are cleared after the handler runs, and later events report one click.
    buttons = {};
    clicks = 1;
}

void DirectMouse::click (juce::Point<float> position, juce::ModifierKeys newButtons)
{
    down (position, newButtons);
    up (position);
}

void DirectMouse::doubleClick (juce::Point<float> position)
{
    click (position);
    clicks = 2;
    // The second press carries a count of 2, because down keeps clicks. mouseDoubleClick is sent
    // between that press and its release.
    down (position, juce::ModifierKeys::leftButtonModifier);
    target.mouseDoubleClick (event (position, buttons));
    up (position);
}

void DirectMouse::wheel (juce::Point<float> position, float deltaY)
{
    // A vertical wheel move with no horizontal part, neither reversed, smooth nor inertial.
    juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
    target.mouseWheelMove (event (position, {}), details);
}

//==============================================================================
PeerMouse::PeerMouse (juce::Component& targetToUse)
    : target (targetToUse),
      top (*targetToUse.getTopLevelComponent()),
      time (juce::Time::currentTimeMillis())
{
    // Only a top level without a peer is shown and added, and the flag lets the destructor remove
    // just what was added here.
    if (top.getPeer() == nullptr)
    {
        top.setVisible (true);
        top.addToDesktop (0);
        addedToDesktop = true;
    }
}

PeerMouse::~PeerMouse()
{
    // When topAlive is null no event is sent, and only the global modifiers are cleared.
    if (topAlive == nullptr)
    {
        juce::ModifierKeys::currentModifiers = {};
        return;
    }

    // A held button is released where the mouse last was; otherwise the pointer moves away so the
    // target sees the mouse leave.
    if (! buttons.isAnyMouseButtonDown())
        leave();
    else
        up (last);

    juce::ModifierKeys::currentModifiers = {};

    if (addedToDesktop)
        top.removeFromDesktop();
}

juce::ComponentPeer& PeerMouse::peer() const
{
    return *top.getPeer();
}

void PeerMouse::send (juce::Point<float> position, juce::ModifierKeys mods)
{
    last = position;
    // Each event is 20 ms after the one before, starting from the time of construction, so events
    // stay ordered and spaced apart whatever the machine's speed.
    time += 20;
    // The platform layer updates the current modifiers before it hands an event on.
    juce::ModifierKeys::currentModifiers = mods;
    // A peer takes the display's own pixels, which JUCE's global scale makes larger than logical ones.
    const auto inPeer = top.getLocalPoint (&target, position) * juce::Desktop::getInstance().getGlobalScaleFactor();
    peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
}

void PeerMouse::move (juce::Point<float> position)
{
    send (position, {});
}

void PeerMouse::down (juce::Point<float> position, juce::ModifierKeys newButtons)
{
    // Only the mouse buttons are kept for later drags, while the down event itself carries every
    // modifier given.
    buttons = newButtons.withOnlyMouseButtons();
    send (position, newButtons);
}

void PeerMouse::drag (juce::Point<float> position)
{
    send (position, buttons);
}

void PeerMouse::up (juce::Point<float> position)
{
    buttons = {};
    send (position, {});
}

void PeerMouse::click (juce::Point<float> position, juce::ModifierKeys newButtons)
{
    down (position, newButtons);
    up (position);
    // Waiting past the double-click timeout keeps the next click from joining this one.
    wait (juce::MouseEvent::getDoubleClickTimeout() + 1);
}

void PeerMouse::doubleClick (juce::Point<float> position)
{
    // The first press and release are sent without a wait, so the click that follows falls within
    // the timeout.
    down (position);
    up (position);
    click (position);
}

void PeerMouse::dragUp (juce::Point<float> from, int pixels)
{
    move (from);
    down (from);
    // The drag moves up in steps of 8 pixels: for 20 pixels the drags go to −8 and −16, and the
    // release is at −20.
    for (int dy = 8; dy <= pixels; dy += 8)
        drag (from.translated (0.0f, (float) -dy));
    up (from.translated (0.0f, (float) -pixels));
}

void PeerMouse::wheel (juce::Point<float> position, float deltaY)
{
    last = position;
    time += 20;
    juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
    peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, top.getLocalPoint (&target, position),
                             time, details);
}

void PeerMouse::leave()
{
    // The point (−100, −100) in top-level coordinates lies outside the window, so the move takes
    // the pointer off every component.
    send (target.getLocalPoint (&top, juce::Point<float> (-100.0f, -100.0f)), {});
}

void PeerMouse::wait (int milliseconds)
{
    // Only the event clock moves; no real time passes.
    time += milliseconds;
}
} // namespace vqtest
