/*
 * Draws a three-cell seven-segment read-out from pre-rendered images. Segment outlines are given
 * in abstract units that are scaled to the component's width. renderImages turns each of the eight
 * segments into a lit image, a blurred red glow under a solid red shape, and an unlit dark image,
 * at the scale the VQ_PixelScale member reports, whenever a resize, a new parent or a paint
 * context calls for it. paint only fills the background and places, cell by cell, the lit or unlit
 * image of every segment, as chosen by the characters and points stored by setTextToDisplay; the
 * timer callback blanks them again.
 */
#include "SevenSegmentDisplay.h"

#include "VQ_Label.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
/** A segment's outline in units: x within the cell, y from the top. The segments a to d round the
    two inner corners of their first four points; the decimal point is a circle instead. */
struct SegmentOutline
{
    bool roundedStart;
    int numPoints;
    juce::Point<float> points[7];
};

constexpr SegmentOutline outlines[] = {
    { true,
      6,
      { { 9.5f, 13.3f }, { 11.6f, 11.8f }, { 13.8f, 11.4f }, { 28.2f, 11.8f }, { 26.1f, 14.9f }, { 13.0f, 14.9f } } },
    { true,
      7,
      { { 29.8f, 12.2f },
        { 31.0f, 13.3f },
        { 31.8f, 15.2f },
        { 31.0f, 34.4f },
        { 30.4f, 35.3f },
        { 27.0f, 33.0f },
        { 27.6f, 15.4f } } },
    { true,
      7,
      { { 31.0f, 39.6f },
        { 30.2f, 56.0f },
        { 29.6f, 58.6f },
        { 27.8f, 60.5f },
        { 25.8f, 57.2f },
        { 26.6f, 39.9f },
        { 30.6f, 38.4f } } },
    { true,
      6,
      { { 7.3f, 59.7f }, { 9.4f, 60.6f }, { 11.0f, 60.8f }, { 26.4f, 60.9f }, { 24.3f, 57.7f }, { 11.4f, 57.7f } } },
    { false, 5, { { 8.0f, 37.9f }, { 11.1f, 39.5f }, { 10.5f, 56.4f }, { 6.4f, 58.4f }, { 6.8f, 38.7f } } },
    { false, 5, { { 8.4f, 14.7f }, { 12.5f, 16.6f }, { 11.5f, 32.9f }, { 8.1f, 35.1f }, { 7.0f, 34.5f } } },
    { false,
      6,
      { { 8.9f, 36.5f }, { 12.5f, 34.3f }, { 23.6f, 34.4f }, { 27.7f, 37.0f }, { 23.9f, 38.4f }, { 11.8f, 37.9f } } },
};

// Index of the decimal point, one past the seven lettered segments; makeOutline draws it as a
// circle and drawCell leaves it out of the last cell.
constexpr int decimalPoint = 7;
// Left edge of each cell in units, added to every segment's x when that cell is drawn.
constexpr float cellOffsets[] = { 6.0f, 43.0f, 78.0f };
// The component's width spans this many units: a 58-pixel read-out gives 0.5 pixels per unit.
constexpr float unitsPerWidth = 116.0f;

// Process-wide count of rendered images, read through getImagesRendered.
int imagesRendered = 0;

juce::Path makeOutline (int segment, float unit)
{
    juce::Path path;

    if (segment == decimalPoint)
    {
        // A circle six units across whose box starts at (35, 57) units.
        path.addEllipse (35.0f * unit, 57.0f * unit, 6.0f * unit, 6.0f * unit);
        return path;
    }

    const auto& outline = outlines[segment];
    path.startNewSubPath (outline.points[0] * unit);
    int next = 1;

    // Rounding is applied to the path of the first four points only; the points traced after it
    // are appended to the rounded path unchanged, so their corners stay sharp.
    if (outline.roundedStart)
    {
        for (; next < 4; ++next)
            path.lineTo (outline.points[next] * unit);

        path = path.createPathWithRoundedCorners (1.6f * unit);
    }

    for (; next < outline.numPoints; ++next)
        path.lineTo (outline.points[next] * unit);

    path.closeSubPath();
    return path;
}

/** The lit segments of a cell's char as bits a (bit 0) to g (bit 6); -1 for a char that draws nothing. */
int litSegmentsOf (char c)
{
    // 'N' lights nothing but still draws every segment dark, which is how a blank cell looks,
    // while -1 leaves the cell empty; 'n' is what setTextToDisplay stores when a minus sign shares
    // a cell with a one.
    switch (c)
    {
        case '-': return 0x40;
        case '0': return 0x3F;
        case '1': return 0x06;
        case '2': return 0x5B;
        case '3': return 0x4F;
        case '4': return 0x66;
        case '5': return 0x6D;
        case '6': return 0x7D;
        case '7': return 0x07;
        case '8': return 0x7F;
        case '9': return 0x6F;
        case 'n': return 0x46;
        case 'N': return 0x00;
        default: return -1;
    }
}

