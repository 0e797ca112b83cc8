/*
 * Reads a whole file for the user's commands and refuses anything that is not a regular file or
 * that exceeds the caller's limit. FollowedPath resolves the path into a folder descriptor and a
 * final name. The kind is checked on that, then the name is opened relative to the folder without
 * following a link, checked again with fstat, and read with one byte of headroom. Each errno and
 * each refusal becomes a sentence for the user.
 */
#include "RegularFileReader.h"

#include "FollowedPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::Result describeReadError (int error)
{
    // ENOENT and the two permission errors get fixed wording; any other errno is described by
    // strerror.
    switch (error)
    {
        case ENOENT: return juce::Result::fail ("the file does not exist");
        case EACCES:
        case EPERM: return juce::Result::fail ("it may not be read (permission denied)");
        default: return juce::Result::fail ("it cannot be read: " + juce::String (std::strerror (error)));
    }
}

juce::Result tooLarge (juce::int64 size, size_t maxBytes)
{
    return juce::Result::fail ("the file is too large (" + juce::String (size) + " bytes; at most " +
                               juce::String ((juce::int64) maxBytes) + ")");
}

juce::Result check (const struct stat& info, size_t maxBytes)
{
    if (const auto kind = RegularFileReader::checkKind (info.st_mode); kind.failed())
        return kind;

    if ((juce::uint64) info.st_size > maxBytes)
        return tooLarge ((juce::int64) info.st_size, maxBytes);

    return juce::Result::ok();
}

juce::Result readAll (int fd, size_t maxBytes, juce::MemoryBlock& bytes)
{
    // One byte more than allowed is asked for, so that a file growing meanwhile is still refused.
    bytes.setSize (maxBytes + 1);
    size_t got = 0;

    while (got < bytes.getSize())
    {
        const auto n = ::read (fd, static_cast<char*> (bytes.getData()) + got, bytes.getSize() - got);

        // A read interrupted by a signal is retried; n == 0 below marks the end of the file.
        if (n < 0 && errno == EINTR)
            continue;

        if (n < 0)
            return juce::Result::fail ("the file could not be read to its end: " +
                                       juce::String (std::strerror (errno)));

        if (n == 0)
            break;

        got += (size_t) n;
    }

    // With maxBytes 100, a 100-byte file fills 100 of the 101 bytes and passes. A file grown to
    // 150 fills all 101 and is refused, and the message cites 101 rather than its real size.
    bytes.setSize (got);
    return got > maxBytes ? tooLarge ((juce::int64) got, maxBytes) : juce::Result::ok();
}
} // namespace

juce::Result RegularFileReader::checkKind (mode_t mode)
{
    if (S_ISDIR (mode))
        return juce::Result::fail ("it is a folder");

    if (! S_ISREG (mode))
        return juce::Result::fail ("it is not a regular file (a device, a pipe or a socket)");

    return juce::Result::ok();
}

juce::Result RegularFileReader::read (const juce::String& path, size_t maxBytes, juce::MemoryBlock& bytes)
{
    // Cleared first, so every early return leaves bytes empty.
    bytes.reset();
    const FollowedPath file (path.toStdString());

    if (file.getProblem().isNotEmpty())
        return juce::Result::fail (file.getProblem());

    if (file.getExisting() == nullptr)
        return describeReadError (ENOENT);

    // This check uses what FollowedPath gathered, so a folder or device is refused without being
    // opened.
    if (const auto kind = checkKind (file.getExisting()->st_mode); kind.failed())
        return kind;

    // Opened without waiting, and checked again on the open descriptor, so that a pipe with no writer
    // cannot hold the caller and nothing can take the file's place between the check and the read.
    const auto fd = ::openat (file.getFolder(), file.getName().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);

    if (fd < 0)
        return describeReadError (errno);

    struct stat info
    {
    };

    // fstat describes the file actually opened; a failing fstat is worded like a failing open.
    auto result = fstat (fd, &info) != 0 ? describeReadError (errno) : check (info, maxBytes);

    if (result.wasOk())
        result = readAll (fd, maxBytes, bytes);

    ::close (fd);

    // readAll may have filled part of bytes before failing; this empties them.
    if (result.failed())
        bytes.reset();

    return result;
}
