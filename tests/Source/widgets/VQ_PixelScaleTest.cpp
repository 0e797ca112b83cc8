/*
 * Tests VQ_PixelScale and the widgets that use it by counting how many images get rendered and
 * comparing the pixels that get painted. The VQ_PixelScale cases drive adopt, adoptDisplayOf,
 * relayout, keep and makeImage directly. They check that a true result means images must be
 * rendered for a new scale. They also check that the kept images of the two most recent scales
 * come back, and that a new layout drops every scale's images. The widget cases lay each widget
 * out in a parent and paint it at various scales, on a display or off one, and count the rendered
 * images through imagesRendered.
 */
#include "widgets/VQ_PixelScale.h"
#include "ComponentImages.h"
#include "PaintingWindow.h"
#include "widgets/S500_GlobalHelpers.h"
#include "widgets/S500_Knob_s500.h"
#include "widgets/SevenSegmentDisplay.h"
#include "widgets/VQ_Button_s500.h"
#include "widgets/VQ_Label.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
using vqtest::imagesRendered;

/** One widget of each kind that caches images, laid out in a parent as the panel lays them out. */
struct WidgetCase
{
    const char* name;
    std::function<std::unique_ptr<juce::Component>()> make;
    juce::Rectangle<int> bounds;
};

// Each bounds rectangle places the widget inside the 200 × 200 parent that Laid gives it.
const WidgetCase widgetCases[] {
    { "knob",
      []
      {
          auto knob = std::make_unique<VQ_Knob_s500> (VQ_Knob_s500::gain, true);
          knob->defineSliderPrms ({}, { "-15", ".", "0", ".", "+15" }, 0.0f, 1.0f, 0.01f, 0.5f, 0.1f);
          return knob;
      },
      { 10, 10, 136, 136 } },
    { "push button", [] { return std::make_unique<VQ_Button_s500>(); }, { 10, 10, 37, 37 } },
    { "lit light", [] { return std::make_unique<ButtonLightDiode>(); }, { 10, 10, 16, 16 } },
    { "unlit light", [] { return std::make_unique<ButtonDarkDiode>(); }, { 10, 10, 16, 16 } },
    { "read-out",
      []
      {
          auto readOut = std::make_unique<SevenSegmentDisplay>();
          readOut->setTextToDisplay ("-1.5");
          return readOut;
      },
      { 10, 10, 103, 64 } },
};

// Lays out one case: the widget is made, parented and given its bounds. The destructor detaches it
// before the members go, and the widget is destroyed first because it is declared after the
// parent.
struct Laid
{
    explicit Laid (const WidgetCase& c)
        : widget (c.make())
    {
        parent.setSize (200, 200);
        parent.addAndMakeVisible (*widget);
        widget->setBounds (c.bounds);
    }

    ~Laid() { parent.removeAllChildren(); }

    juce::Component parent;
    std::unique_ptr<juce::Component> widget;
};
} // namespace

TEST (VQ_PixelScale, AtScaleOneImagesAndDrawsAreThoseWithoutAScale)
{
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (image);
    VQ_PixelScale scale;

    // With nothing rendered yet, the first adopt asks for images even at scale 1; the same context
    // again asks for none.
    EXPECT_TRUE (scale.adopt (g)) << "nothing is rendered yet";
    EXPECT_FALSE (scale.adopt (g));
    EXPECT_EQ (scale.get(), 1.0f);
    EXPECT_EQ (scale.makeImage (12, 7).getBounds(), juce::Rectangle<int> (0, 0, 12, 7));
    // A zero width gives a null image rather than an empty one.
    EXPECT_TRUE (scale.makeImage (0, 7).isNull());
}

