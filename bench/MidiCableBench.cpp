// Host automation on a cable of real speed: how far the unit trails the host once a ramp of several
// knobs stops, and how many messages a second go out meanwhile, each against what the cable carries.
// Only the instance's host parameters and the simulated unit are used, on the layer's manual clock.
#include "ParamTools.h"
#include "PluginInstance.h"
#include "common/MessageLoop.h"
#include "vq_midi/VqSysexProtocol.h"

#include <SimulatedUnit.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
using Protocol = juce::VqSysexProtocol;
using Clock = vqsim::VirtualMidiSetup::Clock;
constexpr int serial = 5;
constexpr int rampMs = 3000;

/** One message's time on the cable. */
constexpr double messageMs =
    1000.0 * (double) Protocol::parameterMessageLength / (double) vqsim::SimulatedUnit::midiBytesPerSecond;

/** The channel 1 knobs in the order a ramp takes them, with their control ids. */
const std::pair<int, int> knobs[] = {
    { ParamData::eq1Gain1, Protocol::eq1Gain }, { ParamData::eq1Freq1, Protocol::eq1Frequency },
    { ParamData::eq2Gain1, Protocol::eq2Gain }, { ParamData::eq2Freq1, Protocol::eq2Frequency },
    { ParamData::eq1Q1, Protocol::eq1Q },       { ParamData::eq2Q1, Protocol::eq2Q },
    { ParamData::lpf1, Protocol::lowPass },     { ParamData::hpf1, Protocol::highPass }
};

void takeMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** An instance connected to a unit whose cable carries 3,125 bytes a second on a clock the bench moves. */
struct Rig
{
    Rig()
    {
        unit.plugIn();
        instance.connectWithDevice (serial);
        vqbench::runMessageLoopUntil (
            [this]
            {
                setup.flush();
                return (bool) instance.getPlemvoParams().getNonAutomatableParamValue (ParamData::isConnected) &&
                       unit.getCode (1, Protocol::switches) != 0;
            });

        // Past the set-up, then at the speed of a real cable.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        setup.flush();
        unit.setByteRate (vqsim::SimulatedUnit::midiBytesPerSecond);
    }

    void advance (int ms)
    {
        for (int i = 0; i < ms; ++i)
        {
            setup.advanceTime (std::chrono::milliseconds (1));
            takeMessages();
        }
    }

    int parameterMessagesAtUnit()
    {
        const auto traffic = unit.getTraffic();
        return (int) std::count_if (traffic.begin(), traffic.end(),
                                    [] (const auto& m)
                                    {
                                        return m.direction == vqsim::SimulatedUnit::Direction::toUnit &&
                                               m.bytes.size() == Protocol::parameterMessageLength;
                                    });
    }

    vqsim::VirtualMidiSetup setup { vqsim::VirtualMidiSetup::ClockMode::manual };
    vqsim::SimulatedUnit unit { setup, serial };
    PlemvoPluginInstance instance;
};

// The host writes every knob of the ramp each period, in steps finer than the unit's codes, for 3 s;
// the lag counts from its last write.
void rampThenStop (benchmark::State& state)
{
    const auto numKnobs = (int) state.range (0);
    const auto periodMs = (int) state.range (1);
    double lagMs = 0.0, perSecond = 0.0;

    for (auto _ : state)
    {
        Rig rig;
        rig.unit.clearTraffic();
        std::vector<int> lastCodes ((size_t) numKnobs);

        for (int t = 0; t < rampMs; t += periodMs)
        {
            for (int k = 0; k < numKnobs; ++k)
            {
                const auto index = knobs[k].first;
                const auto value = 0.2f + 0.6f * (float) t / (float) rampMs;
                rig.instance.getParameters()[index]->setValue (value);
                lastCodes[(size_t) k] = ParamTools::valueToCode (ParamTools::getKind (index), value);
            }

            if (t + periodMs < rampMs)
                rig.advance (periodMs);
        }

        const auto holdsLastCodes = [&]
        {
            for (int k = 0; k < numKnobs; ++k)
                if (rig.unit.getCode (1, knobs[k].second) != lastCodes[(size_t) k])
                    return false;

            return true;
        };

        int waitedMs = 0;

        for (; ! holdsLastCodes() && waitedMs < 60'000; ++waitedMs)
            rig.advance (1);

        lagMs = (double) waitedMs;
        perSecond = rig.parameterMessagesAtUnit() * 1000.0 / (double) (rampMs + waitedMs);
    }

    state.counters["lag_ms"] = lagMs;
    state.counters["lag_over_message"] = lagMs / messageMs;
    state.counters["messages_per_s"] = perSecond;
    state.counters["over_wire"] = perSecond * messageMs / 1000.0;
}
} // namespace

BENCHMARK (rampThenStop)
    ->ArgNames ({ "knobs", "periodMs" })
    ->Args ({ 1, 5 })
    ->Args ({ 4, 5 })
    ->Args ({ 8, 3 })
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
