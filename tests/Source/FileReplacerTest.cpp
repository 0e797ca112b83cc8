#include "FileReplacer.h"
#include "FolderContents.h"
#include "UnprivilegedFileAccess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// What the system says when it refuses a write, in the words the user is told.
TEST (FileReplacer, AWriteTheSystemRefusesIsToldAsAFullDiskOrAReadOnlyFolderOrWithTheSystemsReason)
{
    const juce::String folder ("/somewhere/presets");
    const auto readOnly = "the folder " + folder + " is read-only";
    const auto withReason = [&folder] (int error)
    { return "cannot write in " + folder + ": " + juce::String (std::strerror (error)); };

    const std::pair<int, juce::String> cases[] = {
        { ENOSPC, "the disk is full" }, { EDQUOT, "the disk is full" }, { EROFS, readOnly },
        { EACCES, readOnly },           { EPERM, withReason (EPERM) },  { EIO, withReason (EIO) },
    };

    for (const auto& [error, reason] : cases)
        EXPECT_EQ (FileReplacer::describeWriteError (error, folder), reason) << std::strerror (error);
}

TEST (FileReplacer, TheTemporaryNameStaysWithinTheLongestNameAndCutsOnlyBetweenCharacters)
{
    const std::string suffix ("_temp01234567");

    EXPECT_EQ (FileReplacer::temporaryName ("sound.vqrp", suffix, 255), ".sound.vqrp" + suffix);

    std::string wide;

    for (int i = 0; i < 127; ++i)
        wide += "\xc3\xa9";

    // Two-byte characters, and bytes that are no UTF-8 at all.
    for (const auto& name : { std::string (255, 'n'), wide, std::string (255, '\xe9') })
    {
        const auto temporary = FileReplacer::temporaryName (name, suffix, 255);
        const auto kept = temporary.size() - 1 - suffix.size();
        EXPECT_LE (temporary.size(), 255u) << name;
        EXPECT_GE (temporary.size(), 254u) << name;
        EXPECT_EQ (temporary, "." + name.substr (0, kept) + suffix);
        EXPECT_NE (name[kept] & 0xc0, 0x80) << "a character was cut in two";
    }
}

namespace
{
class FileReplacerOnDisk : public testing::Test
{
protected:
    juce::File file (const char* name) const { return folder.getChildFile (name); }

    /** A path in the test's folder as written: a "..", a "." or a slash at its end is kept. */
    juce::String path (const juce::String& name) const { return folder.getFullPathName() + "/" + name; }

    /** The same of a name that is bytes, UTF-8 or not. */
    std::string bytesPath (const std::string& name) const
    {
        return folder.getFullPathName().toStdString() + "/" + name;
    }

    void link (const std::string& name, const std::string& linked) const
    {
        ASSERT_EQ (::symlink (linked.c_str(), bytesPath (name).c_str()), 0) << name;
    }

    std::string read (const std::string& name) const
    {
        std::ifstream in (bytesPath (name), std::ios::binary);
        return { std::istreambuf_iterator<char> (in), {} };
    }

    static juce::Result save (const juce::String& target)
    {
        return FileReplacer::replace (target, [] (juce::OutputStream& out)
                                      { return out.writeText ("new", false, false, nullptr); });
    }

    /** Saves to each target, which must be refused with the reason and leave the whole folder as it was. */
    void expectRefused (const std::vector<const char*>& targets, const juce::String& reason) const
    {
        const auto before = vqtest::describeFolder (folder);

        for (const auto* target : targets)
            EXPECT_EQ (save (path (target)).getErrorMessage(), reason) << target;

        EXPECT_EQ (vqtest::describeFolder (folder), before);
    }

    /** Saves to the target, which must put the new content in the file written (a name in the folder) and
        change nothing else in the whole folder: every link stays as it was. */
    void expectSaved (const juce::String& target, const std::string& written) const
    {
        const auto withoutWritten = [&written] (std::vector<std::string> lines)
        {
            lines.erase (std::remove_if (lines.begin(), lines.end(),
                                         [&written] (const std::string& line)
                                         { return line.rfind (written + ": ", 0) == 0; }),
                         lines.end());
            return lines;
        };

        const auto before = withoutWritten (vqtest::describeFolder (folder));
        const auto result = save (path (target));
        ASSERT_TRUE (result.wasOk()) << target << ": " << result.getErrorMessage();
        EXPECT_EQ (read (written), "new") << target;
        EXPECT_EQ (withoutWritten (vqtest::describeFolder (folder)), before) << target;
    }

    const vqtest::ScratchFolder scratch;
    const juce::File& folder = scratch.folder;
};
} // namespace