TEST (VQ_PixelScale, TakesTheScaleOfTheContextAndMakesImagesOfItsPixels)
{
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (2.0f));
    VQ_PixelScale scale;

    EXPECT_TRUE (scale.adopt (g));
    EXPECT_FALSE (scale.adopt (g)) << "the same scale again asks for no new images";
    // At scale 2 a 12 × 7 logical request becomes 24 × 14 pixels.
    EXPECT_EQ (scale.makeImage (12, 7).getBounds(), juce::Rectangle<int> (0, 0, 24, 14));

    // A 2 x 2 image of this scale covers one logical pixel, pixel for pixel.
    auto dot = scale.makeImage (1, 1);
    // Pixel (1, 1) is the lower right quarter of the logical pixel.
    dot.setPixelAt (1, 1, juce::Colours::red);
    scale.drawAt (g, dot, 3.0f, 5.0f);
    // Drawn at logical (3, 5) under scale 2, the dot covers device pixels 6–7 by 10–11, so its
    // pixel (1, 1) lands on (7, 11). The count of one shows that nothing was smoothed into the
    // neighbours.
    EXPECT_EQ (image.getPixelAt (7, 11), juce::Colours::red);
    EXPECT_EQ (vqtest::countPixels (image, [] (juce::Colour c) { return c.getAlpha() > 0; }), 1);
}

TEST (VQ_PixelScale, KeepsTheImagesOfTheTwoMostRecentScalesUntilANewLayout)
{
    juce::Image screen (juce::Image::ARGB, 8, 8, true);
    // All three contexts paint into one screen image, so only their transforms differ.
    std::vector<std::unique_ptr<juce::Graphics>> contexts;
    for (const auto s : { 1.0f, 2.0f, 3.0f })
    {
        contexts.push_back (std::make_unique<juce::Graphics> (screen));
        contexts.back()->addTransform (juce::AffineTransform::scale (s));
    }
    auto& atOne = *contexts[0];
    auto& atTwo = *contexts[1];
    auto& atThree = *contexts[2];

    VQ_PixelScale scale;
    juce::Image image;
    scale.keep ({ &image });
    // Rendering writes into the image that keep registered, so adopt can swap it for the image of
    // a kept scale.
    const auto render = [&] { image = scale.makeImage (4, 4); };
    ASSERT_TRUE (scale.adopt (atOne));
    render();
    const auto renderedAtOne = image;

    ASSERT_TRUE (scale.adopt (atTwo));
    render();
    const auto renderedAtTwo = image;

    EXPECT_FALSE (scale.adopt (atOne));
    EXPECT_EQ (image, renderedAtOne) << "the images of the scale before come back";
    EXPECT_FALSE (scale.adopt (atTwo));
    EXPECT_EQ (image, renderedAtTwo);

    EXPECT_TRUE (scale.adopt (atThree)) << "a third scale is rendered";
    render();
    // After scales 2 and 3, scale 1 is no longer kept and must render again. That leaves 3 and 1
    // kept, so adopting 3 next asks for nothing.
    EXPECT_TRUE (scale.adopt (atOne)) << "and leaves only the two most recent scales kept";
    render();
    EXPECT_FALSE (scale.adopt (atThree));

    const juce::Component offDisplay;
    EXPECT_FALSE (scale.relayout (offDisplay)) << "a new layout off any display renders nothing yet";
    // The layout dropped the kept images of every scale, so even scale 3, the one just adopted,
    // must render again.
    EXPECT_TRUE (scale.adopt (atThree)) << "its images replace every scale's";
    render();
    EXPECT_TRUE (scale.adopt (atOne));
}

