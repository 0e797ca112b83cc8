/*
 * Exercises the widget helpers through their outputs: VQ_Random's stepping and derived values,
 * VQ_GuiHelper's drawing into small ARGB images, and VQ_Grain's per-pixel noise. Two local helpers
 * feed the tests. seedBefore picks a seed whose next generator state is a chosen 48-bit value, so
 * single outputs such as the top float or an even sign can be forced. conical draws a
 * single-colour conical fill into a 24 by 24 image, so only its alpha shape and noise vary. Image
 * tests read alphas and colours at chosen pixels, while the degenerate-input tests only require a
 * valid or bounded image and drawing that returns.
 */
#include "ComponentImages.h"

#include "widgets/S500_GlobalHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// The seed whose next step gives the wanted one: the multiplier is odd, so it has an inverse mod 2^48.
juce::int64 seedBefore (juce::uint64 wanted)
{
    // Newton's iteration for the inverse mod 2^64. Starting from 1 is already correct in the
    // lowest bit because the multiplier is odd, and each step doubles the correct low bits, so six
    // steps give 64 bits, more than the 48 needed.
    juce::uint64 inverse = 1;
    for (int i = 0; i < 6; ++i)
        inverse *= 2 - 0x5DEECE66DULL * inverse;
    // Undoes one step: it subtracts the increment 11, multiplies by the inverse and keeps the low
    // 48 bits, the generator's state width.
    return (juce::int64) (((wanted - 11) * inverse) & 0xFFFFFFFFFFFFULL);
}

// The gradient runs between two equal colours, so every drawn pixel has that colour up to the
// helper's noise, and tests read only shape and grain. One shift value is passed for both shift
// arguments, and the 24-pixel size goes in beside the diameter.
juce::Image conical (juce::Colour colour, float diameter, float ringWidth, float shift = 0.0f)
{
    juce::Image image (juce::Image::ARGB, 24, 24, true);
    juce::Graphics g (image);
    const juce::ColourGradient gradient (colour, 0.0f, 0.0f, colour, 24.0f, 0.0f, false);
    VQ_GuiHelper::fillConicalGradient (&g, gradient, diameter, 24.0f, shift, shift, ringWidth);
    return image;
}
} // namespace

TEST (VQ_Random, TheGeneratorStepsAsTheFortyEightBitCongruenceAndGivesBitsSixteenToFortySeven)
{
    VQ_Random random (1);
    // Fixed outputs for seed 1 pin both the step and which state bits nextInt returns.
    EXPECT_EQ ((juce::uint32) random.nextInt(), 384748u);
    EXPECT_EQ ((juce::uint32) random.nextInt(), 3143714957u);
    EXPECT_EQ ((juce::uint32) random.nextInt(), 3745583449u);

    // Zero, 42 and the largest 48-bit seed; each must give the same 100 nextInt64 values as
    // juce::Random seeded alike.
    for (const juce::int64 seed : { 0LL, 42LL, 0xFFFFFFFFFFFFLL })
    {
        VQ_Random ours (seed);
        juce::Random reference (seed);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ (ours.nextInt64(), reference.nextInt64()) << seed;
    }
}

TEST (VQ_Random, AFloatLiesInZeroToOneWithOneItselfAndTheSignIsMinusForAnEvenOutput)
{
    // The next state has bits 16 to 47 all set, the largest 32-bit output, and nextFloat must then
    // return exactly 1.0f, so one itself is in the range.
    VQ_Random top (seedBefore (0xFFFFFFFF0000ULL));
    EXPECT_EQ (top.nextFloat(), 1.0f);

    // Outputs of 2 and 1 in bits 16 to 47: the even one must give -1 and the odd one +1.
    VQ_Random even (seedBefore (0x000000020000ULL)), odd (seedBefore (0x000000010000ULL));
    EXPECT_EQ (even.nextSign(), -1);
    EXPECT_EQ (odd.nextSign(), 1);

    // The static helpers' seed is not set here, so they are checked only for range over 10000
    // draws.
    for (int i = 0; i < 10000; ++i)
    {
        const auto f = VQ_Random::getNextFloat();
        ASSERT_TRUE (f >= 0.0f && f <= 1.0f) << f;
        const auto sign = VQ_Random::getRandomSign();
        ASSERT_TRUE (sign == -1 || sign == 1);
    }
}

