#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <sys/stat.h>

/** Where a path leads, found as the system finds it: from the path's bytes, name by name, each link read
    in the folder it really lies in and followed from there, each ".." taken from the folder really
    reached, and no more than the system's 40 links on the whole way. juce::File shortens
    "dir/link/../x" as text to "dir/x", a file the system does not name; this never does.

    The path ends in a name in a folder that is held open, so that whatever is done with the name (a file
    put in its place) is done relative to that folder, however the path that led there changes meanwhile.
    A link in the last place is followed too: the name is the one the link leads to. A path that ends
    in a folder ("x/", ".", "..") ends in the name "." of that folder, which is there as a folder.
*/
class FollowedPath
{
public:
    explicit FollowedPath (const std::string& path);
    ~FollowedPath();

    /** Why the path leads to no name in a folder, in words for the user; empty when it does. */
    const juce::String& getProblem() const noexcept { return problem; }

    /** The folder the path ends in, open for use with the *at calls (not for reading). */
    int getFolder() const noexcept { return folder; }

    /** The last name, as the system has it (bytes, UTF-8 or not). */
    const std::string& getName() const noexcept { return name; }

    /** The folder as reached, every link on the way replaced by its text, to name it to the user. */
    juce::String getShownFolder() const;

    /** What is there under the name, links not followed; nothing when the name is free. */
    const struct stat* getExisting() const noexcept { return exists ? &existing : nullptr; }

    /** The name a path ends in, as written ("x/" for "dir/x/"), to name the path to the user. */
    static juce::String getLastName (const juce::String& path);

    /** Bytes as text for the user: UTF-8 as it reads, any other byte as \xNN. */
    static juce::String show (const std::string& bytes);

private:
    void follow (std::string rest);
    bool startText (const std::string& text, std::string& rest);
    bool enter (const std::string& component);
    juce::String fail (int error, const std::string& component) const;

    juce::String problem;
    int folder = -1;
    std::string shownFolder, name;
    struct stat existing
    {
    };
    bool exists = false;
    int linksFollowed = 0;

    JUCE_DECLARE_NON_COPYABLE (FollowedPath)
};