TEST (VQ_PixelScale, OnADisplayALayoutRendersAtTheDisplaysScaleAndOffOneItWaitsForTheDisplayOrAPaint)
{
    juce::Component widget;
    widget.setSize (10, 10);
    VQ_PixelScale scale;

    EXPECT_FALSE (scale.relayout (widget));
    EXPECT_FALSE (scale.adoptDisplayOf (widget)) << "no display, no scale";

    {
        // The window shows the widget on a display of scale 2.
        vqtest::PaintingWindow window (widget, 2.0f);
        EXPECT_TRUE (scale.adoptDisplayOf (widget)) << "the display's scale, before any paint";
        EXPECT_EQ (scale.get(), 2.0f);
        EXPECT_FALSE (scale.adoptDisplayOf (widget)) << "rendered for it already";
        EXPECT_TRUE (scale.relayout (widget)) << "a new layout on the display renders at once";
        EXPECT_EQ (scale.get(), 2.0f);

        widget.setTransform (juce::AffineTransform::scale (1.5f));
        EXPECT_TRUE (scale.relayout (widget));
        // The widget's own 1.5 transform on a display of 2 gives 1.5 × 2 = 3 device pixels per
        // logical pixel.
        EXPECT_EQ (scale.get(), 3.0f) << "a transform of the widget scales its pixels too";

        juce::Image screen (juce::Image::ARGB, 8, 8, true);
        juce::Graphics g (screen);
        g.addTransform (juce::AffineTransform::scale (3.0f));
        // A paint context scaled by 3 matches the scale already rendered for, so no images are
        // asked for.
        EXPECT_FALSE (scale.adopt (g)) << "its paint at that scale only draws";
    }

    EXPECT_FALSE (scale.adoptDisplayOf (widget)) << "a widget that left its display keeps its images";
}

// The counts compare against the running total taken just before each step, since every widget
// adds to the same global counters.
TEST (WidgetPixelScale, AWidgetOffAnyDisplayRendersItsImagesOnceForANewScaleOrLayoutAndThenOnlyDrawsThem)
{
    for (const auto& c : widgetCases)
    {
        SCOPED_TRACE (c.name);
        Laid laid (c);
        auto& widget = *laid.widget;

        auto before = imagesRendered();
        vqtest::renderComponent (widget, 1.0f);
        EXPECT_GT (imagesRendered(), before) << "laid out off any display, the first paint renders the images";

        before = imagesRendered();
        vqtest::renderComponent (widget, 1.0f);
        EXPECT_EQ (imagesRendered(), before) << "a later paint at that scale only draws";

        vqtest::renderComponent (widget, 2.0f);
        EXPECT_GT (imagesRendered(), before) << "the first paint at scale 2 renders the images for it";

        before = imagesRendered();
        for (int paint = 0; paint < 3; ++paint)
            vqtest::renderComponent (widget, 2.0f);
        EXPECT_EQ (imagesRendered(), before) << "later paints at scale 2 only draw";

        // Growing the widget by two pixels is the new layout.
        widget.setSize (widget.getWidth() + 2, widget.getHeight() + 2);
        EXPECT_EQ (imagesRendered(), before) << "off any display a new layout renders nothing yet";
        vqtest::renderComponent (widget, 2.0f);
        EXPECT_GT (imagesRendered(), before) << "its next paint renders the images";
        before = imagesRendered();
        vqtest::renderComponent (widget, 2.0f);
        EXPECT_EQ (imagesRendered(), before);
    }
}

TEST (WidgetPixelScale, AWidgetOnADisplayRendersItsImagesAtTheDisplaysScaleWhenLaidOutAndItsPaintsOnlyDrawThem)
{
    for (const auto& c : widgetCases)
        for (const auto display : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (display));
            Laid laid (c);
            auto& widget = *laid.widget;

            auto before = imagesRendered();
            // Making the window is what puts the widget on a display.
            vqtest::PaintingWindow window (laid.parent, display);
            EXPECT_GT (imagesRendered(), before) << "shown on the display, it renders for the display's scale";

            before = imagesRendered();
            window.paintAll();
            window.paintAll();
            EXPECT_EQ (imagesRendered(), before) << "its paints only draw";

            widget.setSize (widget.getWidth() + 2, widget.getHeight() + 2);
            // On a display the resize alone renders, without waiting for a paint.
            EXPECT_GT (imagesRendered(), before) << "a new layout renders at once";
            before = imagesRendered();
            window.paintAll();
            EXPECT_EQ (imagesRendered(), before);
        }
}

