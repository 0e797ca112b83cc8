/*
 * Tests the preset file layer against real files in a fresh temporary folder, with a fresh plugin
 * instance per test. Saves must write exactly the bytes of getStateInformation under a forced
 * extension, replace an old file whole, follow symbolic links, keep permissions and leave no stray
 * files. Loads must refuse empty, missing, special, oversized or unreadable files with a reason,
 * and change no parameter. The size limit is checked through both setStateInformation and
 * PresetFile::load. SetUp moves two parameters and records all values in held, which several tests
 * compare against.
 */
#include "MessageLoop.h"
#include "UnprivilegedFileAccess.h"

#include "ParamTools.h"
#include "PluginInstance.h"
#include "PresetFile.h"
#include "StateReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Members are built in declaration order: folderHolder before folder, then the instance. Each test
// therefore gets its own directory and its own plugin.
class PresetFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Moving two parameters off their defaults makes a saved state differ from a fresh
        // instance's. Another instance that loads it shows whether values really travelled.
        params().setParamValue (nullptr, ParamData::eq1Gain1, 0.75f);
        params().setParamValue (nullptr, ParamData::lpf1, 1.0f);
        // Drained before reading, so changes the manager queued for the message thread are in
        // held.
        vqtest::drainMessageLoop();
        held = values();
    }

    PlemvoParamsManager& params() { return instance->getPlemvoParams(); }

    // All parameter values in index order, compared as a whole vector so any single changed
    // parameter fails the check.
    std::vector<float> values()
    {
        std::vector<float> result;

        for (int i = 0; i < ParamData::numParams; ++i)
            result.push_back (params().getParamValue (i));

        return result;
    }

    // The bytes a host would store for the session; saved files are compared with it byte for
    // byte.
    juce::MemoryBlock state()
    {
        juce::MemoryBlock block;
        instance->getStateInformation (block);
        return block;
    }

    /** The folder's entries, hidden ones included, so that a temporary file left behind shows. */
    juce::StringArray filesIn (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& entry :
             juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());

        // Sorted case-sensitively in ascending order, so listings can be compared with literal
        // arrays written in that order.
        names.sort (false);
        return names;
    }

    /** Loads the file, which must fail, name the file and give the reason, and change nothing. */
    void expectLoadRefused (const juce::File& file, const juce::String& reason)
    {
        // Two values are moved first, so a refused load that still applied a default or earlier
        // state would change something visible in before.
        params().setParamValue (nullptr, ParamData::hpf2, 0.5f);
        params().setParamValue (nullptr, ParamData::eq1Gain1, 0.0f);
        vqtest::drainMessageLoop();
        const auto before = values();

        const auto result = PresetFile::load (*instance, file.getFullPathName());
        // The expected message is the file's name, then " was not loaded: ", then the reason.
        EXPECT_EQ (result.getErrorMessage(), file.getFileName() + " was not loaded: " + reason);
        vqtest::drainMessageLoop();
        EXPECT_EQ (values(), before) << file.getFullPathName();
    }

    /** Saves to the chosen file, which must fail, name the file written and give the reason. */
    void expectSaveRefused (const juce::File& chosen, const juce::String& reason)
    {
        const auto result = PresetFile::save (*instance, chosen.getFullPathName());
        // The message names the file as it would be written, with the preset extension forced:
        // choosing "taken" reports taken.vqrp.
        EXPECT_EQ (result.getErrorMessage(),
                   chosen.withFileExtension (PresetFile::extension).getFileName() + " was not saved: " + reason);
    }

    juce::TemporaryFile folderHolder;
    // The temporary file's path is turned into a directory. This relies on folderHolder being
    // declared above folder.
    const juce::File folder = [this]
    {
        folderHolder.getFile().createDirectory();
        return folderHolder.getFile();
    }();
    std::unique_ptr<PlemvoPluginInstance> instance { static_cast<PlemvoPluginInstance*> (createPluginFilter()) };
    std::vector<float> held;
};
} // namespace

TEST_F (PresetFileTest, SavingForcesTheExtensionAndWritesExactlyTheSessionState)
{
    // "plain" becomes plain.vqrp and "other.txt" becomes other.vqrp. "two.dots.vqrb" becomes
    // two.dots.vqrp: only the last extension is replaced.
    for (const auto* chosen : { "plain", "other.txt", "kept.vqrp", "two.dots.vqrb" })
    {
        const auto expected =
            folder.getChildFile (juce::File::createLegalFileName (chosen)).withFileExtension (".vqrp");
        ASSERT_TRUE (PresetFile::save (*instance, folder.getChildFile (chosen).getFullPathName()).wasOk()) << chosen;

        juce::MemoryBlock written;
        ASSERT_TRUE (expected.loadFileAsData (written)) << chosen;
        EXPECT_EQ (written, state()) << chosen;
    }

    // Exactly the four forced names are present: no file under a chosen name and no leftover
    // temporary file.
    EXPECT_EQ (filesIn (folder), juce::StringArray ({ "kept.vqrp", "other.vqrp", "plain.vqrp", "two.dots.vqrp" }));
}