// A save would put a regular file in the node's place: a device of the machine, or a pipe or socket
// another program is reading from.
TEST_F (FileReplacerOnDisk, ASaveOntoAPipeOrASocketDirectlyOrThroughALinkIsRefusedAndChangesNothing)
{
    ASSERT_TRUE (file ("other.vqrp").replaceWithText ("another preset"));
    ASSERT_TRUE (vqtest::makeSpecialFile (vqtest::SpecialFile::pipe, file ("pipe.vqrp")));
    ASSERT_TRUE (vqtest::makeSpecialFile (vqtest::SpecialFile::socket, file ("socket.vqrp")));
    link ("to-pipe.vqrp", "pipe.vqrp");
    link ("to-socket.vqrp", "socket.vqrp");

    expectRefused ({ "pipe.vqrp", "socket.vqrp", "to-pipe.vqrp", "to-socket.vqrp" },
                   "it is not a regular file (a device, a pipe or a socket)");
}

TEST_F (FileReplacerOnDisk, ASaveOntoADeviceDirectlyOrThroughALinkIsRefusedAndChangesNothing)
{
    if (! vqtest::makeSpecialFile (vqtest::SpecialFile::device, file ("null.vqrp")))
        GTEST_SKIP() << "this process may not make a device node (mknod c 1 3): " << std::strerror (errno);

    ASSERT_TRUE (file ("other.vqrp").replaceWithText ("another preset"));
    link ("to-null.vqrp", "null.vqrp");

    expectRefused ({ "null.vqrp", "to-null.vqrp" }, "it is not a regular file (a device, a pipe or a socket)");
}

// Two links naming each other, a link naming itself, and a folder that is a loop.
TEST_F (FileReplacerOnDisk, ASaveThroughALinkThatLoopsIsRefusedAndLeavesTheLinksAsTheyWere)
{
    ASSERT_TRUE (file ("other.vqrp").replaceWithText ("another preset"));
    link ("a.vqrp", "b.vqrp");
    link ("b.vqrp", "a.vqrp");
    link ("self.vqrp", "self.vqrp");
    link ("round", "round");

    expectRefused ({ "a.vqrp", "b.vqrp", "self.vqrp", "round/sound.vqrp" }, "the link leads nowhere: it loops");
}

// linkdir -> real/dir and real/dir/p.vqrp -> ../target.vqrp: the system reads linkdir/p.vqrp as
// real/target.vqrp, so a save writes that file and not ./target.vqrp, as the path written would suggest.
TEST_F (FileReplacerOnDisk, ALinkInALinkedFolderIsFollowedFromTheFolderItReallyLiesIn)
{
    ASSERT_TRUE (file ("real/dir").createDirectory());
    ASSERT_TRUE (file ("real/target.vqrp").replaceWithText ("old"));
    ASSERT_TRUE (file ("target.vqrp").replaceWithText ("unrelated"));
    link ("linkdir", "real/dir");
    link ("real/dir/p.vqrp", "../target.vqrp");
    link ("real/dir/fresh.vqrp", "../fresh.vqrp");

    for (const auto* name : { "linkdir/p.vqrp", "linkdir/fresh.vqrp" })
    {
        ASSERT_TRUE (save (path (name)).wasOk()) << name;
        EXPECT_EQ (file (name).loadFileAsString(), juce::String ("new"))
            << "the file the system reads through " << name;
    }

    EXPECT_EQ (file ("real/target.vqrp").loadFileAsString(), juce::String ("new"));
    EXPECT_EQ (file ("real/fresh.vqrp").loadFileAsString(), juce::String ("new"));
    EXPECT_EQ (file ("target.vqrp").loadFileAsString(), juce::String ("unrelated"));
    EXPECT_FALSE (file ("fresh.vqrp").exists());
    EXPECT_TRUE (file ("real/dir/p.vqrp").isSymbolicLink());
    EXPECT_TRUE (file ("real/dir/fresh.vqrp").isSymbolicLink());
}

// A link is bytes: its text names a file whether it reads as UTF-8 or not, even when it stops in the
// middle of a character, and the save writes the file those bytes name, beside it.
TEST_F (FileReplacerOnDisk, ALinkWhoseTextIsNotUtf8LeadsToTheFileItsBytesName)
{
    ASSERT_TRUE (file ("sub").createDirectory());
    const std::string texts[] = { "caf\xe9", "cut\xc3", "four\xf0\x9f\x8e", "\xff\xfe.vqrp", "sub/\xe9t\xe9" };

    {
        std::ofstream old (bytesPath ("caf\xe9"), std::ios::binary);
        old << "old";
    }

    for (size_t i = 0; i < std::size (texts); ++i)
        link ("link" + std::to_string (i), texts[i]);

    for (size_t i = 0; i < std::size (texts); ++i)
        expectSaved ("link" + juce::String (i), texts[i]);

    // Ending in a slash, the text names a folder: one that is there, or one that is not.
    ASSERT_EQ (::mkdir (bytesPath ("\xf0\xf0").c_str(), 0755), 0);
    link ("to-folder", "\xf0\xf0/");
    link ("to-nothing", "\xf0\xe9/");
    expectRefused ({ "to-folder" }, "it is a folder");
    expectRefused ({ "to-nothing" }, "the folder " + path ("\\xf0\\xe9") + " does not exist");
}

