/*
 * Supplies repeatable noise and the drawing routines behind the widgets' cached metal and LED
 * images. VQ_Random is a 48-bit linear congruential generator whose process-wide instances feed
 * CapShading and new VQ_Grain seeds. VQ_Grain hashes its seed with a part index, a logical pixel
 * or a ring number through mix, so one seed always gives the same noise. fillConicalGradient
 * paints colour by angle around a disc or ring with per-pixel noise. prepareConicalGradWithChamfer
 * stacks four such layers, and drawMetalCap adds rim, face, brushing and speckle.
 */
#include "S500_GlobalHelpers.h"

#include <atomic>
#include <cmath>
#include <vector>

namespace
{
std::atomic<int> imageMakerCalls { 0 };

// Rounds half to even, within 2 .. maxImageSide; NaN gives 2.
int imageSide (float size)
{
    if (! (size >= 2.0f))
        return 2;
    // Examples: 36.5 gives 36, 37.5 gives 38, 1.9 gives 2, and 5000 or infinity gives
    // maxImageSide.
    return (int) std::nearbyint (juce::jmin (size, (float) VQ_GuiHelper::maxImageSide));
}

float finiteOr (float value, float fallback)
{
    return std::isfinite (value) ? value : fallback;
}

// A position shifted by any amount lands inside 0 .. n - 1.
int wrap (float position, int n)
{
    // The position is truncated toward zero before wrapping. With n = 10, 12.7 gives 2; -1 gives
    // 9, because fmod keeps the sign and a negative remainder is moved up by n. NaN or infinity
    // count as 0.
    const auto m = std::fmod ((double) std::trunc (finiteOr (position, 0.0f)), (double) n);
    return (int) (m < 0.0 ? m + n : m);
}

// The framework sizes a gradient's table from its length in an int, which a length beyond any image
// (or not a number) overflows; such a gradient gets the table of the longest image instead.
int createLookupTable (const juce::ColourGradient& gradient, juce::HeapBlock<juce::PixelARGB>& table)
{
    if (gradient.point1.getDistanceFrom (gradient.point2) <= (float) VQ_GuiHelper::maxImageSide)
        return gradient.createLookupTable (juce::AffineTransform(), table);

    auto bounded = gradient;
    bounded.point1 = {};
    bounded.point2 = { (float) VQ_GuiHelper::maxImageSide, 0.0f };
    return bounded.createLookupTable (juce::AffineTransform(), table);
}

juce::uint8 noisy (juce::uint8 channel, int n)
{
    // Adds n except above 245, where it subtracts, so any n up to 10 keeps the channel in 0..255:
    // 245 + 9 is 254, and 250 - 9 is 241.
    return (juce::uint8) (channel > 245 ? channel - n : channel + n);
}

// A 64-bit mix whose outputs for neighbouring inputs look unrelated.
juce::uint64 mix (juce::uint64 v) noexcept
{
    v ^= v >> 30;
    v *= 0xBF58476D1CE4E5B9ULL;
    v ^= v >> 27;
    v *= 0x94D049BB133111EBULL;
    return v ^ (v >> 31);
}

int below (juce::uint64 hash, int range) noexcept
{
    // A range of 1 or less gives 0 rather than a modulo by zero.
    return range > 1 ? (int) (hash % (juce::uint64) range) : 0;
}

juce::uint8 minus (juce::uint8 channel, int amount)
{
    // Worked in int and clamped to the byte range, so 30 minus 40 gives 0 and, below, 200 plus 171
    // gives 255.
    return (juce::uint8) juce::jmax (0, channel - amount);
}
juce::uint8 plus (juce::uint8 channel, int amount)
{
    return (juce::uint8) juce::jmin (255, channel + amount);
}
} // namespace

//==============================================================================
VQ_Random::VQ_Random (juce::int64 initialSeed) noexcept
    : seed (initialSeed & 0xFFFFFFFFFFFFLL)
{
}

