/*
 * Tests juce::VqDawParameter, which passes values between a host and the VqParamsManager. The
 * HostParameter fixture joins parameter 3 of a rig instance to an UpdateCounter on the manager
 * side and a HostRecorder on the host side, and drainMessageLoop runs the message thread between
 * steps. The cases check four things. Host writes from any thread reach the manager once, on the
 * message thread, with the last value. Changes made elsewhere reach the host and are not echoed
 * back. Writes told to be echoes, and change stamps, settle which value survives. Values are shown
 * as text and read back from it.
 */
#include "MessageLoop.h"
#include "ParamsTestRig.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

using Manager = juce::VqParamsManager;

namespace
{
/** Counts the manager updates a host parameter makes, and the thread they come on. */
struct UpdateCounter : Manager::AutomatableParamListener
{
    // Values whose source is a VqDawParameter, that is, updates that came from the host side.
    std::vector<float> fromHost;
    // Calls made off the message thread; every test expects none.
    int otherThreadCalls = 0;

    void paramValueChanged (AutomatableParamListener* source, int, float value) override
    {
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++otherThreadCalls;

        // Only host-side updates are recorded, so a change whose source is the manager or another
        // listener leaves fromHost empty.
        if (dynamic_cast<juce::VqDawParameter*> (source) != nullptr)
            fromHost.push_back (value);
    }
};

class HostParameter : public testing::Test
{
protected:
    HostParameter()
    {
        manager.addParamListener (&updates, index, Manager::registerOnly);
        daw.addListener (&host);
    }

    ~HostParameter() override
    {
        daw.removeListener (&host);
        manager.removeParamListener (&updates, index);
    }

    static constexpr int index = 3;
    vqtest::RigInstance instance;
    Manager& manager = instance.getParamsManager();
    juce::VqDawParameter& daw = instance.daw (index);
    UpdateCounter updates;
    vqtest::HostRecorder host;
};

// Builds a parameter outside the rig with default 0.5, its own value-to-text function ("v=" and
// three decimals), and an optional text-to-value function and label.
juce::VqDawParameter makeParameter (Manager& manager, juce::VqDawParameter::TextToValueFunction textToValue = {},
                                    const juce::String& label = {})
{
    return { "EQ1 GAIN 1/STEREO",
             { 0.0, 1.0 },
             0.5,
             label,
             juce::AudioProcessorParameter::genericParameter,
             2,
             manager,
             99,
             [] (float v) { return "v=" + juce::String (v, 3); },
             std::move (textToValue) };
}
} // namespace

TEST_F (HostParameter, SeveralHostWritesBetweenTwoTurnsMakeOneUpdateWithTheLastValue)
{
    // Three writes before the message loop runs collapse into one update carrying 0.7, the last.
    daw.setValue (0.1f);
    daw.setValue (0.2f);
    daw.setValue (0.7f);
    vqtest::drainMessageLoop();

    ASSERT_EQ (updates.fromHost.size(), 1u);
    EXPECT_EQ (updates.fromHost[0], 0.7f);
    EXPECT_EQ (manager.getParamValue (index), 0.7f);
}

TEST_F (HostParameter, HostWritesFromOtherThreadsReachTheManagerOnlyOnTheMessageThreadAndOnce)
{
    std::vector<std::thread> writers;

    // Four threads write 200 values each. For t = 0 and i = 1 the value is (1 + 7 % 99) / 100 =
    // 0.08, and every value lies between 0.01 and 0.99.
    for (int t = 0; t < 4; ++t)
        writers.emplace_back (
            [this, t]
            {
                // Never 0, the value the manager starts with: a last write of it would rightly change nothing.
                for (int i = 1; i <= 200; ++i)
                    daw.setValue ((float) (1 + (i * 7 + t) % 99) / 100.0f);
            });

    for (auto& w : writers)
        w.join();

    // The value held after all joins is the one the single update must carry.
    const auto last = daw.getValue();
    vqtest::drainMessageLoop();

    EXPECT_EQ (updates.otherThreadCalls, 0);
    ASSERT_EQ (updates.fromHost.size(), 1u);
    EXPECT_EQ (updates.fromHost[0], last);
    EXPECT_EQ (manager.getParamValue (index), last);
}

