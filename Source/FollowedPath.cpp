#include "FollowedPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// As many links as the system follows on one whole path before it calls the path a loop.
constexpr int maxLinks = 40;

// A folder is held only to look names up in it: passing through needs no permission to read it, as
// with the system's own walk.
constexpr int folderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

/** The text of a name in a folder, both without links: ".." can then be taken back as text. */
std::string join (const std::string& folder, const std::string& component)
{
    if (component == "." || (component == ".." && folder == "/"))
        return folder;

    const auto slash = folder.rfind ('/');
    const auto last = slash == std::string::npos ? folder : folder.substr (slash + 1);

    if (component == ".." && ! last.empty() && last != "..")
        return slash == std::string::npos ? "." : folder.substr (0, std::max<size_t> (slash, 1));

    if (folder.empty() || folder == ".")
        return component;

    return folder.back() == '/' ? folder + component : folder + "/" + component;
}

/** The rest of a text after its first name and the slashes that follow it. */
std::string afterFirstName (const std::string& text, size_t slash)
{
    return slash == std::string::npos ? std::string()
                                      : text.substr (std::min (text.find_first_not_of ('/', slash), text.size()));
}
} // namespace

FollowedPath::FollowedPath (const std::string& path)
{
    if (path.empty())
    {
        problem = "no file is named (the path is empty)";
        return;
    }

    folder = ::open (".", folderFlags);
    std::string rest;

    if (folder < 0)
        problem = fail (errno, ".");
    else if (startText (path, rest))
        follow (rest);
}

FollowedPath::~FollowedPath()
{
    if (folder >= 0)
        ::close (folder);
}

juce::String FollowedPath::getShownFolder() const
{
    return show (shownFolder.empty() ? "." : shownFolder);
}

// The path, or a link's text, from its start: one that starts with a slash starts at the root, any other
// in the folder reached so far (the one the link lies in).
bool FollowedPath::startText (const std::string& text, std::string& rest)
{
    if (text.front() != '/')
    {
        rest = text;
        return true;
    }

    const auto root = ::open ("/", folderFlags);

    if (root < 0)
    {
        problem = fail (errno, "/");
        return false;
    }

    ::close (folder);
    folder = root;
    shownFolder = "/";
    rest = text.substr (std::min (text.find_first_not_of ('/'), text.size()));
    return true;
}

void FollowedPath::follow (std::string rest)
{
    for (;;)
    {
        // The path, or the text of the link in its last place, names a folder ("x/", ".", "..", "/"): the
        // folder itself is what is there.
        if (rest.empty())
        {
            name = ".";
            exists = ::fstat (folder, &existing) == 0;

            if (! exists)
                problem = fail (errno, name);

            return;
        }

        const auto slash = rest.find ('/');
        const auto component = rest.substr (0, slash);
        const auto after = afterFirstName (rest, slash);
        const auto isLast = slash == std::string::npos && component != "." && component != "..";
        struct stat info
        {
        };

        if (::fstatat (folder, component.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        {
            const auto error = errno;

            // Nothing there yet: the name a save creates.
            if (isLast && error == ENOENT)
                name = component;
            else
                problem = fail (error, component);

            return;
        }

        if (S_ISLNK (info.st_mode))
        {
            std::string text (PATH_MAX, '\0');
            const auto length = ::readlinkat (folder, component.c_str(), text.data(), text.size());

            if (++linksFollowed > maxLinks || length <= 0 || (size_t) length == text.size())
            {
                problem = fail (linksFollowed > maxLinks ? ELOOP
                                : length < 0             ? errno
                                : length == 0            ? ENOENT
                                                         : ENAMETOOLONG,
                                component);
                return;
            }

            // The link's text takes its place, and what followed it in the path follows the text.
            text.resize ((size_t) length);

            if (! startText (slash == std::string::npos ? text : text + "/" + after, rest))
                return;

            continue;
        }

        if (isLast)
        {
            name = component;
            existing = info;
            exists = true;
            return;
        }

        if (! S_ISDIR (info.st_mode))
        {
            problem = fail (ENOTDIR, component);
            return;
        }

        if (! enter (component))
            return;

        rest = after;
    }
}

bool FollowedPath::enter (const std::string& component)
{
    const auto next = ::openat (folder, component.c_str(), folderFlags);

    if (next < 0)
    {
        problem = fail (errno, component);
        return false;
    }

    ::close (folder);
    folder = next;
    shownFolder = join (shownFolder, component);
    return true;
}

juce::String FollowedPath::fail (int error, const std::string& component) const
{
    const auto at = show (join (shownFolder, component));

    switch (error)
    {
        case ENOENT: return "the folder " + at + " does not exist";
        case ENOTDIR: return at + " is a file, not a folder";
        case EACCES: return "the folder " + getShownFolder() + " may not be entered (permission denied)";
        case ELOOP: return "the link leads nowhere: it loops";
        case ENAMETOOLONG: return "the name is too long for the system";
        default: return "cannot follow the path at " + at + ": " + juce::String (std::strerror (error));
    }
}

juce::String FollowedPath::getLastName (const juce::String& path)
{
    const auto trimmed = path.trimCharactersAtEnd ("/");
    return trimmed.isEmpty() ? path : path.substring (trimmed.lastIndexOfChar ('/') + 1);
}

juce::String FollowedPath::show (const std::string& bytes)
{
    if (juce::CharPointer_UTF8::isValidString (bytes.data(), (int) bytes.size()))
        return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());

    juce::String text;

    for (const auto byte : bytes)
        text += (unsigned char) byte < 0x80
                    ? juce::String::charToString ((juce::juce_wchar) byte)
                    : "\\x" + juce::String::toHexString ((int) (unsigned char) byte).paddedLeft ('0', 2);

    return text;
}
