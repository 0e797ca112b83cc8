#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string>

/** Replaces a file whole or not at all: the content goes into a new file beside the target, which takes
    the target's place only once every byte reached the disk. A write that fails half-way (a full disk)
    leaves the file that was there as it was, and no new file behind.

    The path is followed as the system follows it (FollowedPath): a link on the way or in the last place
    (a dangling one too) is read in the folder it really lies in, and the file it leads to is replaced
    beside itself, so the link stays a link. The folder is held open from then on, so the new file is
    made and put in place in that folder whatever happens to the path meanwhile. The new file takes the
    old one's permissions, and its owner and group as far as the process may give them. A file with
    several hard links is replaced under the name written to only: its other names keep the old content,
    as with any save that replaces a file.

    What is not a regular file (a folder, a device, a pipe or a socket) is never replaced, and neither is
    a link that loops, nor a file the system keeps from being replaced (immutable or append-only, or its
    folder so).
*/
class FileReplacer
{
public:
    /** Writes the content into the stream; false when it could not give all of it. */
    using WriteContent = std::function<bool (juce::OutputStream&)>;

    /** Replaces the file the path names with what writeContent gives; a failure says why in words for
        the user, and leaves the file as it was. The path is taken byte for byte, never shortened as text. */
    static juce::Result replace (const juce::String& path, const WriteContent& writeContent);

    /** The reason told for a system error (errno) of a write into the folder. */
    static juce::String describeWriteError (int error, const juce::String& folder);

    /** The hidden name of the new file beside a target of this name, within the system's longest name:
        the name is shortened as far as the suffix needs, never within a UTF-8 character. */
    static std::string temporaryName (const std::string& targetName, const std::string& suffix, size_t maxBytes);
};
