/*
 * Image helpers for the widget tests. They snapshot a component at a pixel scale, sample and count
 * pixels, compare two images by bytes or by colour within a tolerance, and write a PNG under a
 * per-test folder. imagesRendered and imageMakerCallsWhilePainting read the global render counters
 * of the image makers and the read-out, so callers compare totals taken before and after a step.
 */
#include "ComponentImages.h"

#include "widgets/S500_GlobalHelpers.h"
#include "widgets/SevenSegmentDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace vqtest
{
namespace
{
/** Whether a line of two images of one format holds the same bytes, and so the same colours. */
bool sameLine (const juce::Image::BitmapData& a, const juce::Image::BitmapData& b, int y)
{
    // Only the pixel bytes of the row are compared, pixelStride × width, so any padding at the end
    // of a line is ignored. Callers check first that the size and format match.
    return std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) (a.pixelStride * a.width)) == 0;
}
} // namespace

juce::Image renderComponent (juce::Component& component, float scale)
{
    // The snapshot includes the children and is made at the given scale, so its pixel size is the
    // component size times the scale.
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

juce::Colour sample (const juce::Image& image, juce::Point<float> point, float scale)
{
    // Example: point (3.5, 1.2) at scale 2 reads pixel (7, 2).
    return image.getPixelAt ((int) std::floor (point.x * scale), (int) std::floor (point.y * scale));
}

int countPixels (const juce::Image& image, const std::function<bool (juce::Colour)>& predicate,
                 juce::Rectangle<int> area)
{
    // An empty area means the whole image; any other area is clipped to the image, so counting
    // never reads outside it.
    const auto region = area.isEmpty() ? image.getBounds() : area.getIntersection (image.getBounds());
    int count = 0;

    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (predicate (image.getPixelAt (x, y)))
                ++count;

    return count;
}

bool coloursNear (juce::Colour a, juce::Colour b, int tolerance)
{
    // The tolerance is inclusive: channels 100 and 102 are near at tolerance 2, while 100 and 103
    // are not.
    const auto near = [tolerance] (juce::uint8 p, juce::uint8 q) { return std::abs ((int) p - (int) q) <= tolerance; };
    return near (a.getAlpha(), b.getAlpha()) && near (a.getRed(), b.getRed()) && near (a.getGreen(), b.getGreen()) &&
           near (a.getBlue(), b.getBlue());
}

int countDifferentPixels (const juce::Image& a, const juce::Image& b, int tolerance)
{
    // With different sizes every pixel of the larger image counts: 10 × 10 against 12 × 12 gives
    // 144.
    if (a.getBounds() != b.getBounds())
        return juce::jmax (a.getWidth() * a.getHeight(), b.getWidth() * b.getHeight());

    const juce::Image::BitmapData pixelsA (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pixelsB (b, juce::Image::BitmapData::readOnly);
    // Pixels of one format with the same bytes have the same colour: only the others are compared by
    // colour, which keeps whole-window comparisons quick under a sanitizer.
    const auto sameFormat = a.getFormat() == b.getFormat();
    int count = 0;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        // A line whose bytes all match is skipped whole, without reading colours.
        if (sameFormat && sameLine (pixelsA, pixelsB, y))
            continue;

        for (int x = 0; x < a.getWidth(); ++x)
        {
            if (sameFormat && std::memcmp (pixelsA.getPixelPointer (x, y), pixelsB.getPixelPointer (x, y),
                                           (size_t) pixelsA.pixelStride) == 0)
                continue;

            // Pixels whose bytes differ, or that come from images of different formats, are
            // compared by colour within the tolerance.
            if (! coloursNear (pixelsA.getPixelColour (x, y), pixelsB.getPixelColour (x, y), tolerance))
                ++count;
        }
    }

    return count;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;

    const juce::Image::BitmapData pixelsA (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pixelsB (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        if (! sameLine (pixelsA, pixelsB, y))
            return false;

    return true;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // An existing file is deleted first, since a JUCE FileOutputStream writes after the end of a
    // file that already exists.
    if (! image.isValid() || ! file.getParentDirectory().createDirectory() || (file.exists() && ! file.deleteFile()))
        return false;

    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

juce::File testImageFile (const juce::String& name)
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const juce::String suite = test != nullptr ? test->test_suite_name() : "no-test";
    // Without a running test, the suite falls back to "no-test" and the file name to "image".
    const juce::String file = name.isNotEmpty() ? name : (test != nullptr ? test->name() : "image");
    return juce::File (VQ_TEST_IMAGE_DIR).getChildFile (suite).getChildFile (file + ".png");
}

int imagesRendered()
{
    // The total is the shared image makers' count plus the read-out's segment images.
    return VQ_GuiHelper::getImageMakerCallCount() + SevenSegmentDisplay::getImagesRendered();
}

int imageMakerCallsWhilePainting (juce::Component& component)
{
    int calls = 0;

    for (const auto scale : { 1.0f, 2.0f })
    {
        // The first paint at each scale may render, so it is left out of the count; only the two
        // repaints after it count.
        renderComponent (component, scale);
        const auto before = VQ_GuiHelper::getImageMakerCallCount();
        renderComponent (component, scale);
        renderComponent (component, scale);
        calls += VQ_GuiHelper::getImageMakerCallCount() - before;
    }

    return calls;
}
} // namespace vqtest
