/*
 * Checks SevenSegmentDisplay by rendering it and classifying one pixel at each of the eight
 * segment places of its three cells. litSegmentsOf and expectedSamples turn a wanted cell layout
 * into a 24-character string of 'L', 'U' and '.'. sampledSegments builds the same kind of string
 * from the rendered display, so each test compares two strings. The remaining tests cover the
 * blank start, long texts, the blanking timer, and how often the display's images are rendered.
 */
#include "ComponentImages.h"
#include "MessageLoop.h"
#include "widgets/SevenSegmentDisplay.h"

#include <gtest/gtest.h>

namespace
{
/** A point well inside each segment, a to g and the decimal point (left of its centre, so that the
    last cell's stays inside the read-out), in units of width / 116. */
const juce::Point<float> segmentCentres[] = { { 18.9f, 13.2f }, { 29.4f, 23.8f }, { 28.4f, 49.0f }, { 17.2f, 59.3f },
                                              { 8.6f, 47.9f },  { 9.8f, 25.0f },  { 18.3f, 36.3f }, { 36.5f, 60.0f } };
// Left edges of the three cells, in the same width / 116 units.
const float cellOffsets[] = { 6.0f, 43.0f, 78.0f };

/** The lit segments of each char the read-out shows. */
juce::String litSegmentsOf (char c)
{
    switch (c)
    {
        case '-': return "g";
        case '0': return "abcdef";
        case '1': return "bc";
        case '2': return "abdeg";
        case '3': return "abcdg";
        case '4': return "bcfg";
        case '5': return "acdfg";
        case '6': return "acdefg";
        case '7': return "abc";
        case '8': return "abcdefg";
        case '9': return "abcdfg";
        case 'n': return "bcg";
        default: return "";
    }
}

/** 'L' lit red, 'U' unlit black, '.' nothing drawn over the grey ground, '?' anything else. */
char classify (juce::Colour pixel)
{
    if (pixel.getRed() > 0xC0 && pixel.getGreen() < 0x40 && pixel.getBlue() < 0x40)
        return 'L';

    if (pixel.getRed() < 0x60 && pixel.getGreen() < 0x08 && pixel.getBlue() < 0x08)
        return 'U';

    // Ground is told apart from unlit black by its green, from 0x0C to 0x18.
    if (pixel.getRed() < 0x60 && pixel.getGreen() >= 0x0C && pixel.getGreen() <= 0x18)
        return '.';

    return '?';
}

/** What each of the 24 sample points should show, for cells given as char and point pairs. */
std::string expectedSamples (const char* cells)
{
    std::string samples;

    // Three cells of eight samples each: segments a to g, then the point.
    for (int cell = 0; cell < 3; ++cell)
    {
        const auto c = cells[2 * cell];
        const auto lit = litSegmentsOf (c);

        for (char segment = 'a'; segment <= 'g'; ++segment)
            samples += lit.containsChar (segment) ? 'L' : 'U';

        // The third cell's point sample always expects bare ground, whatever its pair says; in the
        // other cells '.' expects lit and ' ' unlit.
        samples += cell == 2 ? '.' : (cells[2 * cell + 1] == '.' ? 'L' : 'U');
    }

    return samples;
}

std::string sampledSegments (SevenSegmentDisplay& display)
{
    const auto image = vqtest::renderComponent (display);
    // At width 103 a unit is about 0.888, so the middle cell, at 43 units or 38.18 pixels, starts
    // at pixel 38.
    const auto unit = (float) display.getWidth() / 116.0f;
    std::string samples;

    for (auto offset : cellOffsets)
    {
        for (auto centre : segmentCentres)
        {
            // Cells are placed at whole pixels, the fraction of their offset dropped.
            const juce::Point<float> point (std::floor (offset * unit) + centre.x * unit, centre.y * unit);
            samples += classify (vqtest::sample (image, point));
        }
    }

    return samples;
}

struct LayoutCase
{
    const char* text;
    const char* cells; // three pairs of a char ('N' blank) and ' ' or '.' for the cell's point
};

// '-1.5' fills all three cells with the point on the 1, and '-250' keeps its first three
// characters. '-150' puts minus and 1 into one cell as 'n', whose b, c and g are the 1's segments
// plus the minus's g. '+5', '.5', 'BYPASS' and a text starting with a two-byte char show nothing,
// while '5' followed by one still shows its 5.
const LayoutCase layoutCases[] = {
    { "", "N N N " },
    { "5", "N N 5 " },
    { "-5", "- N 5 " },
    { "1234", "1 2 3 " },
    { ".5", "N N N " },
    { "+5", "N N N " },
    { "+15", "N N 1 " },
    { "-1.5", "- 1.5 " },
    { "-150", "n 5 0 " },
    { "-250", "- 2 5 " },
    { " 0.0", "N N 0 " },
    { "363", "3 6 3 " },
    { "BYPASS", "N N N " },
    { "1.2.3", "1.2.3 " },
    { "0.7", "N 0.7 " },
    { "12.", "N 1 2 " },
    { "-0.4", "- 0.4 " },
    { "15.0", "1 5.0 " },
    { "-9", "- N 9 " },
    { "--7", "- N 7 " },
    { "\xC3\xA9"
      "5",
      "N N N " },
    { "5\xC3\xA9", "N N 5 " },
};

// Parameterised on the width; the height follows from it.
class SevenSegmentDisplayTest : public testing::TestWithParam<int>
{
protected:
    SevenSegmentDisplay display;
};

TEST_P (SevenSegmentDisplayTest, TextsShowRightAlignedWithTheSignInTheFirstCell)
{
    const auto width = GetParam();
    // Keeps the 103 by 64 proportion: 232 gives 232 * 64 / 103 = 144 after integer division.
    display.setSize (width, width * 64 / 103);

    for (const auto& c : layoutCases)
    {
        display.setTextToDisplay (juce::String::fromUTF8 (c.text));
        // Every row is set in turn on one display, so each text must also fully replace the one
        // before.
        EXPECT_EQ (sampledSegments (display), expectedSamples (c.cells)) << "text \"" << c.text << "\" at " << width;
    }
}

// The panel's read-out, and one of whole units.
INSTANTIATE_TEST_SUITE_P (Widths, SevenSegmentDisplayTest, testing::Values (103, 232),
                          [] (const testing::TestParamInfo<int>& info)
                          { return "Width" + std::to_string (info.param); });

TEST (SevenSegmentDisplay, IsBlankBeforeAnyText)
{
    SevenSegmentDisplay display;
    display.setSize (103, 64);
    EXPECT_EQ (sampledSegments (display), expectedSamples ("N N N "));
}

TEST (SevenSegmentDisplay, ALongTextShowsItsFirstThreeCellsWorth)
{
    SevenSegmentDisplay display;
    display.setSize (103, 64);

    // A thousand eights show as 888.
    display.setTextToDisplay (juce::String::repeatedString ("8", 1000));
    EXPECT_EQ (sampledSegments (display), expectedSamples ("8 8 8 "));

    // A minus followed by a thousand euro signs shows nothing at all.
    display.setTextToDisplay ("-" + juce::String::repeatedString ("\xE2\x82\xAC", 1000));
    EXPECT_EQ (sampledSegments (display), expectedSamples ("N N N "));
}

TEST (SevenSegmentDisplay, TheOwnersTimerBlanksTheReadOutAndStopsItself)
{
    SevenSegmentDisplay display;
    display.setSize (103, 64);
    display.setTextToDisplay ("-1.5");
    // Blanking comes from the display's own timer callback, so the message loop must run; it gets
    // a bound of 10000 to stop itself.
    display.startTimer (1000);

    ASSERT_TRUE (vqtest::runMessageLoopUntil ([&] { return ! display.isTimerRunning(); }, 10000));
    EXPECT_EQ (sampledSegments (display), expectedSamples ("N N N "));
}

TEST (SevenSegmentDisplay, ANewTextStopsTheTimerSoItStaysOnScreen)
{
    SevenSegmentDisplay display;
    display.setSize (103, 64);
    display.startTimer (1000);
    // Set after the timer starts, the text must stop it at once.
    display.setTextToDisplay ("363");

    EXPECT_FALSE (display.isTimerRunning());
    EXPECT_EQ (sampledSegments (display), expectedSamples ("3 6 3 "));
}

TEST (SevenSegmentDisplay, ImagesAreRenderedOncePerLayoutAndPixelScaleNeverPerPaint)
{
    SevenSegmentDisplay display;
    const auto before = SevenSegmentDisplay::getImagesRendered();

    // Laid out but neither on screen nor painted, the display must not render yet.
    display.setSize (103, 64);
    EXPECT_EQ (SevenSegmentDisplay::getImagesRendered(), before) << "off any display, left to the first paint";

    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto beforePaint = SevenSegmentDisplay::getImagesRendered();
        vqtest::renderComponent (display, scale);
        const auto rendered = SevenSegmentDisplay::getImagesRendered();
        // The first paint at each pixel scale renders 16 images, and the texts painted after it at
        // that scale reuse them.
        EXPECT_EQ (rendered, beforePaint + 16) << scale;

        for (auto* text : { "-1.5", "-150", "", "363" })
        {
            display.setTextToDisplay (text);
            vqtest::renderComponent (display, scale);
        }

        EXPECT_EQ (SevenSegmentDisplay::getImagesRendered(), rendered) << scale;
    }
}

TEST (SevenSegmentDisplay, ASizeBelowOnePixelKeepsTheImagesAndAOnePixelReadOutStillPaints)
{
    SevenSegmentDisplay display;
    display.setSize (103, 64);
    vqtest::renderComponent (display);
    const auto rendered = SevenSegmentDisplay::getImagesRendered();

    // Zero, one-side-zero and negative sizes must not throw the rendered images away.
    for (auto size : { juce::Point<int> (0, 0), { 0, 64 }, { 103, 0 }, { -5, -5 } })
    {
        display.setSize (size.x, size.y);
        EXPECT_EQ (SevenSegmentDisplay::getImagesRendered(), rendered);
    }

    // A 1 by 1 size is a real layout: it renders a fresh 16 and still paints a valid image.
    display.setSize (1, 1);
    display.setTextToDisplay ("888");
    EXPECT_TRUE (vqtest::renderComponent (display).isValid());
    EXPECT_EQ (SevenSegmentDisplay::getImagesRendered(), rendered + 16);
}
} // namespace
