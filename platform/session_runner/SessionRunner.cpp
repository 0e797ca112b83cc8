/*
 * Plays checked script actions against simulated units and hosted plug-in instances, and writes
 * each step, each MIDI message and each change to the connection list into one SessionLog. play
 * runs the actions in order and stops at the first that returns a problem. perform sends unit
 * verbs to performOnUnit and the rest to performOnInstance, which hands window verbs on to
 * performInWindow, selectDevice and chooseMenuItem. After each action, settle drains the message
 * queue twice. Each log line is stamped through stampLine, which first copies the units' traffic
 * up to that time, so actions and traffic appear in time order on the setup's clock.
 */
#include "SessionRunner.h"

#include "DesktopWindows.h"
#include "SessionFiles.h"
#include "SysexText.h"
#include "WindowControls.h"

#include "Mouse.h"

#include "FollowedPath.h"
#include "MidiBridge.h"
#include "ParamTools.h"
#include "PresetFile.h"
#include "StateReader.h"

namespace
{
using Verb = ScriptAction::Verb;
using Kind = SessionLog::Kind;
using Direction = vqsim::SimulatedUnit::Direction;

// How long a window that a click opens or closes may take; each normally takes a message or two.
constexpr int windowTimeoutMs = 3000;

// A popup menu takes no release in its first 250 ms, which would be the opening click's own.
constexpr int menuOpeningMs = 300;

// The message boxes that one save may raise in turn: the dialog's overwrite warning, then the instance's.
constexpr int maxConfirmations = 2;

// Serial 12 gives "unit 12", the name every unit line of the log uses.
juce::String unitName (int serialNo)
{
    return "unit " + juce::String (serialNo);
}

/** A time on the setup's clock, the one clock of the log, in its milliseconds. */
double toMilliseconds (vqsim::VirtualMidiSetup::Clock time)
{
    // The count is divided by 1000, so 2500 ticks give 2.5 ms.
    return (double) time.count() / 1000.0;
}

// Bools print as "true" or "false", the words a script writes; other values use var's own text.
juce::String settingText (const juce::var& value)
{
    return value.isBool() ? juce::String ((bool) value ? "true" : "false") : value.toString();
}
} // namespace

// The directory is where resolve looks for relative file names.
SessionRunner::SessionRunner (SessionLog& sessionLog, const juce::String& directory)
    : log (sessionLog),
      filesDirectory (directory)
{
}

SessionRunner::~SessionRunner()
{
    // shutDown destroys the instances before the units, which the member map would otherwise free
    // in declaration order.
    shutDown();
}

double SessionRunner::now() const
{
    return toMilliseconds (setup.now());
}

// Logs every unit message stamped at or before this time first, so a line stamped at t follows the
// traffic that led up to it.
double SessionRunner::stampLine()
{
    const auto time = now();
    logTrafficUpTo (time);
    return time;
}

void SessionRunner::write (Kind kind, const juce::String& who, const juce::String& text)
{
    log.add (stampLine(), kind, who, text);
}

bool SessionRunner::play (const std::vector<ScriptAction>& actions)
{
    for (const auto& action : actions)
        if (! perform (action))
            return false;

    return true;
}

// The line is logged before it acts. On a problem the error is logged and false stops play. settle
// runs only after an action that succeeded.
bool SessionRunner::perform (const ScriptAction& action)
{
    write (Kind::action, {}, "line " + juce::String (action.lineNumber) + ": " + action.text);
    const auto problem = perform (action, action.args);

    if (problem.isNotEmpty())
    {
        write (Kind::error, {}, "line " + juce::String (action.lineNumber) + ": " + problem);
        return false;
    }

    settle();
    return true;
}

