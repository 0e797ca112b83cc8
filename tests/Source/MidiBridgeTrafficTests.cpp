/*
 * Tests for traffic between the bridge and a simulated unit, run through `BridgeFixture`. Each
 * test picks a mode with `setMode` before `attachAndSettle`, makes a change from the host, the
 * window or the unit, and calls `settle`. It then compares `sentToUnit()` and the values in
 * `params()` with what is expected. Each `Sent` holds the command of the unit's channel (1 or 8),
 * then the control id, then the code. The `Gestures` fixture adds a test clock to
 * `juce::MidiDevice`, so the arrival times inside a burst are fixed.
 */
#include "BridgeFixture.h"
#include "CaseNames.h"

namespace bridgetest
{
namespace
{
using namespace ParamData;

// The three modes that `FromUnitTest` runs over.
const std::vector<int> modes { Protocol::channelsLinked, Protocol::channel1Selected, Protocol::channel2Selected };

std::string modeName (int code)
{
    // Any code that is neither linked nor channel 1 is named `Channel2Selected`. The names become
    // test names.
    return code == Protocol::channelsLinked
               ? "Linked"
               : (code == Protocol::channel1Selected ? "Channel1Selected" : "Channel2Selected");
}

//==============================================================================
struct KnobToWire
{
    int mode;
    int paramIndex;
    float value;
    // The messages the unit must receive, in order. An empty list means nothing may be sent.
    std::vector<Sent> expected;
};

// Gives a row a readable form, so a failure shows the mode, the parameter and the value that were
// set.
void PrintTo (const KnobToWire& row, std::ostream* os)
{
    *os << modeName (row.mode) << " " << paramName[row.paramIndex] << " = " << row.value;
}

class KnobToWireTest : public BridgeFixture, public testing::WithParamInterface<KnobToWire>
{
};

// Set as the host does, so that the stereo linker mirrors nothing.
TEST_P (KnobToWireTest, AChangeGoesOutOnceWithTheCommandOfItsChannel)
{
    const auto& row = GetParam();
    setMode (row.mode);
    attachAndSettle();

    // The change goes through the parameter the host sees, not through the manager's own setter.
    params().getDawParameter (row.paramIndex)->setValue (row.value);
    settle();

    EXPECT_EQ (sentToUnit(), row.expected);
}

// Channel-2 parameters go out on command 8 when channel 1 is selected, and channel-1 parameters go
// out on command 8 when channel 2 is selected. A gain of 0.25 becomes code 30 (0.25 × 120). The
// engage bit is 0x40, EQ1 engage is 0x04 and EQ2 engage is 0x08, so turning on one EQ switch while
// engage stays at its default gives 0x44 or 0x48.
INSTANTIATE_TEST_SUITE_P (
    Modes, KnobToWireTest,
    testing::Values (KnobToWire { Protocol::channelsLinked, eq1Gain1, 0.25f, { { 1, 1, 30 } } },
                     KnobToWire { Protocol::channelsLinked, eq1Gain2, 0.25f, {} },
                     KnobToWire { Protocol::channelsLinked, engage1, 0.0f, { { 1, 15, 0 } } },
                     KnobToWire { Protocol::channelsLinked, engage2, 0.0f, {} },
                     KnobToWire { Protocol::channel1Selected, eq1Gain1, 0.25f, { { 1, 1, 30 } } },
                     KnobToWire { Protocol::channel1Selected, eq1Gain2, 0.25f, { { 8, 1, 30 } } },
                     KnobToWire { Protocol::channel1Selected, eq1Engage1, 1.0f, { { 1, 15, 0x44 } } },
                     KnobToWire { Protocol::channel1Selected, eq1Engage2, 1.0f, { { 8, 15, 0x44 } } },
                     // Exactly 0.5 sets no bit: "ENGAGE", on by default, goes off. (Left off, a switch set
                     // to 0.5 changes no code, and a code the unit holds is not sent again.)
                     KnobToWire { Protocol::channel1Selected, engage1, 0.5f, { { 1, 15, 0x00 } } },
                     KnobToWire { Protocol::channel2Selected, hpf1, 0.25f, { { 8, 11, 63 } } },
                     KnobToWire { Protocol::channel2Selected, hpf2, 0.25f, { { 1, 11, 63 } } },
                     KnobToWire { Protocol::channel2Selected, eq2Engage1, 1.0f, { { 8, 15, 0x48 } } },
                     KnobToWire { Protocol::channel2Selected, eq2Engage2, 1.0f, { { 1, 15, 0x48 } } }),
    vqtest::NameAsPrinted {});

// All four changes land before one `settle`. Channel 1's switches combine into one byte on command
// 1: engage off, plus 0x04 | 0x08, gives 0x0C. Channel 2's change goes out on command 8 with
// engage still set, giving 0x44.
TEST_F (BridgeFixture, SwitchesChangedTogetherInOneTurnGoOutAsOneByteCarryingThemAll)
{
    setMode (Protocol::channel1Selected);
    attachAndSettle();

    params().setParamValue (nullptr, engage1, 0.0f);
    params().setParamValue (nullptr, eq1Engage1, 1.0f);
    params().setParamValue (nullptr, eq2Engage1, 1.0f);
    params().setParamValue (nullptr, eq1Engage2, 1.0f);
    settle();

    EXPECT_EQ (sentToUnit(), (std::vector<Sent> { { 1, 15, 0x0C }, { 8, 15, 0x44 } }));
}

// No `setMode` here, so the mode stays at the default. The linker copies the window's channel-2
// value into `eq1Q1`, and the single message goes out on command 1. A Q of 0 becomes code 255,
// because Q runs opposite to the code (`eachObject` maps 64 to 0.75).
TEST_F (BridgeFixture, AChannel2ChangeInTheWindowWhileLinkedReachesTheUnitOnceThroughChannel1)
{
    attachAndSettle();

    params().setParamValue (nullptr, eq1Q2, 0.0f);
    settle();

    EXPECT_EQ (sentToUnit(), (std::vector<Sent> { { 1, Protocol::eq1Q, 255 } }));
    EXPECT_EQ (params().getParamValue (eq1Q1), 0.0f);
}

//==============================================================================
struct FromUnit
{
    int id;
    int code;
    // The matching channel-2 parameter is at `paramIndex + channelTwinOffset`.
    int paramIndex; // channel 1's
    float value;
};

// One code per object, with the value it must give. For example, 90 gives 90 / 120 = 0.75 for a
// gain, and 30 gives 0.25.
const std::vector<FromUnit> eachObject {
    { Protocol::eq1Gain, 90, eq1Gain1, 0.75f },     { Protocol::eq1Q, 64, eq1Q1, 0.75f },
    { Protocol::eq1Frequency, 51, eq1Freq1, 0.2f }, { Protocol::eq2Gain, 30, eq2Gain1, 0.25f },
    { Protocol::eq2Q, 224, eq2Q1, 0.125f },         { Protocol::eq2Frequency, 255, eq2Freq1, 1.0f },
    { Protocol::lowPass, 4, lpf1, 0.75f },          { Protocol::highPass, 233, hpf1, 1.0f },
};

class FromUnitTest : public BridgeFixture, public testing::WithParamInterface<int>
{
};

TEST_P (FromUnitTest, EveryObjectSetsTheChannelsSelectedOnTheUnitAndSendsNothingBack)
{
    const auto mode = GetParam();
    setMode (mode);
    attachAndSettle();

    // Linked mode sets both channels; each selected mode sets only its own channel.
    const bool toChannel1 = mode != Protocol::channel2Selected;
    const bool toChannel2 = mode != Protocol::channel1Selected;

    for (auto& row : eachObject)
    {
        unit.turnControl (row.id, row.code);
        settle();

        // A channel that is not selected must stay at its default.
        const auto untouched = ParamData::paramDefault[row.paramIndex];
        EXPECT_EQ (params().getParamValue (row.paramIndex), toChannel1 ? row.value : untouched)
            << paramName[row.paramIndex];
        EXPECT_EQ (params().getParamValue (row.paramIndex + channelTwinOffset), toChannel2 ? row.value : untouched)
            << paramName[row.paramIndex + channelTwinOffset];
    }

    // Starting from the defaults, pressing EQ1 engage turns it on and pressing engage turns it
    // off, while EQ2 engage stays off (see the expected values below).
    unit.pressSwitch (Protocol::eq1EngageBit);
    unit.pressSwitch (Protocol::engageBit);
    settle();

    for (int index : { engage1, eq1Engage1, eq2Engage1 })
    {
        const auto expected = index == eq1Engage1 ? 1.0f : 0.0f;
        EXPECT_EQ (params().getParamValue (index), toChannel1 ? expected : paramDefault[index]) << paramName[index];
        EXPECT_EQ (params().getParamValue (index + channelTwinOffset), toChannel2 ? expected : paramDefault[index])
            << paramName[index + channelTwinOffset];
    }

    // Gives any echo time to leave before the check, because values from the unit must never be
    // sent back to it.
    vqtest::runMessageLoopFor (20);
    settle();
    EXPECT_TRUE (sentToUnit().empty());
}

// Named by mode, through the lambda.
INSTANTIATE_TEST_SUITE_P (Modes, FromUnitTest, testing::ValuesIn (modes),
                          [] (const testing::TestParamInfo<int>& info) { return modeName (info.param); });

TEST_F (BridgeFixture, TheSwitchByte4CWithChannel1SelectedEngagesAllThreeSwitchesAnd0ReleasesThem)
{
    setMode (Protocol::channel1Selected);
    attachAndSettle();

    // Builds a switches message for the selected channel and emits it from the unit's own source,
    // as if the unit had sent it.
    const auto fromUnit = [this] (int value)
    {
        const auto message =
            Protocol::makeParameterMessage (serial, Protocol::commandSelectedChannel, Protocol::switches, value);
        setup.emit (setup.getSource (unit.getDevice()), { message.begin(), message.end() });
        settle();
    };

    // 0x4C is 0x40 | 0x04 | 0x08, which is all three switches on.
    fromUnit (0x4C);

    for (int index : { engage1, eq1Engage1, eq2Engage1 })
        EXPECT_EQ (params().getParamValue (index), 1.0f) << paramName[index];

    fromUnit (0);

    for (int index : { engage1, eq1Engage1, eq2Engage1 })
        EXPECT_EQ (params().getParamValue (index), 0.0f) << paramName[index];
}

TEST_F (BridgeFixture, IdsThatNameNoControlChangeNothing)
{
    attachAndSettle();
    const auto source = setup.getSource (unit.getDevice());

    // Raw parameter messages whose id byte names no control. Each one must change nothing and
    // cause no reply.
    for (int id : { 0, 4, 5, 9, 12, 13, 16, 127 })
        setup.emit (source, { 0xF0, 0x00, 0x12, 0x34, serial, 0x01, (Byte) id, 0x10, 0x00, 0xF7 });

    settle();

    for (int i = 0; i < numParams; ++i)
        EXPECT_EQ (params().getParamValue (i), paramDefault[i]) << paramName[i];

    EXPECT_TRUE (sentToUnit().empty());
}

TEST_F (BridgeFixture, CodesOutOfRangeNeverGiveAValueOutsideZeroToOne)
{
    setMode (Protocol::channel1Selected);
    attachAndSettle();
    params().setParamValue (nullptr, lpf1, 0.75f);

    // Sends code 3 for the low-pass. That code matches no setting and must fall back to bypass
    // (0).
    setup.emit (setup.getSource (unit.getDevice()), { 0xF0, 0x00, 0x12, 0x34, serial, 0x01, 10, 0x03, 0x00, 0xF7 });
    // These calls skip the device and call the bridge directly. Q code 383 must give 0, and gain
    // code 300 (over 120) must give 1.
    bridge->paramReceived (Protocol::eq1Q, 255 + 128, {}); // bytes 7F 02, which the device already drops
    bridge->paramReceived (Protocol::eq1Gain, 300, {});
    settle();

    EXPECT_EQ (params().getParamValue (lpf1), 0.0f) << "an unknown low-pass code is bypass";
    EXPECT_EQ (params().getParamValue (eq1Q1), 0.0f);
    EXPECT_EQ (params().getParamValue (eq1Gain1), 1.0f);
}

//==============================================================================
class Gestures : public BridgeFixture
{
protected:
    // The clock reads this fixture, which is gone before the bridge is detached.
    ~Gestures() override { juce::MidiDevice::setClock ({}); }