int VQ_Random::nextInt() noexcept
{
    // One step of seed times multiplier plus 11 modulo 2^48. The product wraps in 64 unsigned bits
    // and the mask keeps the low 48.
    seed = (juce::int64) ((((juce::uint64) seed) * 0x5DEECE66DULL + 11) & 0xFFFFFFFFFFFFULL);
    return (int) (juce::uint32) (seed >> 16);
}

juce::int64 VQ_Random::nextInt64() noexcept
{
    // The first step sits in its own statement, so the high half is always the earlier draw;
    // inside one expression the order of the two calls would be unspecified.
    const auto high = (juce::uint64) (juce::uint32) nextInt();
    return (juce::int64) ((high << 32) | (juce::uint64) (juce::uint32) nextInt());
}

float VQ_Random::nextFloat() noexcept
{
    // Read as unsigned, so a negative int lands in the upper half, then scaled by about 2^-32; an
    // output of 2^31 gives about 0.5.
    return (float) (juce::uint32) nextInt() * 2.3283064e-10f;
}

int VQ_Random::nextSign() noexcept
{
    return (nextInt() & 1) == 0 ? -1 : 1;
}

void VQ_Random::combineSeed (juce::int64 value) noexcept
{
    // The two steps carry the old seed into the new one along with value; the mask keeps the seed
    // within 48 bits, as the constructor does.
    const auto output = nextInt64();
    seed = (seed ^ output ^ value) & 0xFFFFFFFFFFFFLL;
}

void VQ_Random::setSeedRandomly()
{
    static std::atomic<juce::int64> globalSeed { 0 };

    // The process-wide seed and this instance's address come first, so generators seeded at the
    // same clock reading start from different inputs. The result is folded back into globalSeed
    // for the next caller.
    combineSeed (globalSeed.load() ^ (juce::int64) (juce::pointer_sized_int) this);
    combineSeed ((juce::int64) juce::Time::getMillisecondCounter());
    combineSeed (juce::Time::getHighResolutionTicks());
    combineSeed (juce::Time::getHighResolutionTicksPerSecond());
    combineSeed (juce::Time::currentTimeMillis());
    globalSeed.fetch_xor (seed);
}

float VQ_Random::getNextFloat()
{
    static VQ_Random vq_rnd (1);
    // This static flag's initializer runs setSeedRandomly once, on the first call, before the
    // first draw. getRandomSign keeps a separate generator seeded the same way.
    [[maybe_unused]] static const bool seeded = (vq_rnd.setSeedRandomly(), true);
    return vq_rnd.nextFloat();
}

int VQ_Random::getRandomSign()
{
    static VQ_Random vq_rnd (1);
    [[maybe_unused]] static const bool seeded = (vq_rnd.setSeedRandomly(), true);
    return vq_rnd.nextSign();
}

//==============================================================================
VQ_Grain::VQ_Grain (juce::uint32 grainSeed, float pixelScale) noexcept
    : seed (grainSeed),
      scale (std::isfinite (pixelScale) && pixelScale > 0.0f ? pixelScale : 1.0f)
{
}

VQ_Grain VQ_Grain::random()
{
    VQ_Random source (1);
    source.setSeedRandomly();
    return VQ_Grain ((juce::uint32) source.nextInt());
}

VQ_Grain VQ_Grain::atScale (float pixelScale) const noexcept
{
    return VQ_Grain (seed, pixelScale);
}

VQ_Grain VQ_Grain::part (int index) const noexcept
{
    // The part index fills the high 32 bits and the seed the low 32, so each part of each seed
    // feeds mix a distinct input; the scale is kept.
    return VQ_Grain ((juce::uint32) mix (((juce::uint64) (juce::uint32) index << 32) | seed), scale);
}