// The args have passed ScriptReader's checks, so a serial word is a whole number in range, and
// names and indices are found.
juce::String SessionRunner::perform (const ScriptAction& action, const juce::StringArray& args)
{
    switch (action.verb)
    {
        case Verb::addUnit:
        {
            const auto serialNo = args[0].getIntValue();

            if (units.count (serialNo) != 0)
                return unitName (serialNo) + " exists already";

            // The reference stays valid after the map insert, since the map owns the unit through
            // a unique_ptr.
            auto& unit = *(units[serialNo] = std::make_unique<vqsim::SimulatedUnit> (setup, serialNo));

            // When the option is left out, args[1] is out of range, and StringArray gives an empty
            // string, so neither branch applies and the unit is plugged in normally.
            if (args[1] == "silent")
                unit.setAnswersQueries (false);

            // An unplugged unit exists and can be replugged later; a silent one is plugged in.
            if (args[1] == "unplugged")
            {
                write (Kind::info, unitName (serialNo), "added, not plugged in");
                return {};
            }

            unit.plugIn();
            write (Kind::info, unitName (serialNo),
                   "plugged in" + juce::String (args[1] == "silent" ? " (never answers)" : ""));
            return {};
        }

        // runFor spins the message loop for the whole time and then settles.
        case Verb::wait: runFor (args[0].getIntValue()); return {};

        case Verb::create:
        {
            if (instances.count (args[0]) != 0)
                return "instance " + args[0] + " exists already";

            // The instance gets stampLine as its clock, so its own log lines share the runner's
            // time and flush the traffic before them.
            instances[args[0]] = std::make_unique<HostedInstance> (args[0], log, [this] { return stampLine(); });
            write (Kind::info, args[0], "created");
            // Checked on each create. It returns at once when this manager is already being
            // watched.
            watchManager();
            return {};
        }

        case Verb::unplug:
        case Verb::replug:
        case Verb::turn:
        case Verb::press:
        case Verb::panelMode:
        {
            // All five unit verbs share this lookup; a missing unit is a problem for the line, not
            // an assertion.
            auto* unit = findUnit (args[0].getIntValue());
            return unit == nullptr ? "no " + unitName (args[0].getIntValue()) + " in this session"
                                   : performOnUnit (action, *unit, args);
        }

        default:
        {
            // Every remaining verb names an instance as its first word.
            auto* hosted = findInstance (args[0]);
            return hosted == nullptr ? "no instance " + args[0] + " (create it first)"
                                     : performOnInstance (action, *hosted, args);
        }
    }
}

juce::String SessionRunner::performOnUnit (const ScriptAction& action, vqsim::SimulatedUnit& unit,
                                           const juce::StringArray& args)
{
    // Each line below is logged before the unit acts, so any message the action sends appears
    // after the line.
    const auto who = unitName (args[0].getIntValue());

    switch (action.verb)
    {
        case Verb::unplug:
            // Unplugging a unit that is not plugged in fails the line rather than doing nothing.
            if (! unit.isPluggedIn())
                return who + " is not plugged in";

            unit.unplug();
            write (Kind::info, who, "unplugged");
            return {};

        case Verb::replug:
            if (unit.isPluggedIn())
                return who + " is plugged in already";

            unit.plugIn();
            write (Kind::info, who, "plugged in");
            return {};

        case Verb::turn:
            write (Kind::info, who, "front panel: " + args[1] + " to code " + args[2]);
            unit.turnControl (ScriptReader::findControlId (args[1]), args[2].getIntValue());
            return {};

        case Verb::press:
            write (Kind::info, who, "front panel: " + args[1] + " pressed");
            unit.pressSwitch (ScriptReader::findSwitchBit (args[1]));
            return {};

        case Verb::panelMode:
            write (Kind::info, who, "front panel: mode " + args[1]);
            unit.changeChannelMode (ScriptReader::findModeCode (args[1]));
            return {};

        // Unreachable through perform, which sends only the five unit verbs here.
        default: jassertfalse; return "not an action on a unit";
    }
}

