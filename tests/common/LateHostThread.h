#pragma once

#include "VirtualMidiSetup.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>

namespace vqtest
{
/** A host's own thread on the setup's clock, for a host that answers late: each function runs its delay
    after it was given, or later when one given before is still to run, since a host answers in order. It
    counts the functions that ran and those that ran sooner than their delay, so that a test can check that
    its host was as late as it meant. */
class LateHostThread
{
public:
    using Clock = vqsim::VirtualMidiSetup::Clock;

    explicit LateHostThread (vqsim::VirtualMidiSetup& setupToUse)
        : state (std::make_shared<State> (setupToUse))
    {
    }

    void runLater (Clock delay, std::function<void()> function)
    {
        const std::lock_guard<std::mutex> guard (state->lock);
        const auto given = state->setup.now();
        const auto due = std::max (given + delay, state->lastDue);
        state->lastDue = due;
        state->setup.runAfter (due - given,
                               [s = state, given, delay, f = std::move (function)]
                               {
                                   {
                                       const std::lock_guard<std::mutex> ranGuard (s->lock);
                                       ++s->run;
                                       s->early += s->setup.now() - given < delay;
                                   }

                                   f();
                               });
    }

    int getNumRun() const
    {
        const std::lock_guard<std::mutex> guard (state->lock);
        return state->run;
    }

    int getNumEarly() const
    {
        const std::lock_guard<std::mutex> guard (state->lock);
        return state->early;
    }

private:
    struct State
    {
        explicit State (vqsim::VirtualMidiSetup& s)
            : setup (s)
        {
        }

        vqsim::VirtualMidiSetup& setup;
        mutable std::mutex lock;
        Clock lastDue { 0 };
        int run = 0, early = 0;
    };

    std::shared_ptr<State> state;
};
} // namespace vqtest