VQ_Grain::Pixel VQ_Grain::pixel (int x, int y) const noexcept
{
    // Image pixels map to logical ones: at scale 2, x = 0 and 1 both give 0 and x = 3 gives 1, so
    // the noise matches at every scale. A negative coordinate wraps as unsigned and stays
    // distinct.
    const auto logicalX = (juce::uint32) (int) std::floor ((float) x / scale);
    const auto logicalY = (juce::uint32) (int) std::floor ((float) y / scale);
    return Pixel (mix (((juce::uint64) logicalX << 32 | logicalY) ^ ((juce::uint64) seed * 0x9E3779B97F4A7C15ULL)));
}

int VQ_Grain::Pixel::channel (int channelIndex, int range) const noexcept
{
    // Adding the channel index before a second mix gives each channel of one pixel its own value
    // from the single pixel hash.
    return below (mix (hash + (juce::uint64) channelIndex), range);
}

int VQ_Grain::of (int item, int channel, int range) const noexcept
{
    const auto hash = mix (((juce::uint64) seed << 32 | (juce::uint32) item) ^ 0xD6E8FEB86659FD93ULL);
    return below (mix (hash + (juce::uint64) channel), range);
}

//==============================================================================
int VQ_GuiHelper::getImageMakerCallCount() noexcept
{
    // Counts calls, not images. One prepareConicalGradWithChamfer adds five: itself and its four
    // fillConicalGradient layers. drawMetalCap adds one, through its brushing.
    return imageMakerCalls.load();
}