juce::String SessionRunner::performOnInstance (const ScriptAction& action, HostedInstance& hosted,
                                               const juce::StringArray& args)
{
    // References into the instance: they are not used in the destroy case, which erases it.
    auto& instance = hosted.getInstance();
    auto& params = instance.getPlemvoParams();
    // A copy of the name. It stays valid after erase destroys the instance below.
    const auto who = hosted.getName();

    switch (action.verb)
    {
        case Verb::destroy:
            // When the last instance goes, the runner stops listening and clears watchedManager,
            // so the next create registers again.
            if (instances.size() == 1 && watchedManager != nullptr)
            {
                watchedManager->removeConnectionListListener (this);
                watchedManager = nullptr;
            }

            instances.erase (who);
            write (Kind::info, who, "destroyed");
            return {};

        case Verb::automate:
            // The index is valid because ScriptReader checked the parameter word.
            hosted.automate (ScriptReader::findParameter (args[1]), (float) args[2].getDoubleValue());
            return {};

        case Verb::setting:
        {
            const auto index = ScriptReader::findSetting (args[1]);
            const auto value = ScriptReader::readSettingValue (args[2]);
            write (Kind::info, who, juce::String (ParamData::naParamName[index]) + " set to " + settingText (value));
            params.setNonAutomatableParamValue (nullptr, index, value);
            return {};
        }

        case Verb::connect:
            // The unit must exist in this session, though it need not be plugged in.
            if (findUnit (args[1].getIntValue()) == nullptr)
                return "no " + unitName (args[1].getIntValue()) + " in this session";

            write (Kind::info, who, "connect with " + unitName (args[1].getIntValue()));
            instance.chooseDevice (args[1].getIntValue(), true);
            return {};

        case Verb::disconnect:
            write (Kind::info, who, "disconnect");
            // -1 is what is passed to chooseDevice for the disconnect.
            instance.chooseDevice (-1, false);
            return {};

        case Verb::saveState:
        {
            juce::MemoryBlock state;
            // The state is taken before the file is written. replace leaves any old file unchanged
            // if writing fails.
            instance.getStateInformation (state);

            if (const auto problem = SessionFiles::replace (resolve (args[1]), [&] (juce::OutputStream& out)
                                                            { return out.write (state.getData(), state.getSize()); });
                problem.isNotEmpty())
                return problem;

            write (Kind::info, who,
                   "host saved the state: " + juce::String ((int) state.getSize()) + " bytes to " + args[1]);
            return {};
        }

        case Verb::restoreState:
        {
            juce::MemoryBlock state;

            // Reads at most StateReader::maxBytes; a larger or irregular file fails the line
            // before anything is restored.
            if (const auto problem = SessionFiles::read (resolve (args[1]), StateReader::maxBytes, state);
                problem.isNotEmpty())
                return problem;

            write (Kind::info, who,
                   "host restores the state: " + juce::String ((int) state.getSize()) + " bytes from " + args[1]);

            // The plug-in tells a host nothing of data it refuses; what the host sees is its state after.
            juce::MemoryBlock before, after;
            // The state is read before and after, since the only sign of refused data is a state
            // that did not change.
            instance.getStateInformation (before);
            instance.setStateInformation (state.getData(), (int) state.getSize());
            instance.getStateInformation (after);

            if (after == before)
                write (Kind::info, who, "the state is as it was: nothing in " + args[1] + " changed it");

            return {};
        }

        case Verb::savePreset:
        {
            const auto result = PresetFile::save (instance, resolve (args[1]));

            if (result.failed())
                return result.getErrorMessage();

            write (Kind::info, who,
                   "preset saved as " + FollowedPath::getLastName (PresetFile::getSaveTarget (resolve (args[1]))));
            return {};
        }

        case Verb::loadPreset:
        {
            const auto result = PresetFile::load (instance, resolve (args[1]));

            if (result.failed())
                return result.getErrorMessage();

            write (Kind::info, who, "preset loaded from " + args[1]);
            return {};
        }

        case Verb::openEditor:
        {
            // Read before the window opens, so the log can say what became of a request that was
            // pending at that moment.
            const auto waiting = instance.hasPendingCommand();
            auto& editor = hosted.openEditor();
            write (Kind::info, who,
                   "window opened, " + juce::String (editor.getWidth()) + " x " + juce::String (editor.getHeight()) +
                       (editor.isOnDesktop()
                            ? juce::String (" on the display")
                            : " off-screen (no display: " + DesktopWindows::describeMissingDisplay() + ")") +
                       (! waiting              ? ""
                        : editor.isOnDesktop() ? "; the waiting device-selector request goes to its menu bar"
                                               : "; the device-selector request goes on waiting: no selector "
                                                 "pops up without a display"));
            return {};
        }

        case Verb::closeEditor:
            // Closing with no window open is a problem for the line.
            if (hosted.getEditor() == nullptr)
                return "no window of " + who + " is open";

            hosted.closeEditor();
            write (Kind::info, who, "window closed");
            return {};

        case Verb::click:
        case Verb::doubleClick:
        case Verb::drag:
        case Verb::select:
        case Verb::menu:
        case Verb::snapshot:
            // Each of these verbs needs an open window and is handed on with it.
            return hosted.getEditor() == nullptr ? "no window of " + who + " (open-editor first)"
                                                 : performInWindow (action, hosted, *hosted.getEditor(), args);

        case Verb::print: print (hosted); return {};

        default: jassertfalse; return "not an action on an instance";
    }
}