TEST_F (PresetFileTest, ASavedPresetLoadsBackIntoAnotherInstance)
{
    // Saved as "sound" but loaded as sound.vqrp, relying on the forced extension.
    ASSERT_TRUE (PresetFile::save (*instance, folder.getChildFile ("sound").getFullPathName()).wasOk());

    std::unique_ptr<PlemvoPluginInstance> other (static_cast<PlemvoPluginInstance*> (createPluginFilter()));
    ASSERT_TRUE (PresetFile::load (*other, folder.getChildFile ("sound.vqrp").getFullPathName()).wasOk());
    // Drained so anything the load queued for the message thread has run before values are
    // compared.
    vqtest::drainMessageLoop();

    for (int i = 0; i < ParamData::numParams; ++i)
        EXPECT_EQ (other->getPlemvoParams().getParamValue (i), held[(size_t) i]) << ParamData::paramName[i];
}

TEST_F (PresetFileTest, SavingOverAPresetReplacesItWholeAndLeavesNoTemporaryFile)
{
    const auto target = folder.getChildFile ("sound.vqrp");
    // The old content is 15,000 bytes, longer than the state, so a save that wrote over it without
    // truncating would leave old bytes at the end.
    ASSERT_TRUE (target.replaceWithText (juce::String::repeatedString ("old and longer ", 1000)));

    ASSERT_TRUE (PresetFile::save (*instance, target.getFullPathName()).wasOk());

    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    EXPECT_EQ (written, state());
    // Only the target remains, so the replacement's temporary file was renamed or removed.
    EXPECT_EQ (filesIn (folder), juce::StringArray ({ "sound.vqrp" }));
}

// A link's file is written beside itself, so the link stays a link: a link in the same folder, a
// link to another folder, a dangling link and a chain of two.
TEST_F (PresetFileTest, SavingThroughASymbolicLinkWritesTheFileItNamesAndLeavesTheLinkALink)
{
    const auto elsewhere = folder.getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("kept.vqrp").replaceWithText ("old"));
    ASSERT_TRUE (elsewhere.getChildFile ("far.vqrp").replaceWithText ("old"));

    const struct
    {
        const char* link;
        juce::String linked; // as the link holds it
        const char* written; // the file that gets the preset, in the test's folder
    } cases[] = {
        { "near.vqrp", "kept.vqrp", "kept.vqrp" },
        { "far-link.vqrp", elsewhere.getChildFile ("far.vqrp").getFullPathName(), "elsewhere/far.vqrp" },
        { "dangling.vqrp", "elsewhere/new.vqrp", "elsewhere/new.vqrp" },
        { "chain.vqrp", "near.vqrp", "kept.vqrp" },
    };

    // All links are made before any save, so the chain's target near.vqrp already exists as a link
    // when chain.vqrp is saved through.
    for (const auto& c : cases)
    {
        const auto link = folder.getChildFile (c.link);
        ASSERT_EQ (symlink (c.linked.toRawUTF8(), link.getFullPathName().toRawUTF8()), 0) << c.link;
    }

    for (const auto& c : cases)
    {
        const auto link = folder.getChildFile (c.link);
        ASSERT_TRUE (PresetFile::save (*instance, link.getFullPathName()).wasOk()) << c.link;

        EXPECT_TRUE (link.isSymbolicLink()) << c.link;
        // The link's stored text is unchanged, so the save did not replace the link with a regular
        // file.
        EXPECT_EQ (juce::String (std::filesystem::read_symlink (link.getFullPathName().toStdString()).string()),
                   c.linked)
            << c.link;
        juce::MemoryBlock written;
        ASSERT_TRUE (folder.getChildFile (c.written).loadFileAsData (written)) << c.link;
        EXPECT_EQ (written, state()) << c.link;
    }

    // The dangling link's save created elsewhere/new.vqrp; the listings show no other file was
    // added.
    EXPECT_EQ (filesIn (folder), juce::StringArray ({ "chain.vqrp", "dangling.vqrp", "elsewhere", "far-link.vqrp",
                                                      "kept.vqrp", "near.vqrp" }));
    EXPECT_EQ (filesIn (elsewhere), juce::StringArray ({ "far.vqrp", "new.vqrp" }));
}