/** A running sum over the radius + 1 values up to each one, forwards or backwards along a line. */
void boxSum (std::vector<int>& values, int radius, bool forwards)
{
    // Each sum covers a value and the radius values before it in the direction taken, counting
    // values beyond the line as zero: forwards over 1, 2, 3 with radius 1 gives 1, 3, 5.
    const auto size = (int) values.size();
    std::vector<int> sums (values.size());
    int sum = 0;

    for (int n = 0; n < size; ++n)
    {
        const auto i = forwards ? n : size - 1 - n;
        const auto leaving = forwards ? i - radius - 1 : i + radius + 1;
        sum += values[(size_t) i];

        if (leaving >= 0 && leaving < size)
            sum -= values[(size_t) leaving];

        sums[(size_t) i] = sum;
    }

    values.swap (sums);
}

/** Blurs a single-channel image with a tent kernel of the given radius, rows first, then columns:
    one box sum each way gives the weights radius + 1 - |offset|, fading to zero beyond the radius. */
void blurMask (juce::Image& mask, int radius)
{
    juce::Image::BitmapData data (mask, juce::Image::BitmapData::readWrite);
    // One box sum each way gives weights totalling (radius + 1) squared, so dividing by it keeps
    // the level: with radius 1, the row 1, 2, 3 sums to 1, 3, 5 forwards, then to 4, 8, 5
    // backwards, and divides to 1, 2, 1. Edge pixels lose the weight beyond them and come out
    // darker.
    const auto weight = (radius + 1) * (radius + 1);
    std::vector<int> line;

    auto blurLine = [&] (int length, auto pixel)
    {
        line.resize ((size_t) length);

        // Each line is copied out, summed both ways and written back, so the column pass works on
        // the result of the row pass.
        for (int i = 0; i < length; ++i)
            line[(size_t) i] = *pixel (i);

        boxSum (line, radius, true);
        boxSum (line, radius, false);

        for (int i = 0; i < length; ++i)
            *pixel (i) = (juce::uint8) (line[(size_t) i] / weight);
    };

    for (int y = 0; y < data.height; ++y)
        blurLine (data.width, [&] (int x) { return data.getPixelPointer (x, y); });

    for (int x = 0; x < data.width; ++x)
        blurLine (data.height, [&] (int y) { return data.getPixelPointer (x, y); });
}
} // namespace

SevenSegmentDisplay::SevenSegmentDisplay()
{
    // Hands every lit and unlit image to pixelScale.keep.
    for (auto* images : { &litImages, &unlitImages })
        for (auto& image : *images)
            pixelScale.keep ({ &image });
}

int SevenSegmentDisplay::getImagesRendered() noexcept
{
    return imagesRendered;
}

void SevenSegmentDisplay::paint (juce::Graphics& g)
{
    // Images are re-rendered when adopt returns true for this context, and only for a non-empty
    // size.
    if (pixelScale.adopt (g) && getWidth() >= 1 && getHeight() >= 1)
        renderImages();

    // Opaque black, then a faint white wash with alpha 0x13 of 255, beneath the segments.
    g.fillAll (juce::Colours::black);
    g.fillAll (juce::Colour (0x13FFFFFF));

    for (int cell = 0; cell < numCells; ++cell)
        drawCell (g, cell);
}

void SevenSegmentDisplay::drawCell (juce::Graphics& g, int cell) const
{
    const auto lit = litSegmentsOf (characters[(size_t) cell]);

    if (lit < 0)
        return;

    auto draw = [&] (int segment, bool on)
    {
        const auto& bounds = segmentBounds[(size_t) segment];
        // The cell offset is added to the segment's bounds and truncated to a whole number, so
        // each cell's images are placed at whole logical pixels.
        pixelScale.drawAt (g, on ? litImages[(size_t) segment] : unlitImages[(size_t) segment],
                           (float) (int) ((float) bounds.getX() + digitX[(size_t) cell]), (float) bounds.getY());
    };

    for (int segment = 0; segment < decimalPoint; ++segment)
        draw (segment, (lit >> segment) & 1);

    // The last cell has no decimal point.
    if (cell < numCells - 1)
        draw (decimalPoint, dots[(size_t) cell]);
}

void SevenSegmentDisplay::resized()
{
    // Zero-size layouts are skipped; relayout decides whether the new size needs new images.
    if (getWidth() >= 1 && getHeight() >= 1 && pixelScale.relayout (*this))
        renderImages();
}

void SevenSegmentDisplay::parentHierarchyChanged()
{
    if (getWidth() >= 1 && getHeight() >= 1 && pixelScale.adoptDisplayOf (*this))
        renderImages();
}

