/*
 * Tests the set-up cycle between the plug-in's bridge and a simulated unit: the bridge sends the
 * channel mode, holds back other messages during a lock, then resends the complete state of the
 * channel or channels. The tests show that the lock ends early when the unit reports its switch
 * byte, or otherwise after a time-out. `SetUp` splits attaching into steps so that a test can hold
 * back the unit's reply. `UnitModeChangeTest` and `ModeFromUnitTest` let the unit change its own
 * mode, then check what goes back to it and how `channel` and `selectedChannel` are set. Each test
 * reads what the unit received through `sentToUnit()` and compares it with the parameters.
 */
#include "BridgeFixture.h"
#include "CaseNames.h"

namespace bridgetest
{
namespace
{
using namespace ParamData;

// The complete state in order of the objects, with the defaults: gains and frequencies centred,
// Q 1.3, filters bypassed, "ENGAGE" on.
const std::vector<Sent> defaultResendChannel1 { { 1, 1, 60 }, { 1, 2, 128 }, { 1, 3, 128 },
                                                { 1, 6, 60 }, { 1, 7, 128 }, { 1, 8, 128 },
                                                { 1, 10, 0 }, { 1, 11, 0 },  { 1, 15, 64 } };

// Splits attaching into waiting, holding the reply and connecting, so a lock can be observed
// without the switch byte that would end it.
class SetUp : public BridgeFixture
{
protected:
    void waitForUnit()
    {
        // Polls the message loop for up to 3000 ms until exactly one unit is listed, so that
        // `connectIfOneDevice` finds it.
        ASSERT_TRUE (
            vqtest::runMessageLoopUntil ([this] { return midiManager->getConnectionList()->size() == 1; }, 3000));
    }

    void connect()
    {
        int serialNo = -1;
        ASSERT_TRUE (midiManager->connectIfOneDevice (bridge.get(), serialNo));
    }