juce::String SessionRunner::performInWindow (const ScriptAction& action, HostedInstance& hosted,
                                             PlemvoAudioProcessorEditor& editor, const juce::StringArray& args)
{
    const auto who = hosted.getName();

    if (action.verb == Verb::snapshot)
    {
        const auto file = resolve (args[1]);
        // The whole window at scale 1, so the PNG's size is the window's size.
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);

        if (const auto problem = SessionFiles::replace (
                file, [&] (juce::OutputStream& out) { return juce::PNGImageFormat().writeImageToStream (image, out); });
            problem.isNotEmpty())
            return problem;

        write (Kind::info, who,
               "snapshot of the window, " + juce::String (image.getWidth()) + " x " + juce::String (image.getHeight()) +
                   ", written to " + file);
        return {};
    }

    // select and menu come before the display check, since each handles a missing display itself.
    if (action.verb == Verb::select)
        return selectDevice (hosted, editor, args[1].getIntValue());

    if (action.verb == Verb::menu)
        return chooseMenuItem (hosted, editor, args[1], args[2]);

    // The mouse's events reach the window through its peer, and only a window on a display has one.
    if (! editor.isOnDesktop())
        return "the mouse needs the window on a display, and " + DesktopWindows::describeMissingDisplay();

    // Panel 1 or 2 becomes view index 0 or 1.
    auto& view = editor.getChannelView (args[1].getIntValue() - 1);

    if (! view.isVisible())
        return "panel " + args[1] + " is not shown";

    // ScriptReader checked the control word against WindowControls::names, which find searches.
    auto& target = *WindowControls::find (view, args[2]);
    // The centre of the control in the editor's coordinates, where the mouse acts.
    const auto at = editor.getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
    const auto what = "panel " + args[1] + " " + args[2];
    vqtest::PeerMouse mouse (editor);
    mouse.move (at);

    if (action.verb == Verb::click)
    {
        write (Kind::info, who, "mouse: click on " + what);
        mouse.click (at);
    }
    else if (action.verb == Verb::doubleClick)
    {
        write (Kind::info, who, "mouse: double-click on " + what);
        mouse.doubleClick (at);
    }
    else
    {
        // Eight steps toward the end point, moving up for positive pixels because y grows
        // downward. With 80 pixels the moves are -10, -20 and so on down to -80; with 5 pixels,
        // integer division gives 0 at step 1, and the release lands at the full -5.
        const auto pixels = args[3].getIntValue();
        write (Kind::info, who,
               "mouse: drag of " + what + " by " + juce::String (std::abs (pixels)) +
                   (pixels < 0 ? " px down" : " px up"));
        mouse.down (at);

        for (int step = 1; step <= 8; ++step)
            mouse.drag (at.translated (0.0f, (float) (-pixels * step / 8)));

        mouse.up (at.translated (0.0f, (float) -pixels));
    }

    // The mouse always leaves the window at the end, so no hover state carries over to the next
    // line.
    mouse.leave();
    return {};
}

