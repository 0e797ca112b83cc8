// What the window costs to paint on a display of scale 1 and of scale 2 (a 2x display), painted as a
// window peer paints: only the areas that repaints asked for, clipped to them, through a transform of
// the display's scale, into an image of the window's physical pixels. Measured: a full paint of the
// single and the double window, one change of EQ1 GAIN from the unit or the host (single window, and
// double window in LINK, where both panels follow), both again as the first paint after a snapshot of the
// window at another scale, one step of a mouse drag of that knob, every frame of the
// slide that opens the double window (median and 95th percentile), and the opening of a new window:
// building the editor, showing it on the display and its first paint. Every figure is also given as a
// multiple of one 1:1 draw of an opaque image of the window's physical size, the floor of any full
// repaint, timed right after each operation (x_window_draw). Times are the message thread's own CPU time, so
// that other work on the machine does not count. A last benchmark gives the memory the window's
// pictures take once painted at scale 2 beyond what they take at scale 1.
#include "Mouse.h"
#include "PaintingWindow.h"
#include "PluginEditor.h"
#include "PluginInstance.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace
{
using Editor = PlemvoAudioProcessorEditor;

constexpr juce::uint32 frameMs = 16;
constexpr double frameBudgetMs = 1000.0 / 60.0;

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double percentile95 (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[(size_t) std::ceil (0.95 * (double) values.size()) - 1];
}

double threadCpuNs()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1.0e9 + (double) t.tv_nsec;
}

/** The CPU time the operation takes on this thread, in nanoseconds. */
template <typename Operation> double nanoseconds (Operation&& operation)
{
    const auto start = threadCpuNs();
    operation();
    return threadCpuNs() - start;
}

/** The heap in use: small blocks and those mapped on their own. */
double heapBytes()
{
    const auto info = mallinfo2();
    return (double) info.uordblks + (double) info.hblkhd;
}

/** One 1:1 draw of an opaque image of a window's physical pixels into an image of the same size, the
    floor of any full repaint. It is timed right after each operation measured, so that both figures
    of a ratio come from the same moments of a machine that other work shares. */
class WindowDraw
{
public:
    WindowDraw (int width, int height, float scale)
        : opaque (juce::Image::RGB, juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale),
                  false),
          screen (juce::Image::ARGB, opaque.getWidth(), opaque.getHeight(), true)
    {
        juce::Graphics g (opaque);
        g.setGradientFill (juce::ColourGradient (juce::Colours::grey, 0.0f, 0.0f, juce::Colours::black, 0.0f,
                                                 (float) opaque.getHeight(), false));
        g.fillAll();
    }

    double nanoseconds()
    {
        return ::nanoseconds (
            [this]
            {
                juce::Graphics g (screen);
                g.drawImageAt (opaque, 0, 0);
            });
    }

private:
    juce::Image opaque, screen;
};

/** Times of an operation, each with a window draw timed after it; the figures are given per operation
    (ms) and as the operation's multiple of a window draw (x_window_draw, the ratio of the two sums). */
class Times
{
public:
    Times (int width, int height, float scale)
        : draw (width, height, scale)
    {
    }

    /** Times the operation and one window draw; returns the operation's time. */
    template <typename Operation> double add (Operation&& operation)
    {
        const auto ns = nanoseconds (operation);
        operationNs.push_back (ns);
        drawNs.push_back (draw.nanoseconds());
        return ns;
    }

    double total() const { return std::accumulate (operationNs.begin(), operationNs.end(), 0.0); }
    double totalDraws() const { return std::accumulate (drawNs.begin(), drawNs.end(), 0.0); }

    void report (benchmark::State& state, const std::string& prefix = {}) const
    {
        const auto count = (double) juce::jmax ((size_t) 1, operationNs.size());
        state.counters[prefix + "ms"] = total() / count / 1.0e6;
        state.counters[prefix + "x_window_draw"] = total() / totalDraws();
        state.counters["window_draw_ms"] = totalDraws() / count / 1.0e6;
    }

    /** The median and 95th percentile of the operations, each also as a multiple of the median draw. */
    void reportPercentiles (benchmark::State& state) const
    {
        const auto draw = median (drawNs);
        state.counters["median_ms"] = median (operationNs) / 1.0e6;
        state.counters["p95_ms"] = percentile95 (operationNs) / 1.0e6;
        state.counters["median_x_window_draw"] = median (operationNs) / draw;
        state.counters["p95_x_window_draw"] = percentile95 (operationNs) / draw;
        state.counters["window_draw_ms"] = draw / 1.0e6;
    }

    const std::vector<double>& operations() const noexcept { return operationNs; }

private:
    WindowDraw draw;
    std::vector<double> operationNs, drawNs;
};

