/*
 * Joins script names to the session folder as text, and turns the results of RegularFileReader and
 * FileReplacer into the runner's convention: an empty string on success, otherwise "cannot read"
 * or "cannot write" with the path and the reason.
 */
#include "SessionFiles.h"

#include "FileReplacer.h"
#include "RegularFileReader.h"

juce::String SessionFiles::resolve (const juce::String& folder, const juce::String& name)
{
    // "/tmp/s" with "a/../b" gives "/tmp/s/a/../b", which is never shortened.
    return name.startsWithChar ('/') ? name : folder + "/" + name;
}

juce::String SessionFiles::read (const juce::String& path, size_t maxBytes, juce::MemoryBlock& bytes)
{
    const auto result = RegularFileReader::read (path, maxBytes, bytes);
    return result.wasOk() ? juce::String() : "cannot read " + path + ": " + result.getErrorMessage();
}

juce::String SessionFiles::replace (const juce::String& path,
                                    const std::function<bool (juce::OutputStream&)>& writeContent)
{
    const auto result = FileReplacer::replace (path, writeContent);
    return result.wasOk() ? juce::String() : "cannot write " + path + ": " + result.getErrorMessage();
}