// With a display the selector pops up under the USB button and its row's button gets a real click;
// without one the popup cannot show, so the rows are built and the button is pressed directly.
juce::String SessionRunner::selectDevice (HostedInstance& hosted, PlemvoAudioProcessorEditor& editor, int serialNo)
{
    // The selector pops up from this menu bar's USB button, and its rows are filled here when
    // there is no display.
    auto& bar = editor.getMenuBar();

    if (editor.isOnDesktop())
    {
        DesktopWindows::click (bar.getUsbButton());
        // Gives the popup time to show before its rows are searched.
        runFor (200);
    }
    else
    {
        bar.fillDeviceSelector();
    }

    juce::Button* button = nullptr;

    // A row's item ID is the serial plus 1, so serial 0 is ID 1. The button is the first child of
    // the row's custom component, and the last visible match wins.
    if (auto* selector = bar.getDeviceSelector())
        for (juce::PopupMenu::MenuItemIterator it (*selector); it.next();)
            if (it.getItem().itemID == serialNo + 1 && it.getItem().customComponent != nullptr)
                if (auto* b = dynamic_cast<juce::Button*> (it.getItem().customComponent->getChildComponent (0)))
                    if (b->isVisible())
                        button = b;

    if (button == nullptr)
    {
        // Closes any popup that is open so it cannot block later lines.
        juce::PopupMenu::dismissAllActiveMenus();
        return "the selector has no button for " + unitName (serialNo);
    }

    write (Kind::info, hosted.getName(), "selector: " + button->getButtonText() + " on " + unitName (serialNo));

    // A button on screen gets a real click; one that is not showing has its onClick called
    // directly.
    if (button->isShowing())
        DesktopWindows::click (*button);
    else
        button->onClick();

    return {};
}

// The main menu pops up under the menu button and the item is clicked where it shows, as a user does;
// the click first closes a popup open over the window (the device selector), as a user's does. An item
// that opens a file dialog is followed into it.
juce::String SessionRunner::chooseMenuItem (HostedInstance& hosted, PlemvoAudioProcessorEditor& editor,
                                            const juce::String& itemText, const juce::String& fileName)
{
    if (! editor.isOnDesktop())
        return "the main menu pops up only on a display, and " + DesktopWindows::describeMissingDisplay();

    const auto who = hosted.getName();
    write (Kind::info, who, "mouse: click on the menu button");
    DesktopWindows::click (editor.getMenuBar().getMenuButton());

    juce::Component::SafePointer<juce::Component> menu;

    // menu is assigned inside the condition, so it holds the popup once found.
    if (! runUntil ([&] { return (menu = DesktopWindows::findPopupMenu()) != nullptr; }, windowTimeoutMs))
        return "the main menu did not pop up";

    // Waits past the time in which a popup menu ignores a release, so the item click is not taken
    // as the opening click's release.
    runFor (menuOpeningMs);

    // The SafePointer becomes null if the popup was deleted during the wait.
    if (menu == nullptr)
        return "the main menu closed before an item was chosen";

    // Closes the menu and waits for it to go before returning the problem, so no popup is left
    // open.
    const auto dismiss = [&] (const juce::String& problem)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        runUntil ([&] { return menu == nullptr; }, windowTimeoutMs);
        return problem;
    };

    auto* item = DesktopWindows::findMenuItem (*menu, itemText);

    if (item == nullptr)
        return dismiss ("the main menu has no item \"" + itemText +
                        "\" (it has: " + DesktopWindows::getMenuItemTexts (*menu).joinIntoString (", ") + ")");

    if (! DesktopWindows::isMenuItemActive (*item))
        return dismiss ("the menu item \"" + itemText + "\" is inactive");

    write (Kind::info, who, "mouse: menu item " + itemText);
    DesktopWindows::click (*item);

    // The menu closing is the sign that the item took the click.
    if (! runUntil ([&] { return menu == nullptr; }, windowTimeoutMs))
        return dismiss ("the main menu stayed open after the click on \"" + itemText + "\"");

    // The chosen item's command reaches the instance a message later.
    settle();
    return answerFileDialog (hosted, itemText, fileName);
}