void VQ_GuiHelper::fillConicalGradient (juce::Graphics* g, const juce::ColourGradient& gradient, const float& diameter,
                                        const float& areaSize, const float& shiftX, const float& shiftY,
                                        const float& ringWidth, const VQ_Grain& grain)
{
    // Counted before the null check, so a call with no context still counts.
    ++imageMakerCalls;

    if (g == nullptr)
        return;

    juce::Graphics::ScopedSaveState state (*g);
    // The side n is the rounded, bounded diameter, while the angle's centre is half the bounded
    // diameter itself. A ring needs ringWidth above zero and below the radius; its width is capped
    // at half the side.
    const auto n = imageSide (diameter);
    const auto centre = finiteOr (juce::jlimit (-(float) maxImageSide, (float) maxImageSide, diameter), 0.0f) / 2.0f;

    const auto isRing = ringWidth > 0.0f && ringWidth < diameter / 2.0f;
    const auto ringPixels = isRing ? juce::jmin (ringWidth, (float) n / 2.0f) : 0.0f;

    // Only the pixels the disc or ring below shows are worked out: a pixel whose centre lies within two
    // pixels of it (its smoothed edges and the flattening of its curves), at the place the shift moves
    // it to.
    const auto radius = (float) n / 2.0f;
    // With n = 100 and a ring 8 wide: outer is 52² = 2704 and inner is 40² = 1600. Pixel (50, 0)
    // has d = 2450.5 and is shown; corner (0, 0) has 4900.5 and is skipped. A disc sets inner to
    // -1, so no distance falls below it.
    const auto outer = juce::square (radius + 2.0f);
    const auto inner = isRing ? juce::square (juce::jmax (0.0f, radius - ringPixels - 2.0f)) : -1.0f;
    const auto isShown = [&] (int px, int py)
    {
        const auto d = juce::square ((float) px + 0.5f - radius) + juce::square ((float) py + 0.5f - radius);
        return d <= outer && d >= inner;
    };

    juce::Image conical (juce::Image::ARGB, n, n, true);
    {
        juce::Image::BitmapData pixels (conical, juce::Image::BitmapData::writeOnly);
        juce::HeapBlock<juce::PixelARGB> table;
        const auto entries = createLookupTable (gradient, table);
        std::vector<int> columns ((size_t) n);

        // The column each x goes to depends only on x and shiftX, so it is worked out once rather
        // than per row.
        for (int x = 0; x < n; ++x)
            columns[(size_t) x] = wrap ((float) x + shiftX, n);

        for (int y = 0; y < n; ++y)
        {
            const auto row = wrap ((float) y + shiftY, n);

            for (int x = 0; x < n; ++x)
            {
                const auto column = columns[(size_t) x];

                if (! isShown (column, row))
                    continue;

                // The angle and noise follow the unshifted (x, y) while the test and the write use
                // the shifted (column, row), so a shift turns the pattern within a fixed disc.
                const auto angle = ::atan2f ((float) y - centre, (float) x - centre);
                // (angle + π) / 2π maps -π..π onto 0..1 and then onto the table: with 256 entries,
                // -π gives 0, π gives 255, and 0 lands near the middle.
                const auto index = std::nearbyint ((angle + 3.1415927f) * 0.15915494f * (float) (entries - 1));
                const auto& entry = table[juce::jlimit (0, entries - 1, (int) finiteOr (index, 0.0f))];

                // A clear entry is clear whatever its noise (the image holds premultiplied pixels).
                if (entry.getAlpha() == 0)
                {
                    pixels.setPixelColour (column, row, juce::Colours::transparentBlack);
                    continue;
                }

                const auto noise = grain.pixel (x, y);
                const auto red = noisy (entry.getRed(), noise.channel (0, 10));
                const auto green = noisy (entry.getGreen(), noise.channel (1, 10));
                const auto blue = noisy (entry.getBlue(), noise.channel (2, 10));
                pixels.setPixelColour (column, row, juce::Colour (red, green, blue, entry.getAlpha()));
            }
        }
    }

    // Centres the image in the area: area 120 and diameter 100 give 10. A non-finite area falls
    // back to the diameter, giving 0, and the result is bounded before the cast to int.
    const auto offset = std::round ((finiteOr (areaSize, diameter) - finiteOr (diameter, 0.0f)) / 2.0f);
    const auto at = (int) finiteOr (juce::jlimit (-(float) maxImageSide, (float) maxImageSide, offset), 0.0f);
    juce::Path outline;
    outline.addEllipse ((float) at, (float) at, (float) n, (float) n);

    if (isRing)
    {
        const auto width = ringPixels;
        // The mask is a stroke ringPixels wide, inset by half that width, so it covers the band
        // from the image's edge inward by ringPixels; drawing the gradient through it keeps only
        // that band.
        juce::Image mask (juce::Image::ARGB, n, n, true);
        {
            juce::Graphics m (mask);
            m.setColour (juce::Colours::red);
            m.drawEllipse (width / 2.0f, width / 2.0f, (float) n - width, (float) n - width, width);
        }

        juce::Image ring (juce::Image::ARGB, n, n, true);
        {
            juce::Graphics r (ring);
            r.reduceClipRegion (mask, juce::AffineTransform());
            if (! r.isClipEmpty())
                r.drawImageAt (conical, 0, 0);
        }
        conical = ring;
    }

    // Trims the square image to its disc at the offset; ScopedSaveState restores the caller's clip
    // on return.
    g->reduceClipRegion (outline);
    if (! g->isClipEmpty())
        g->drawImageAt (conical, at, at);
}

VQ_GuiHelper::CapShading VQ_GuiHelper::CapShading::random()
{
    CapShading shading;
    shading.r1 = VQ_Random::getNextFloat();
    shading.r2 = VQ_Random::getNextFloat();
    shading.r3 = VQ_Random::getNextFloat();
    shading.r4 = VQ_Random::getNextFloat();
    return shading;
}

void VQ_GuiHelper::prepareConicalGradWithChamfer (juce::Image& image, const float& diameter, const float& chamferWidth)
{
    // Draws a new shading and grain on every call.
    prepareConicalGradWithChamfer (image, diameter, chamferWidth, CapShading::random(), VQ_Grain::random());
}