// The new file takes the old one's place with its permissions and, where the process may give it, its
// owner; a hard-linked file is replaced under the name saved to only.
TEST_F (PresetFileTest, AReplacedPresetKeepsItsPermissionsAndOwnerAndItsOtherHardLinksKeepTheOldContent)
{
    const auto target = folder.getChildFile ("sound.vqrp");
    const auto path = target.getFullPathName().toRawUTF8();

    // Each mode is set on the old file before saving. Masking with 07777 drops the file-type bits,
    // leaving permission, set-id and sticky bits.
    for (const mode_t mode : { 0600, 0640, 0664, 0755 })
    {
        ASSERT_TRUE (target.replaceWithText ("old"));
        ASSERT_EQ (chmod (path, mode), 0);
        ASSERT_TRUE (PresetFile::save (*instance, target.getFullPathName()).wasOk());

        struct stat info
        {
        };
        ASSERT_EQ (stat (path, &info), 0);
        EXPECT_EQ (info.st_mode & 07777, mode) << std::oct << mode;
    }

    // Changing a file's owner to another user needs root, so this part only runs when the process
    // is root.
    if (geteuid() == 0)
    {
        ASSERT_EQ (chown (path, 65534, 65534), 0);
        ASSERT_TRUE (PresetFile::save (*instance, target.getFullPathName()).wasOk());

        struct stat info
        {
        };
        ASSERT_EQ (stat (path, &info), 0);
        EXPECT_EQ (info.st_uid, 65534u);
        EXPECT_EQ (info.st_gid, 65534u);
    }

    const auto other = folder.getChildFile ("other-name");
    ASSERT_TRUE (target.replaceWithText ("old"));
    // other-name shares the old file's inode. Since it still reads "old" after the save, the save
    // put a new file under the target name rather than writing into the shared inode.
    ASSERT_EQ (link (path, other.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (PresetFile::save (*instance, target.getFullPathName()).wasOk());
    EXPECT_EQ (other.loadFileAsString(), "old");
    juce::MemoryBlock written;
    ASSERT_TRUE (target.loadFileAsData (written));
    EXPECT_EQ (written, state());
}

// The hidden temporary name is shortened to the system's longest name, not the preset's.
TEST_F (PresetFileTest, APresetWithANameOfUpTo255BytesIsSaved)
{
    // Each name is length bytes: length minus 5 'n' characters plus ".vqrp". For example, 255
    // gives 250 'n's and the extension.
    for (const auto length : { 242, 250, 254, 255 })
    {
        const auto name = juce::String::repeatedString ("n", length - 5) + ".vqrp";
        ASSERT_TRUE (PresetFile::save (*instance, folder.getChildFile (name).getFullPathName()).wasOk()) << length;
        EXPECT_EQ (folder.getChildFile (name).getSize(), (juce::int64) state().getSize()) << length;
    }

    // Two-byte characters, so that a cut in the middle of one would leave no UTF-8 name.
    const auto wide = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 125) + ".vqrp";
    // 125 two-byte characters plus five bytes of extension make 255 bytes.
    ASSERT_EQ (wide.getNumBytesAsUTF8(), 255u);
    EXPECT_TRUE (PresetFile::save (*instance, folder.getChildFile (wide).getFullPathName()).wasOk());

    // Five files: the four ASCII names plus the wide one.
    EXPECT_EQ (filesIn (folder).size(), 5);
}

TEST_F (PresetFileTest, ASaveUnderAnotherNameReplacesAnExistingPresetOnlyWhenConfirmed)
{
    const auto other = folder.getChildFile ("Vocal.vqrp");
    ASSERT_TRUE (other.replaceWithText ("another preset"));
    const auto chosen = folder.getChildFile ("Vocal.bak");

    // Vocal.bak would be saved as Vocal.vqrp, which exists but is not the chosen name.
    EXPECT_TRUE (PresetFile::replacesAnotherFile (chosen.getFullPathName()));
    // Without confirmation the save is refused, names the file it would have replaced, and leaves
    // that file's content as it was.
    const auto refused = PresetFile::save (*instance, chosen.getFullPathName());
    EXPECT_FALSE (refused.wasOk());
    EXPECT_TRUE (refused.getErrorMessage().contains ("Vocal.vqrp")) << refused.getErrorMessage();
    EXPECT_EQ (other.loadFileAsString(), "another preset");

    // The third argument confirms the replacement, after which Vocal.vqrp holds the session state.
    ASSERT_TRUE (PresetFile::save (*instance, chosen.getFullPathName(), true).wasOk());
    juce::MemoryBlock written;
    ASSERT_TRUE (other.loadFileAsData (written));
    EXPECT_EQ (written, state());

    // The chosen name itself was covered by the dialog's warning.
    EXPECT_FALSE (PresetFile::replacesAnotherFile (other.getFullPathName()));
    // New.bak maps to New.vqrp, which does not exist, so nothing would be replaced.
    EXPECT_FALSE (PresetFile::replacesAnotherFile (folder.getChildFile ("New.bak").getFullPathName()));
}

TEST_F (PresetFileTest, ASaveThatCannotBeWrittenSaysWhyAndLeavesEverythingAsItWas)
{
    // A folder carries the target's name.
    const auto folderTarget = folder.getChildFile ("taken.vqrp");
    ASSERT_TRUE (folderTarget.createDirectory());
    ASSERT_TRUE (folderTarget.getChildFile ("inside").replaceWithText ("keep"));
    // "taken" is extended to taken.vqrp, which is a directory; its contents must survive.
    expectSaveRefused (folder.getChildFile ("taken"), "it is a folder");
    EXPECT_TRUE (folderTarget.isDirectory());
    EXPECT_EQ (folderTarget.getChildFile ("inside").loadFileAsString(), "keep");

    // The target's folder does not exist, or is a file.
    const auto missing = folder.getChildFile ("missing");
    expectSaveRefused (missing.getChildFile ("sound"), "the folder " + missing.getFullPathName() + " does not exist");
    EXPECT_FALSE (missing.exists());

    const auto plain = folder.getChildFile ("plain.txt");
    ASSERT_TRUE (plain.replaceWithText ("keep"));
    expectSaveRefused (plain.getChildFile ("sound"), plain.getFullPathName() + " is a file, not a folder");
    EXPECT_EQ (plain.loadFileAsString(), "keep");

    // None of the refused saves created or removed anything in the folder.
    EXPECT_EQ (filesIn (folder), juce::StringArray ({ "plain.txt", "taken.vqrp" }));
}

// Permissions do not bind root, which the set-up runs as: there the save is made with the file access
// of an ordinary user, as the test's thread alone (the whole process stays root).
TEST_F (PresetFileTest, ASaveIntoAFolderWithoutWritePermissionSaysItIsReadOnlyAndKeepsTheOldPreset)
{
    const auto target = folder.getChildFile ("sound.vqrp");
    ASSERT_TRUE (target.replaceWithText ("old"));
    // Only the folder itself is made read-only, not its contents, so the old preset could still be
    // written in place; the save must refuse anyway.
    ASSERT_TRUE (folder.setReadOnly (true, false));

    {
        // The scope ends the ordinary-user access before the folder is made writable again.
        const vqtest::UnprivilegedFileAccess asAnOrdinaryUser;
        ASSERT_TRUE (asAnOrdinaryUser.bindsPermissions()) << "the thread's file access stayed root's";
        expectSaveRefused (target, "the folder " + folder.getFullPathName() + " is read-only");
    }

    // Made writable again before checking that the old preset and the listing are unchanged.
    folder.setReadOnly (false, false);
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_EQ (filesIn (folder), juce::StringArray ({ "sound.vqrp" }));
}

TEST_F (PresetFileTest, AFileThatIsNotAWholePresetIsRefusedWithTheReason)
{
    // The valid state is used only as the start of the oversized file.
    juce::MemoryBlock good = state();

    const auto empty = folder.getChildFile ("empty.vqrp");
    ASSERT_TRUE (empty.create().wasOk());
    expectLoadRefused (empty, "the file is empty");

    expectLoadRefused (folder.getChildFile ("absent.vqrp"), "the file does not exist");

    const auto directory = folder.getChildFile ("directory.vqrp");
    ASSERT_TRUE (directory.createDirectory());
    expectLoadRefused (directory, "it is a folder");

    // Neither a named pipe nor a device is opened: reading either would block or never end.
    const auto pipe = folder.getChildFile ("pipe.vqrp");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    expectLoadRefused (pipe, "it is not a regular file (a device, a pipe or a socket)");
    expectLoadRefused (juce::File ("/dev/zero"), "it is not a regular file (a device, a pipe or a socket)");

    // Larger than any preset: never read into memory.
    const auto huge = folder.getChildFile ("huge.vqrp");
    ASSERT_TRUE (huge.replaceWithData (good.getData(), good.getSize()));
    // The file is extended to one byte over the limit. The reason reports both the actual size and
    // the maximum.
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), (std::uintmax_t) StateReader::maxBytes + 1);
    expectLoadRefused (huge, "the file is too large (" + juce::String (StateReader::maxBytes + 1) + " bytes; at most " +
                                 juce::String (StateReader::maxBytes) + ")");
}