TEST_F (HostParameter, TheHostWritingTheValueItHoldsMakesNoUpdate)
{
    // Writing back the value already held changes nothing and reaches no listener.
    daw.setValue (daw.getValue());
    vqtest::drainMessageLoop();

    EXPECT_TRUE (updates.fromHost.empty());
}

TEST_F (HostParameter, NonFiniteHostValuesAreIgnoredAndOthersClamped)
{
    struct Case
    {
        float written;
        float held;
    };
    constexpr auto inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        { std::numeric_limits<float>::quiet_NaN(), 0.4f },
        { inf, 0.4f },
        { -inf, 0.4f },
        { 3.0f, 1.0f },
        { -1.0f, 0.0f },
    };

    // Each case first sets and drains 0.4, so a NaN or infinite write visibly leaves 0.4 in place.
    // 3 and -1 clamp to 1 and 0 on both the parameter and the manager.
    for (const auto& c : cases)
    {
        daw.setValue (0.4f);
        vqtest::drainMessageLoop();

        daw.setValue (c.written);
        vqtest::drainMessageLoop();

        EXPECT_EQ (daw.getValue(), c.held) << c.written;
        EXPECT_EQ (manager.getParamValue (index), c.held) << c.written;
    }
}

TEST_F (HostParameter, HostAutomationReachesTheOtherListenersButIsNotAnnouncedBackToTheHost)
{
    // A second manager listener gets the host's 0.9, while the host recorder gets nothing back.
    vqtest::RecordingListener view;
    manager.addParamListener (&view, index, Manager::registerOnly);

    daw.setValue (0.9f);
    vqtest::drainMessageLoop();

    ASSERT_EQ (view.values.size(), 1u);
    EXPECT_EQ (view.values[0].value, 0.9f);
    EXPECT_TRUE (host.values.empty());
    manager.removeParamListener (&view, index);
}

TEST_F (HostParameter, AChangeMadeElsewhereIsAnnouncedToTheHostAndDoesNotComeBack)
{
    vqtest::RecordingListener window;
    // The window is only the source of the change. The host hears 0.25, and since the source is
    // not the parameter, fromHost stays empty.
    manager.setParamValue (&window, index, 0.25f);
    vqtest::drainMessageLoop();

    ASSERT_EQ (host.values.size(), 1u);
    EXPECT_EQ (host.values[0], 0.25f);
    EXPECT_EQ (daw.getValue(), 0.25f);
    EXPECT_TRUE (updates.fromHost.empty());
}

TEST_F (HostParameter, AChangeMadeElsewhereWinsOverAnOlderHostWriteStillWaiting)
{
    // The host write of 0.8 is still queued when the manager sets 0.3. After draining, 0.3 holds
    // on both sides, and the host write never reaches the manager.
    daw.setValue (0.8f);
    manager.setParamValue (nullptr, index, 0.3f);
    vqtest::drainMessageLoop();

    EXPECT_TRUE (updates.fromHost.empty());
    EXPECT_EQ (manager.getParamValue (index), 0.3f);
    EXPECT_EQ (daw.getValue(), 0.3f);
}

/** A write on this thread, told first by the host's side whether it is an echo. */
void writeTold (juce::VqDawParameter& daw, float value, bool isEcho)
{
    // Tells the parameter, on this thread, what the next host write carries and whether it echoes
    // an announcement. setValue follows at once, so the telling belongs to this write.
    juce::VqDawParameter::tellNextHostWrite (value, isEcho);
    daw.setValue (value);
}

TEST_F (HostParameter, AWriteToldToBeAnEchoNeverWinsOverAChangeReceivedAfterTheAnnouncement)
{
    // Two announcements reach the host: 0.25 and then 0.5.
    manager.setParamValue (nullptr, index, 0.25f);
    manager.setParamValue (nullptr, index, 0.5f);

    // The echoes come back in order, each after the next value.
    writeTold (daw, 0.25f, true);
    vqtest::drainMessageLoop();
    // The echo of 0.25 arrives after 0.5 was announced, so the parameter keeps 0.5.
    EXPECT_EQ (daw.getValue(), 0.5f);

    manager.setParamValue (nullptr, index, 0.75f);
    // The echo of 0.5 comes after 0.75 was announced and is dropped too; none of the echoes counts
    // as a host update.
    writeTold (daw, 0.5f, true);
    vqtest::drainMessageLoop();

    EXPECT_TRUE (updates.fromHost.empty());
    EXPECT_EQ (manager.getParamValue (index), 0.75f);
    EXPECT_EQ (daw.getValue(), 0.75f);
}