/** An instance with its window on a painting peer of the given scale, the slide on a clock of its own. */
struct Window
{
    Window (bool doubleWindow, bool linked, float scale)
    {
        params().setParamValue (nullptr, ParamData::channel, linked ? 0.0f : 1.0f);
        params().setNonAutomatableParamValue (nullptr, ParamData::doubleWindow, doubleWindow);
        editor = std::make_unique<Editor> (instance, params(), [this] { return clockMs; });
        window = std::make_unique<vqtest::PaintingWindow> (*editor, scale);
        window->paintAll();
    }

    ~Window()
    {
        window.reset();
        instance.editorBeingDeleted (editor.get());
        editor.reset();
    }

    PlemvoParamsManager& params() { return instance.getPlemvoParams(); }
    PLEMVO_MainView& view (int channel) { return editor->getChannelView (channel); }

    /** Times for operations on the window at its size now. */
    Times times() const { return { editor->getWidth(), editor->getHeight(), window->getScale() }; }

    PlemvoPluginInstance instance;
    juce::uint32 clockMs = 1000;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<vqtest::PaintingWindow> window;
};

float scaleOf (benchmark::State& state)
{
    return (float) state.range (0);
}

// Arguments: scale, double window (0 or 1).
void windowFullPaint (benchmark::State& state)
{
    Window w (state.range (1) != 0, true, scaleOf (state));
    auto times = w.times();

    for (auto _ : state)
        times.add ([&] { w.window->paintAll(); });

    times.report (state);
}

/** The step-th of a run of values of EQ1 GAIN from the unit (or from the host, as automation plays it
    back), reaching the manager on the message thread; in LINK the second panel follows it a moment
    later. Returns once every panel shows it, with the paint of what it asked to repaint still to come. */
