/*
 * Drives the built AAX module through a simulated host and a simulated unit on virtual MIDI,
 * covering the parameter list and chunks, component registration by stem format, automation in
 * both directions, the editor window and audio processing. Most tests use ModuleFixture's instance
 * and message loop on its default clock. HostEchoEndToEnd switches the setup to a manual clock, so
 * every millisecond is stepped by advance, with the module's message loop run after each step. The
 * host's echoes are scheduled on a LateHostThread of that same clock. Its parameterised children
 * check that a host echoing the unit's own turn back, promptly or late, never drives the unit back
 * to older values.
 */
#include "AAX_Enums.h"
#include "ModuleFixture.h"
#include "tests/common/LateHostThread.h"
#include "tests/common/UnitTurn.h"
#include "vq_midi/VqSysexProtocol.h"

#include <thread>

using Direction = vqsim::SimulatedUnit::Direction;
using EndToEnd = ModuleFixture;

TEST_F (EndToEnd, TheHostSeesTwentyFourParametersOfWhichTheMasterBypassIsLeftOutOfTheControlsChunk)
{
    auto instance = makeInstance();
    const auto parameters = instance->listParameters();
    ASSERT_EQ (parameters.size(), 24u);
    EXPECT_EQ (parameters.front().name, "CHANNEL");
    EXPECT_EQ (parameters.back().id, "MasterBypassID");

    uint32_t size = 0;
    ASSERT_EQ (instance->parameters().GetChunkSize ('elck', &size), AAX_SUCCESS);
    // Worked out: 4 + 120 + 208 = 332 bytes.
    EXPECT_EQ (size, 4u + 10u * 12u + 13u * 16u) << "23 d_ entries: ten one-digit and thirteen two-digit names";
}

TEST_F (EndToEnd, AHostWithoutFeatureInformationSeesEveryComponentAndAMonoStereoHostFour)
{
    // Without feature information the module registers 169 components. unload drops this module so
    // that load builds a new one under feature support restricted to mono and stereo, which gives
    // 4.
    EXPECT_EQ (module->effect()->components.size(), 169u);
    unload();

    load (aax_host::FeatureSupport::onlyStemFormats ({ AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo }));
    EXPECT_EQ (module->effect()->components.size(), 4u);
}

TEST_F (EndToEnd, HostAutomationReachesTheUnitAndAUnitChangeComesBackAsTouchValueAndRelease)
{
    // Unit 17 is plugged in before the instance exists, and connect must succeed before any
    // traffic is checked.
    vqsim::SimulatedUnit unit (setup, 17);
    unit.plugIn();
    auto instance = makeInstance();
    ASSERT_TRUE (connect (unit));

    EXPECT_EQ (instance->automate ("3", 0.75), AAX_SUCCESS);
    // Host automation of parameter 3 must reach the unit as one message of 10 bytes, waited for up
    // to 3000 ms.
    EXPECT_TRUE (module->runMessageLoopUntil (3000, [&] { return ! unit.getTraffic (Direction::toUnit).empty(); }));
    EXPECT_EQ (unit.getTraffic (Direction::toUnit).at (0).size(), 10u);
    // 200 ms more let the write settle before the traffic and the log are cleared, so what follows
    // counts only the unit's own turn.
    module->runMessageLoopFor (200);
    unit.clearTraffic();

    auto& log = instance->host().log;
    log.clear();
    unit.turnControl (juce::VqSysexProtocol::eq1Frequency, 200);
    // The wait ends at the first release for parameter 4; 300 ms more let any later calls of that
    // gesture reach the log.
    ASSERT_TRUE (module->runMessageLoopUntil (
        5000, [&] { return log.matching ("automation.PostReleaseRequest 4").size() >= 1; }));
    module->runMessageLoopFor (300);

    const auto calls = log.matching ("automation.Post");
    // Index of a call's first occurrence in the filtered log, or calls.size() when it never
    // occurs, so a missing call sorts after every present one and the ordering checks fail.
    const auto first = [&] (const std::string& call)
    { return std::find (calls.begin(), calls.end(), call) - calls.begin(); };
    EXPECT_LT (first ("automation.PostTouchRequest 4"), first ("automation.PostSetValueRequest 4 0.784314"));
    EXPECT_LT (first ("automation.PostSetValueRequest 4 0.784314"), first ("automation.PostReleaseRequest 4"));
    EXPECT_EQ (log.matching ("automation.PostTouchRequest 4").size(),
               log.matching ("automation.PostReleaseRequest 4").size())
        << "every touch is released";
    EXPECT_TRUE (unit.getTraffic (Direction::toUnit).empty()) << "the unit's own change is not sent back to it";
}

