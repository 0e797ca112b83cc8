#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The runner's reading and writing of the files a script names, safe on any file a script may give:
    a device, a pipe or a huge file is refused before it is read, and a write that fails half-way (a full
    disk) leaves the file that was there as it was. Each returns an empty text or why it failed.

    Paths are text as written, followed by the system: juce::File would shorten "link/../x" to "x" beside
    the link, a file the system does not name.
*/
struct SessionFiles
{
    /** The path of a name written in a script or on the command line, taken in the folder unless it
        starts at the root: the two are joined as text, never shortened. */
    static juce::String resolve (const juce::String& folder, const juce::String& name);

    /** Reads a regular file (a link to one is followed) of at most maxBytes; anything else is refused
        without waiting on it. */
    static juce::String read (const juce::String& path, size_t maxBytes, juce::MemoryBlock& bytes);

    /** Writes what writeContent gives into a new file beside the file the path names (through a link,
        beside the file it leads to), checks that every byte reached the disk, then puts it in that file's
        place; on any failure the file is left as it was. */
    static juce::String replace (const juce::String& path,
                                 const std::function<bool (juce::OutputStream&)>& writeContent);
};
