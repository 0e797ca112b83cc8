#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PlemvoPluginInstance;

/** The file side of the preset commands, apart from their dialogs so that anything holding a chosen path
    (the dialogs' callbacks, a headless host, tests) saves and loads the same way.

    A path is taken as the system takes it, byte for byte: a link on the way is followed from where it
    lies, a ".." from the folder really reached, never shortened as text. A preset file holds exactly the
    bytes of the session state. A save or load that fails says why in its result, in words for the user:
    the file's name, what was not done, and the reason.
*/
class PresetFile
{
public:
    static constexpr const char* extension = ".vqrp";
    static constexpr const char* bankExtension = ".vqrb";

    /** The path a save to the chosen path writes: the same name with the extension ".vqrp". A path that
        ends in a folder ("x/", "..") has no name to give it: it stays as it is, and its save is refused. */
    static juce::String getSaveTarget (const juce::String& chosen);

    /** Whether a save to the chosen path would replace an existing file of another name: the dialog's
        overwrite warning covered only the chosen one. */
    static bool replacesAnotherFile (const juce::String& chosen);

    /** Writes the processor's state to getSaveTarget (chosen) through FileReplacer (a link is followed,
        the file's permissions kept), which replaces the target only once every byte is written; on any
        failure the target is left as it was.
        A save that replacesAnotherFile is refused unless the user confirmed it.
    */
    static juce::Result save (juce::AudioProcessor& processor, const juce::String& chosen,
                              bool replacingAnotherFileConfirmed = false);

    /** Reads the file whole and hands the bytes to the instance's state reader. A file that is missing,
        not a regular file, unreadable, empty, too large, not read to its end, or of which nothing could
        be applied fails and changes nothing.
    */
    static juce::Result load (PlemvoPluginInstance& instance, const juce::String& chosen);
};
