#include "S500_Panel.h"

#include "BinaryData.h"

PLEMVO_Panel::PLEMVO_Panel (const juce::Image& picture)
    : image (picture)
{
    pixelScale.keep ({ &stretched });
}

juce::Image PLEMVO_Panel::loadFrontPanelPicture()
{
    return juce::ImageCache::getFromMemory (BinaryData::temp_binary_data_0, BinaryData::temp_binary_data_0Size);
}

void PLEMVO_Panel::paint (juce::Graphics& g)
{
    if (pixelScale.adopt (g))
        stretchPicture();

    g.drawImage (stretched, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void PLEMVO_Panel::resized()
{
    if (pixelScale.relayout (*this))
        stretchPicture();
}

void PLEMVO_Panel::parentHierarchyChanged()
{
    if (pixelScale.adoptDisplayOf (*this))
        stretchPicture();
}

void PLEMVO_Panel::stretchPicture()
{
    const auto pixels = (getLocalBounds().toFloat() * pixelScale.get()).getSmallestIntegerContainer();
    stretched = {};

    if (! image.isValid() || pixels.isEmpty())
        return;

    // Every panel shows the same picture, so one stretched copy of it per pixel size serves them all.
    const auto hashCode = (juce::int64) (juce::pointer_sized_int) image.getPixelData() ^
                          ((juce::int64) pixels.getWidth() << 40) ^ ((juce::int64) pixels.getHeight() << 20);
    stretched = juce::ImageCache::getFromHashCode (hashCode);

    if (stretched.isValid())
        return;

    // The picture is opaque: kept without an alpha channel, it is copied onto the pixels, not blended.
    const auto fits = image.getBounds() == pixels;
    stretched =
        (fits ? image : image.rescaled (pixels.getWidth(), pixels.getHeight(), juce::Graphics::highResamplingQuality))
            .convertedToFormat (juce::Image::RGB);
    juce::ImageCache::addImageToCache (stretched, hashCode);
}

void PresetFakeKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onMouseDoubleClickFunc != nullptr)
        onMouseDoubleClickFunc();
}