TEST_F (EndToEnd, AChunkRoundTripIntoASecondInstanceGivesTheSameBytes)
{
    auto first = makeInstance();
    auto second = makeInstance();

    // Four parameters are set to 0.3 on the first instance, and 100 ms of message loop pass before
    // saving.
    for (const char* id : { "1", "3", "14", "22" })
        first->automate (id, 0.3);

    module->runMessageLoopFor (100);
    std::vector<std::vector<char>> saved, restored;
    ASSERT_EQ (first->saveChunks (saved), AAX_SUCCESS);
    // The save yields two chunks. Restoring them into the second instance and saving again must
    // give the same bytes, and parameter 14 must read back 0.3.
    ASSERT_EQ (saved.size(), 2u);
    ASSERT_EQ (second->restoreChunks (saved), AAX_SUCCESS);
    module->runMessageLoopFor (100);
    ASSERT_EQ (second->saveChunks (restored), AAX_SUCCESS);
    EXPECT_EQ (restored, saved);

    double value = 0.0;
    second->parameters().GetParameterNormalizedValue ("14", &value);
    EXPECT_NEAR (value, 0.3, 1e-6);
}

TEST_F (EndToEnd, TheJuceChunkAskedOnTwoThreadsIsRefusedAndOnOneThreadWritten)
{
    auto instance = makeInstance();
    uint32_t size = 0;
    ASSERT_EQ (instance->parameters().GetChunkSize ('juce', &size), AAX_SUCCESS);
    // The buffer holds the chunk header up to fData plus the size the wrapper reported, the layout
    // GetChunk writes into.
    std::vector<char> record (offsetof (AAX_SPlugInChunk, fData) + size);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (record.data());
    AAX_Result onOtherThread = 0;
    // GetChunkSize was asked on the test thread, so a GetChunk from a new thread must be refused
    // with 20700. The same call on the asking thread must succeed and put the reported size in
    // fSize.
    std::thread ([&] { onOtherThread = instance->parameters().GetChunk ('juce', chunk); }).join();
    EXPECT_EQ (onOtherThread, 20700) << "the wrapper keeps its record per thread";
    EXPECT_EQ (instance->parameters().GetChunk ('juce', chunk), AAX_SUCCESS);
    EXPECT_EQ (uint32_t (chunk->fSize), size);
}

TEST_F (EndToEnd, TheWindowOpensAndClosesWithoutADisplay)
{
    auto instance = makeInstance();
    // The window opens with no display attached. After 50 ms of loop the host's view container
    // must have been queried three times, and closing must leave it no references.
    EXPECT_EQ (instance->openWindow(), AAX_SUCCESS);
    module->runMessageLoopFor (50);
    EXPECT_EQ (instance->host().log.matching ("viewContainer.QueryInterface").size(), 3u);
    EXPECT_EQ (instance->closeWindow(), AAX_SUCCESS);
    EXPECT_EQ (instance->host().viewContainer().references(), 0);
}