TEST_F (PresetFileTest, APresetOrStateOfExactlyTheLimitLoadsAndOneByteMoreDoesNot)
{
    // A preset that sets HPF 2, padded at its end with blanks that XML allows.
    const juce::String preset ("<S><parameters><" + juce::String (ParamData::hpf2) +
                               " value=\"0.5\"/></parameters></S>");

    // maxBytes must load and maxBytes + 1 must not, through both the state path and the preset
    // file path.
    for (const auto size : { StateReader::maxBytes, StateReader::maxBytes + 1 })
    {
        const auto loads = size <= StateReader::maxBytes;
        // The preset text is copied to the start of a buffer of spaces, so trailing blanks pad it
        // to exactly size bytes. This assumes the text is shorter than maxBytes.
        juce::MemoryBlock bytes (size);
        std::memset (bytes.getData(), ' ', size);
        bytes.copyFrom (preset.toRawUTF8(), 0, preset.getNumBytesAsUTF8());

        // Reset to 0 before each attempt, so 0.5 shows only if that attempt applied the state.
        params().setParamValue (nullptr, ParamData::hpf2, 0.0f);
        instance->setStateInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_EQ (params().getParamValue (ParamData::hpf2), loads ? 0.5f : 0.0f) << size << " bytes of state";

        const auto file = folder.getChildFile ("edge.vqrp");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        params().setParamValue (nullptr, ParamData::hpf2, 0.0f);
        EXPECT_EQ (PresetFile::load (*instance, file.getFullPathName()).wasOk(), loads) << size << " bytes of preset";
        EXPECT_EQ (params().getParamValue (ParamData::hpf2), loads ? 0.5f : 0.0f) << size << " bytes of preset";
    }
}

