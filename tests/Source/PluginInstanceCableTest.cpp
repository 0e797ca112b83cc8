#include "ChangeOrderFixture.h"

using namespace instancetest;

namespace
{
using Clock = vqsim::VirtualMidiSetup::Clock;

/** One message's time on the cable, in whole milliseconds rounded up. */
constexpr int messageMs =
    ((int) Protocol::parameterMessageLength * 1000 + vqsim::SimulatedUnit::midiBytesPerSecond - 1) /
    vqsim::SimulatedUnit::midiBytesPerSecond;

class CableTest : public ChangeOrderTest
{
public:
    /** "CHANNEL" and "SELECTED CHANNEL" as a restored state sets them, applied on the unit. */
    void selectMode (int channelMode)
    {
        const bool linked = channelMode == Protocol::channelsLinked;
        hostRestores (
            stateWith ({ { ParamData::channel, linked ? 0.0f : 1.0f } },
                       { { ParamData::selectedChannel, channelMode == Protocol::channel2Selected ? 1 : 0 } }));
        settle();
    }

    /** What disagrees about a parameter among the host, the manager, the saved state and the unit. */
    juce::String disagreementOn (int index)
    {
        return ChangeOrderTest::disagreementOn (index, params().getParamValue (index));
    }
};

//==============================================================================
/** A switch of one channel, with the mode in which the unit's panel acts on that channel. */
struct SwitchRow
{
    const char* name;
    int channelMode;
    int index;
    int bit;
};

void PrintTo (const SwitchRow& row, std::ostream* os)
{
    *os << row.name;
}

const SwitchRow switchRows[] = {
    { "EngageLinked", Protocol::channelsLinked, ParamData::engage1, Protocol::engageBit },
    { "Eq1EngageLinked", Protocol::channelsLinked, ParamData::eq1Engage1, Protocol::eq1EngageBit },
    { "Eq2EngageLinked", Protocol::channelsLinked, ParamData::eq2Engage1, Protocol::eq2EngageBit },
    { "EngageOfChannel1InDualMono", Protocol::channel1Selected, ParamData::engage1, Protocol::engageBit },
    { "Eq1EngageOfChannel1InDualMono", Protocol::channel1Selected, ParamData::eq1Engage1, Protocol::eq1EngageBit },
    { "Eq2EngageOfChannel1InDualMono", Protocol::channel1Selected, ParamData::eq2Engage1, Protocol::eq2EngageBit },
    { "EngageOfChannel2InDualMono", Protocol::channel2Selected, ParamData::engage2, Protocol::engageBit },
    { "Eq1EngageOfChannel2InDualMono", Protocol::channel2Selected, ParamData::eq1Engage2, Protocol::eq1EngageBit },
    { "Eq2EngageOfChannel2InDualMono", Protocol::channel2Selected, ParamData::eq2Engage2, Protocol::eq2EngageBit },
};

class SwitchPressTest : public CableTest, public testing::WithParamInterface<SwitchRow>
{
};

/** The press that comes this long after the host's byte has reached the unit cannot have been sent
    before it: the host's byte takes a message's time, the press's report another, with room to spare. */
constexpr int surelyAfterHostMs = 24;

TEST_P (SwitchPressTest, ASwitchPressedOnTheUnitJustAsTheHostWritesItEndsWithUnitAndSessionHoldingTheSame)
{
    const auto& row = GetParam();
    selectMode (row.channelMode);

    for (int offsetMs = -4; offsetMs <= 30; ++offsetMs)
    {
        SCOPED_TRACE ("the unit " + std::to_string (offsetMs) + " ms after the host");
        const auto hostValue = 1.0f - params().getParamValue (row.index);

        const auto press = [&] { unitOnCable->pressSwitch (row.bit); };

        if (offsetMs < 0)
        {
            press();
            cable.advance (std::chrono::milliseconds (-offsetMs));
        }

        // The host's byte goes out unless the press has come in already and set the same.
        const auto sentBefore = cable.idsOnTheirWay().size();
        const bool changes = params().getParamValue (row.index) != hostValue;
        hostWrites (row.index, hostValue);

        if (changes)
            cable.waitUntilSent (sentBefore, Protocol::switches);

        if (offsetMs >= 0)
        {
            cable.advance (std::chrono::milliseconds (offsetMs));
            press();
        }

        settle();

        EXPECT_EQ (disagreementOn (row.index), "");

        if (offsetMs >= surelyAfterHostMs)
        {
            EXPECT_EQ (params().getParamValue (row.index), 1.0f - hostValue) << "the press survives";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Switches, SwitchPressTest, testing::ValuesIn (switchRows),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
/** The channel 1 knobs that a ramp takes, in order, with their control ids. */
const std::pair<int, int> rampKnobs[] = {
    { ParamData::eq1Gain1, Protocol::eq1Gain }, { ParamData::eq1Freq1, Protocol::eq1Frequency },
    { ParamData::eq2Gain1, Protocol::eq2Gain }, { ParamData::eq2Freq1, Protocol::eq2Frequency },
    { ParamData::eq1Q1, Protocol::eq1Q },       { ParamData::eq2Q1, Protocol::eq2Q },
    { ParamData::lpf1, Protocol::lowPass },     { ParamData::hpf1, Protocol::highPass },
};

struct RampRow
{
    const char* name;
    int numKnobs;
    int periodMs;
};

void PrintTo (const RampRow& row, std::ostream* os)
{
    *os << row.name;
}

class HostRampTest : public CableTest, public testing::WithParamInterface<RampRow>
{
};

TEST_P (HostRampTest, TheCableCarriesNoCodeTheUnitHoldsAndTheUnitTrailsTheHostByNoMoreThanAMessagePerControl)
{
    const auto& row = GetParam();
    constexpr int rampMs = 3000;
    std::map<int, int> unitCodes; // by control id, channel 1; linked, the unit sets both channels alike
    std::map<int, int> lastCodes;

    for (int k = 0; k < row.numKnobs; ++k)
        unitCodes[rampKnobs[k].second] = unitOnCable->getCode (1, rampKnobs[k].second);

    unitOnCable->clearTraffic();

    // In steps finer than the unit's codes, every period on every knob, from a thread of the host's.
    int lastWriteMs = 0;

    for (int t = 0; t < rampMs; t += row.periodMs)
    {
        for (int k = 0; k < row.numKnobs; ++k)
        {
            const auto index = rampKnobs[k].first;
            const auto value = 0.2f + 0.6f * (float) t / (float) rampMs;
            setup.runAfter (Clock (t * 1000), [this, index, value] { hostParameter (index).setValue (value); });
            lastCodes[rampKnobs[k].second] = ParamTools::valueToCode (ParamTools::getKind (index), value);
        }

        lastWriteMs = t;
    }

    cable.advance (std::chrono::milliseconds (lastWriteMs), std::chrono::milliseconds (1));

    const auto holdsLastCodes = [&]
    {
        for (auto& [id, code] : lastCodes)
            if (unitOnCable->getCode (1, id) != code)
                return false;

        return true;
    };

    int trailMs = 0;

    for (; ! holdsLastCodes() && trailMs < 60'000; ++trailMs)
        cable.advance (std::chrono::milliseconds (1), std::chrono::milliseconds (1));

    EXPECT_LE (trailMs, (row.numKnobs + 1) * messageMs) << "a message per control, and the one on the cable";

    int repeats = 0, messages = 0;

    for (auto& bytes : unitOnCable->getTraffic (Direction::toUnit))
    {
        if (bytes.size() != Protocol::parameterMessageLength)
            continue;

        const int id = bytes[Protocol::idByte];
        const int code = bytes[Protocol::valueLowByte] + 128 * bytes[Protocol::valueHighByte];
        ++messages;
        repeats += unitCodes[id] == code ? 1 : 0;
        unitCodes[id] = code;
    }

    EXPECT_EQ (repeats, 0) << "of " << messages << " messages";
}

INSTANTIATE_TEST_SUITE_P (Ramps, HostRampTest,
                          testing::Values (RampRow { "OneKnobEvery5Ms", 1, 5 }, RampRow { "FourKnobsEvery5Ms", 4, 5 },
                                           RampRow { "EightKnobsEvery3Ms", 8, 3 }),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