TEST (VQ_GuiHelper, AConicalFillIsARingOnlyForAWidthBetweenZeroAndHalfTheDiameter)
{
    struct Case
    {
        float ringWidth;
        bool ring;
    };
    // Zero, negative, exactly half the 24-pixel diameter and more than half all give a full disc
    // with an opaque centre; only 4, strictly between, leaves the centre at (12, 12) transparent.
    for (const auto c : { Case { 0.0f, false }, Case { -3.0f, false }, Case { 12.0f, false }, Case { 20.0f, false },
                          Case { 4.0f, true } })
    {
        const auto image = conical (juce::Colours::white, 24.0f, c.ringWidth);
        EXPECT_EQ (image.getPixelAt (12, 12).getAlpha() == 0, c.ring) << c.ringWidth;
        // (2, 12) lies inside the disc near its left edge in every case, and the corner (0, 0)
        // lies outside the circle.
        EXPECT_EQ (image.getPixelAt (2, 12).getAlpha(), 255) << c.ringWidth;
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << c.ringWidth;
    }
}

TEST (VQ_GuiHelper, NoiseIsTakenOffAChannelAbove245AndAddedToAnyOtherSoNoneWraps)
{
    // Red 250 is above 245, so its noise is subtracted; green at exactly 245 and blue at 0 have it
    // added. The ranges allow up to 9 either way, and all 64 pixels of the central 8 by 8 square
    // must fall in them.
    const auto image = conical (juce::Colour ((juce::uint8) 250, (juce::uint8) 245, (juce::uint8) 0), 24.0f, 0.0f);
    const auto inRange = [] (juce::Colour c)
    { return c.getRed() >= 241 && c.getRed() <= 250 && c.getGreen() >= 245 && c.getBlue() <= 9; };
    const juce::Rectangle<int> inside (8, 8, 8, 8);
    EXPECT_EQ (vqtest::countPixels (image, inRange, inside), 64);
}

TEST (VQ_GuiHelper, AShiftOfManyTurnsStillWritesInsideTheImage)
{
    // Shifts at and far beyond the 24-pixel size, positive and negative: the centre pixel must
    // still be filled opaque.
    for (const float shift : { 24.0f, 72.5f, -50.0f, -2400.0f })
        EXPECT_EQ (conical (juce::Colours::white, 24.0f, 0.0f, shift).getPixelAt (12, 12).getAlpha(), 255) << shift;
}

TEST (VQ_GuiHelper, AGradientLongerThanAnyImageOrOfNoNumberStillShadesAllRound)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    // A normal end, a huge one, infinity and NaN; each gradient is black at both ends and white at
    // its middle.
    for (const float end : { 24.0f, 1.0e9f, std::numeric_limits<float>::infinity(), nan })
    {
        juce::Image image (juce::Image::ARGB, 24, 24, true);
        juce::Graphics g (image);
        juce::ColourGradient gradient (juce::Colours::black, 0.0f, 0.0f, juce::Colours::black, end, 0.0f, false);
        gradient.addColour (0.5, juce::Colours::white);
        const float size = 24.0f, none = 0.0f;
        // Ring width and both shifts zero, so the fill is a full disc of the 24-pixel size.
        VQ_GuiHelper::fillConicalGradient (&g, gradient, size, size, none, none, none);

        // Half a turn apart: the left edge takes the gradient's ends, the right edge its middle.
        EXPECT_LT (image.getPixelAt (2, 12).getBrightness(), 0.2f) << end;
        EXPECT_GT (image.getPixelAt (21, 12).getBrightness(), 0.8f) << end;
    }
}