TEST_F (PresetFileTest, DataInNoneOfTheFormsChangesNothingAndIsRefusedAsNoPreset)
{
    const auto good = state();

    // Half of a valid state: a tree that never closes.
    const juce::MemoryBlock truncated (good.getData(), good.getSize() / 2);
    const char png[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
    const auto text = juce::String ("just some text, no preset").toStdString();
    const auto noPreset = "the file is not a preset: nothing in it could be applied";

    // A tree cut in half never reaches the manager in pieces: all or nothing.
    for (const auto& [name, bytes] :
         { std::pair<const char*, juce::MemoryBlock> { "other.vqrp", juce::MemoryBlock (png, sizeof (png)) },
           { "text.vqrp", juce::MemoryBlock (text.data(), text.size()) },
           { "cut.vqrp", truncated } })
    {
        const auto file = folder.getChildFile (name);
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        expectLoadRefused (file, noPreset);
    }

    // A bank whose active preset is not in it, and whose unit counts only while connected, applies nothing.
    const auto bank = folder.getChildFile ("bank.vqrb");
    // active="7" names a preset the bank lacks, so the only preset present must not be applied
    // either.
    ASSERT_TRUE (bank.replaceWithText ("<BANK active=\"7\" devNo=\"3\"><PRESETS>"
                                       "<1><PARAMETERS><3 value=\"0.25\"/></PARAMETERS></1></PRESETS></BANK>"));
    expectLoadRefused (bank, noPreset);
}

TEST_F (PresetFileTest, ABankLoadsThroughTheSameStateReader)
{
    const auto bank = folder.getChildFile ("bank.vqrb");
    // active="2" selects the second preset. The expectations read tag 3 as eq1Gain1 and tag 10 as
    // lpf1, so the first preset's 0.25 must not be what remains.
    ASSERT_TRUE (bank.replaceWithText ("<BANK active=\"2\" devNo=\"-1\"><PRESETS>"
                                       "<1><PARAMETERS><3 value=\"0.25\"/></PARAMETERS></1>"
                                       "<2><PARAMETERS><3 value=\"1.0\"/><10 value=\"0.5\"/></PARAMETERS></2>"
                                       "</PRESETS></BANK>"));

    ASSERT_TRUE (PresetFile::load (*instance, bank.getFullPathName()).wasOk());
    vqtest::drainMessageLoop();
    EXPECT_EQ (params().getParamValue (ParamData::eq1Gain1), 1.0f);
    EXPECT_EQ (params().getParamValue (ParamData::lpf1), 0.5f);
}