    // Returns the unit-side arrival time, in ms, of the index-th message of parameter length sent
    // to the unit. Other lengths are skipped, so index 0 is the mode message and index 1 the first
    // of the resend; `at` throws when fewer arrived.
    juce::int64 unitTimeOfMessage (size_t index)
    {
        auto traffic = unit.getTraffic();
        std::vector<vqsim::SimulatedUnit::Message> toUnit;

        for (auto& m : traffic)
            if (m.direction == Direction::toUnit && m.bytes.size() == Protocol::parameterMessageLength)
                toUnit.push_back (m);

        return std::chrono::duration_cast<std::chrono::milliseconds> (toUnit.at (index).time).count();
    }
};

TEST_F (SetUp, AttachingSendsTheModeThenTheCompleteStateWhenTheUnitReportsItsSwitches)
{
    attach();
    ASSERT_TRUE (vqtest::runMessageLoopUntil ([this] { return setUpDone(); }));
    settle();

    // The mode goes first, then the nine default messages of channel 1, in the same order as
    // `defaultResendChannel1`.
    auto expected = std::vector<Sent> { { 1, Protocol::channelMode, Protocol::channelsLinked } };
    expected.insert (expected.end(), defaultResendChannel1.begin(), defaultResendChannel1.end());
    EXPECT_EQ (sentToUnit(), expected);
    EXPECT_LT (unitTimeOfMessage (1) - unitTimeOfMessage (0), 450) << "the switch byte ends the lock early";
}

TEST_F (SetUp, WithoutTheUnitsSwitchByteTheLockLasts500MsThenEverythingIsResent)
{
    waitForUnit();
    // With the switch byte held back, only the time-out can end the lock.
    holdUnitReply();
    connect();

    ASSERT_TRUE (vqtest::runMessageLoopUntil ([this] { return ! sentToUnit().empty(); }));
    vqtest::runMessageLoopFor (300);
    EXPECT_EQ (sentToUnit().size(), 1u) << "only the mode goes out during the lock";

    ASSERT_TRUE (vqtest::runMessageLoopUntil ([this] { return setUpDone(); }));
    // Measured at the unit, whose arrival of the mode may lag under load: far from an early end all the same.
    EXPECT_GE (unitTimeOfMessage (1) - unitTimeOfMessage (0), 400);
    // 10 is one mode message plus the nine of the full resend.
    EXPECT_EQ (sentToUnit().size(), 10u);

    // The held switch byte comes after the set-up: it ends nothing and makes nothing go out again but, as
    // it may predate the switch byte of the resend, that byte once more.
    releaseHeldReply();
    settle();
    vqtest::runMessageLoopFor (50);
    const auto sent = sentToUnit();
    ASSERT_GE (sent.size(), 10u);
    // The late switch byte may add one more `switches` message, so 10 or 11 are accepted, with
    // `switches` last either way.
    ASSERT_LE (sent.size(), 11u);
    EXPECT_EQ (sent.back().id, Protocol::switches);
}

TEST_F (SetUp, AKnobMovedDuringTheLockSendsOnlyItsLastPositionWhenTheLockEndsThenTheFullResend)
{
    waitForUnit();
    holdUnitReply();
    connect();

    // Both writes fall inside the lock; only the last position may go out. Gain codes scale by 120
    // here: 0.5 gives 60, 0.75 gives 90 and 1.0 gives 120.
    params().setParamValue (nullptr, eq1Gain1, 0.25f);
    params().setParamValue (nullptr, eq1Gain1, 0.75f);
    vqtest::runMessageLoopFor (50);
    EXPECT_EQ (sentToUnit().size(), 1u);

    ASSERT_TRUE (vqtest::runMessageLoopUntil ([this] { return setUpDone(); }));
    // The full resend's gain repeats the code just sent, which the unit holds by then: it goes out once.
    const auto sent = sentToUnit();
    // One mode message, the held gain of 90, then the resend with that gain left out: 1 + 1 + 8 =
    // 10.
    ASSERT_EQ (sent.size(), 10u);
    EXPECT_EQ (sent[1], (Sent { 1, Protocol::eq1Gain, 90 }));
    EXPECT_EQ (std::count (sent.begin(), sent.end(), Sent { 1, Protocol::eq1Gain, 90 }), 1);
}

TEST_F (SetUp, ValuesFromTheUnitDuringTheLockAreDropped)
{
    waitForUnit();
    holdUnitReply();
    connect();

    // The turn reaches the bridge while the lock holds, so the gain keeps its default of 0.5.
    unit.turnControl (Protocol::eq1Gain, 100);
    releaseHeldReply();
    settle();

    EXPECT_EQ (params().getParamValue (eq1Gain1), 0.5f);
}

TEST_F (SetUp, SwitchingToDualMonoWithChannel2SelectedSendsCode1LocksAndResendsBothChannels)
{
    attachAndSettle();

    // `selectedChannel` 1 is channel 2. `channel` 1.0 is dual mono, matching the rows of
    // `ModeFromUnitTest`.
    params().setNonAutomatableParamValue (nullptr, selectedChannel, 1);
    params().setParamValue (nullptr, channel, 1.0f);
    ASSERT_TRUE (vqtest::runMessageLoopUntil ([this] { return setUpDone(); }));
    settle();

    const auto sent = sentToUnit();
    // Command 1 addresses the selected channel and command 8 the other one. Since channel 2 is
    // selected here, command 8 carries channel 1. The switch byte 64 is the default with ENGAGE
    // on.
    ASSERT_EQ (sent.size(), 19u) << "one mode message for both changes, then 8 x 2 knobs and 2 switch bytes";
    EXPECT_EQ (sent[0], (Sent { 1, Protocol::channelMode, Protocol::channel2Selected }));
    EXPECT_EQ (sent[1], (Sent { 8, Protocol::eq1Gain, 60 })) << "channel 1 is the other one";
    EXPECT_EQ (sent[2], (Sent { 1, Protocol::eq1Gain, 60 }));
    EXPECT_EQ (sent[17], (Sent { 8, Protocol::switches, 64 }));
    EXPECT_EQ (sent[18], (Sent { 1, Protocol::switches, 64 }));
    EXPECT_EQ (unit.getChannelMode(), Protocol::channel2Selected);
}

TEST_F (SetUp, ChannelAtExactlyOneHalfIsLinkAndGoesOutAsCode4)
{
    setMode (Protocol::channel1Selected);
    attachAndSettle();

    // 0.5 is the boundary value, and it counts as linked.
    params().setParamValue (nullptr, channel, 0.5f);

    // The linking copy goes out first, as channel 2 changes while the unit is still in dual mono.
    auto findMode = [this]
    {
        // Flushing before each search delivers queued messages, so the poll sees the mode message
        // as soon as it is sent.
        setup.flush();
        auto sent = sentToUnit();
        auto found =
            std::find_if (sent.begin(), sent.end(), [] (const Sent& s) { return s.id == Protocol::channelMode; });
        return found == sent.end() ? std::optional<Sent>() : std::optional<Sent> (*found);
    };

    ASSERT_TRUE (vqtest::runMessageLoopUntil ([&] { return findMode().has_value(); }));
    EXPECT_EQ (*findMode(), (Sent { 1, Protocol::channelMode, Protocol::channelsLinked }));
    EXPECT_EQ (unit.getChannelMode(), Protocol::channelsLinked);
}

TEST_F (SetUp, AModeSetAgainOrASelectedChannelChangedWhileLinkedStartsNoCycle)
{
    attachAndSettle();

    // After attaching, the bridge is already linked, so setting 0.0 again is no change.
    params().setParamValue (nullptr, channel, 0.0f);
    params().setNonAutomatableParamValue (nullptr, selectedChannel, 1);
    vqtest::runMessageLoopFor (20);
    settle();

    EXPECT_TRUE (sentToUnit().empty());
    params().setParamValue (nullptr, eq1Gain1, 1.0f);
    setup.flush();
    // A single gain message goes straight out, with no mode message or resend before it.
    EXPECT_EQ (sentToUnit(), (std::vector<Sent> { { 1, Protocol::eq1Gain, 120 } })) << "nothing is locked";
}

/** A channel mode that the unit reports itself, from the mode before, and the one channel whose
    complete state must then go out so that the unit and the parameters agree. */
struct UnitModeChange
{
    // Row name, used as the test name.
    const char* name;
    // Unit mode codes: 4 linked, 2 channel 1 selected, 1 channel 2 selected.
    int before;
    int after;
    int channelSent; // 0: none
    // The command byte that addresses `channelSent`: 1 for the selected channel, 8 for the other.
    int command;
};

class UnitModeChangeTest : public BridgeFixture, public testing::WithParamInterface<UnitModeChange>
{
protected:
    // Channel 1 and channel 2 differ in every control, the switches included.
    void setChannelsApart()
    {
        params().setParamValue (nullptr, channel, 1.0f);

        for (int k = 0; k < channelTwinOffset; ++k)
        {
            params().setParamValue (nullptr, engage1 + k, (float) (k + 1) / 16.0f);
            params().setParamValue (nullptr, engage2 + k, 1.0f - (float) (k + 1) / 16.0f);
        }

        // Both ENGAGEs end up on, yet the switch bytes still differ through the two EQ switches.
        for (auto [index, value] : { std::pair { engage1, 1.0f },
                                     { eq1Engage1, 0.0f },
                                     { eq2Engage1, 1.0f },
                                     { engage2, 1.0f },
                                     { eq1Engage2, 1.0f },
                                     { eq2Engage2, 0.0f } })
            params().setParamValue (nullptr, index, value);
    }

