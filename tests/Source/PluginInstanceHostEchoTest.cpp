#include "SessionAgreement.h"

#include "EchoingHost.h"
#include "UnitTurn.h"
#include "vq_core/VqDawParameter.h"

#include <thread>

using namespace instancetest;
using namespace std::chrono_literals;

namespace
{
using Milliseconds = std::chrono::milliseconds;

/** An instance on a unit whose cable carries messages at a real cable's speed, the layer on a clock that
    only the test moves. The message loop runs after every millisecond, so what each side does follows the
    order of the clock. */
class HostEchoTest : public InstanceTest
{
public:
    HostEchoTest()
        : InstanceTest (vqsim::VirtualMidiSetup::ClockMode::manual)
    {
    }

    void SetUp() override
    {
        unit = &addUnit (serial);
        plugin = &createInstance();
        plugin->connectWithDevice (serial);
        ASSERT_TRUE (waitForConnection (*plugin));
        ASSERT_TRUE (waitForFullResend (*unit));

        for (auto* parameter : plugin->getParameters())
            parameter->addListener (&gestures);

        unit->setByteRate (vqsim::SimulatedUnit::midiBytesPerSecond);
        settle();
        unit->clearTraffic();
    }

    void TearDown() override
    {
        for (auto* parameter : plugin->getParameters())
            parameter->removeListener (&gestures);

        InstanceTest::TearDown();
    }

    PlemvoParamsManager& params() { return plugin->getPlemvoParams(); }
    juce::AudioProcessorParameter& hostParameter (int index) { return *plugin->getParameters()[index]; }

    /** Moves the clock a millisecond at a time, letting the message thread take what arrived each time. */
    void advance (Milliseconds amount)
    {
        for (auto i = 0; i < amount.count(); ++i)
        {
            setup.advanceTime (1ms);
            vqtest::drainMessageLoop();
        }
    }

    /** Moves the clock a millisecond at a time until the condition holds, for at most a second. */
    bool advanceUntil (std::function<bool()> condition)
    {
        for (int ms = 0; ms < 1000 && ! condition(); ++ms)
            advance (1ms);

        return condition();
    }

    /** Until both sides are quiet: the unit's gestures closed and nothing on the cable for 100 ms. */
    void settle()
    {
        auto lastTraffic = unit->getTraffic().size();
        auto quietSince = setup.now();

        ASSERT_TRUE (vqtest::runMessageLoopUntil (
            [&]
            {
                advance (1ms);

                if (const auto traffic = unit->getTraffic().size(); traffic != lastTraffic || gestures.open != 0)
                {
                    lastTraffic = traffic;
                    quietSince = setup.now();
                }

                return setup.now() - quietSince > 100ms;
            },
            10000));
    }

    /** The parameter messages the unit received from the first-th message of its traffic on. */
    int parameterMessagesToUnitFrom (size_t first)
    {
        int count = 0;

        for (auto& message : unit->getTrafficFrom (first))
            count += message.direction == Direction::toUnit && message.bytes.size() == Protocol::parameterMessageLength;

        return count;
    }

    juce::String disagreementOn (int index, float survivor)
    {
        return instancetest::disagreementOn (*plugin, *unit, index, survivor);
    }

    /** A write through the host's API on a thread of the host's. */
    void hostWrites (int index, float value)
    {
        std::thread ([&] { hostParameter (index).setValue (value); }).join();
    }

    /** The unit's turn, answered by the host as it says; the messages the unit got back during the turn
        and all of them once both sides are quiet. */
    std::pair<int, int> turnWith (vqtest::EchoingHost& host, const vqtest::UnitTurn& turn)
    {
        const auto first = unit->getTraffic().size();

        for (int k = 0; k < turn.numValues; ++k)
            unit->performAfter (turn.spacing * k,
                                [code = turn.codeOf (k)] (auto& u) { u.turnControl (Protocol::eq1Gain, code); });

        advance (turn.length() + turn.echoDelay + 10ms);
        const auto sentDuringTurn = parameterMessagesToUnitFrom (first);
        settle();

        EXPECT_EQ (host.getNumEchoed(), host.getNumRequests()) << "every set request was answered";
        EXPECT_GE (host.getNumRequests(), turn.numValues);
        EXPECT_EQ (host.getNumEarly(), 0) << "no echo came sooner than its delay";
        return { sentDuringTurn, parameterMessagesToUnitFrom (first) };
    }