// The file name goes into the dialog's file box as if typed, and the dialog's Save or Open button is
// pressed; a message box that asks before a file is replaced is answered with its first button, the
// one that goes ahead.
juce::String SessionRunner::answerFileDialog (HostedInstance& hosted, const juce::String& itemText,
                                              const juce::String& fileName)
{
    // A dialog may already be open after settle. A missing one is waited for below only when a
    // file name was given.
    juce::Component::SafePointer<juce::FileChooserDialogBox> dialog (
        DesktopWindows::findWindow<juce::FileChooserDialogBox>());

    // A dialog or message box left open would block every later line.
    const auto closeAll = [&] (const juce::String& problem)
    {
        // Cancels every modal component, then waits until no dialog or message box is left.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        runUntil ([&] { return dialog == nullptr && DesktopWindows::findWindow<juce::AlertWindow>() == nullptr; },
                  windowTimeoutMs);
        return problem;
    };

    // Used only after dialog was found. The dialog is closed through modal cancellation even when
    // it has no Cancel button.
    const auto cancel = [&] (const juce::String& problem)
    {
        if (auto* button = DesktopWindows::findButton (*dialog, TRANS ("Cancel")))
            DesktopWindows::click (*button);

        return closeAll (problem + " (the dialog is cancelled)");
    };

    // Without FILE, a menu item that opens no dialog is a success; one that does opens a dialog
    // that is cancelled.
    if (fileName.isEmpty())
        return dialog == nullptr
                   ? juce::String()
                   : cancel ("\"" + itemText + "\" opens a file dialog: the line needs the FILE to enter in it");

    if (dialog == nullptr &&
        ! runUntil ([&] { return (dialog = DesktopWindows::findWindow<juce::FileChooserDialogBox>()) != nullptr; },
                    windowTimeoutMs))
        return "\"" + itemText + "\" opened no file dialog for " + fileName;

    auto* browser = DesktopWindows::findInside<juce::FileBrowserComponent> (*dialog);

    if (browser == nullptr)
        return cancel ("the file dialog has no file browser");

    const auto file = resolve (fileName);
    // The mode and the button text are read before the file name is set, and name the button
    // clicked below.
    const auto saving = browser->isSaveMode();
    const auto verb = browser->getActionVerb();
    browser->setFileName (file);

    // The dialog reads the typed path as text (a ".." takes away the name before it), and the instance
    // gets the file the dialog chose.
    const auto chosen = browser->getSelectedFile (0).getFullPathName();

    // The dialog enables its button when the file box's change message arrives.
    settle();
    // The button is found by its text, the same verb the browser gave.
    auto* go = DesktopWindows::findButton (*dialog, verb);

    if (go == nullptr || ! go->isEnabled())
        return cancel ("the file dialog's " + verb + " button is disabled for " + file);

    write (Kind::info, hosted.getName(),
           "file dialog \"" + dialog->getName() + "\": " + fileName + " chosen (" + verb + ")");
    DesktopWindows::click (*go);

    // Each turn waits for a message box or for the dialog to close. asked counts the confirmations
    // answered so far.
    for (int asked = 0;; ++asked)
    {
        juce::Component::SafePointer<juce::AlertWindow> box;

        if (! runUntil (
                [&] { return (box = DesktopWindows::findWindow<juce::AlertWindow>()) != nullptr || dialog == nullptr; },
                windowTimeoutMs))
            return closeAll ("the file dialog did not close");

        // The dialog closed and no box is open, so the exchange is over.
        if (box == nullptr)
            break;

        const auto question = "the message box \"" + box->getName() + "\"";
        auto* yes = DesktopWindows::findInside<juce::TextButton> (*box);

        if (yes == nullptr)
            return closeAll (question + " has no button to answer with");

        // A box with one button asks nothing: the instance tells why the save or load failed.
        if (box->getNumButtons() == 1)
        {
            // The box's name and ". " are cut off the front. A description "Save failed. Disk
            // full." under the name "Save failed" logs "Disk full." and returns "Disk full".
            const auto reason = box->getDescription().fromFirstOccurrenceOf (box->getName() + ". ", false, false);
            write (Kind::info, hosted.getName(), "alert \"" + box->getName() + "\": " + reason);
            DesktopWindows::click (*yes);
            runUntil ([&] { return box == nullptr; }, windowTimeoutMs);
            return closeAll (reason.upToLastOccurrenceOf (".", false, false));
        }

        // With maxConfirmations at 2, confirmations are answered at asked 0 and 1, and a third box
        // fails the line.
        if (asked == maxConfirmations)
            return closeAll (question + " is one question too many");

        write (Kind::info, hosted.getName(), "confirmation \"" + box->getName() + "\": " + yes->getButtonText());
        DesktopWindows::click (*yes);

        if (! runUntil ([&] { return box == nullptr; }, windowTimeoutMs))
            return closeAll (question + " did not close");
    }

    settle();

    // What the instance did with the file, seen from outside: the file's bytes against its state.
    const auto written = saving ? PresetFile::getSaveTarget (chosen) : chosen;
    juce::MemoryBlock state, bytes;
    hosted.getInstance().getStateInformation (state);
    // same is true only when the read succeeded and the file's bytes equal the current state
    // exactly.
    const auto same = SessionFiles::read (written, StateReader::maxBytes, bytes).isEmpty() && bytes == state;

    if (saving)
        write (Kind::info, hosted.getName(),
               "preset file " + FollowedPath::getLastName (written) +
                   (same ? " holds the instance's state, " + juce::String ((int) bytes.getSize()) + " bytes"
                         : juce::String (" does not hold the instance's state")));
    else
        write (Kind::info, hosted.getName(),
               "the instance's state is " + juce::String (same ? "" : "not ") + "the one in " +
                   FollowedPath::getLastName (written));

    return {};
}