    // Gives the code the unit should hold for a control on unit channel 1 or 2, from that
    // channel's twin parameter. For `switches`, it ORs together the codes of the three switch
    // parameters, each contributing its own bit.
    int codeOf (int controlId, int unitChannel)
    {
        const auto offset = (unitChannel - 1) * channelTwinOffset;

        if (controlId != Protocol::switches)
        {
            const auto index = PlemvoMidiBridge::getChannel1Index (controlId) + offset;
            return PlemvoMidiBridge::getLambdaMidiFloatToInt (index) (params().getParamValue (index));
        }

        int code = 0;

        for (auto index : { engage1, eq1Engage1, eq2Engage1 })
            code |=
                PlemvoMidiBridge::getLambdaMidiFloatToInt (index + offset) (params().getParamValue (index + offset));

        return code;
    }

    // The per-channel control ids with `switches` appended last, which is the order the expected
    // messages follow.
    static std::vector<int> controlIds()
    {
        std::vector<int> ids (Protocol::channelControlIds.begin(), Protocol::channelControlIds.end());
        ids.push_back (Protocol::switches);
        return ids;
    }
};

TEST_P (UnitModeChangeTest, TheUnitIsSentOnceTheChannelItLacksAndThenAgreesWithTheParameters)
{
    const auto& row = GetParam();
    setChannelsApart();

    // Linked with channels apart, as host automation of one channel leaves them.
    if (row.before == Protocol::channelsLinked)
        params().setParamValue (params().getDawParameter (channel), channel, 0.0f);
    else
        setMode (row.before);

    attachAndSettle();

    // Long after the connection's resend: nothing sent can still be on the cable.
    juce::MidiDevice::setClock ([] { return juce::Time::currentTimeMillis() + 1000; });
    // The unit itself reports the new mode, so the bridge must send only what the unit lacks.
    unit.changeChannelMode (row.after);
    settle();
    vqtest::runMessageLoopFor (20);
    settle();

    std::vector<Sent> expected;

    // Between the two channels of "DUAL MONO" both sides agree already: nothing goes out.
    if (row.channelSent != 0)
        for (auto id : controlIds())
            expected.push_back ({ row.command, id, codeOf (id, row.channelSent) });

    EXPECT_EQ (sentToUnit(), expected) << "no mode sent back, no full resend, one switch byte";

    // Both channels of the unit are checked, including the one that was not sent.
    for (int unitChannel = 1; unitChannel <= 2; ++unitChannel)
        for (auto id : controlIds())
            EXPECT_EQ (unit.getCode (unitChannel, id), codeOf (id, unitChannel))
                << "channel " << unitChannel << ", id " << id;
}

INSTANTIATE_TEST_SUITE_P (SelectedChannels, UnitModeChangeTest,
                          testing::Values (UnitModeChange { "linkFromChannel1", 2, 4, 1, 1 },
                                           UnitModeChange { "linkFromChannel2", 1, 4, 1, 1 },
                                           UnitModeChange { "unlinkToChannel1", 4, 2, 2, 8 },
                                           UnitModeChange { "unlinkToChannel2", 4, 1, 2, 1 },
                                           UnitModeChange { "channel1ToChannel2", 2, 1, 0, 0 }),
                          [] (const auto& info) { return std::string (info.param.name); });

struct ModeFromUnit
{
    int code;
    float channelValue;
    int selected;
};

void PrintTo (const ModeFromUnit& row, std::ostream* os)
{
    *os << "mode code " << row.code << " gives CHANNEL " << row.channelValue << " and SELECTED CHANNEL "
        << row.selected;
}

class ModeFromUnitTest : public BridgeFixture, public testing::WithParamInterface<ModeFromUnit>
{
};

TEST_P (ModeFromUnitTest, TheUnitsModeSetsChannelAndSelectedChannelInsideOneGesture)
{
    const auto row = GetParam();
    // Starts from a different mode so that the unit's report is a real change.
    setMode (row.code == Protocol::channelsLinked ? Protocol::channel1Selected : Protocol::channelsLinked);
    attachAndSettle();
    // Clears the gesture counts left by attaching, so that only the mode change is counted.
    host.begins.clear();
    host.ends.clear();

    unit.changeChannelMode (row.code);
    settle();

    EXPECT_EQ (params().getParamValue (channel), row.channelValue);
    EXPECT_EQ ((int) params().getNonAutomatableParamValue (selectedChannel), row.selected);
    // The gesture is still open right after the change and closes later, with a single begin
    // covering both parameters.
    EXPECT_EQ (host.openGestures (channel), 1);
    EXPECT_TRUE (vqtest::runMessageLoopUntil ([this] { return host.openGestures (channel) == 0; }));
    EXPECT_EQ (host.begins[channel], 1);
}

INSTANTIATE_TEST_SUITE_P (Codes, ModeFromUnitTest,
                          testing::Values (ModeFromUnit { 4, 0.0f, 0 }, ModeFromUnit { 1, 1.0f, 1 },
                                           ModeFromUnit { 2, 1.0f, 0 }),
                          vqtest::NameAsPrinted {});

TEST_F (BridgeFixture, AStrayModeCode3FromTheUnitReadsAsChannel1SelectedInTheParametersAsInTheRouting)
{
    attachAndSettle();

    setup.emit (setup.getSource (unit.getDevice()), { 0xF0, 0x00, 0x12, 0x34, serial, 0x01, 14, 0x03, 0x00, 0xF7 });
    settle();
    // The unit is then put on channel 1 selected without reporting it, so the next gain turn shows
    // which channel the bridge routes it to.
    unit.setChannelModeSilently (Protocol::channel1Selected);
    unit.turnControl (Protocol::eq1Gain, 0);
    settle();

    EXPECT_EQ (params().getParamValue (channel), 1.0f);
    EXPECT_EQ ((int) params().getNonAutomatableParamValue (selectedChannel), 0);
    EXPECT_EQ (params().getParamValue (eq1Gain1), 0.0f);
    // Channel 2's gain keeps its default of 0.5, so the bridge routed the turn to channel 1.
    EXPECT_EQ (params().getParamValue (eq1Gain2), 0.5f);
}
} // namespace
} // namespace bridgetest