void VQ_GuiHelper::prepareConicalGradWithChamfer (juce::Image& image, const float& diameter, const float& chamferWidth,
                                                  const CapShading& shading, const VQ_Grain& grain)
{
    ++imageMakerCalls;

    const auto r1 = shading.r1, r2 = shading.r2, r3 = shading.r3, r4 = shading.r4;
    // With r in 0..1, a spans 0.11..0.15 and b spans 0.045..0.05, so r2 = 0.5 gives a = 0.13. They
    // are the half-widths of each dark band, as fractions of a turn.
    const auto a = 0.11f + 0.04f * r2;
    const auto b = 0.045f + 0.005f * r4;

    const auto n = imageSide (diameter);
    image = juce::Image (juce::Image::ARGB, n, n, true);
    juce::Graphics g (image);
    const auto half = finiteOr (diameter, 0.0f) / 2.0f;
    // t1 turns by r1 × 0.06π, at most about 11 degrees, and t2 by 0.63π to 0.68π, both about
    // (half, half).
    const auto t1 = juce::AffineTransform::rotation (r1 * 0.06f * juce::MathConstants<float>::pi, half, half);
    const auto t2 = juce::AffineTransform::rotation ((0.63f + 0.05f * r3) * juce::MathConstants<float>::pi, half, half);

    const auto layer = [&] (int index, juce::Point<float> from, juce::uint8 edgeAlpha, juce::uint8 middleAlpha,
                            float width, float layerDiameter, float ring, const juce::AffineTransform& transform)
    {
        const auto black = [] (juce::uint8 alpha) { return juce::Colours::black.withAlpha (alpha); };
        // Both ends carry the edge colour, so the seam where the angle wraps from π to -π shows no
        // step. The stop at 0.5, opposite the seam, is the second streak. The points only size the
        // lookup table, their distance being the diameter.
        juce::ColourGradient gradient (black (edgeAlpha), from, black (edgeAlpha), {}, false);
        gradient.addColour (width, juce::Colours::transparentBlack);
        gradient.addColour (0.5 - width, juce::Colours::transparentBlack);
        gradient.addColour (0.5, black (middleAlpha));
        gradient.addColour (0.5 + width, juce::Colours::transparentBlack);
        gradient.addColour (1.0 - width, juce::Colours::transparentBlack);

        juce::Image layerImage (juce::Image::ARGB, n, n, true);
        {
            juce::Graphics lg (layerImage);
            const float none = 0.0f;
            // Drawn alone and centred by passing the full diameter as the area, with grain part 0
            // to 3, so each layer has its own noise.
            fillConicalGradient (&lg, gradient, layerDiameter, diameter, none, none, ring, grain.part (index));
        }
        // The layer turns about the middle, so only its disc or ring (with two pixels for the
        // smoothing) is drawn: what lies outside it is clear.
        juce::Graphics::ScopedSaveState state (g);
        const auto radius = juce::jlimit (0.0f, (float) maxImageSide, finiteOr (layerDiameter / 2.0f, 0.0f));
        const auto outer = radius + 2.0f;
        juce::Path shown;
        shown.addEllipse (half - outer, half - outer, 2.0f * outer, 2.0f * outer);

        // For a ring, the inner ellipse is added and even-odd filling cuts it out: radius 50 with
        // ring 8 keeps 52 down to 40 from the middle.
        if (ring > 0.0f && ring < radius)
        {
            const auto inner = juce::jmax (0.0f, radius - ring - 2.0f);
            shown.addEllipse (half - inner, half - inner, 2.0f * inner, 2.0f * inner);
            shown.setUsingNonZeroWinding (false);
        }

        g.reduceClipRegion (shown);

        if (layerImage.isValid() && ! g.isClipEmpty())
            g.drawImageTransformed (layerImage, transform);
    };

    const auto face = diameter - 2.0f * chamferWidth;
    // Layers 0 and 1 are rings over the chamfer at full diameter; layers 2 and 3 are discs over
    // the face, which is the diameter less twice the chamfer. Each is drawn over the ones before
    // it.
    layer (0, { diameter, 0.0f }, 0x59, 0x5B, a, diameter, chamferWidth, t1);
    layer (1, { 0.0f, diameter }, 0x3C, 0x3D, b, diameter, chamferWidth, t2);
    layer (2, { diameter, 0.0f }, 0x66, 0x66, a, face, 0.0f, t1);
    layer (3, { diameter, 0.0f }, 0x66, 0x66, b, face, 0.0f, t2);
}