// Logs each parameter's value with three decimals next to its text, then each setting, with names
// padded to 24 characters.
void SessionRunner::print (HostedInstance& hosted)
{
    auto& params = hosted.getInstance().getPlemvoParams();

    for (int index = 0; index < params.getNumParams(); ++index)
        write (Kind::info, hosted.getName(),
               juce::String (ParamData::paramName[index]).paddedRight (' ', 24) +
                   juce::String (params.getParamValue (index), 3) + "  " + params.getCurrentValueAsText (index));

    for (int index = 0; index < params.getNumNonAutomatableParams(); ++index)
        write (Kind::info, hosted.getName(),
               juce::String (ParamData::naParamName[index]).paddedRight (' ', 24) +
                   settingText (params.getNonAutomatableParamValue (index)));
}

void SessionRunner::shutDown()
{
    // Each instance goes through the destroy path, so the manager listener is removed along with
    // the last one. begin() is taken again after each erase.
    while (! instances.empty())
    {
        ScriptAction destroy;
        destroy.verb = Verb::destroy;
        performOnInstance (destroy, *instances.begin()->second, { instances.begin()->first });
    }

    // Settles before the units are freed, so messages caused by the destroys are handled while the
    // units still exist.
    settle();
    units.clear();
}

HostedInstance* SessionRunner::findInstance (const juce::String& name) const
{
    const auto found = instances.find (name);
    // Gives null when no instance has that name; the map keeps ownership.
    return found == instances.end() ? nullptr : found->second.get();
}

vqsim::SimulatedUnit* SessionRunner::findUnit (int serialNo) const
{
    const auto found = units.find (serialNo);
    return found == units.end() ? nullptr : found->second.get();
}

juce::String SessionRunner::resolve (const juce::String& name) const
{
    // The joining rules are those of SessionFiles::resolve, with this runner's directory.
    return SessionFiles::resolve (filesDirectory, name);
}

//==============================================================================
void SessionRunner::runFor (int milliseconds)
{
    // The condition is never true, so runUntil always runs for the full time.
    runUntil ([] { return false; }, milliseconds);
    settle();
}