TEST_F (EndToEnd, AProcessCallOfTheStereoComponentPassesTheAudioThroughUnchanged)
{
    auto instance = makeInstance();
    // Two 64-sample channels hold a rising ramp and its negative, so a swap, scaling or sign
    // change of the channels shows in the comparison.
    std::vector<std::vector<float>> in { std::vector<float> (64), std::vector<float> (64) };

    for (size_t i = 0; i < 64; ++i)
        in[0][i] = float (i) / 64.0f, in[1][i] = -float (i) / 64.0f;

    for (int call = 0; call < 3; ++call)
    {
        // Outputs start filled with 9.0, so an output the call leaves untouched fails. Three calls
        // check that the pass-through still holds after the first block.
        std::vector<std::vector<float>> out { std::vector<float> (64, 9.0f), std::vector<float> (64, 9.0f) };
        ASSERT_TRUE (instance->process (in, out));
        EXPECT_EQ (out, in);
    }
}

/** An instance on a unit whose cable carries messages at a real cable's speed, the layer on a clock that the
    test moves a millisecond at a time, the module's message loop running after each; the host answers
    every set request on a late thread of that clock. */
class HostEchoEndToEnd : public ModuleFixture
{
protected:
    using Milliseconds = std::chrono::milliseconds;

    // In manual clock mode time moves only through setup.advanceTime, so the cable's byte rate and
    // the host's echo delays count in exact milliseconds.
    HostEchoEndToEnd()
        : ModuleFixture (vqsim::VirtualMidiSetup::ClockMode::manual)
    {
    }

    void SetUp() override
    {
        ModuleFixture::SetUp();
        // Only after connect is the cable slowed to a real cable's byte rate. Then 600 ms of loop
        // pass, and clearTraffic leaves each test with an empty record of what went to the unit.
        unit.plugIn();
        instance = makeInstance();
        ASSERT_TRUE (connect (unit));
        unit.setByteRate (vqsim::SimulatedUnit::midiBytesPerSecond);
        module->runMessageLoopFor (600);
        unit.clearTraffic();
    }

    void TearDown() override
    {
        // The instance is released before the fixture's own teardown runs.
        instance.reset();
        ModuleFixture::TearDown();
    }

    /** From now on the host echoes the n-th set request delayOf (n) late, counted from 0. */
    void echoLate (std::function<Milliseconds (int request)> delayOf)
    {
        // The mutable counter numbers the set requests as the host gets them, so delayOf sees 0,
        // 1, 2 and so on in order. Each echo is handed to hostThread to run that late on the
        // test's clock.
        instance->host().automation().later = [this, delayOf, requests = 0] (auto, auto echo) mutable
        { hostThread.runLater (delayOf (requests++), std::move (echo)); };
    }

    void advance (Milliseconds amount)
    {
        // Steps one millisecond at a time, running the module's message loop after each step, so
        // whatever falls due in that millisecond is handled before the clock moves on.
        for (auto i = 0; i < amount.count(); ++i)
        {
            setup.advanceTime (Milliseconds (1));
            module->runMessageLoopFor (1);
        }
    }

    /** Moves the clock until the condition holds, for at most a second. */
    bool advanceUntil (std::function<bool()> condition)
    {
        // The condition is checked before each step and once more at the end; false means it still
        // fails after 1000 ms.
        for (int ms = 0; ms < 1000 && ! condition(); ++ms)
            advance (Milliseconds (1));

        return condition();
    }

    double valueOf (const std::string& id)
    {
        // Stays -1.0 when GetParameterNormalizedValue writes nothing, a value no normalised
        // parameter takes.
        double value = -1.0;
        instance->parameters().GetParameterNormalizedValue (id.c_str(), &value);
        return value;
    }