TEST_F (HostParameter, EveryWriteNotToldToBeAnEchoIsAChangeWhateverValueItRepeatsAndHoweverSoon)
{
    // Each: whether the host's side told something before the write, and what.
    struct Case
    {
        const char* name;
        std::function<void()> tell;
    };

    // Each case after the first tells something that does not match the write of 0.25 that
    // follows. It is either a change, an echo of 0.75, an echo of 0.25 already used by the write
    // of 0.6, or an echo told on another thread that this thread's write does not see.
    const Case cases[] = {
        { "nothing told", [] {} },
        { "told a change", [] { juce::VqDawParameter::tellNextHostWrite (0.25f, false); } },
        { "told an echo of another value", [] { juce::VqDawParameter::tellNextHostWrite (0.75f, true); } },
        { "told an echo that a write of another value took",
          [&]
          {
              juce::VqDawParameter::tellNextHostWrite (0.25f, true);
              daw.setValue (0.6f);
          } },
        { "told an echo from another thread",
          [] { std::thread ([] { juce::VqDawParameter::tellNextHostWrite (0.25f, true); }).join(); } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each round starts with 0.25 and then 0.5 announced and drained, so the write of 0.25
        // repeats an earlier announcement. Clearing fromHost drops the previous round's updates.
        manager.setParamValue (nullptr, index, 0.25f);
        manager.setParamValue (nullptr, index, 0.5f);
        vqtest::drainMessageLoop();
        updates.fromHost.clear();

        c.tell();
        daw.setValue (0.25f);
        vqtest::drainMessageLoop();

        // back() is checked because the fourth case also records its write of 0.6.
        ASSERT_FALSE (updates.fromHost.empty());
        EXPECT_EQ (updates.fromHost.back(), 0.25f);
        EXPECT_EQ (manager.getParamValue (index), 0.25f);
        EXPECT_EQ (daw.getValue(), 0.25f);
    }
}

TEST_F (HostParameter, TheHostSeesTheLatestChangeReceivedWhicheverArrivesFirst)
{
    // Each: what happens, in the order received, and what the host and the manager hold in the end.
    struct Case
    {
        const char* name;
        std::function<void()> steps;
        float survivor;
    };

    // A change stamp taken from the manager orders a received value against host writes.
    const Case cases[] = {
        { "a value shown, then a host write",
          [&]
          {
              // The shown 0.4 comes before the host's 0.9, so 0.9 wins.
              daw.showReceivedValue (0.4f, manager.takeChangeStamp());
              daw.setValue (0.9f);
          },
          0.9f },
        { "a host write, then a value shown, which the manager applies later",
          [&]
          {
              daw.setValue (0.9f);
              // The stamp is taken after the host write, so 0.4, shown at once and applied later
              // with that stamp, wins over 0.9.
              const auto received = manager.takeChangeStamp();
              daw.showReceivedValue (0.4f, received);
              EXPECT_EQ (daw.getValue(), 0.4f) << "read at once";
              manager.applyParamValue (nullptr, index, 0.4f, received);
          },
          0.4f },
        { "a value received, then a host write, then the older value shown and applied",
          [&]
          {
              // This stamp predates the host write, so the later 0.9 survives although 0.4 is
              // shown and applied after it.
              const auto received = manager.takeChangeStamp();
              daw.setValue (0.9f);
              daw.showReceivedValue (0.4f, received);
              manager.applyParamValue (nullptr, index, 0.4f, received);
          },
          0.9f },
        { "a host write, then a change announced by the manager before the write is applied",
          [&]
          {
              daw.setValue (0.9f);
              // The manager's 0.3 comes after the queued host write of 0.9 and wins.
              manager.setParamValue (nullptr, index, 0.3f);
          },
          0.3f },
    };

    for (const auto& [name, steps, survivor] : cases)
    {
        // Each case begins from 0.5 set through the manager, and the loop is drained only after
        // the steps.
        manager.setParamValue (nullptr, index, 0.5f);
        steps();
        vqtest::drainMessageLoop();

        EXPECT_EQ (daw.getValue(), survivor) << name;
        EXPECT_EQ (manager.getParamValue (index), survivor) << name;
    }
}

TEST_F (HostParameter, GesturesFromOtherSourcesBecomeTheHostsTouchAndRelease)
{
    // A gesture begun and ended with no source reaches the host as a touch (true) and then a
    // release (false).
    manager.beginParamGesture (nullptr, index);
    manager.endParamGesture (nullptr, index);

    EXPECT_EQ (host.gestures, (std::vector<bool> { true, false }));
}

TEST (HostParameterTexts, TheNameIsNeverShortened)
{
    vqtest::RigInstance instance;
    auto daw = makeParameter (instance.getParamsManager());

    // Even with a maximum of 4 characters, getName gives the full name.
    EXPECT_EQ (daw.getName (4), "EQ1 GAIN 1/STEREO");
    EXPECT_EQ (daw.getDefaultValue(), 0.5f);
    EXPECT_EQ (daw.getValue(), 0.5f);
}

TEST (HostParameterTexts, TheTextIsTheOwnersOrElseTheNumberWithItsDecimalPlaces)
{
    vqtest::RigInstance instance;
    auto withText = makeParameter (instance.getParamsManager());

    EXPECT_EQ (withText.getText (0.25f, 2), "v=0.250");
    // Without an owner's function the text is the number at two decimals, 0.126 giving "0.13",
    // whatever maximum length is asked.
    EXPECT_EQ (instance.daw (0).getText (0.126f, 100), "0.13");
}

TEST (HostParameterTexts, TypedTextGoesThroughTheOwnersFunctionWithinZeroToOne)
{
    vqtest::RigInstance instance;
    auto daw = makeParameter (instance.getParamsManager(),
                              [] (const juce::String& text)
                              {
                                  if (text == "nan")
                                      return std::numeric_limits<float>::quiet_NaN();
                                  return text.getFloatValue();
                              });

    // The owner's function's result is clamped to 0..1, 7 giving 1 and -2 giving 0. NaN leaves the
    // value as it is, 0.5 here.
    EXPECT_EQ (daw.getValueForText ("0.75"), 0.75f);
    EXPECT_EQ (daw.getValueForText ("7"), 1.0f);
    EXPECT_EQ (daw.getValueForText ("-2"), 0.0f);
    EXPECT_EQ (daw.getValueForText ("nan"), daw.getValue());
}

TEST (HostParameterTexts, WithoutAnOwnersFunctionTypedTextIsReadAsAPlainNumber)
{
    struct Case
    {
        const char* text;
        float value;
    };
    // Leading spaces and plus signs are passed over, a comma counts as a decimal point, trailing
    // text such as "dB" is ignored, and results are clamped. So "+3", "1e999" and "1/0" give 1,
    // "-3" and "--3" give 0, and text with no number gives 0.
    const Case cases[] = {
        { "+3", 1.0f }, { "  + +0.25", 0.25f }, { "0,5", 0.5f },   { "letters", 0.0f }, { "", 0.0f },
        { "-3", 0.0f }, { "--3", 0.0f },        { "0.4dB", 0.4f }, { "1e999", 1.0f },   { "1/0", 1.0f },
    };

    vqtest::RigInstance instance;
    auto& daw = instance.daw (0);

    for (const auto& c : cases)
        EXPECT_EQ (daw.getValueForText (c.text), c.value) << c.text;

    // A thousand nines, far beyond float range, still clamp to 1.
    EXPECT_EQ (daw.getValueForText (juce::String::repeatedString ("9", 1000)), 1.0f);
}

TEST (HostParameterTexts, ALabelAtTheEndOfTypedTextIsCutOff)
{
    vqtest::RigInstance instance;
    auto daw = makeParameter (instance.getParamsManager(), {}, "x0.5");

    EXPECT_EQ (daw.getLabel(), "x0.5");
    // The label "x0.5" is cut from the end first, so "0.25x0.5" reads as 0.25.
    EXPECT_EQ (daw.getValueForText ("0.25x0.5"), 0.25f);
}
