/*
 * Tests the outbox that queues parameter messages for the unit, one at a time on the cable. Each
 * test posts messages and then plays the MIDI service: a posted message is handed over at once
 * only when nothing is on the cable, and each arrive() hands over the next waiting one. The tests
 * check how waiting values of a control are merged or withdrawn, how codes the unit already holds
 * are not sent twice, and what unitReported says about values that may have crossed on the cable.
 */
#include "vq_midi/MidiOutbox.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using juce::MidiOutbox;
using Protocol = juce::VqSysexProtocol;

constexpr int gain = Protocol::eq1Gain;
constexpr int q = Protocol::eq1Q;

MidiOutbox::Message messageOf (int id, int code, bool otherChannel = false)
{
    return Protocol::makeParameterMessage (
        3, otherChannel ? Protocol::commandOtherChannel : Protocol::commandSelectedChannel, id, code);
}

/** What goes out, in order: the test plays the MIDI service, which says when each message has left. */
class OutboxTest : public testing::Test
{
public:
    void post (int id, int code, bool otherChannel = false)
    {
        // next is filled only when post returns true, which happens when the cable was free;
        // otherwise the message waits in the outbox.
        if (MidiOutbox::Message next; outbox.post (messageOf (id, code, otherChannel), nowMs, next))
            handedOver (next);
    }

    /** The message on the cable arrives; the next one is handed over. */
    void arrive()
    {
        ASSERT_TRUE (onCable.has_value());
        onCable.reset();

        // Reports the departure at nowMs; the crossing cases measure the unit's reply window from
        // this time.
        if (MidiOutbox::Message next; outbox.sent (true, nowMs, next))
            handedOver (next);
    }

    void arriveAll()
    {
        // Ends once sent stops handing anything over, so every waiting message has gone out by
        // then.
        while (onCable.has_value())
            arrive();
    }

    void handedOver (const MidiOutbox::Message& message)
    {
        ASSERT_FALSE (onCable.has_value()) << "one message at a time";
        // The code is rebuilt from its two 7-bit bytes, so q 128 comes back as low 0 and high 1.
        onCable = message;
        out.emplace_back (message[Protocol::idByte],
                          message[Protocol::valueLowByte] | message[Protocol::valueHighByte] << 7);
    }

protected:
    MidiOutbox outbox;
    juce::int64 nowMs = 1000;
    std::optional<MidiOutbox::Message> onCable;
    std::vector<std::pair<int, int>> out; // id and code, as handed over
};

// Gain 10 is handed over at once. Gain 20 waits, and gain 30 later takes its place ahead of q 128.
TEST_F (OutboxTest, AValueReplacesTheWaitingValueOfItsControlAndKeepsItsPlaceInLine)
{
    post (gain, 10);
    post (gain, 20);
    post (q, 128);
    post (gain, 30);
    arriveAll();

    EXPECT_EQ (out, (std::vector<std::pair<int, int>> { { gain, 10 }, { gain, 30 }, { q, 128 } }));
}

// The second 10 equals the code already on its way. The third equals what the unit holds once it
// has arrived.
TEST_F (OutboxTest, ACodeTheUnitHoldsFromThePlugInIsNotSentAgain)
{
    post (gain, 10);
    post (gain, 10);
    arriveAll();
    post (gain, 10);

    EXPECT_EQ (out.size(), 1u);
}

// 20 waits behind 10 on the cable; setting it back to 10 leaves nothing new to send, so 20 never
// goes out.
TEST_F (OutboxTest, AWaitingValueSetBackToTheCodeOnItsWayIsWithdrawn)
{
    post (gain, 10);
    post (gain, 20);
    post (gain, 10);
    arriveAll();

    EXPECT_EQ (out, (std::vector<std::pair<int, int>> { { gain, 10 } }));
}

// The unit's own report of 40 means it no longer holds 10, so 10 is due again.
TEST_F (OutboxTest, TheSameCodeGoesOutAgainOnceTheUnitHasReportedAValueOfItsOwn)
{
    post (gain, 10);
    arriveAll();
    nowMs += 100;
    outbox.unitReported (gain, 40, nowMs);
    post (gain, 10);

    EXPECT_EQ (out.size(), 2u);
}

TEST_F (OutboxTest, TheChannelsAreSeparateControls)
{
    post (gain, 10);
    post (gain, 10, true);
    arriveAll();

    EXPECT_EQ (out.size(), 2u);
}

// Gain 20 stays although gain 30 follows it, because a mode lies between them. Q 128 goes out
// again even though the unit held it before the mode.
TEST_F (OutboxTest, ValuesAfterAModeNeverReplaceValuesBeforeItAndEveryCodeGoesOutAgainAfterIt)
{
    post (q, 128);
    arriveAll();

    post (gain, 10);
    post (gain, 20);
    post (Protocol::channelMode, Protocol::channel1Selected);
    post (gain, 30);
    post (q, 128);
    arriveAll();

    EXPECT_EQ (out, (std::vector<std::pair<int, int>> { { q, 128 },
                                                        { gain, 10 },
                                                        { gain, 20 },
                                                        { Protocol::channelMode, Protocol::channel1Selected },
                                                        { gain, 30 },
                                                        { q, 128 } }));
}