void VQ_GuiHelper::drawMetalCap (juce::Graphics& g, int side, float chamferWidth, float brushingDiameter,
                                 const VQ_Grain& grain)
{
    const auto d = (float) side;
    const auto c = chamferWidth;

    juce::Path rim;
    rim.addEllipse (0.0f, 0.0f, d, d);
    // Each reduceClipRegion narrows the clip further and none is restored, so after the face clip
    // the brushing, the speckle and the caller's later drawing stay inside the face.
    g.reduceClipRegion (rim);
    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0xFFEAE4DF), 0.0f, 0.0f, juce::Colour (0xFFA49D97), 0.0f, d, false));
    g.fillAll();

    juce::Path face;
    face.addEllipse (c, c, d - 2.0f * c, d - 2.0f * c);
    g.reduceClipRegion (face);
    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0xFFCDC6C2), c, 0.0f, juce::Colour (0xFFC6C6C6), d - c, 0.0f, false));
    g.fillAll();

    // With area and outer both brushingDiameter, the rings start at the image's edge and work
    // inward, with alpha at most 4. Part 4 keeps this noise apart from the layers' parts 0 to 3.
    makeRotaryBrushingEffect (g, brushingDiameter, 0.0f, brushingDiameter, 5, grain.part (4));

    // Faint dark grain, a grey and an alpha per logical pixel.
    const auto dots = grain.part (5);
    juce::Image speckle (juce::Image::ARGB, side, side, true);
    {
        juce::Image::BitmapData pixels (speckle, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < side; ++y)
        {
            for (int x = 0; x < side; ++x)
            {
                const auto noise = dots.pixel (x, y);
                // Grey 20..29 with alpha 0..6 per logical pixel, so the speckle keeps its pattern
                // at any scale.
                const auto grey = (juce::uint8) (20 + noise.channel (0, 10));
                const auto alpha = (juce::uint8) noise.channel (1, 7);
                pixels.setPixelColour (x, y, juce::Colour (grey, grey, grey, alpha));
            }
        }
    }

    g.drawImageAt (speckle, 0, 0);
}

void VQ_GuiHelper::makeRotaryBrushingEffect (juce::Graphics& g, const float& areaSize, const float& innerDiameter,
                                             const float& outerDiameter, const juce::uint8& maxAlpha,
                                             const VQ_Grain& grain)
{
    ++imageMakerCalls;

    // A non-finite size skips the rings but not the final colour set; sizes are bounded to four
    // times maxImageSide.
    if (std::isfinite (areaSize) && std::isfinite (innerDiameter) && std::isfinite (outerDiameter))
    {
        const auto limit = [] (float size) { return juce::jlimit (0.0f, 4.0f * (float) maxImageSide, size); };
        const auto area = limit (areaSize), inner = limit (innerDiameter), outer = limit (outerDiameter);
        // With area 100, inner 0 and outer 100, step is 1: rings sit at pos 0 to 49 with diameters
        // 100 down to 2, and pos 50 ends the loop. When outer is not above inner, the first test
        // fails and nothing is drawn.
        auto pos = (area - outer) / 2.0f;
        auto d = outer;
        const auto step = (outer - inner) / 100.0f;

        // Fifty rings in exact arithmetic; the bound stops sizes where float steps no longer add up.
        for (int ring = 0; ring < 60 && (area - inner) / 2.0f > pos; ++ring)
        {
            // Each ring is near black (red 0..2, green 0..3, blue 0..4) with alpha 0..maxAlpha -
            // 1; a maxAlpha of 0 or 1 is used as it is.
            const auto red = (juce::uint8) grain.of (ring, 0, 3);
            const auto green = (juce::uint8) grain.of (ring, 1, 4);
            const auto blue = (juce::uint8) grain.of (ring, 2, 5);
            const auto alpha = (juce::uint8) (maxAlpha > 1 ? grain.of (ring, 3, maxAlpha) : maxAlpha);
            g.setColour (juce::Colour (red, green, blue, alpha));
            g.drawEllipse (pos, pos, d, d, step);
            pos += step;
            d -= 2.0f * step;
        }
    }

    // Leaves opaque black set on the context on every path.
    g.setColour (juce::Colour (0xFF000000));
}