TEST (VQ_GuiHelper, LedImagesShowTheirColourArithmeticAtTheCentre)
{
    const juce::Colour red (0xFFE01515);
    juce::Image off, on;
    VQ_GuiHelper::prepareOffDiodeImageEncoder (off, 20, red);
    VQ_GuiHelper::prepareOnDiodeImage (on, 20.0f, red);

    // Both LED images come out 40 pixels wide, twice the size asked.
    ASSERT_EQ (off.getWidth(), 40);
    ASSERT_EQ (on.getWidth(), 40);
    // The off LED's centre stays within 6 of the given red per channel.
    EXPECT_TRUE (vqtest::coloursNear (off.getPixelAt (20, 20), red, 6)) << off.getPixelAt (20, 20).toString();
    // The hot core: red kept, green + 171 and blue + 129.
    EXPECT_TRUE (vqtest::coloursNear (on.getPixelAt (20, 20), juce::Colour (0xFFE0C096), 16))
        << on.getPixelAt (20, 20).toString();
    // The corner lies outside the round LED and stays transparent.
    EXPECT_EQ (off.getPixelAt (1, 1).getAlpha(), 0);
}

TEST (VQ_GuiHelper, ZeroNegativeAndNaNSizesGiveADefinedImage)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // Zero, negative, one pixel, NaN and huge values are fed as diameter, ring width and shift,
    // with a huge shift in the first call; the images need only be valid.
    for (const float size : { 0.0f, -5.0f, 1.0f, nan, 1.0e9f })
    {
        const float huge = 1.0e9f;
        EXPECT_TRUE (conical (juce::Colours::white, size, size, huge).isValid());
        EXPECT_TRUE (conical (juce::Colours::white, 24.0f, 0.0f, size).isValid());
    }
    for (const float size : { 0.0f, -5.0f, 1.0f, nan, 1.0e9f })
    {
        juce::Image cap, on;
        // The cap is clamped to a width from 2 to maxImageSide, while the on LED may be left empty
        // but is never wider than that bound.
        VQ_GuiHelper::prepareConicalGradWithChamfer (cap, size, size / 10.0f);
        EXPECT_TRUE (cap.getWidth() >= 2 && cap.getWidth() <= VQ_GuiHelper::maxImageSide) << size;
        VQ_GuiHelper::prepareOnDiodeImage (on, size, juce::Colours::white);
        EXPECT_TRUE (! on.isValid() || on.getWidth() <= VQ_GuiHelper::maxImageSide) << size;

        juce::Image area (juce::Image::ARGB, 8, 8, true);
        juce::Graphics g (area);
        const juce::uint8 alpha = 5;
        // With such sizes there is nothing to check but that brushing returns.
        VQ_GuiHelper::makeRotaryBrushingEffect (g, size, 0.0f, size, alpha);
    }

    juce::Image off;
    // A negative integer size leaves the off image empty instead of making one.
    VQ_GuiHelper::prepareOffDiodeImageEncoder (off, -3, juce::Colours::white);
    EXPECT_FALSE (off.isValid());
}

TEST (VQ_GuiHelper, BrushingWithMaximumAlphaZeroStrokesNothingVisibleAndWithOneEveryRingAtAlphaOne)
{
    // Rings two pixels wide: the pixels a ring covers fully show its own alpha, which partly covered
    // ones round away.
    const float side = 200.0f, none = 0.0f;
    // An 80 by 80 square at the centre of the 200-pixel image.
    const juce::Rectangle<int> disc (60, 60, 80, 80);

    for (const int maxAlpha : { 0, 1 })
    {
        juce::Image image (juce::Image::ARGB, (int) side, (int) side, true);
        {
            juce::Graphics g (image);
            VQ_GuiHelper::makeRotaryBrushingEffect (g, side, none, side, (juce::uint8) maxAlpha);
        }

        const auto visible = vqtest::countPixels (
            image, [] (juce::Colour c) { return c.getAlpha() > 0; }, disc);
        const auto aboveOne = vqtest::countPixels (
            image, [] (juce::Colour c) { return c.getAlpha() > 2; }, disc);
        EXPECT_EQ (aboveOne, 0) << maxAlpha;
        // With alpha 1, more than a quarter of the 6400 pixels, that is 1600, must be visible;
        // with alpha 0 no more than that.
        EXPECT_EQ (visible > disc.getWidth() * disc.getHeight() / 4, maxAlpha == 1) << maxAlpha;
    }
}