void SevenSegmentDisplay::renderImages()
{
    // With a 116-pixel width the unit is 1: glowRadius is 5, strokeWidth 2 and margin 7, so each
    // image's box is the outline's box grown by 7 on every side, and the cells start at 6, 43 and
    // 78.
    const auto unit = (float) getWidth() / unitsPerWidth;

    for (int cell = 0; cell < numCells; ++cell)
        digitX[(size_t) cell] = cellOffsets[cell] * unit;

    const auto glowRadius = juce::jmax (1, VQ_Layout::round (5.0f * unit));
    const auto strokeWidth = 2 * VQ_Layout::round (unit);
    const auto margin = glowRadius + VQ_Layout::round (unit) + 1;

    for (int segment = 0; segment < numSegments; ++segment)
    {
        const auto outline = makeOutline (segment, unit);
        // The margin leaves room for the stroke and for the glow the blur spreads.
        const auto bounds = outline.getBounds().getSmallestIntegerContainer().expanded (margin);
        // In physical pixels, so that the blur works on the pixels the read-out shows.
        const auto toImage = juce::AffineTransform::translation ((float) -bounds.getX(), (float) -bounds.getY())
                                 .scaled (pixelScale.get());
        auto lit = pixelScale.makeImage (bounds.getWidth(), bounds.getHeight());
        auto unlit = pixelScale.makeImage (bounds.getWidth(), bounds.getHeight());

        // The mask takes the lit image's pixel size and starts cleared.
        juce::Image mask (juce::Image::SingleChannel, lit.getWidth(), lit.getHeight(), true);
        {
            juce::Graphics g (mask);
            g.setColour (juce::Colours::white);
            // Filled and stroked, the shape reaches a little beyond its outline before blurring,
            // which widens the glow.
            g.fillPath (outline, toImage);

            if (strokeWidth > 0)
                g.strokePath (outline, juce::PathStrokeType (pixelScale.pixels ((float) strokeWidth)), toImage);
        }
        // The blur radius is converted to physical pixels as well.
        blurMask (mask, juce::roundToInt (pixelScale.pixels ((float) glowRadius)));

        {
            juce::Graphics g (lit);
            g.setColour (juce::Colour (0x80FF0000));
            // Drawn with the brush filling its alpha channel, the blurred mask paints a
            // half-opaque red glow; the solid red shape then goes on top of it.
            g.drawImageAt (mask, 0, 0, true);
            g.setColour (juce::Colour (0xFFFF0000));
            g.fillPath (outline, toImage);
        }

        {
            juce::Graphics g (unlit);
            // Unlit segments are opaque black shapes; the area around them stays transparent, so
            // the background wash shows through.
            g.setColour (juce::Colour (0xFF000000));
            g.fillPath (outline, toImage);
        }

        litImages[(size_t) segment] = lit;
        unlitImages[(size_t) segment] = unlit;
        segmentBounds[(size_t) segment] = bounds;
        // Two images per segment, so sixteen per render.
        imagesRendered += 2;
    }
}

void SevenSegmentDisplay::timerCallback()
{
    // Stopping first makes the blanking happen once per start of the timer.
    stopTimer();
    characters.fill (blank);
    dots.fill (false);
    repaint();
}

void SevenSegmentDisplay::setTextToDisplay (const juce::String& text)
{
    stopTimer();
    characters.fill (blank);
    dots.fill (false);
    bool negative = false;
    size_t p = 0;

    // Reads bytes until the text ends or all three cells are filled; '-' and '.' take no cell of
    // their own.
    for (auto* byte = text.toRawUTF8(); *byte != 0 && p < numCells; ++byte)
    {
        const auto c = *byte;

        if (c >= '0' && c <= '9')
        {
            characters[p] = c;
            dots[p++] = false;
        }
        else if (c == '-')
        {
            negative = true;
        }
        else if (c == '.')
        {
            // A leading point leaves the first cell blank; any other point lights the point of the
            // last filled cell.
            if (p == 0)
                ++p;
            else
                dots[p - 1] = true;
        }
        else
        {
            characters[p] = blank;
            dots[p++] = false;
        }
    }

    // Right-aligned, taking the cells from the left; a negative number of three digits gives up its
    // last one to the minus sign, unless its first digit is a one, which shares a cell with the sign.
    const auto shown = std::count_if (characters.begin(), characters.end(), [] (char c) { return c != blank; });
    const auto sign = negative ? '-' : blank;

    // For "-1.5" the loop stores '1', '5' and a blank, with the point on the first cell; the two
    // shown cells move right, giving '-', '1', '5' with the point on the middle cell. For "-456",
    // '-', '4' and '5' remain; for "-123" the cells hold 'n', '2' and '3'.
    if (shown == 1)
    {
        characters = { sign, blank, characters[0] };
        dots = { false, false, dots[0] };
    }
    else if (shown == 2)
    {
        characters = { sign, characters[0], characters[1] };
        dots = { false, dots[0], dots[1] };
    }
    else if (shown == 3 && negative)
    {
        if (characters[0] == '1')
            characters[0] = 'n';
        else
            characters = { '-', characters[0], characters[1] };
    }

    repaint();
}