    /** The unit's turn of EQ1 GAIN ("3"); the messages the unit got back during the turn and in all. */
    std::pair<size_t, size_t> turn (const vqtest::UnitTurn& t)
    {
        // Schedules value k at spacing × k with code 10 + k. For example, 60 values 10 ms apart
        // run from code 10 to 69 over 600 ms.
        for (int k = 0; k < t.numValues; ++k)
            unit.performAfter (t.spacing * k, [code = t.codeOf (k)] (auto& u)
                               { u.turnControl (juce::VqSysexProtocol::eq1Gain, code); });

        // The first count is taken once the last value and its echo have had time, turn length +
        // echo delay + 10 ms (e.g. 600 + 1000 + 10 = 1610 ms); 700 ms more catch anything sent
        // afterwards.
        advance (t.length() + t.echoDelay + Milliseconds (10));
        const auto duringTurn = unit.getTraffic (Direction::toUnit).size();
        advance (Milliseconds (700));

        EXPECT_EQ (hostThread.getNumEarly(), 0) << "no echo came sooner than its delay";
        // Every echo the host thread ran must match one the host automation counted as late.
        EXPECT_EQ (hostThread.getNumRun(), instance->host().automation().lateEchoes.load());
        EXPECT_GE (hostThread.getNumRun(), t.numValues) << "every set request was answered late";
        return { duringTurn, unit.getTraffic (Direction::toUnit).size() };
    }

    vqsim::SimulatedUnit unit { setup, 17 };
    std::unique_ptr<aax_host::ModuleInstance> instance;
    vqtest::LateHostThread hostThread { setup };
};

class LateEchoEndToEnd : public HostEchoEndToEnd, public testing::WithParamInterface<vqtest::UnitTurn>
{
};

TEST_P (LateEchoEndToEnd, TheUnitsTurnIsNeverAnsweredWithItsOwnOlderValuesAndKeepsItsLastHoweverLateTheHostEchoes)
{
    const auto t = GetParam();
    // Every request is echoed with the same delay, taken from the parameter.
    echoLate ([&t] (int) { return t.echoDelay; });
    const auto [duringTurn, inAll] = turn (t);

    EXPECT_EQ (duringTurn, 0u);
    EXPECT_EQ (inAll, 0u);
    // The unit must end on its last code, and the plug-in's parameter on that code over 120: 69 /
    // 120 = 0.575 for 60 values, 119 / 120 for 110 values.
    EXPECT_EQ (unit.getCode (1, juce::VqSysexProtocol::eq1Gain), t.lastCode());
    EXPECT_NEAR (valueOf ("3"), t.lastCode() / 120.0, 1e-6);

    // Applies only when an echo can arrive after the next value, e.g. 15 ms against 10 ms spacing;
    // a delay of 0 skips this check.
    if (t.echoDelay > t.spacing)
    {
        EXPECT_GT (instance->host().automation().writtenEchoes.load(), 0)
            << "echoes that came after the next value were written";
    }
}

// Fourteen cases: seven echo delays, each with both turns.
INSTANTIATE_TEST_SUITE_P (EchoDelays, LateEchoEndToEnd, testing::ValuesIn (vqtest::UnitTurn::atEveryEchoDelay()),
                          vqtest::UnitTurn::nameOf);

TEST_F (HostEchoEndToEnd, AHostThatEchoesSomeRequestsPromptlyAndOthersLateSendsTheUnitNothingOfItsTurnBack)
{
    // Prompt, then held up for 400 ms from the 20th request on, then prompt again behind those held up.
    echoLate ([] (int request) { return Milliseconds (request >= 20 && request < 40 ? 400 : 0); });
    // The 400 ms here only sizes the waits in turn(). The delays themselves come from the lambda
    // above, so requests 20 to 39 are late and the rest are prompt.
    const vqtest::UnitTurn t { 60, Milliseconds (10), Milliseconds (400) };
    const auto [duringTurn, inAll] = turn (t);

    EXPECT_EQ (inAll, 0u);
    EXPECT_EQ (unit.getCode (1, juce::VqSysexProtocol::eq1Gain), t.lastCode());
    EXPECT_GT (instance->host().automation().writtenEchoes.load(), 0);
}

