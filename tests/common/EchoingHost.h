#pragma once

#include "LateHostThread.h"
#include "vq_core/VqDawParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace vqtest
{
/** A host that echoes every value the plug-in announces, as an AAX host, our AAX library and JUCE's wrapper
    do together: the host answers each set request on a thread of its own after a delay, in the order asked;
    the library tells the parameter that the write to come is an echo; the wrapper writes the echo into the
    parameter only when it differs from the value the parameter shows, then tells the parameter's listeners
    without asking the host again.

    The echoes come on a LateHostThread, on the setup's clock, so that how late each echo comes against the
    other traffic is chosen by the test, not by the machine's speed. The host counts what it did, so that a
    test can check that its echoes came as late as it meant and that some of them were written.
*/
class EchoingHost : private juce::AudioProcessorListener
{
public:
    using Delay = std::chrono::milliseconds;
    /** The delay of the echo of the n-th set request, counted from 0. An echo never overtakes the one
        before it: a shorter delay than the last one's waits behind it. */
    using DelayOf = std::function<Delay (int request)>;

    EchoingHost (juce::AudioProcessor& processor, vqsim::VirtualMidiSetup& setup, DelayOf delayOfRequest)
        : hostThread (setup),
          delayOf (std::move (delayOfRequest)),
          target (std::make_shared<Target> (processor))
    {
        processor.addListener (this);
    }

    EchoingHost (juce::AudioProcessor& processor, vqsim::VirtualMidiSetup& setup, Delay delay)
        : EchoingHost (processor, setup, [delay] (int) { return delay; })
    {
    }

    /** Echoes still on their way are dropped. */
    ~EchoingHost() override
    {
        const std::lock_guard<std::mutex> guard (target->lock);
        target->processor->removeListener (this);
        target->processor = nullptr;
    }

    int getNumRequests() const { return requests; }

    int getNumEchoed() const { return hostThread.getNumRun(); }

    /** Echoes that came sooner after their request than the delay they were given. */
    int getNumEarly() const { return hostThread.getNumEarly(); }

    /** Echoes that differed from the value shown, so that the wrapper wrote them into the parameter. */
    int getNumWritten() const
    {
        const std::lock_guard<std::mutex> guard (target->lock);
        return target->written;
    }

private:
    struct Target
    {
        explicit Target (juce::AudioProcessor& p)
            : processor (&p)
        {
        }

        std::mutex lock;
        juce::AudioProcessor* processor;
        int written = 0;
    };

    LateHostThread hostThread;
    DelayOf delayOf;
    std::atomic<int> requests { 0 };
    std::shared_ptr<Target> target;
    static inline thread_local bool insideEcho = false;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // The wrapper's own telling of an echo is no set request.
        if (insideEcho)
            return;

        // Under no lock of the host's: the parameter's listeners are told under the parameter's own.
        hostThread.runLater (delayOf (requests++), [t = target, index, value] { echo (*t, index, value); });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    static void echo (Target& t, int index, float value)
    {
        const std::lock_guard<std::mutex> guard (t.lock);

        if (t.processor == nullptr)
            return;

        auto* parameter = t.processor->getParameters()[index];
        juce::VqDawParameter::tellNextHostWrite (value, true);

        if (value == parameter->getValue())
            return;

        ++t.written;
        parameter->setValue (value);
        insideEcho = true;
        parameter->sendValueChangedMessageToListeners (value);
        insideEcho = false;
    }
};
} // namespace vqtest
