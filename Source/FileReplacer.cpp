#include "FileReplacer.h"

#include "FollowedPath.h"
#include "RegularFileReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** The attributes (STATX_ATTR_*) the system reports of a name in a folder, or of the folder itself. */
juce::uint64 readAttributes (int folder, const char* name, int flags)
{
    struct statx info
    {
    };

    return ::statx (folder, name, flags, 0, &info) == 0 ? info.stx_attributes & info.stx_attributes_mask : 0;
}

/** Why the name may not be replaced whoever asks, root too: it or its folder is immutable, or append-only
    (chattr +i, +a). Seen before anything is written: an append-only folder would not even let the new
    file be removed again. */
juce::String findAttributeProblem (const FollowedPath& destination)
{
    if (destination.getExisting() != nullptr)
    {
        const auto own = readAttributes (destination.getFolder(), destination.getName().c_str(), AT_SYMLINK_NOFOLLOW);

        if ((own & STATX_ATTR_IMMUTABLE) != 0)
            return "it is immutable: the system lets nobody replace it (chattr +i)";

        if ((own & STATX_ATTR_APPEND) != 0)
            return "it is append-only: the system lets it only grow, never be replaced (chattr +a)";
    }

    const auto folders = readAttributes (destination.getFolder(), "", AT_EMPTY_PATH);
    const auto folder = "the folder " + destination.getShownFolder();

    if ((folders & STATX_ATTR_IMMUTABLE) != 0)
        return folder + " is immutable: the system lets nobody add or replace a file in it (chattr +i)";

    if ((folders & STATX_ATTR_APPEND) != 0)
        return folder + " is append-only: the system lets files only be added to it, never replaced (chattr +a)";

    return {};
}

/** Why the system refused a new file in the folder, or its move into the name's place. */
juce::String describeRefusal (int error, const FollowedPath& destination)
{
    struct stat folder
    {
    };

    // In a sticky folder (as /tmp) a file may be replaced by its owner and the folder's only.
    if (error == EPERM && destination.getExisting() != nullptr && ::fstat (destination.getFolder(), &folder) == 0 &&
        (folder.st_mode & S_ISVTX) != 0)
        return "the folder " + destination.getShownFolder() +
               " is sticky: the system lets only the file's owner or the folder's replace it";

    return FileReplacer::describeWriteError (error, destination.getShownFolder());
}

bool writeWhole (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto n = ::write (fd, data, size);

        if (n < 0 && errno == EINTR)
            continue;

        if (n <= 0)
        {
            // A write that makes no way without an error can only have met the end of the space.
            if (n == 0)
                errno = ENOSPC;

            return false;
        }

        data += n;
        size -= (size_t) n;
    }

    return true;
}

/** Gives the new file the old one's owner, group and permissions: the owner only a privileged process
    may give, the group one of the process's groups; the permissions last, as a change of owner clears
    set-user-ID bits. */
void takeOwnerAndPermissions (int fd, const struct stat& old)
{
    const auto ownerOrGroupKept = fchown (fd, old.st_uid, old.st_gid) == 0 || fchown (fd, (uid_t) -1, old.st_gid) == 0;
    juce::ignoreUnused (ownerOrGroupKept);
    fchmod (fd, old.st_mode & 07777);
}
} // namespace

juce::String FileReplacer::describeWriteError (int error, const juce::String& folder)
{
    switch (error)
    {
        case ENOSPC:
        case EDQUOT: return "the disk is full";
        case EFBIG: return "the file would be larger than the system lets this process write";
        case EROFS:
        case EACCES: return "the folder " + folder + " is read-only";
        default: return "cannot write in " + folder + ": " + juce::String (std::strerror (error));
    }
}

std::string FileReplacer::temporaryName (const std::string& targetName, const std::string& suffix, size_t maxBytes)
{
    auto length = std::min (targetName.size(), maxBytes - std::min (maxBytes, suffix.size() + 1));

    // A cut before a continuation byte would leave a character in pieces.
    while (length > 0 && length < targetName.size() && (targetName[length] & 0xc0) == 0x80)
        --length;

    return "." + targetName.substr (0, length) + suffix;
}

juce::Result FileReplacer::replace (const juce::String& path, const WriteContent& writeContent)
{
    const auto fail = [] (const juce::String& reason) { return juce::Result::fail (reason); };
    const FollowedPath destination (path.toStdString());

    if (destination.getProblem().isNotEmpty())
        return fail (destination.getProblem());

    if (const auto* old = destination.getExisting())
        if (const auto kind = RegularFileReader::checkKind (old->st_mode); kind.failed())
            return kind;

    if (const auto problem = findAttributeProblem (destination); problem.isNotEmpty())
        return fail (problem);

    // The content is made whole first: a writer that fails half-way leaves nothing on the disk.
    juce::MemoryOutputStream content;

    if (! writeContent (content))
        return fail ("the data could not be written");

    const auto folder = destination.getFolder();
    const auto& name = destination.getName();
    const auto maxName = (size_t) juce::jmax (14L, ::fpathconf (folder, _PC_NAME_MAX));
    std::string temporary;
    int fd = -1;

    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt)
    {
        const auto suffix =
            "_temp" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()).paddedLeft ('0', 8);
        temporary = temporaryName (name, suffix.toStdString(), maxName);
        fd = ::openat (folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

        if (fd < 0 && errno != EEXIST)
            return fail (describeRefusal (errno, destination));
    }

    if (fd < 0)
        return fail (describeRefusal (EEXIST, destination));

    if (const auto* old = destination.getExisting())
        takeOwnerAndPermissions (fd, *old);

    auto written =
        writeWhole (fd, static_cast<const char*> (content.getData()), content.getDataSize()) && ::fsync (fd) == 0;
    auto error = errno;

    if (::close (fd) != 0 && written)
        written = false, error = errno;

    if (written && ::renameat (folder, temporary.c_str(), folder, name.c_str()) == 0)
        return juce::Result::ok();

    if (written)
        error = errno;

    ::unlinkat (folder, temporary.c_str(), 0);
    return fail (describeRefusal (error, destination));
}