    // Sets the clock first, so the unit's value is stamped as arriving at `timeMs`.
    void turnAt (juce::int64 timeMs, int code)
    {
        nowMs = timeMs;
        unit.turnControl (Protocol::eq1Gain, code);
        settle();
    }

    // Atomic because the MIDI thread reads it while the test thread writes it.
    std::atomic<juce::int64> nowMs { 0 }; // read on the MIDI thread as a value arrives
};

TEST_F (Gestures, ABurstFromTheUnitIsOneHostGestureOnBothLinkedChannels)
{
    attachAndSettle();
    // Installed after attaching, so the burst alone runs on the test clock.
    juce::MidiDevice::setClock ([this] { return nowMs.load(); });
    // Clears earlier counts, so only the burst's gestures are counted.
    host.begins.clear();

    // Turns 50 ms apart fall inside the quiet time, so they form one open gesture. Code 63 gives
    // 63/120.
    turnAt (0, 61);
    turnAt (50, 62);
    turnAt (100, 63);

    EXPECT_EQ (host.begins[eq1Gain1], 1);
    EXPECT_EQ (host.begins[eq1Gain2], 1) << "mirrored by the linker";
    EXPECT_EQ (host.openGestures (eq1Gain1), 1);
    EXPECT_EQ (params().getDawParameter (eq1Gain1)->getValue(), 63.0f / 120.0f);

    // Waits until the quiet time has closed both gestures. A value at 1000 ms then starts a second
    // one.
    ASSERT_TRUE (vqtest::runMessageLoopUntil (
        [this] { return host.openGestures (eq1Gain1) == 0 && host.openGestures (eq1Gain2) == 0; }));
    turnAt (1000, 64);
    EXPECT_EQ (host.begins[eq1Gain1], 2) << "a value after the quiet time opens a new gesture";
}

TEST_F (Gestures, UnpluggingTheUnitInsideABurstClosesTheGestureAtOnce)
{
    setMode (Protocol::channel1Selected);
    attachAndSettle();
    juce::MidiDevice::setClock ([this] { return nowMs.load(); });

    turnAt (0, 61);
    turnAt (400, 62); // the quiet time is now 1000 ms
    ASSERT_EQ (host.openGestures (eq1Gain1), 1);

    // Unplugging must close the open gesture well within 500 ms, sooner than its 1000 ms quiet
    // time.
    unit.unplug();
    EXPECT_TRUE (vqtest::runMessageLoopUntil ([this] { return host.openGestures (eq1Gain1) == 0; }, 500));

    // A new begin/end through the manager must open exactly one gesture, which shows its count
    // went back to zero.
    params().beginParamGesture (nullptr, eq1Gain1);
    EXPECT_EQ (host.openGestures (eq1Gain1), 1) << "the manager's gesture count is not stuck";
    params().endParamGesture (nullptr, eq1Gain1);
}

//==============================================================================
TEST_F (BridgeFixture, UnpluggedDuringTheSetUpLeavesNoTimerAndSendsNothingMore)
{
    // This test skips `attachAndSettle`. It sets `isConnected`, waits for the device to be listed,
    // connects, and then unplugs at once while the set-up is still running.
    setMode (Protocol::channel1Selected);
    params().setNonAutomatableParamValue (nullptr, isConnected, true);
    ASSERT_TRUE (vqtest::runMessageLoopUntil ([this] { return midiManager->getConnectionList()->size() == 1; }, 3000));
    int serialNo = -1;
    ASSERT_TRUE (midiManager->connectIfOneDevice (bridge.get(), serialNo));

    unit.unplug();
    vqtest::runMessageLoopFor (700);
    settle();

    // At most one message may have reached the unit before the unplug.
    EXPECT_LE (sentToUnit().size(), 1u);
    EXPECT_FALSE ((bool) params().getNonAutomatableParamValue (isConnected)) << "the instance is told";

    // Changes made after the unplug must send nothing more.
    params().setParamValue (nullptr, channel, 0.0f);
    params().setParamValue (nullptr, eq1Gain1, 0.0f);
    vqtest::runMessageLoopFor (20);
    EXPECT_LE (sentToUnit().size(), 1u);
}

TEST_F (BridgeFixture, UnpluggedWhileTheMessageThreadResendsNothingCrashesAndNoGestureStaysOpen)
{
    attachAndSettle();

    // Five rounds, alternating between channel 1 and linked. The unit turns a knob and unplugs on
    // another thread while the message loop runs.
    for (int round = 0; round < 5; ++round)
    {
        setMode (round % 2 == 0 ? Protocol::channel1Selected : Protocol::channelsLinked);
        std::thread unplugger (
            [this]
            {
                unit.turnControl (Protocol::eq1Gain, 10);
                unit.unplug();
            });
        vqtest::runMessageLoopFor (30);
        unplugger.join();
        settle();

        for (int i = 0; i < numParams; ++i)
            EXPECT_EQ (host.openGestures (i), 0) << paramName[i];

        // Detaches, builds a new bridge, plugs the unit back in and attaches again, so each round
        // starts with a fresh connection.
        detach();
        bridge = std::make_unique<PlemvoMidiBridge> (instance, params());
        unit.plugIn();
        attachAndSettle();
    }
}

TEST_F (BridgeFixture, WithoutADeviceNeitherChannelSendsAnything)
{
    // A second bridge set to no device. The fixture's own bridge is never attached in this test.
    PlemvoMidiBridge unattached (instance, params());
    unattached.setConnectedMidiDevice (nullptr);
    setMode (Protocol::channel2Selected);
    vqtest::runMessageLoopFor (10);

    params().setParamValue (nullptr, eq1Gain2, 0.1f);
    params().setParamValue (nullptr, engage2, 0.0f);
    params().setParamValue (nullptr, eq1Gain1, 0.1f);
    settle();

    EXPECT_TRUE (unit.getTraffic (Direction::toUnit).size() <= 1u) << "at most the discovery query";
}
} // namespace
} // namespace bridgetest
