/*
 * Finds what a user sees through JUCE's desktop and each component's accessibility handler: a
 * popup menu is a showing desktop window whose handler has the popup-menu role, and its items are
 * children whose handler titles hold their text.
 */
#include "DesktopWindows.h"

#include "Mouse.h"

namespace DesktopWindows
{
bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

juce::String describeMissingDisplay()
{
    const auto named = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});

    // With DISPLAY set to ":99" this gives "the display in DISPLAY (:99) could not be opened".
    return named.isEmpty() ? "DISPLAY is not set" : "the display in DISPLAY (" + named + ") could not be opened";
}

juce::Component* findPopupMenu()
{
    auto& desktop = juce::Desktop::getInstance();

    // Counts down from the last index, so a showing popup at a higher index is taken before one at
    // a lower.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = desktop.getComponent (i); window->isShowing())
            if (auto* handler = window->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::popupMenu)
                return window;

    return nullptr;
}

juce::Component* findMenuItem (juce::Component& menu, const juce::String& text)
{
    for (auto* child : menu.getChildren())
        if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
            return child;

    return nullptr;
}

juce::StringArray getMenuItemTexts (juce::Component& menu)
{
    juce::StringArray texts;

    // Children with no handler or an empty title, such as separators, are skipped, so an index
    // here need not match getChildren().
    for (auto* child : menu.getChildren())
        if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle().isNotEmpty())
            texts.add (handler->getTitle());

    return texts;
}

bool isMenuItemActive (juce::Component& item)
{
    auto* handler = item.getAccessibilityHandler();
    // An item with no handler also counts as inactive.
    return handler != nullptr && handler->getActions().contains (juce::AccessibilityActionType::press);
}

void click (juce::Component& target)
{
    const auto centre = target.getLocalBounds().getCentre().toFloat();
    vqtest::PeerMouse mouse (target);
    // The pointer is moved to the centre first, so the press lands where the mouse already is.
    mouse.move (centre);
    mouse.click (centre);
}
} // namespace DesktopWindows