// lnk -> real/sub: the system takes lnk/.. as real, the folder above the one the link leads to, and not
// as the folder the link lies in, which juce::File's text would make of it.
TEST_F (FileReplacerOnDisk, ADotDotAfterALinkedFolderGoesUpFromTheFolderTheLinkLeadsTo)
{
    ASSERT_TRUE (file ("real/sub").createDirectory());
    ASSERT_TRUE (file ("real/x").replaceWithText ("old"));
    ASSERT_TRUE (file ("x").replaceWithText ("unrelated"));
    ASSERT_TRUE (file ("fresh").createDirectory());
    link ("lnk", "real/sub");
    link ("absolute", path ("real/sub").toStdString());
    link ("up", "lnk/..");
    link ("fresh/back", "../lnk/../y");

    for (const auto& [target, written] : { std::pair<juce::String, std::string> { "lnk/../x", "real/x" },
                                           { "lnk/./../x", "real/x" },
                                           { "absolute/../x", "real/x" },
                                           { "up/x", "real/x" },
                                           { "lnk/../new", "real/new" },
                                           { "fresh/back", "real/y" },
                                           { "absolute/../../real/sub/../z", "real/z" } })
        expectSaved (target, written);

    EXPECT_EQ (read ("x"), "unrelated");
    EXPECT_FALSE (file ("new").exists());
    EXPECT_FALSE (file ("y").exists());
}

// The system takes "FILE/" as a folder, so neither FILE nor a file a link there leads to is replaced.
TEST_F (FileReplacerOnDisk, APathEndingInASlashNamesAFolderAndNeverTheFileBeforeTheSlash)
{
    ASSERT_TRUE (file ("plain").replaceWithText ("keep"));
    ASSERT_TRUE (file ("sub").createDirectory());
    link ("to-plain", "plain");
    link ("to-plain-slash", "plain/");
    link ("to-sub", "sub");

    const std::pair<const char*, juce::String> cases[] = {
        { "plain/", path ("plain") + " is a file, not a folder" },
        { "plain//", path ("plain") + " is a file, not a folder" },
        { "to-plain/", path ("plain") + " is a file, not a folder" },
        { "to-plain-slash", path ("plain") + " is a file, not a folder" },
        { "plain/.", path ("plain") + " is a file, not a folder" },
        { "sub/", "it is a folder" },
        { "to-sub/", "it is a folder" },
        { "to-sub", "it is a folder" },
        { "sub/..", "it is a folder" },
        { "missing/", "the folder " + path ("missing") + " does not exist" },
    };

    for (const auto& [target, reason] : cases)
        expectRefused ({ target }, reason);
}

// The system follows at most 40 links on a whole path, in its folders and in its last name together.
TEST_F (FileReplacerOnDisk, AChainOfFortyLinksIsFollowedAndOneOfFortyOneIsALoop)
{
    ASSERT_TRUE (file ("real").createDirectory());
    ASSERT_TRUE (file ("target").replaceWithText ("old"));
    ASSERT_TRUE (file ("real/inner").replaceWithText ("old"));
    link ("l1", "target");
    link ("d1", "real");
    link ("real/i1", "inner");

    for (int i = 2; i <= 41; ++i)
    {
        link ("l" + std::to_string (i), "l" + std::to_string (i - 1));
        link ("d" + std::to_string (i), "d" + std::to_string (i - 1));
        link ("real/i" + std::to_string (i), "i" + std::to_string (i - 1));
    }

    expectSaved ("l40", "target");
    expectSaved ("d20/i20", "real/inner");
    expectSaved ("d39/i1", "real/inner");
    expectSaved ("d40/inner", "real/inner");

    expectRefused ({ "l41", "d20/i21", "d21/i20", "d40/i1", "d41/inner" }, "the link leads nowhere: it loops");
}