void VQ_GuiHelper::prepareOffDiodeImageEncoder (juce::Image& image, const int& radius, const juce::Colour& colour)
{
    ++imageMakerCalls;

    // A zero or negative radius leaves a null image.
    if (radius <= 0)
    {
        image = {};
        return;
    }

    // Capped so the side 2r fits. Radius 10 gives a 20 × 20 image with the ellipse from 5 to 15.
    // Its edge lies halfway out along the radial gradient, so only the inner half of the fade to
    // dark shows.
    const auto r = juce::jmin (radius, maxImageSide / 2);
    const auto s = 2 * r;
    image = juce::Image (juce::Image::ARGB, s, s, true);
    juce::Graphics g (image);
    // Red and green drop by 40 and blue by 10, each floored at 0, and alpha is opaque.
    const auto dark = juce::Colour (minus (colour.getRed(), 40), minus (colour.getGreen(), 40),
                                    minus (colour.getBlue(), 10), (juce::uint8) 255);
    g.setGradientFill (juce::ColourGradient (colour, (float) r, (float) r, dark, 0.0f, (float) r, true));
    g.fillEllipse ((float) s / 4.0f, (float) s / 4.0f, (float) r, (float) r);
}

void VQ_GuiHelper::prepareOnDiodeImage (juce::Image& image, const float& radius, const juce::Colour& colour)
{
    ++imageMakerCalls;

    // Twice the radius, bounded to 0..maxImageSide and rounded; NaN or a non-positive radius gives
    // 0 and a null image.
    const auto s = (int) std::round (juce::jlimit (0.0f, (float) maxImageSide, finiteOr (2.0f * radius, 0.0f)));
    if (s <= 0)
    {
        image = {};
        return;
    }

    image = juce::Image (juce::Image::ARGB, s, s, true);
    juce::Graphics g (image);
    const auto h = (float) s / 2.0f;
    // With s = 30: h is 15 and u is 2, the core's diameter 7.5u is 15 (half the side) placed at
    // 7.5, and its outline is 1.5 wide.
    const auto u = (float) s / 15.0f;

    juce::ColourGradient glow (colour, h, h, colour.withAlpha ((juce::uint8) 0), 0.0f, h, true);
    // The glow holds full colour out to 0.45 of the radius, then fades to clear at the edge.
    glow.addColour (0.45f, colour);
    g.setGradientFill (glow);
    g.fillEllipse (0.0f, 0.0f, (float) s, (float) s);

    // Red is kept, while green rises by 171 and blue by 129, each capped at 255.
    const auto hot =
        juce::Colour (colour.getRed(), plus (colour.getGreen(), 171), plus (colour.getBlue(), 129), (juce::uint8) 255);
    const auto d = 7.5f * u;
    const auto x0 = h - d / 2.0f;
    g.setGradientFill (juce::ColourGradient (hot, h, h, colour, h - d / 2.0f, h, true));
    g.fillEllipse (x0, x0, d, d);
    g.setColour (hot);
    g.drawEllipse (x0, x0, d, d, 0.75f * u);
}