    static constexpr int serial = 5;
    vqsim::SimulatedUnit* unit = nullptr;
    PlemvoPluginInstance* plugin = nullptr;
    GestureWatch gestures;
};

//==============================================================================
class LateEchoTest : public HostEchoTest, public testing::WithParamInterface<vqtest::UnitTurn>
{
};

TEST_P (LateEchoTest, TheUnitsTurnIsNeverAnsweredWithItsOwnOlderValuesAndKeepsItsLastHoweverLateTheHostEchoes)
{
    const auto turn = GetParam();
    vqtest::EchoingHost host (*plugin, setup, turn.echoDelay);
    const auto [duringTurn, inAll] = turnWith (host, turn);

    EXPECT_EQ (duringTurn, 0) << host.getNumWritten() << " echoes differed from the value shown";
    EXPECT_EQ (inAll, 0) << "nothing crossed, so nothing is sent back at its end";
    EXPECT_EQ (disagreementOn (ParamData::eq1Gain1, stepOf (ParamData::eq1Gain1, turn.lastCode())), "");

    if (turn.echoDelay > turn.spacing)
    {
        EXPECT_GT (host.getNumWritten(), 0) << "echoes that came after the next value were written";
    }
}

INSTANTIATE_TEST_SUITE_P (EchoDelays, LateEchoTest, testing::ValuesIn (vqtest::UnitTurn::atEveryEchoDelay()),
                          vqtest::UnitTurn::nameOf);

TEST_F (HostEchoTest, AHostThatEchoesSomeRequestsPromptlyAndOthersLateSendsTheUnitNothingOfItsTurnBack)
{
    // The host's thread echoes at once, is held up for 400 ms from the 20th request on, and is prompt again
    // from the 40th; the echoes held up hold up those behind them.
    const vqtest::UnitTurn turn { 60, 10ms, 400ms };
    vqtest::EchoingHost host (*plugin, setup, [] (int request) { return request >= 20 && request < 40 ? 400ms : 0ms; });
    const auto [duringTurn, inAll] = turnWith (host, turn);

    EXPECT_EQ (duringTurn, 0);
    EXPECT_EQ (inAll, 0);
    EXPECT_EQ (disagreementOn (ParamData::eq1Gain1, stepOf (ParamData::eq1Gain1, turn.lastCode())), "");
    EXPECT_GT (host.getNumWritten(), 0);
}

//==============================================================================
/** A control the unit moves from one value to another, after which the host writes the first again. */
struct HostRepeat
{
    const char* name;
    int index;
    std::function<void (vqsim::SimulatedUnit&, bool second)> unitMoves;
    Milliseconds hostAfter;
};

void PrintTo (const HostRepeat& row, std::ostream* os)
{
    *os << row.name << " " << row.hostAfter.count() << " ms later";
}

std::vector<HostRepeat> hostRepeats()
{
    std::vector<HostRepeat> rows;

    for (const auto after : { 0, 50, 200, 400, 700 })
    {
        rows.push_back ({ "knob", ParamData::eq1Gain1,
                          [] (auto& unit, bool second) { unit.turnControl (Protocol::eq1Gain, second ? 70 : 40); },
                          Milliseconds (after) });
        rows.push_back ({ "switch", ParamData::eq1Engage1,
                          [] (auto& unit, bool) { unit.pressSwitch (Protocol::eq1EngageBit); }, Milliseconds (after) });
    }

    return rows;
}

class HostRepeatTest : public HostEchoTest, public testing::WithParamInterface<HostRepeat>
{
};

TEST_P (HostRepeatTest, AHostThatNeverEchoesWritesAValueTheUnitPassedAndItStaysHoweverSoonAfterItWasAnnounced)
{
    const auto row = GetParam();
    const auto held = params().getParamValue (row.index);
    const auto first = unit->getTraffic().size();

    row.unitMoves (*unit, false);
    unit->performAfter (10ms, [&row] (auto& u) { row.unitMoves (u, true); });
    ASSERT_TRUE (advanceUntil ([&] { return params().getParamValue (row.index) != held; }));
    const auto passed = params().getParamValue (row.index);
    const auto announced = setup.now();
    ASSERT_TRUE (advanceUntil ([&] { return params().getParamValue (row.index) != passed; }));

    advance (std::max (Milliseconds (0),
                       std::chrono::duration_cast<Milliseconds> (announced + row.hostAfter - setup.now())));
    hostWrites (row.index, passed);
    settle();

    EXPECT_EQ (disagreementOn (row.index, passed), "");
    EXPECT_GE (parameterMessagesToUnitFrom (first), 1) << "the host's write went to the unit";
}

INSTANTIATE_TEST_SUITE_P (Controls, HostRepeatTest, testing::ValuesIn (hostRepeats()),
                          [] (const auto& info) {
                              return std::string (info.param.name) + std::to_string (info.param.hostAfter.count()) +
                                     "ms";
                          });

//==============================================================================
/** A state in the XML form that holds one parameter's value and nothing else. */
juce::MemoryBlock stateOfOneValue (int index, float value)
{
    // A tag that is a number is no XML name that juce::XmlElement makes, so the text is written out.
    const auto text =
        juce::String::formatted ("<STATE><parameters><%d value=\"%.9g\"/></parameters></STATE>", index, (double) value);
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

TEST_F (HostEchoTest, AWriteOfTheValueHeldAfterARestoreReplacesTheRestoredValueInTheSavedStateOfEveryParameter)
{
    for (int index = 0; index < ParamData::numParams; ++index)
    {
        SCOPED_TRACE (ParamData::paramName[index]);
        const auto held = params().getParamValue (index);
        std::vector<float> others;

        if (index == ParamData::channel || ParamTools::getKind (index) == ParamTools::Kind::onOff)
            others = { 1.0f - held, 1.0f - held };
        else
            for (int step = 1; others.size() < 2; ++step)
                if (stepOf (index, step) != held)
                    others.push_back (stepOf (index, step));

        ASSERT_EQ (others.size(), 2u);
        const auto restored = stateOfOneValue (index, others[1]);

        // All on one host thread before the message thread runs.
        std::thread (
            [&]
            {
                hostParameter (index).setValue (others[0]);
                plugin->setStateInformation (restored.getData(), (int) restored.getSize());
                hostParameter (index).setValue (held);
            })
            .join();

        settle();
        EXPECT_EQ (disagreementOn (index, held), "");
    }
}

//==============================================================================
/** Two restores on a host thread and the host's write of the value the first one restored, in an order. */
struct RestoresAndWrite
{
    const char* name;
    bool writeLast;
};

class RestoresAndWriteTest : public HostEchoTest, public testing::WithParamInterface<RestoresAndWrite>
{
};

void PrintTo (const RestoresAndWrite& row, std::ostream* os)
{
    *os << row.name;
}

TEST_P (RestoresAndWriteTest, OfTwoRestoresAndAHostWriteTheLastReceivedWinsOnEveryParameter)
{
    const auto row = GetParam();

    for (int index = 0; index < ParamData::numParams; ++index)
    {
        SCOPED_TRACE (ParamData::paramName[index]);
        const auto held = params().getParamValue (index);
        std::vector<float> others;

        if (index == ParamData::channel || ParamTools::getKind (index) == ParamTools::Kind::onOff)
            others = { 1.0f - held, held };
        else
            for (int step = 1; others.size() < 2; ++step)
                if (stepOf (index, step) != held)
                    others.push_back (stepOf (index, step));

        const auto first = stateOfOneValue (index, others[0]);
        const auto second = stateOfOneValue (index, others[1]);
        const auto restore = [this] (const juce::MemoryBlock& state)
        { std::thread ([&] { plugin->setStateInformation (state.getData(), (int) state.getSize()); }).join(); };

        // The host writes the first restore's value 420 ms after that restore announced it.
        restore (first);
        advance (200ms);

        if (row.writeLast)
        {
            restore (second);
            advance (220ms);
            hostWrites (index, others[0]);
        }
        else
        {
            hostWrites (index, others[0]);
            advance (220ms);
            restore (second);
        }

        settle();
        EXPECT_EQ (disagreementOn (index, row.writeLast ? others[0] : others[1]), "");
    }
}

INSTANTIATE_TEST_SUITE_P (Orders, RestoresAndWriteTest,
                          testing::Values (RestoresAndWrite { "restoreRestoreWrite", true },
                                           RestoresAndWrite { "restoreWriteRestore", false }),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
/** The channel whose values a LINK restore keeps on both channels, and the values of both before. */
struct LinkRestore
{
    const char* name;
    int selectedChannel;
    int keptFirst;
};

class LinkRestoreTest : public HostEchoTest, public testing::WithParamInterface<LinkRestore>
{
};

void PrintTo (const LinkRestore& row, std::ostream* os)
{
    *os << row.name;
}

TEST_P (LinkRestoreTest, ALinkStateWithoutTheChannelsValuesCopiesTheSelectedChannelOntoTheOther)
{
    const auto row = GetParam();

    // DUAL MONO, channel 1 at step 2 and channel 2 at step 3 of every control, as the window leaves them.
    params().setParamValue (nullptr, ParamData::channel, 1.0f);
    params().setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, row.selectedChannel);

    for (int k = 1; k <= ParamData::channelTwinOffset; ++k)
    {
        params().setParamValue (nullptr, k, stepOf (k, 2));
        params().setParamValue (nullptr, k + ParamData::channelTwinOffset, stepOf (k, 3));
    }

    settle();

    const auto linkOnly = stateOfOneValue (ParamData::channel, 0.0f);
    std::thread ([&] { plugin->setStateInformation (linkOnly.getData(), (int) linkOnly.getSize()); }).join();
    settle();

    EXPECT_EQ (disagreementOn (ParamData::channel, 0.0f), "");

    for (int k = 1; k <= ParamData::channelTwinOffset; ++k)
    {
        SCOPED_TRACE (ParamData::paramName[k]);
        const auto kept = stepOf (k, row.keptFirst == 1 ? 2 : 3);
        EXPECT_EQ (disagreementOn (k, kept), "");
        EXPECT_EQ (disagreementOn (k + ParamData::channelTwinOffset, kept), "");
    }
}

INSTANTIATE_TEST_SUITE_P (Selections, LinkRestoreTest,
                          testing::Values (LinkRestore { "channel1Selected", 0, 1 },
                                           LinkRestore { "channel2Selected", 1, 2 }),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
