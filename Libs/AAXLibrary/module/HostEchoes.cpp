// The library sees every update the host makes and which of them echo the plug-in's own set requests;
// the plug-in's host parameters see only the writes that JUCE's wrapper passes on after it, on the same
// thread. Telling each write what the library saw lets a parameter take an echo for what it is.

#include "AAX_CEffectParameters.h"
#include "vq_core/VqDawParameter.h"

namespace
{
const bool hostUpdatesTold = []
{
    AAX_CEffectParameters::SetHostUpdateObserver (
        [] (double normalizedValue, bool isEcho)
        { juce::VqDawParameter::tellNextHostWrite (static_cast<float> (normalizedValue), isEcho); });
    return true;
}();
} // namespace
