/*
 * Checks how the effect decides whether each host parameter update is the echo of its own earlier
 * set request or a change made by the host. The fixture holds each echo in a queue so the test
 * decides when it arrives, and a host-update observer records each verdict in order. Each case is
 * a list of steps replayed against a fresh effect, and the recorded verdicts are compared with the
 * expected ones.
 */
#include "EffectParametersFixture.h"

#include <deque>
#include <functional>

namespace
{
/** Whether the effect told each host update to be an echo, in order. */
std::vector<bool> toldEchoes;

void noteTold (double, bool isEcho)
{
    // The observer is a free function with no state of its own, so it records into the
    // namespace-level vector that the tests read.
    toldEchoes.push_back (isEcho);
}

/** A host whose echoes wait until the test lets the next one go, as a late host's do. */
class HostEchoes : public EffectParameters
{
protected:
    void SetUp() override
    {
        EffectParameters::SetUp();
        // Instead of answering at once, the host's echo is queued here; echoNext releases the
        // queued echoes oldest first.
        host.automation().later = [this] (auto, auto echo) { held.push_back (std::move (echo)); };
        toldEchoes.clear();
        // The observer is set for every test and cleared in TearDown, so it never outlives the
        // fixture.
        AAX_CEffectParameters::SetHostUpdateObserver (noteTold);
    }

    void TearDown() override
    {
        AAX_CEffectParameters::SetHostUpdateObserver (nullptr);
        EffectParameters::TearDown();
    }

    /** The host's answer to the oldest request not answered yet. */
    void echoNext()
    {
        // Precondition: at least one echo is held; front() on an empty deque is undefined.
        auto echo = std::move (held.front());
        held.pop_front();
        echo();
    }

    std::deque<std::function<void()>> held;
};

/** One thing that happens: a set request of the plug-in's, the host's next echo, or a change of the host's. */
struct Step
{
    enum Kind
    {
        request,
        echo,
        hostChange
    };

    Kind kind;
    const char* id = "a";
    double value = 0.0;
};

struct EchoCase
{
    const char* name;
    std::vector<Step> steps;
    // Only echo and hostChange steps add an entry, so a case with two requests, two echoes and two
    // host changes expects four.
    std::vector<bool> told; // per echo and host change, whether the effect told it to be an echo
};

Step request (double v, const char* id = "a")
{
    return { Step::request, id, v };
}
Step echo()
{
    return { Step::echo };
}
Step hostChange (double v, const char* id = "a")
{
    return { Step::hostChange, id, v };
}
} // namespace

TEST_F (HostEchoes, EachEchoIsMatchedToItsParametersOldestRequestAndEveryOtherUpdateIsAChangeOfTheHosts)
{
    // Example, second case: 0.9 matches no pending request (false), the echoes answer 0.2 then 0.3
    // (true, true), and the final 0.3 finds nothing pending (false).
    const EchoCase cases[] = {
        { "an echo of the value held", { request (0.5), echo() }, { true } },
        { "echoes after a change of the host's",
          { request (0.2), request (0.3), hostChange (0.9), echo(), echo(), hostChange (0.3) },
          { false, true, true, false } },
        { "a change of the host's that repeats an answered request",
          { request (0.2), echo(), hostChange (0.2) },
          { true, false } },
        { "another parameter's update of the same value",
          { request (0.2), hostChange (0.2, "b"), echo() },
          { false, true } },
        { "the same value requested twice",
          { request (0.2), request (0.2), echo(), echo(), hostChange (0.2) },
          { true, true, false } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& e = start ({ "a", "b" });
        // Held echoes and verdicts from the previous case must not leak into this one.
        held.clear();
        toldEchoes.clear();

        for (const auto& step : c.steps)
        {
            if (step.kind == Step::request)
                e.SetParameterNormalizedValue (step.id, step.value);
            else if (step.kind == Step::echo)
                echoNext();
            else
                e.UpdateParameterNormalizedValue (step.id, step.value, AAX_eUpdateSource_Parameter);
        }

        EXPECT_EQ (toldEchoes, c.told);
        // Each case releases its effect so the next start builds a fresh one with no pending
        // requests.
        effect->Release();
        effect = nullptr;
    }
}

TEST_F (HostEchoes, NoRequestIsForgottenHoweverManyWaitForTheirEchoes)
{
    auto& e = start ({ "a" });
    constexpr int numRequests = 1000;

    for (int k = 0; k < numRequests; ++k)
        e.SetParameterNormalizedValue ("a", k / double (numRequests));

    while (! held.empty())
        echoNext();

    EXPECT_EQ (toldEchoes, std::vector<bool> (numRequests, true));
    e.UpdateParameterNormalizedValue ("a", 0.0, AAX_eUpdateSource_Parameter);
    // An update of 0.0, the first value requested, counts as the host's own change only if no
    // request was left pending.
    EXPECT_FALSE (toldEchoes.back()) << "every request was answered once";
}

TEST_F (HostEchoes, ARequestTheHostRefusedWaitsForNoEcho)
{
    auto& e = start ({ "a" });
    // Making the request post fail means no echo is awaited, so the same value arriving later is
    // told as no echo.
    host.settings.failing["automation.PostSetValueRequest"] = AAX_ERROR_INVALID_ARGUMENT;
    e.SetParameterNormalizedValue ("a", 0.2);
    host.settings.failing.clear();

    e.UpdateParameterNormalizedValue ("a", 0.2, AAX_eUpdateSource_Parameter);
    EXPECT_EQ (toldEchoes, std::vector<bool> { false });
}

TEST_F (HostEchoes, AnEchoInsideTheRequestIsMatchedToIt)
{
    auto& e = start ({ "a" });
    // With no holding hook, the echo of 0.2 is expected to come during the request itself; it is
    // told true and the later 0.2 false.
    host.automation().later = nullptr;
    e.SetParameterNormalizedValue ("a", 0.2);
    e.UpdateParameterNormalizedValue ("a", 0.2, AAX_eUpdateSource_Parameter);

    EXPECT_EQ (toldEchoes, (std::vector<bool> { true, false }));
}

TEST_F (HostEchoes, AnUpdateOfAnUnknownParameterOrOfNoNumberIsToldAsNoEcho)
{
    auto& e = start ({ "a" });
    e.SetParameterNormalizedValue ("a", 0.2);
    e.UpdateParameterNormalizedValue ("zz", 0.2, AAX_eUpdateSource_Parameter);
    // Neither the unknown id nor the NaN value consumes the pending 0.2, so the echo released
    // after them is still told true.
    e.UpdateParameterNormalizedValue ("a", std::nan (""), AAX_eUpdateSource_Parameter);
    echoNext();

    EXPECT_EQ (toldEchoes, (std::vector<bool> { false, false, true }));
}