// A 16-pixel light painted at scale 2 and a 32-pixel light at scale 1 both give 32 × 32 pixel
// images, which must match pixel for pixel.
TEST (WidgetPixelScale, ALightPaintedAtScaleTwoIsTheLightOfTwiceTheSizeAtScaleOne)
{
    const auto compare = [] (auto& small, auto& large)
    {
        small.setSize (16, 16);
        large.setSize (32, 32);
        const auto atTwo = vqtest::renderComponent (small, 2.0f);
        const auto atOne = vqtest::renderComponent (large, 1.0f);
        ASSERT_EQ (atTwo.getBounds(), atOne.getBounds());
        EXPECT_EQ (vqtest::countPixels (atTwo, [] (juce::Colour c) { return c.getAlpha() > 0; }),
                   vqtest::countPixels (atOne, [] (juce::Colour c) { return c.getAlpha() > 0; }));

        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ (atTwo.getPixelAt (x, y), atOne.getPixelAt (x, y)) << x << ", " << y;
    };

    ButtonLightDiode smallLit, largeLit;
    compare (smallLit, largeLit);
    ButtonDarkDiode smallDark, largeDark;
    compare (smallDark, largeDark);
}

TEST (WidgetPixelScale, AKnobPaintedAtScaleTwoHoldsItsFaceAtTwiceItsPixels)
{
    Laid laid (widgetCases[0]);
    // The first case is the knob.
    auto& knob = static_cast<VQ_Knob&> (*laid.widget);
    auto& look = *knob.getKnobLookAndFeel();
    vqtest::renderComponent (knob, 1.0f);
    const auto atOne = look.getFaceImage().getBounds();

    vqtest::renderComponent (knob, 2.0f);
    // Doubling the scale doubles both sides of the face image.
    EXPECT_EQ (look.getFaceImage().getBounds(), atOne * 2);

    vqtest::renderComponent (knob, 1.0f);
    EXPECT_EQ (look.getFaceImage().getBounds(), atOne);
}

TEST (WidgetPixelScale, AWidgetRenderedAgainShowsThePixelsItShowedBeforeAtThatScale)
{
    // What makes a widget render its images again in between, at a display scale s.
    struct Between
    {
        const char* name;
        std::function<void (juce::Component&, float)> run;
    };
    // Swaps 1 and 2, giving the display scale the other case uses.
    const auto other = [] (float s) { return s == 1.0f ? 2.0f : 1.0f; };
    const Between betweens[] {
        { "a paint at the other scale", [&] (juce::Component& w, float s) { vqtest::renderComponent (w, other (s)); } },
        { "paints at two other scales",
          [&] (juce::Component& w, float s)
          {
              vqtest::renderComponent (w, other (s));
              // Scale 3 is a third scale after other (s), so s is the oldest of the three when it
              // is painted again.
              vqtest::renderComponent (w, 3.0f);
          } },
        { "another size and back",
          [] (juce::Component& w, float)
          {
              w.setSize (w.getWidth() + 2, w.getHeight() + 2);
              // Shrinking back to the first size is still a second new layout, so the widget
              // renders again at the original size.
              w.setSize (w.getWidth() - 2, w.getHeight() - 2);
          } },
    };

    for (const auto& c : widgetCases)
        for (const auto scale : { 1.0f, 2.0f })
            for (const auto& between : betweens)
            {
                SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (scale) + ", " + between.name);
                Laid laid (c);
                const auto first = vqtest::renderComponent (*laid.widget, scale);
                between.run (*laid.widget, scale);
                EXPECT_EQ (vqtest::countDifferentPixels (first, vqtest::renderComponent (*laid.widget, scale)), 0);
            }
}

TEST (WidgetPixelScale, APaintAtAnotherScaleLeavesTheImagesOfTheScaleBefore)
{
    for (const auto& c : widgetCases)
        for (const auto display : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (c.name) + " shown at " + juce::String (display));
            Laid laid (c);
            vqtest::renderComponent (*laid.widget, display);
            // 3 − display is the other of 1 and 2.
            vqtest::renderComponent (*laid.widget, 3.0f - display);

            const auto before = imagesRendered();
            vqtest::renderComponent (*laid.widget, display);
            // Returning to the first scale finds its images kept, so nothing is rendered.
            EXPECT_EQ (imagesRendered(), before);
        }
}
