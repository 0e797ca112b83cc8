/*
 * Plays whole session scripts through the runner fixture and checks what the log holds: errors
 * with their line numbers, actions, unit and connection messages, and what each save or restore
 * did to files in the fixture's folder. play returns false when a line stops the session, and
 * texts and count then read the log by kind, by source such as "A" or "to unit 17", and by text.
 * The cases cover unit and instance bookkeeping, the checks on state and preset paths (special
 * files, links, trailing slashes, sizes), instances sharing units over timed waits, and presets
 * that name another unit.
 */
#include "RunnerFixture.h"

#include "StateReader.h"

#include <filesystem>
#include <sys/stat.h>

using namespace runnertest;

namespace
{
TEST_F (SessionRunnerTest, ALineThatCannotBePlayedStopsTheSessionWithItsLineNumber)
{
    EXPECT_FALSE (play ("unit 17\ncreate A\nautomate B CHANNEL 1\nwait 10\n"));
    EXPECT_EQ (texts (Kind::error), juce::StringArray ({ "line 3: no instance B (create it first)" }));
    EXPECT_EQ (texts (Kind::action).size(), 3);
}

TEST_F (SessionRunnerTest, UnitActionsThatMakeNoSenseAreErrorsNotCrashes)
{
    // Each script goes wrong differently: an unknown or already unplugged unit, a replug of a
    // plugged unit, a unit or instance added twice, a destroy or restore with no instance, a
    // missing state file, and a connect to a unit never added; each must end in exactly one error.
    for (const auto* script :
         { "unplug 9", "unit 9 unplugged\nunplug 9", "unit 9\nreplug 9", "unit 9\nunit 9", "create A\ncreate A",
           "destroy A", "restore-state A nothing", "create A\nrestore-state A nothing", "create A\nconnect A 99" })
    {
        EXPECT_FALSE (play (script)) << script;
        EXPECT_EQ (texts (Kind::error).size(), 1) << script;
    }
}

TEST_F (SessionRunnerTest, AUnitThatDoesNotExistStopsTheScriptWhereverItIsNamed)
{
    for (const auto* line : { "unplug 99", "turn 99 lpf 3", "connect A 99" })
    {
        EXPECT_FALSE (play ("unit 17\ncreate A\n" + juce::String (line) + "\nwait 10\n")) << line;
        EXPECT_EQ (texts (Kind::error), juce::StringArray ({ "line 3: no unit 99 in this session" })) << line;
        EXPECT_EQ (texts (Kind::action).size(), 3) << line;
    }
}

TEST_F (SessionRunnerTest, EveryUnitLineIsLoggedHowEverTheUnitIsAdded)
{
    // Unit 9 starts unplugged and is replugged, so it logs two lines; a silent unit is logged as
    // plugged in but never answering.
    ASSERT_TRUE (play ("unit 9 unplugged\nunit 10\nunit 11 silent\nreplug 9\n"));
    EXPECT_EQ (texts (Kind::info, "unit 9"), juce::StringArray ({ "added, not plugged in", "plugged in" }));
    EXPECT_EQ (texts (Kind::info, "unit 10"), juce::StringArray ({ "plugged in" }));
    EXPECT_EQ (texts (Kind::info, "unit 11"), juce::StringArray ({ "plugged in (never answers)" }));
}

TEST_F (SessionRunnerTest, ARestoreReadsOnlyARegularFileOfAStatesSizeAndWaitsOnNothing)
{
    const auto path = [&] (const char* name) { return folder.getChildFile (name).getFullPathName(); };
    // Links to endless devices and a FIFO, whose open would wait for a writer, must be refused
    // before any read. "huge" is one byte over StateReader::maxBytes.
    ASSERT_EQ (symlink ("/dev/zero", path ("zero").toRawUTF8()), 0);
    ASSERT_EQ (symlink ("/dev/urandom", path ("random").toRawUTF8()), 0);
    ASSERT_EQ (mkfifo (path ("pipe").toRawUTF8(), 0600), 0);
    ASSERT_TRUE (folder.getChildFile ("folder").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("huge").create().wasOk());
    std::filesystem::resize_file (path ("huge").toStdString(), StateReader::maxBytes + 1);

    const auto largest = juce::String ((juce::int64) StateReader::maxBytes);
    const std::pair<const char*, juce::String> cases[] = {
        { "zero", "it is not a regular file (a device, a pipe or a socket)" },
        { "random", "it is not a regular file (a device, a pipe or a socket)" },
        { "pipe", "it is not a regular file (a device, a pipe or a socket)" },
        { "folder", "it is a folder" },
        { "huge", "the file is too large (" + juce::String ((juce::int64) StateReader::maxBytes + 1) +
                      " bytes; at most " + largest + ")" },
        { "missing", "the file does not exist" },
    };

    for (const auto& [name, reason] : cases)
    {
        EXPECT_FALSE (play ("create A\nrestore-state A " + juce::String (name) + "\n")) << name;
        EXPECT_EQ (texts (Kind::error), juce::StringArray ({ "line 2: cannot read " + path (name) + ": " + reason }))
            << name;
    }

    // A state just at the limit is read, and ignored by the plug-in as the noise it is.
    std::filesystem::resize_file (path ("huge").toStdString(), StateReader::maxBytes);
    // At exactly maxBytes the file is read; resize_file filled it with zero bytes, so the plug-in
    // keeps its state and the log says nothing changed.
    EXPECT_TRUE (play ("create A\nrestore-state A huge\n"));
    EXPECT_TRUE (followEachOther ({ "host restores the state: " + largest + " bytes from huge",
                                    "the state is as it was: nothing in huge changed it" }));
}

// The plug-in tells a host nothing of data it refuses; the log says what the host sees, that nothing changed,
// and only then.
TEST_F (SessionRunnerTest, ARestoredStateThatChangesNothingIsLoggedAsChangingNothing)
{
    // "no state at all" is 15 bytes, the size the log reports for junk.state.
    ASSERT_TRUE (folder.getChildFile ("junk.state").replaceWithText ("no state at all"));
    // hpf.state and same.state both hold HPF at 1. After HPF goes to 0, restoring hpf.state sets
    // it back to 1, so same.state, restored next, finds 1 already and changes nothing.
    ASSERT_TRUE (play ("create A\nautomate A \"HPF 1/STEREO\" 1\nsave-state A hpf.state\nsave-state A same.state\n"
                       "automate A \"HPF 1/STEREO\" 0\nrestore-state A junk.state\nrestore-state A hpf.state\n"
                       "restore-state A same.state\n"));

    EXPECT_TRUE (followEachOther ({ "host restores the state: 15 bytes from junk.state",
                                    "the state is as it was: nothing in junk.state changed it" }));
    EXPECT_EQ (count (Kind::info, "A", "nothing in hpf.state changed it"), 0) << "HPF went back to 1";
    EXPECT_EQ (count (Kind::info, "A", "nothing in same.state changed it"), 1) << "HPF was 1 already";
}

TEST_F (SessionRunnerTest, AStateOrSnapshotThatCannotBeWrittenIsAnErrorAndKeepsTheFileThatWasThere)
{
    const auto old = folder.getChildFile ("old.state");
    ASSERT_TRUE (old.replaceWithText ("the state saved before"));
    ASSERT_TRUE (folder.getChildFile ("taken").createDirectory());

    // A folder in the way and a missing parent folder are both write errors; for the second only
    // the start of the message is fixed.
    EXPECT_FALSE (play ("create A\nsave-state A taken\n"));
    EXPECT_EQ (texts (Kind::error),
               juce::StringArray (
                   { "line 2: cannot write " + folder.getChildFile ("taken").getFullPathName() + ": it is a folder" }));

    EXPECT_FALSE (play ("create A\nsave-state A missing/old.state\n"));
    EXPECT_TRUE (texts (Kind::error)[0].startsWith ("line 2: cannot write " +
                                                    folder.getChildFile ("missing/old.state").getFullPathName()))
        << texts (Kind::error)[0];

    // Saving over an existing file replaces its text. findFiles counts files only, so a count of 1
    // means old.state is the only file and no temporary file is left beside it.
    EXPECT_TRUE (play ("create A\nsave-state A old.state\nrestore-state A old.state\n"));
    EXPECT_NE (old.loadFileAsString(), "the state saved before");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1) << "no temporary file is left";
}