TEST (VQ_GuiHelper, TwoCapShadingsOfOneSizeDiffer)
{
    // Two random turns can happen to be close, so five caps are drawn: some two of them must differ.
    const float diameter = 64.0f, chamfer = 2.0f;
    // Five caps give ten pairs, and only the pair that differs most is checked.
    std::vector<juce::Image> caps (5);
    for (auto& cap : caps)
        VQ_GuiHelper::prepareConicalGradWithChamfer (cap, diameter, chamfer);

    // The grain alone changes a channel by at most 9; turned reflections change the alpha far more.
    const auto pixelsMoved = [] (const juce::Image& a, const juce::Image& b)
    {
        int moved = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                moved += std::abs (a.getPixelAt (x, y).getAlpha() - b.getPixelAt (x, y).getAlpha()) > 16 ? 1 : 0;
        return moved;
    };

    int mostMoved = 0;
    for (size_t i = 0; i < caps.size(); ++i)
        for (size_t j = i + 1; j < caps.size(); ++j)
        {
            ASSERT_EQ (caps[i].getBounds(), caps[j].getBounds());
            mostMoved = std::max (mostMoved, pixelsMoved (caps[i], caps[j]));
        }

    // More than 40 pixels must move by over 16 alpha steps in that pair.
    EXPECT_GT (mostMoved, 40);
}

TEST (VQ_Grain, EachLogicalPixelHasOneValueAtEveryScaleAndTheSameEveryTime)
{
    const VQ_Grain grain (1234);
    // The same grain at twice the pixel scale: its device pixels (2x+dx, 2y+dy) must all repeat
    // logical pixel (x, y).
    const auto atTwo = grain.atScale (2.0f);
    std::vector<int> counts (10, 0);

    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            for (int channel = 0; channel < 3; ++channel)
            {
                // channel (c, 10) gives a value from 0 to 9; a fresh grain of the same seed must
                // give the same one.
                const auto value = grain.pixel (x, y).channel (channel, 10);
                ASSERT_TRUE (value >= 0 && value < 10) << value;
                ++counts[(size_t) value];
                ASSERT_EQ (VQ_Grain (1234).pixel (x, y).channel (channel, 10), value);

                for (const auto& [dx, dy] : { std::pair { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } })
                    ASSERT_EQ (atTwo.pixel (2 * x + dx, 2 * y + dy).channel (channel, 10), value) << x << ", " << y;
            }

    // 1728 values over ten: each near 173.
    for (const auto count : counts)
        EXPECT_TRUE (count > 120 && count < 230) << count;
}

TEST (VQ_Grain, AnotherSeedOrPartGivesAnotherPatternAndEveryRingItsOwnColour)
{
    const VQ_Grain grain (1234);
    // Another seed, two parts of the same grain and a random one; each must match the 1234 pattern
    // on fewer than 100 of the 576 pixels in channel 0.
    const VQ_Grain others[] { VQ_Grain (1235), grain.part (0), grain.part (1), VQ_Grain::random() };

    for (const auto& other : others)
    {
        int same = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                same += other.pixel (x, y).channel (0, 10) == grain.pixel (x, y).channel (0, 10) ? 1 : 0;

        // A tenth by chance.
        EXPECT_LT (same, 100);
    }

    int sameRings = 0;
    // Neighbouring rings drawn from five values match by chance about one time in five, some 10 of
    // 49, so fewer than 20 matches are allowed.
    for (int ring = 1; ring < 50; ++ring)
        sameRings += grain.of (ring, 3, 5) == grain.of (ring - 1, 3, 5) ? 1 : 0;
    EXPECT_LT (sameRings, 20);
    EXPECT_EQ (grain.of (7, 0, 1), 0) << "a range of one has one value";
}