/** A control the unit moves twice, after which the host's automation writes the value it passed. */
struct HostRepeat
{
    // Names the case in test names and printouts.
    const char* name;
    std::string id;
    // Moves the control; second tells the first move from the second, which takes the knob to 40
    // and then to 70.
    std::function<void (vqsim::SimulatedUnit&, bool second)> unitMoves;
    // Reads what the unit holds, compared before and after the host's write.
    std::function<int (vqsim::SimulatedUnit&)> unitHolds;
    // How long after the plug-in announces the second move the host writes the first value back.
    int hostAfterMs;
};

void PrintTo (const HostRepeat& row, std::ostream* os)
{
    *os << row.name << " " << row.hostAfterMs << " ms later";
}

std::vector<HostRepeat> hostRepeats()
{
    using Protocol = juce::VqSysexProtocol;
    std::vector<HostRepeat> rows;

    // Ten rows: a knob and a switch, each at five host delays.
    for (const auto after : { 0, 50, 200, 400, 700 })
    {
        rows.push_back ({ "knob", "3",
                          [] (auto& unit, bool second) { unit.turnControl (Protocol::eq1Gain, second ? 70 : 40); },
                          [] (auto& unit) { return unit.getCode (1, Protocol::eq1Gain); }, after });
        // The switch row presses EQ1 engage both times, ignoring second, and reads only that bit
        // of the switches code.
        rows.push_back ({ "switch", "2", [] (auto& unit, bool) { unit.pressSwitch (Protocol::eq1EngageBit); },
                          [] (auto& unit) { return unit.getCode (1, Protocol::switches) & Protocol::eq1EngageBit; },
                          after });
    }

    return rows;
}

class HostRepeatEndToEnd : public HostEchoEndToEnd, public testing::WithParamInterface<HostRepeat>
{
};

TEST_P (HostRepeatEndToEnd,
        AHostThatEchoedEveryRequestWritesAValueTheUnitPassedAndItStaysHoweverSoonAfterItWasAnnounced)
{
    // The host echoes inside each request, so nothing is left to echo when it writes.
    const auto row = GetParam();
    // held is the parameter before any move. passed is its first new value, the first move as the
    // plug-in saw it, and announced is the clock when that value appeared.
    const auto held = valueOf (row.id);

    row.unitMoves (unit, false);
    const auto unitPassed = row.unitHolds (unit);
    // The second move comes 10 ms after the first, so the parameter changes twice.
    unit.performAfter (Milliseconds (10), [&row] (auto& u) { row.unitMoves (u, true); });
    ASSERT_TRUE (advanceUntil ([&] { return valueOf (row.id) != held; }));
    const auto passed = valueOf (row.id);
    const auto announced = setup.now();
    ASSERT_TRUE (advanceUntil ([&] { return valueOf (row.id) != passed; }));

    // Waits until hostAfterMs after announced, or not at all when the second change already took
    // longer than that.
    advance (std::max (Milliseconds (0), std::chrono::duration_cast<Milliseconds> (
                                             announced + Milliseconds (row.hostAfterMs) - setup.now())));
    unit.clearTraffic();
    // The host writes back the first move's value. That value must stay, the unit must hold the
    // first move's state, and at least one message must go to the unit.
    EXPECT_EQ (instance->automate (row.id.c_str(), passed), AAX_SUCCESS);
    advance (Milliseconds (700));

    EXPECT_EQ (valueOf (row.id), passed);
    EXPECT_EQ (row.unitHolds (unit), unitPassed);
    EXPECT_GE (unit.getTraffic (Direction::toUnit).size(), 1u) << "the host's write went to the unit";
}

INSTANTIATE_TEST_SUITE_P (Controls, HostRepeatEndToEnd, testing::ValuesIn (hostRepeats()),
                          [] (const auto& info)
                          { return std::string (info.param.name) + std::to_string (info.param.hostAfterMs) + "ms"; });