TEST_F (OutboxTest, NothingIsHandedOverWhileHeldAndTheFirstWaitingGoesOnRelease)
{
    outbox.hold();
    post (gain, 10);
    EXPECT_TRUE (out.empty());

    MidiOutbox::Message next;
    ASSERT_TRUE (outbox.release (nowMs, next));
    EXPECT_EQ (next[Protocol::idByte], gain);
}

// Gain 10 was already on the cable; q 20 waiting and gain 30 posted after close are both dropped.
TEST_F (OutboxTest, NothingGoesOutOnceClosed)
{
    post (gain, 10);
    post (q, 20);
    outbox.close();
    post (gain, 30);
    arriveAll();

    EXPECT_EQ (out.size(), 1u);
}

//==============================================================================
/** When the unit's value for a control arrives, against what was sent of it and when it left. */
struct CrossingCase
{
    const char* name;
    std::function<void (OutboxTest&)> before; // sends of the gain, from 1000 ms
    juce::int64 reportedAtMs;
    bool mayHaveCrossed;
};

class CrossingTest : public OutboxTest, public testing::WithParamInterface<CrossingCase>
{
};

// Lets gtest print a case by its name in failure messages.
void PrintTo (const CrossingCase& c, std::ostream* os)
{
    *os << c.name;
}

// The reply window ends at unitReplyMs after leaving and includes that moment: leaving at 1000
// still crosses a report at 1000 + unitReplyMs, but not one at 1001 + unitReplyMs.
const CrossingCase crossingCases[] = {
    { "NothingSent", [] (auto&) {}, 1000, false },
    { "OnTheCable", [] (auto& t) { t.post (gain, 10); }, 1000, true },
    { "WaitingBehindAnother",
      [] (auto& t)
      {
          t.post (q, 1);
          t.post (gain, 10);
      },
      1000, true },
    { "LeftJustBefore",
      [] (auto& t)
      {
          t.post (gain, 10);
          t.arrive();
      },
      1000 + MidiOutbox::unitReplyMs, true },
    { "LeftLongerBeforeThanAReplyTakes",
      [] (auto& t)
      {
          t.post (gain, 10);
          t.arrive();
      },
      1001 + MidiOutbox::unitReplyMs, false },
    { "AnotherControlOnTheCable", [] (auto& t) { t.post (q, 10); }, 1000, false },
    { "TheOtherChannelOnTheCable", [] (auto& t) { t.post (gain, 10, true); }, 1000, false },
};

TEST_P (CrossingTest, AValueFromTheUnitMayHaveCrossedOneSentOnlyWhileThatWaitsIsOnTheCableOrHasJustLeft)
{
    GetParam().before (*this);
    const auto crossing = outbox.unitReported (gain, 40, GetParam().reportedAtMs);

    EXPECT_EQ (crossing.mayHaveCrossed, GetParam().mayHaveCrossed);
}

// The case names become the test names, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P (Cases, CrossingTest, testing::ValuesIn (crossingCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (OutboxTest, ASwitchByteTellsWhatTheUnitHeldAndWhatWasSentThatMayStillReachIt)
{
    constexpr int switches = Protocol::switches;
    outbox.unitReported (switches, 0x40, nowMs);
    post (switches, 0x44);

    // 0x40 is the last code the unit reported, and 0x44 is still on the cable when 0x48 comes in.
    const auto whileSent = outbox.unitReported (switches, 0x48, nowMs);
    EXPECT_TRUE (whileSent.mayHaveCrossed);
    EXPECT_EQ (whileSent.heldSet, 0x40);
    EXPECT_EQ (whileSent.sentSet, 0x44);
    EXPECT_EQ (whileSent.sentClear, ~0x44 & MidiOutbox::allBits);

    // Sent after the unit's last report and arrived long before this one: the unit held the code sent.
    post (switches, 0x4C);
    arriveAll();
    nowMs += 100;
    // 0x4C left 100 ms earlier, which is outside the reply window, so only the held code is
    // reported.
    const auto later = outbox.unitReported (switches, 0x0C, nowMs);
    EXPECT_FALSE (later.mayHaveCrossed);
    EXPECT_EQ (later.heldSet, 0x4C);
    EXPECT_EQ (later.sentSet | later.sentClear, 0);
}

TEST_F (OutboxTest, AModeReportedByTheUnitMakesNoCodeHeldAndTellsWhetherAnythingSentMayStillArrive)
{
    post (gain, 10);
    const auto mode = outbox.unitReported (Protocol::channelMode, Protocol::channel2Selected, nowMs);
    // Gain 10 is still on the cable when the mode comes in, so a value sent may yet arrive.
    EXPECT_TRUE (mode.anyMayHaveCrossed);

    arriveAll();
    post (gain, 10);
    EXPECT_EQ (out.size(), 2u) << "the code held was the other channel's";
}
} // namespace