TEST_F (SessionRunnerTest, AStateSavedThroughALinkGoesToTheFileItNamesWithThatFilesPermissions)
{
    const auto saved = folder.getChildFile ("saved.state");
    ASSERT_TRUE (saved.replaceWithText ("old"));
    // The target is made owner read-write only, so the permission check below shows the save keeps
    // the target's mode.
    ASSERT_EQ (chmod (saved.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (symlink ("saved.state", folder.getChildFile ("link.state").getFullPathName().toRawUTF8()), 0);

    // The save writes through the link: link.state stays a link, and saved.state gets the new
    // state and keeps mode 0600.
    ASSERT_TRUE (play ("create A\nsave-state A link.state\n"));
    EXPECT_TRUE (folder.getChildFile ("link.state").isSymbolicLink());
    EXPECT_NE (saved.loadFileAsString(), "old");
    EXPECT_EQ (std::filesystem::status (saved.getFullPathName().toStdString()).permissions(),
               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// The runner plays as root in the README's set-up: a save-state onto a device would replace the
// machine's node with a file. A device node is made only where the process may make one (root).
TEST_F (SessionRunnerTest, ASaveOntoAPipeSocketDeviceOrLoopingLinkStopsTheSessionWithTheReasonAndChangesNothing)
{
    using vqtest::SpecialFile;
    const auto path = [this] (const char* name) { return folder.getChildFile (name).getFullPathName(); };
    const juce::String notRegular ("it is not a regular file (a device, a pipe or a socket)");
    const juce::String loops ("the link leads nowhere: it loops");

    ASSERT_TRUE (folder.getChildFile ("old.state").replaceWithText ("the state saved before"));
    ASSERT_TRUE (vqtest::makeSpecialFile (SpecialFile::pipe, folder.getChildFile ("pipe.vqrp")));
    ASSERT_TRUE (vqtest::makeSpecialFile (SpecialFile::socket, folder.getChildFile ("socket.vqrp")));
    // Making a device node can fail, so the device cases are added only when it succeeded.
    const auto device = vqtest::makeSpecialFile (SpecialFile::device, folder.getChildFile ("null.vqrp"));
    ASSERT_EQ (symlink ("pipe.vqrp", path ("to-pipe.state").toRawUTF8()), 0);
    // a.vqrp and b.vqrp point at each other, a loop the system cannot resolve.
    ASSERT_EQ (symlink ("b.vqrp", path ("a.vqrp").toRawUTF8()), 0);
    ASSERT_EQ (symlink ("a.vqrp", path ("b.vqrp").toRawUTF8()), 0);

    // save-state errors give the full path after "cannot write", while save-preset errors give the
    // name as typed followed by "was not saved".
    std::vector<std::pair<juce::String, juce::String>> cases = {
        { "save-state A pipe.vqrp", "cannot write " + path ("pipe.vqrp") + ": " + notRegular },
        { "save-state A to-pipe.state", "cannot write " + path ("to-pipe.state") + ": " + notRegular },
        { "save-state A socket.vqrp", "cannot write " + path ("socket.vqrp") + ": " + notRegular },
        { "save-state A a.vqrp", "cannot write " + path ("a.vqrp") + ": " + loops },
        { "save-preset A pipe.vqrp", "pipe.vqrp was not saved: " + notRegular },
        { "save-preset A socket.vqrp", "socket.vqrp was not saved: " + notRegular },
        { "save-preset A b.vqrp", "b.vqrp was not saved: " + loops },
    };

    if (device)
        cases.insert (cases.end(),
                      { { "save-state A null.vqrp", "cannot write " + path ("null.vqrp") + ": " + notRegular },
                        { "save-preset A null.vqrp", "null.vqrp was not saved: " + notRegular } });

    // The folder's description is taken before the cases and compared after them, so no case may
    // create, replace or remove anything.
    const auto before = vqtest::describeFolder (folder);

    for (const auto& [line, reason] : cases)
    {
        EXPECT_FALSE (play ("create A\n" + line + "\nprint A\n")) << line;
        EXPECT_EQ (texts (Kind::error).joinIntoString ("\n"), "line 2: " + reason) << line;
        EXPECT_EQ (count (Kind::info, "A", "saved"), 0) << line;
    }

    EXPECT_EQ (vqtest::describeFolder (folder), before);
}

// linkdir -> real/dir, real/dir/p.state -> ../target.state: the system reads real/target.state.
TEST_F (SessionRunnerTest, AStateSavedThroughALinkInALinkedFolderGoesToTheFileTheSystemReadsThroughIt)
{
    const auto path = [this] (const char* name) { return folder.getChildFile (name).getFullPathName(); };
    ASSERT_TRUE (folder.getChildFile ("real/dir").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("target.state").replaceWithText ("unrelated"));
    ASSERT_EQ (symlink ("real/dir", path ("linkdir").toRawUTF8()), 0);
    // The link text "../target.state" is read from where the link really lies, real/dir, so it
    // names real/target.state, not the target.state that joining linkdir/../target.state as text
    // would give.
    ASSERT_EQ (symlink ("../target.state", path ("real/dir/p.state").toRawUTF8()), 0);

    ASSERT_TRUE (play ("create A\nsave-state A linkdir/p.state\nrestore-state A linkdir/p.state\n"))
        << texts (Kind::error).joinIntoString ("\n");

    EXPECT_EQ (count (Kind::info, "A", "host restores the state"), 1);
    EXPECT_TRUE (folder.getChildFile ("real/target.state").existsAsFile());
    EXPECT_EQ (folder.getChildFile ("target.state").loadFileAsString(), "unrelated");
}

// lnk -> real/sub: the system reads lnk/../x as real/x, and so does every line of a script, where a text
// would be shortened to x beside the link.
TEST_F (SessionRunnerTest, EveryPathOfAScriptIsFollowedAsTheSystemFollowsItNotShortenedAsText)
{
    const auto path = [this] (const char* name) { return folder.getChildFile (name).getFullPathName(); };
    ASSERT_TRUE (folder.getChildFile ("real/sub").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("x").replaceWithText ("unrelated"));
    ASSERT_TRUE (folder.getChildFile ("p.vqrp").replaceWithText ("unrelated"));
    ASSERT_EQ (symlink ("real/sub", path ("lnk").toRawUTF8()), 0);

    // Both paths go through lnk into real/sub and then up. The state lands in real/x, and the
    // preset, which save-preset gives ".vqrp", lands in real/p.vqrp; the decoys x and p.vqrp
    // beside the link must keep "unrelated".
    ASSERT_TRUE (play ("create A\nautomate A \"HPF 1/STEREO\" 1\nsave-state A lnk/../x\nsave-preset A " + path ("lnk") +
                       "/../p\nautomate A \"HPF 1/STEREO\" 0\nrestore-state A lnk/../x\nprint A\n"
                       "automate A \"HPF 1/STEREO\" 0\nload-preset A lnk/../p.vqrp\nprint A\n"))
        << texts (Kind::error).joinIntoString ("\n");

    // real/x must be larger than the 9 bytes of "unrelated". Its size is then matched in the
    // restore message, which quotes the path as typed.
    const auto saved = folder.getChildFile ("real/x").getSize();
    EXPECT_GT (saved, 9);
    EXPECT_TRUE (folder.getChildFile ("real/p.vqrp").existsAsFile());
    EXPECT_EQ (count (Kind::info, "A", "host restores the state: " + juce::String (saved) + " bytes from lnk/../x"), 1);
    EXPECT_EQ (count (Kind::info, "A", "preset loaded from lnk/../p.vqrp"), 1);
    // The restore and the preset load each bring HPF back to 1 after it was set to 0, so the 240
    // Hz line is printed twice.
    EXPECT_EQ (count (Kind::info, "A", "HPF 1/STEREO            1.000  240 Hz"), 2);
    EXPECT_EQ (folder.getChildFile ("x").loadFileAsString(), "unrelated");
    EXPECT_EQ (folder.getChildFile ("p.vqrp").loadFileAsString(), "unrelated");
}

// The system takes "FILE/" as a folder: no line replaces or reads the file before the slash.
TEST_F (SessionRunnerTest, APathEndingInASlashIsNeverTakenForTheFileBeforeTheSlash)
{
    const auto plain = folder.getChildFile ("plain.vqrp").getFullPathName();
    ASSERT_TRUE (juce::File (plain).replaceWithText ("keep"));
    const auto notAFolder = plain + " is a file, not a folder";

    // Each verb takes "plain.vqrp/" as a folder behind a file, and each stops with that reason
    // instead of touching plain.vqrp.
    const std::pair<const char*, juce::String> cases[] = {
        { "save-state A plain.vqrp/", "cannot write " + plain + "/: " + notAFolder },
        { "save-preset A plain.vqrp/", "plain.vqrp/ was not saved: " + notAFolder },
        { "restore-state A plain.vqrp/", "cannot read " + plain + "/: " + notAFolder },
        { "load-preset A plain.vqrp/", "plain.vqrp/ was not loaded: " + notAFolder },
    };

    const auto before = vqtest::describeFolder (folder);

    for (const auto& [line, reason] : cases)
    {
        EXPECT_FALSE (play ("create A\n" + juce::String (line) + "\n")) << line;
        EXPECT_EQ (texts (Kind::error).joinIntoString ("\n"), "line 2: " + reason) << line;
    }

    EXPECT_EQ (vqtest::describeFolder (folder), before);
}

// A link is bytes: one whose text is no UTF-8 leads to the file those bytes name, as the system reads it.
TEST_F (SessionRunnerTest, AStateOrPresetSavedThroughALinkWhoseTextIsNotUtf8GoesToTheFileItsBytesName)
{
    const auto path = [this] (const std::string& name) { return folder.getFullPathName().toStdString() + "/" + name; };
    // The link targets are raw bytes that are not valid UTF-8, and the runner must hand them to
    // the system unchanged.
    ASSERT_EQ (symlink ("caf\xe9", path ("state-link").c_str()), 0);
    ASSERT_EQ (symlink ("cut\xc3.vqrp", path ("preset-link.vqrp").c_str()), 0);

    // save-preset adds ".vqrp", so "preset-link" saves through preset-link.vqrp.
    ASSERT_TRUE (play ("create A\nsave-state A state-link\nsave-preset A preset-link\n"))
        << texts (Kind::error).joinIntoString ("\n");

    struct stat info
    {
    };
    // stat follows each byte name to a regular file. The folder holds exactly four entries: the
    // two links and the two files they name.
    ASSERT_EQ (::stat (path ("caf\xe9").c_str(), &info), 0);
    EXPECT_TRUE (S_ISREG (info.st_mode));
    ASSERT_EQ (::stat (path ("cut\xc3.vqrp").c_str(), &info), 0);
    EXPECT_TRUE (S_ISREG (info.st_mode));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 4);
}

TEST_F (SessionRunnerTest, TwoInstancesContendForOneUnitAndTheSecondTakesItWhenTheFirstGoes)
{
    // A connects to unit 17 first. B, created 1100 ms later, remembers the same unit but cannot
    // take it until A is destroyed, and it connects within the last 1600 ms.
    ASSERT_TRUE (play ("unit 17\ncreate A\nwait 1100\ncreate B\nwait 2100\ndestroy A\nwait 1600\n"));

    EXPECT_EQ (texts (Kind::connection, "A"), juce::StringArray ({ "remembers unit 17", "connected to unit 17" }));
    EXPECT_EQ (texts (Kind::connection, "B"), juce::StringArray ({ "remembers unit 17", "connected to unit 17" }));
    // No command is logged in the whole session, so contention never brings up the device
    // selector. The listing, logged with no source, shows B as the holder.
    EXPECT_TRUE (texts (Kind::command).isEmpty());
    EXPECT_TRUE (texts (Kind::connection, {}).contains ("units listed: unit 17 taken by B"));
}

TEST_F (SessionRunnerTest, TwoFreeUnitsMakeTheInstanceAskForTheSelectorUntilAUnitIsChosen)
{
    // With units 17 and 23 both free and none remembered, A sends the selector command at least
    // twice in 2500 ms. connect A 23 ends that, and channel-mode messages go only to unit 23.
    ASSERT_TRUE (play ("unit 17\nunit 23\ncreate A\nwait 2500\nconnect A 23\nwait 100\n"));

    EXPECT_GE (count (Kind::command, "A", "command \"showDeviceSelector\""), 2);
    EXPECT_EQ (texts (Kind::connection, "A"), juce::StringArray ({ "remembers unit 23", "connected to unit 23" }));
    EXPECT_GE (count (Kind::toUnit, "to unit 23", "channel mode"), 1);
    EXPECT_EQ (count (Kind::toUnit, "to unit 17", "channel mode"), 0);
}

// As the selector's buttons: a disconnect holds until a connect, which connects even after a disconnect.
TEST_F (SessionRunnerTest, ConnectAndDisconnectSetWhetherTheInstanceShouldBeConnectedAsTheSelectorDoes)
{
    // disconnect A holds for 2500 ms without a reconnect, and print shows SHOULD BE CONNECTED
    // false. connect A 17 sets it true and connects again.
    ASSERT_TRUE (play ("unit 17\ncreate A\nwait 1200\ndisconnect A\nwait 2500\nprint A\nconnect A 17\nwait 1200\n"
                       "print A\n"));

    EXPECT_EQ (texts (Kind::connection, "A"), juce::StringArray ({ "remembers unit 17", "connected to unit 17",
                                                                   "not connected any more", "connected to unit 17" }))
        << texts (Kind::connection, "A").joinIntoString (" | ");
    EXPECT_EQ (count (Kind::info, "A", "SHOULD BE CONNECTED     false"), 1);
    EXPECT_EQ (count (Kind::info, "A", "SHOULD BE CONNECTED     true"), 1);
}

// B holds unit 7, whose state A restores: the move is refused and A goes on remembering unit 6, which is no
// change to log.
TEST_F (SessionRunnerTest, ARefusedMoveLogsNoChangeOfTheUnitTheInstanceRemembers)
{
    // A on unit 6 restores a state saved by B on unit 7. Since B holds 7, A stays on 6 and its
    // connection log gains no third line.
    ASSERT_TRUE (play ("unit 6\nunit 7\ncreate A\nconnect A 6\ncreate B\nconnect B 7\nwait 1200\n"
                       "save-state B b.state\nrestore-state A b.state\nwait 1200\nprint A\n"));

    EXPECT_EQ (texts (Kind::connection, "A"), juce::StringArray ({ "remembers unit 6", "connected to unit 6" }));
    EXPECT_TRUE (texts (Kind::info, "A").contains ("CONNECTED DEV SN        6"));
}

// Whether the request comes before the window opens or after, no selector pops up without a display.
TEST_F (SessionRunnerTest, AWindowWithoutADisplayLeavesTheDeviceSelectorRequestWaiting)
{
    // The first script opens the editor before any unit exists, so the request comes after the
    // window; the second opens the editor after the request is made. Neither may send the request
    // to a menu bar.
    for (const auto* script : { "create A\nopen-editor A\nwait 200\nunit 1\nunit 2\nwait 1500\nprint A\n",
                                "unit 1\nunit 2\ncreate A\nwait 1200\nopen-editor A\nwait 100\nprint A\n" })
    {
        ASSERT_TRUE (play (script)) << script;
        EXPECT_GE (count (Kind::command, "A", "command \"showDeviceSelector\""), 1) << script;
        EXPECT_EQ (count (Kind::info, "A", "the waiting device-selector request goes to its menu bar"), 0) << script;
    }

    // Read after the loop, this count concerns the second script, where the window opens on a
    // request already waiting.
    EXPECT_EQ (count (Kind::info, "A", "the device-selector request goes on waiting"), 1);
}

// Units 10 and 17, A on 17 saves a preset and B on 10 loads it: B moves to 17 when it is free, and
// keeps 10 when A holds 17; either way B's settings and its automation name the same unit.
TEST_F (SessionRunnerTest, APresetNamingAnotherUnitLeavesTheSettingsNamingTheUnitInUse)
{
    // aGoes decides whether A, which holds unit 17 as saved in the preset, is destroyed before B
    // loads that preset while remembering unit 10.
    const auto script = [] (bool aGoes)
    {
        return juce::String ("unit 10\nunit 17\ncreate A\nwait 1200\nconnect A 17\nsave-preset A a.vqrp\n") +
               (aGoes ? "destroy A\n" : "") +
               "create B\nsetting B \"CONNECTED DEV SN\" 10\nwait 2500\nload-preset B a.vqrp\nwait 1100\n"
               "automate B \"HPF 1/STEREO\" 1\nprint B\n";
    };

    // With A gone, B ends on unit 17; with A still there, B keeps unit 10.
    for (const auto& [aGoes, unitOfB] : { std::pair { true, 17 }, std::pair { false, 10 } })
    {
        ASSERT_TRUE (play (script (aGoes))) << texts (Kind::error).joinIntoString ("\n");
        const auto info = texts (Kind::info, "B");
        EXPECT_TRUE (info.contains ("IS CONNECTED            true")) << unitOfB;
        EXPECT_TRUE (info.contains ("CONNECTED DEV SN        " + juce::String (unitOfB))) << unitOfB;

        // Counts the high-pass messages sent to one unit, so the unit B does not use must receive
        // none after the automate.
        const auto highPassTo = [this] (int unit) {
            return count (Kind::toUnit, "to unit " + juce::String (unit), "high-pass filter, selected channel: 240 Hz");
        };
        EXPECT_GE (highPassTo (unitOfB), 1) << unitOfB;
        EXPECT_EQ (highPassTo (unitOfB == 10 ? 17 : 10), 0) << unitOfB;
    }
}

TEST_F (SessionRunnerTest, TheMainMenuIsAnErrorWithoutADisplay)
{
    EXPECT_FALSE (play ("create A\nopen-editor A\nmenu A \"Save preset\" sound.vqrp\n"));
    EXPECT_EQ (texts (Kind::error),
               juce::StringArray ({ "line 3: the main menu pops up only on a display, and DISPLAY is not set" }));
}

TEST_F (SessionRunnerTest, APresetSavedThroughTheRunnerLoadsBackAndIsLoggedOnlyOnceApplied)
{
    // save-preset given "sound.txt" writes sound.vqrp, which load-preset then reads. The HPF set
    // to 1 before the save comes back after it was set to 0.
    ASSERT_TRUE (play ("create A\nautomate A CHANNEL 1\nautomate A \"HPF 1/STEREO\" 1\nsave-preset A "
                       "sound.txt\nautomate A \"HPF 1/STEREO\" 0\nload-preset A sound.vqrp\nprint A\n"));

    const auto info = texts (Kind::info, "A");
    EXPECT_TRUE (info.contains ("preset saved as sound.vqrp"));
    EXPECT_TRUE (info.contains ("preset loaded from sound.vqrp"));
    EXPECT_TRUE (info.contains ("HPF 1/STEREO            1.000  240 Hz")) << info.joinIntoString ("\n");
}

// Each stops the session (exit status 1) with the reason the window's alert gives.
TEST_F (SessionRunnerTest, APresetLineThatFailsStopsTheSessionWithTheReason)
{
    ASSERT_TRUE (folder.getChildFile ("folder.vqrp").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("empty.vqrp").create().wasOk());
    ASSERT_TRUE (folder.getChildFile ("noise.vqrp").replaceWithText ("no preset at all"));
    ASSERT_TRUE (folder.getChildFile ("plain.txt").replaceWithText ("a file"));

    const auto path = [this] (const char* name) { return folder.getChildFile (name).getFullPathName(); };
    // Load failures cover a folder, an empty file, a file with nothing to apply and an absent
    // file. Save failures show ".vqrp" added to "folder" and "sound", and name a missing folder,
    // or a file standing in the path, by its full path.
    const std::pair<juce::String, juce::String> cases[] = {
        { "load-preset A folder.vqrp", "folder.vqrp was not loaded: it is a folder" },
        { "load-preset A empty.vqrp", "empty.vqrp was not loaded: the file is empty" },
        { "load-preset A noise.vqrp",
          "noise.vqrp was not loaded: the file is not a preset: nothing in it could be applied" },
        { "load-preset A absent.vqrp", "absent.vqrp was not loaded: the file does not exist" },
        { "save-preset A folder", "folder.vqrp was not saved: it is a folder" },
        { "save-preset A missing/sound",
          "sound.vqrp was not saved: the folder " + path ("missing") + " does not exist" },
        { "save-preset A plain.txt/sound",
          "sound.vqrp was not saved: " + path ("plain.txt") + " is a file, not a folder" },
    };

    for (const auto& [line, reason] : cases)
    {
        EXPECT_FALSE (play ("create A\n" + line + "\nprint A\n")) << line;
        EXPECT_EQ (texts (Kind::error), juce::StringArray ("line 2: " + reason)) << line;
        EXPECT_EQ (count (Kind::info, "A", "preset "), 0) << line;
    }
}
} // namespace