bool SessionRunner::runUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    // Time is read from JUCE's high-resolution counter, not the setup's clock that stamps the log.
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

    // The condition is tested before any dispatching, so one that is already true returns at once.
    while (! condition())
    {
        const auto left = end - juce::Time::getMillisecondCounterHiRes();

        if (left <= 0)
            return false;

        // Slices of 1 to 5 ms: with 3.4 ms left the slice is 3 ms, and with 0.6 ms left int gives
        // 0, which jlimit raises to 1.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::jlimit (1, 5, (int) left));
        // Flushes the traffic after each slice, so messages reach the log near the time they
        // happened.
        stampLine();
    }

    return true;
}

void SessionRunner::settle()
{
    // Twice: what the message thread sends the unit may be answered, and the answer handled in turn.
    for (int round = 0; round < 2; ++round)
    {
        // Delivers pending unit traffic before the marker is posted.
        setup.flush();
        stampLine();

        bool reached = false;
        // The marker is posted after everything already queued, so its running shows that those
        // messages were handled.
        juce::MessageManager::callAsync ([&reached] { reached = true; });

        // One message a turn: the queue holds at least the marker, so no turn waits for the clock.
        while (! reached)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (0);

        stampLine();
    }
}

// A unit stamps a message and records it under one lock, in order of time: every message stamped before
// the time asked for is there to be read, and one stamped after it waits for a later line.
void SessionRunner::logTrafficUpTo (double timeMs)
{
    struct Pending
    {
        int serialNo;
        vqsim::SimulatedUnit::Message message;
    };

    const auto crossedBy = [timeMs] (const vqsim::SimulatedUnit::Message& message)
    { return toMilliseconds (message.time) <= timeMs; };

    std::vector<Pending> fresh;

    for (auto& [serialNo, unit] : units)
    {
        // The number of this unit's messages already logged. getTrafficFrom returns those after
        // it.
        auto& logged = trafficLogged[serialNo];
        auto traffic = unit->getTrafficFrom (logged);
        // Keeps only the messages up to timeMs. Later ones are not counted, so a later call reads
        // them again.
        traffic.erase (std::find_if_not (traffic.begin(), traffic.end(), crossedBy), traffic.end());
        logged += traffic.size();

        for (auto& message : traffic)
            fresh.push_back ({ serialNo, std::move (message) });
    }

    // Merges all units by time. stable_sort keeps equal times in map order, which is ascending
    // serial.
    std::stable_sort (fresh.begin(), fresh.end(),
                      [] (const Pending& a, const Pending& b) { return a.message.time < b.message.time; });

    for (const auto& item : fresh)
    {
        const auto toUnit = item.message.direction == Direction::toUnit;
        const SysexText::Bytes bytes (item.message.bytes.begin(), item.message.bytes.end());
        // Each message is logged at its own time, not at the time of the line that flushed it.
        log.add (toMilliseconds (item.message.time), toUnit ? Kind::toUnit : Kind::fromUnit,
                 (toUnit ? "to " : "from ") + unitName (item.serialNo),
                 SysexText::toHex (bytes) + "  " + SysexText::describe (bytes, toUnit));
    }
}

void SessionRunner::watchManager()
{
    // The manager may not exist yet, in which case nothing is watched until a later create.
    auto* manager = juce::MidiManager::getInstanceWithoutCreating();

    if (manager == watchedManager)
        return;

    watchedManager = manager;

    if (manager != nullptr)
        manager->addConnectionListListener (this);
}

void SessionRunner::connectionListChanged()
{
    juce::StringArray rows;

    // Called only while registered, and registration happens only with a non-null manager.
    const auto list = watchedManager->getConnectionList();

    for (const auto* row : *list)
    {
        juce::String holder = "free";

        // A row whose listener is an instance's bridge is taken by that instance. Another listener
        // shows as "taken", no listener as "free", and an empty list as "none".
        for (auto& [name, hosted] : instances)
            if (row->listener != nullptr && row->listener == hosted->getInstance().getBridge())
                holder = "taken by " + name;

        if (row->listener != nullptr && holder == "free")
            holder = "taken";

        rows.add (unitName (row->serialNo) + " " + holder);
    }

    write (Kind::connection, {},
           "units listed: " + (rows.isEmpty() ? juce::String ("none") : rows.joinIntoString (", ")));
}
