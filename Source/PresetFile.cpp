/*
 * Saves the session state to, and loads it from, a path the user chose. A save goes to that path
 * with its suffix swapped for the preset extension. It refuses to overwrite a differently named
 * existing file unless confirmed, and writes through FileReplacer. A load reads through
 * RegularFileReader, capped at StateReader::maxBytes, and passes the bytes to the instance's
 * parameters. Each failure is a Result naming the file and the reason.
 */
#include "PresetFile.h"

#include "FileReplacer.h"
#include "FollowedPath.h"
#include "PluginInstance.h"
#include "RegularFileReader.h"
#include "StateReader.h"

#include <sys/stat.h>

// The name is what follows the last "/", and only its last dot-suffix is swapped: "a/b.c.txt"
// gives "a/b.c.vqrp" and "a/b" gives "a/b.vqrp". "a/" and "a/.." come back unchanged.
juce::String PresetFile::getSaveTarget (const juce::String& chosen)
{
    const auto name = chosen.fromLastOccurrenceOf ("/", false, false);

    if (name.isEmpty() || name == "." || name == "..")
        return chosen;

    const auto stem = name.containsChar ('.') ? name.upToLastOccurrenceOf (".", false, false) : name;
    return chosen.dropLastCharacters (name.length()) + stem + extension;
}

bool PresetFile::replacesAnotherFile (const juce::String& chosen)
{
    const auto target = getSaveTarget (chosen);
    struct stat info
    {
    };

    // True only when the target differs from the chosen text and stat, which follows links, finds
    // a regular file there. Choosing "p/x.vqrp" never counts; "p/x.txt" counts when "p/x.vqrp"
    // exists.
    return target != chosen && ::stat (target.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

juce::Result PresetFile::save (juce::AudioProcessor& processor, const juce::String& chosen,
                               bool replacingAnotherFileConfirmed)
{
    const auto target = getSaveTarget (chosen);
    const auto name = FollowedPath::getLastName (target);
    const auto fail = [&name] (const juce::String& reason)
    { return juce::Result::fail (name + " was not saved: " + reason); };

    if (replacesAnotherFile (chosen) && ! replacingAnotherFileConfirmed)
        return fail (name + " exists and is not the file chosen; not replaced");

    // The state is fetched only after the overwrite check, so a refused save never asks the
    // processor for it.
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    // An empty file would be no preset: the one there is kept instead.
    if (state.isEmpty())
        return fail ("the state is empty; nothing written");

    const auto result = FileReplacer::replace (target, [&state] (juce::OutputStream& out)
                                               { return out.write (state.getData(), state.getSize()); });
    // A FileReplacer failure gets the same "was not saved" prefix; success passes through as it
    // is.
    return result.failed() ? fail (result.getErrorMessage()) : result;
}

juce::Result PresetFile::load (PlemvoPluginInstance& instance, const juce::String& chosen)
{
    const auto fail = [name = FollowedPath::getLastName (chosen)] (const juce::String& reason)
    { return juce::Result::fail (name + " was not loaded: " + reason); };

    juce::MemoryBlock bytes;

    if (const auto result = RegularFileReader::read (chosen, StateReader::maxBytes, bytes); result.failed())
        return fail (result.getErrorMessage());

    if (bytes.isEmpty())
        return fail ("the file is empty");

    if (! instance.getPlemvoParams().setStateInformation (bytes.getData(), (int) bytes.getSize()))
        return fail ("the file is not a preset: nothing in it could be applied");

    return juce::Result::ok();
}