void changeEq1Gain (Window& w, int step)
{
    const auto value = 0.3f + 0.01f * (float) (step % 40);
    w.params().setParamValue (nullptr, ParamData::eq1Gain1, value);

    for (int channel : { 0, 1 })
        while (std::abs (w.view (channel).eq1GainKnob.getValue() - (double) value) > 0.001)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

// The paint of one change of EQ1 GAIN. Arguments: scale, double window in LINK (0 or 1).
void windowHostChange (benchmark::State& state)
{
    Window w (state.range (1) != 0, true, scaleOf (state));
    auto times = w.times();
    int step = 0;

    for (auto _ : state)
    {
        changeEq1Gain (w, step++);
        times.add ([&] { w.window->paintPending(); });
    }

    times.report (state);
}

// The first paint at the display's scale after a paint of the window at the other scale, not timed: a
// snapshot (the session runner's `snapshot` writes the window at scale 1 while it shows at 2; a window
// moved to another display paints at both). A full paint, or the paint of one change of EQ1 GAIN.
// Arguments: scale, the snapshot's scale, full paint (1) or one change (0), double window (0 or 1).
void windowPaintAfterSnapshot (benchmark::State& state)
{
    Window w (state.range (3) != 0, true, scaleOf (state));
    const auto snapshotScale = (float) state.range (1);
    const auto fullPaint = state.range (2) != 0;
    auto times = w.times();
    int step = 0;

    for (auto _ : state)
    {
        w.editor->createComponentSnapshot (w.editor->getLocalBounds(), true, snapshotScale);

        if (fullPaint)
        {
            times.add ([&] { w.window->paintAll(); });
        }
        else
        {
            changeEq1Gain (w, step++);
            times.add ([&] { w.window->paintPending(); });
        }
    }

    times.report (state);
}

// A new window as a host opens it: the editor built, shown on a display of the given scale, and its first
// paint, each iteration a new editor of a new instance (made untimed). Given: the whole (ms,
// x_window_draw), building and showing (build_show_ms, build_show_x_window_draw) and the first paint
// alone (first_paint_ms, first_paint_x_window_draw). Arguments: scale, double window (0 or 1).
void windowOpen (benchmark::State& state)
{
    const auto scale = scaleOf (state);
    const auto doubleWindow = state.range (1) != 0;
    const auto width = Editor::windowWidth (doubleWindow);
    Times buildAndShow (width, Editor::windowHeight, scale), firstPaint (width, Editor::windowHeight, scale);

    for (auto _ : state)
    {
        PlemvoPluginInstance instance;
        instance.getPlemvoParams().setNonAutomatableParamValue (nullptr, ParamData::doubleWindow, doubleWindow);
        std::unique_ptr<Editor> editor;
        std::unique_ptr<vqtest::PaintingWindow> window;

        buildAndShow.add (
            [&]
            {
                editor = std::make_unique<Editor> (instance, instance.getPlemvoParams());
                window = std::make_unique<vqtest::PaintingWindow> (*editor, scale);
            });
        firstPaint.add ([&] { window->paintAll(); });

        window.reset();
        instance.editorBeingDeleted (editor.get());
    }

    const auto count = (double) state.iterations();
    const auto draws = buildAndShow.totalDraws() + firstPaint.totalDraws();
    state.counters["ms"] = (buildAndShow.total() + firstPaint.total()) / count / 1.0e6;
    state.counters["x_window_draw"] = 2.0 * (buildAndShow.total() + firstPaint.total()) / draws;
    buildAndShow.report (state, "build_show_");
    firstPaint.report (state, "first_paint_");
    state.counters["window_draw_ms"] = draws / 2.0 / count / 1.0e6;
}

// One step of a user's drag of EQ1 GAIN in the single window: the mouse event through the window's peer
// and the paint that follows, up and down within the knob's range. Argument: scale.
void windowMouseDrag (benchmark::State& state)
{
    Window w (false, true, scaleOf (state));
    auto& knob = w.view (0).eq1GainKnob;
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    vqtest::PeerMouse mouse (knob);
    mouse.move (centre);
    mouse.down (centre);
    w.window->paintPending();
    float y = centre.y;
    float direction = -4.0f;
    auto times = w.times();

    for (auto _ : state)
    {
        times.add (
            [&]
            {
                if (std::abs (y - centre.y) >= 100.0f)
                    direction = -direction;

                y += direction;
                mouse.drag ({ centre.x, y });
                w.window->paintPending();
            });
    }

    times.report (state);
    mouse.up ({ centre.x, y });
}

// Every frame of the slide that opens the double window after a click on the window button, each a
// step of the animator and the paint of what it asked to repaint. Argument: scale.
void windowSlideFrames (benchmark::State& state)
{
    Window w (false, true, scaleOf (state));
    Times frames (Editor::windowWidth (true), Editor::windowHeight, w.window->getScale());

    for (auto _ : state)
    {
        auto& button = w.view (0).windowButton;
        button.setToggleState (true, juce::dontSendNotification);
        button.onClick();
        w.window->paintPending();

        // The pause before the slide, as the editor's timer ends it.
        w.editor->timerCallback();

        while (! w.editor->getAnimator().getTasks().isEmpty())
        {
            frames.add (
                [&]
                {
                    w.clockMs += frameMs;
                    w.editor->getAnimator().stepFrame (w.clockMs);
                    w.window->paintPending();
                });
        }

        // Back to the single window at once, untimed.
        state.PauseTiming();
        w.params().setNonAutomatableParamValue (nullptr, ParamData::doubleWindow, false);
        button.setToggleState (false, juce::dontSendNotification);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        w.window->paintPending();
        state.ResumeTiming();
    }

    const auto& ns = frames.operations();
    const auto overBudget =
        std::count_if (ns.begin(), ns.end(), [] (double frame) { return frame / 1.0e6 > frameBudgetMs; });
    state.counters["frames"] = (double) ns.size();
    state.counters["frames_over_budget"] = (double) overBudget;
    frames.reportPercentiles (state);
}

// The heap the double window's pictures take when it is painted at scale 2 beyond what they take at
// scale 1: the same window painted on a peer of scale 1, then on one of scale 2 (whose screen is not
// counted). The pictures of scale 1 stay kept beside those of scale 2.
void windowPicturesAtScale2Memory (benchmark::State& state)
{
    for (auto _ : state)
    {
        PlemvoPluginInstance instance;
        instance.getPlemvoParams().setNonAutomatableParamValue (nullptr, ParamData::doubleWindow, true);
        Editor editor (instance, instance.getPlemvoParams());
        {
            vqtest::PaintingWindow atOne (editor, 1.0f);
            atOne.paintAll();
        }
        const auto before = heapBytes();
        vqtest::PaintingWindow atTwo (editor, 2.0f);
        atTwo.paintAll();
        const auto screen = (double) atTwo.getScreen().getWidth() * atTwo.getScreen().getHeight() * 4.0;
        state.counters["added_MB"] = (heapBytes() - before - screen) / 1.0e6;
        instance.editorBeingDeleted (&editor);
    }
}
} // namespace

BENCHMARK (windowFullPaint)->ArgsProduct ({ { 1, 2 }, { 0, 1 } })->Unit (benchmark::kMillisecond);
BENCHMARK (windowHostChange)->ArgsProduct ({ { 1, 2 }, { 0, 1 } })->Unit (benchmark::kMillisecond);
BENCHMARK (windowPaintAfterSnapshot)
    ->Args ({ 2, 1, 1, 0 })
    ->Args ({ 2, 1, 0, 0 })
    ->Args ({ 1, 2, 1, 0 })
    ->Args ({ 1, 2, 0, 0 })
    ->Args ({ 2, 1, 1, 1 })
    ->Args ({ 1, 2, 1, 1 })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (windowOpen)->ArgsProduct ({ { 1, 2 }, { 0, 1 } })->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK (windowMouseDrag)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (windowSlideFrames)->Arg (1)->Arg (2)->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK (windowPicturesAtScale2Memory)->Iterations (1)->Unit (benchmark::kMillisecond);