namespace
{
/** Marks a file or folder immutable or append-only (FS_IOC_SETFLAGS, chattr's call) while it lives, so
    that the test's folder can be removed afterwards. */
class FileAttribute
{
public:
    FileAttribute (const juce::File& file, int attribute)
        : path (file.getFullPathName().toStdString())
    {
        const auto fd = ::open (path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        int flags = 0;
        set = fd >= 0 && ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags |= attribute, true) &&
              ::ioctl (fd, FS_IOC_SETFLAGS, &flags) == 0;
        error = errno;

        if (fd >= 0)
            ::close (fd);
    }

    ~FileAttribute()
    {
        const auto fd = ::open (path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        int flags = 0;

        if (set && fd >= 0 && ::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0)
        {
            flags &= ~(FS_IMMUTABLE_FL | FS_APPEND_FL);
            ::ioctl (fd, FS_IOC_SETFLAGS, &flags);
        }

        if (fd >= 0)
            ::close (fd);
    }

    bool set = false;
    int error = 0;

private:
    const std::string path;
};
} // namespace

// These bind root too; only a process that may set them (root, on a file system that has them) can make
// the test's files so.
TEST_F (FileReplacerOnDisk, AnImmutableOrAppendOnlyFileOrFolderIsRefusedWithThatReasonAndChangesNothing)
{
    for (const auto* name : { "frozen", "growing", "frozen-folder/sound", "growing-folder/sound" })
    {
        ASSERT_TRUE (file (name).getParentDirectory().createDirectory());
        ASSERT_TRUE (file (name).replaceWithText ("old"));
    }

    const FileAttribute frozen (file ("frozen"), FS_IMMUTABLE_FL);

    if (! frozen.set)
        GTEST_SKIP() << "this process may not mark a file immutable here: " << std::strerror (frozen.error);

    const FileAttribute growing (file ("growing"), FS_APPEND_FL);
    const FileAttribute frozenFolder (file ("frozen-folder"), FS_IMMUTABLE_FL);
    const FileAttribute growingFolder (file ("growing-folder"), FS_APPEND_FL);
    ASSERT_TRUE (growing.set && frozenFolder.set && growingFolder.set);

    const std::pair<const char*, juce::String> cases[] = {
        { "frozen", "it is immutable: the system lets nobody replace it (chattr +i)" },
        { "growing", "it is append-only: the system lets it only grow, never be replaced (chattr +a)" },
        { "frozen-folder/sound", "the folder " + path ("frozen-folder") +
                                     " is immutable: the system lets nobody add or replace a file in it (chattr +i)" },
        { "frozen-folder/new", "the folder " + path ("frozen-folder") +
                                   " is immutable: the system lets nobody add or replace a file in it (chattr +i)" },
        { "growing-folder/sound",
          "the folder " + path ("growing-folder") +
              " is append-only: the system lets files only be added to it, never replaced (chattr +a)" },
    };

    for (const auto& [target, reason] : cases)
        expectRefused ({ target }, reason);
}

// Permissions and the sticky rule do not bind root, which the set-up runs as: there the save is made
// with the file access of an ordinary user, as the test's thread alone.
TEST_F (FileReplacerOnDisk, AFileOfAnotherUserInAStickyFolderOrAFolderThatMayNotBeEnteredIsRefusedWithThatReason)
{
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);
    ASSERT_TRUE (file ("shared").createDirectory());
    ASSERT_EQ (::chmod (path ("shared").toRawUTF8(), 01777), 0);
    ASSERT_TRUE (file ("shared/theirs").replaceWithText ("theirs"));
    ASSERT_TRUE (file ("closed").createDirectory());
    ASSERT_EQ (::chmod (path ("closed").toRawUTF8(), 0700), 0);
    ASSERT_TRUE (file ("closed/sound").replaceWithText ("old"));

    struct stat theirs
    {
    };
    ASSERT_EQ (::stat (path ("shared/theirs").toRawUTF8(), &theirs), 0);
    ASSERT_NE (theirs.st_uid, vqtest::UnprivilegedFileAccess::nobody) << "the file must be another user's";

    const auto sticky = "the folder " + path ("shared") +
                        " is sticky: the system lets only the file's owner or the folder's replace it";
    const auto closed = "the folder " + path ("closed") + " may not be entered (permission denied)";
    const auto before = vqtest::describeFolder (folder);

    {
        const vqtest::UnprivilegedFileAccess asAnOrdinaryUser;
        ASSERT_TRUE (asAnOrdinaryUser.bindsPermissions()) << "the thread's file access stayed root's";

        EXPECT_EQ (save (path ("shared/theirs")).getErrorMessage(), sticky);
        EXPECT_EQ (save (path ("closed/sound")).getErrorMessage(), closed);
        EXPECT_EQ (save (path ("closed/new")).getErrorMessage(), closed);
    }

    EXPECT_EQ (vqtest::describeFolder (folder), before);
}
