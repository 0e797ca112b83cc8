/*
 * Implements the host's effect-parameter entry points for one instance by looking parameters up in
 * the parameter manager by identifier. Helper templates turn a missing identifier into an
 * invalid-ID error and a non-finite value into an invalid-argument error, with nothing changed.
 * Initialize creates the controller, automation and transport proxies and hands the automation
 * delegate to the manager before EffectInit runs. Host updates go through
 * UpdateParameterNormalizedValue, which matches them against pending set requests, marks the
 * parameter's packet dirty, counts changes and tells the process-wide observer. The single
 * controls chunk is built, compared and loaded by walking the parameters in index order, skipping
 * filtered identifiers, with each value stored as the first kind the parameter reports.
 */
#include "AAX_CEffectParameters.h"

#include "AAX_CHostServices.h"
#include "AAX_CString.h"
#include "AAX_Errors.h"
#include "AAX_UIDs.h"
#include "AAX_VAutomationDelegate.h"
#include "AAX_VController.h"
#include "AAX_VPageTable.h"
#include "AAX_VTransport.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
constexpr AAX_CTypeID previewNotification = 0x41535076; // 'ASPv'
// Longest shortened name, in characters, that GetParameterNameOfLength examines.
constexpr uint32_t maxNameCharacters = 255;

// One observer for all instances in the process; atomic so it can be set and loaded from different
// threads.
std::atomic<AAX_CEffectParameters::HostUpdateObserver> hostUpdateObserver { nullptr };

/** The first of the value kinds a parameter supplies, in the order the controls chunk asks for them. */
enum class ValueKind
{
    none,
    floatValue,
    int32Value,
    boolValue,
    doubleValue,
    stringValue
};

// Probes float, int32, bool, double and string in the same order BuildChunkData writes them, so a
// loaded record is read as the type it was written. The first getter that succeeds wins.
ValueKind kindOf (const AAX_IParameter& parameter)
{
    float f;
    int32_t i;
    bool b;
    double d;
    AAX_CString s;

    if (parameter.GetValueAsFloat (&f))
        return ValueKind::floatValue;
    if (parameter.GetValueAsInt32 (&i))
        return ValueKind::int32Value;
    if (parameter.GetValueAsBool (&b))
        return ValueKind::boolValue;
    if (parameter.GetValueAsDouble (&d))
        return ValueKind::doubleValue;
    if (parameter.GetValueAsString (&s))
        return ValueKind::stringValue;
    return ValueKind::none;
}

/** The chunk's double for a float parameter; one beyond float's range is no value the parameter can take. */
bool findFloat (AAX_CChunkDataParser& parser, const char* identifier, float& value)
{
    double stored = 0.0;

    // Written as a negated comparison so that a NaN is rejected too. Example: 1e39 exceeds float's
    // maximum of about 3.4e38 and is refused.
    if (! parser.FindDouble (identifier, &stored) || ! (std::abs (stored) <= std::numeric_limits<float>::max()))
        return false;

    value = float (stored);
    return true;
}

/** Runs the operation on the parameter with that identifier; an absent one gives -20001. */
template <typename Manager, typename Operation>
AAX_Result onParameter (Manager& manager, AAX_CParamID identifier, Operation&& operation)
{
    auto* parameter = manager.GetParameterByID (identifier);
    return parameter != nullptr ? operation (*parameter) : AAX_Result (AAX_ERROR_INVALID_PARAMETER_ID);
}

/** Runs the operation on the parameter with that identifier and the host's normalized value; a value
    outside 0..1 is taken as the nearest end. An absent identifier gives -20001 and a value that is no
    finite number -20043, with nothing changed. */
template <typename Manager, typename Operation>
AAX_Result withNormalizedValue (Manager& manager, AAX_CParamID identifier, double value, Operation&& operation)
{
    return onParameter (manager, identifier,
                        [&] (auto& parameter)
                        {
                            // Example: 1.2 is passed on as 1.0 and -0.1 as 0.0, while NaN or
                            // infinity gives the invalid-argument error.
                            return std::isfinite (value) ? operation (parameter, std::clamp (value, 0.0, 1.0))
                                                         : AAX_Result (AAX_ERROR_INVALID_ARGUMENT);
                        });
}

/** Hands the current value plus the delta to the setter. The identifier and the delta are checked before
    the virtual getter is asked, since an override of it may not bear an identifier it does not know. */
template <typename Setter>
AAX_Result changeRelative (const AAX_CEffectParameters& effect, const AAX_CParameterManager& manager,
                           AAX_CParamID identifier, double delta, Setter&& set)
{
    return onParameter (manager, identifier,
                        [&] (auto&)
                        {
                            double current = 0.0;

                            if (! std::isfinite (delta))
                                return AAX_Result (AAX_ERROR_INVALID_ARGUMENT);

                            if (const auto result = effect.GetParameterNormalizedValue (identifier, &current);
                                result != AAX_SUCCESS)
                                return result;

                            // The sum may leave 0..1; both setters that use this route through
                            // withNormalizedValue, which clamps it. Example: a current value of
                            // 0.9 plus 0.2 gives 1.1, which is set as 1.0.
                            return set (current + delta);
                        });
}
} // namespace

AAX_CEffectParameters::AAX_CEffectParameters() = default;

AAX_CEffectParameters::~AAX_CEffectParameters()
{
    // The filtered set refers only to identifiers, so its order relative to the rest does not
    // matter.
    mFilteredParameters.clear();
    // The parameters unregister through the automation delegate, so they go before any proxy left over
    // from a start that was never undone.
    mParameterManager.RemoveAllParameters();
    deleteProxies();
}

void AAX_CEffectParameters::deleteProxies()
{
    // The dispatcher is pointed at no controller first, so it keeps no pointer to the controller
    // reset next.
    mPacketDispatcher.Initialize (nullptr, this);
    mController.reset();
    mAutomationDelegate.reset();
    mTransport.reset();
}

AAX_Result AAX_CEffectParameters::Initialize (IACFUnknown* iController)
{
    // A second start replaces the first one's parameters and proxies.
    if (mController != nullptr)
    {
        mParameterManager.RemoveAllParameters();
        deleteProxies();
        mFilteredParameters.clear();
    }

    // All three proxies wrap the same host object.
    mController = std::make_unique<AAX_VController> (iController);
    mAutomationDelegate = std::make_unique<AAX_VAutomationDelegate> (iController);
    mTransport = std::make_unique<AAX_VTransport> (iController);

    // The manager receives the automation delegate before EffectInit creates the parameters.
    mParameterManager.Initialize (mAutomationDelegate.get());
    mPacketDispatcher.Initialize (mController.get(), this);

    // On failure the proxies stay in place; Uninitialize or the destructor deletes them.
    if (const auto result = EffectInit(); result != AAX_SUCCESS)
        return result;

    AAX_CString bypassID;
    // The identifier comes back empty unless a parameter with the master-bypass identifier exists,
    // so only a real bypass is filtered.
    GetMasterBypassParameter (&bypassID);

    if (bypassID.Length() > 0)
        mFilteredParameters.insert (bypassID.Get());

    int32_t numParameters = 0;

    if (GetNumberOfParameters (&numParameters) != AAX_SUCCESS)
    {
        AAX_CHostServices::Trace (AAX_eTracePriorityHost_Critical,
                                  "AAX_CEffectParameters::Initialize - error getting the number of parameters");
    }
    else if (numParameters > 0)
    {
        // Example: 10 parameters including the bypass give 9 chunked parameters. If the count
        // cannot be read, the previous value is kept.
        mNumChunkedParameters = numParameters - int32_t (mFilteredParameters.size());
        if (mNumChunkedParameters < 0)
            AAX_CHostServices::HandleAssertFailure ("AAX_CEffectParameters", 124, "mNumChunkedParameters >= 0");
    }

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
    mParameterManager.RemoveAllParameters();
    deleteProxies();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::NotificationReceived (AAX_CTypeID inNotificationType, const void* inNotificationData,
                                                        uint32_t inNotificationDataSize)
{
    // The preview state is a 32-bit flag; anything shorter is no flag at all.
    if (inNotificationType == previewNotification && inNotificationData != nullptr && inNotificationDataSize >= 4)
    {
        // The notice is dropped silently when no preview parameter exists, and success is still
        // returned.
        if (auto* preview = mParameterManager.GetParameterByID (cPreviewID))
        {
            int32_t value = 0;
            // Copying the bytes avoids reading an int32 through a pointer that may not be aligned;
            // any nonzero flag means true.
            std::memcpy (&value, inNotificationData, sizeof (value));
            preview->SetValueWithBool (value != 0);
        }
    }

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters (int32_t* oNumControls) const
{
    if (oNumControls == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *oNumControls = mParameterManager.NumParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter (AAX_IString* oIDString) const
{
    if (oIDString == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    oIDString->Set (mParameterManager.GetParameterByID (cDefaultMasterBypassID) != nullptr ? cDefaultMasterBypassID
                                                                                           : "");
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable (AAX_CParamID iParameterID,
                                                             AAX_CBoolean* oAutomatable) const
{
    if (oAutomatable == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *oAutomatable = false;
    const auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    *oAutomatable = parameter->Automatable();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps (AAX_CParamID iParameterID, int32_t* oNumSteps) const
{
    if (oNumSteps == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    return onParameter (mParameterManager, iParameterID,
                        [&] (auto& parameter)
                        {
                            // A count of 2^31 or more turns negative when cast and is reported as
                            // an overflow instead of being written.
                            const auto steps = int32_t (parameter.GetNumberOfSteps());

                            if (steps < 0)
                                return AAX_ERROR_SIGNED_INT_OVERFLOW;

                            *oNumSteps = steps;
                            return AAX_SUCCESS;
                        });
}

AAX_Result AAX_CEffectParameters::GetParameterName (AAX_CParamID iParameterID, AAX_IString* oName) const
{
    if (oName == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    const auto* parameter = mParameterManager.GetParameterByID (iParameterID);
    *oName = parameter != nullptr ? parameter->Name().Get() : "";
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNameOfLength (AAX_CParamID iParameterID, AAX_IString* oName,
                                                            int32_t iNameLength) const
{
    if (oName == nullptr)
        return AAX_ERROR_INVALID_STRING_CONVERSION;

    const auto* parameter = mParameterManager.GetParameterByID (iParameterID);

    if (parameter == nullptr)
    {
        oName->Set ("");
        return AAX_SUCCESS;
    }

    // Copies at most 255 characters of the shortened name chosen for iNameLength.
    const std::string name (parameter->ShortenedName (iNameLength).Get(),
                            std::min (parameter->ShortenedName (iNameLength).Length(), maxNameCharacters));

    if (name.empty())
        return AAX_SUCCESS;

    // The shortened name holds variants of decreasing length, one a line: the longest that fits wins.
    size_t longest = 0;
    bool chosen = false;

    // When find returns npos, end becomes name.size(), and start then moves past it, ending the
    // loop. A trailing newline adds one empty line, which is never chosen.
    for (size_t start = 0; start <= name.size();)
    {
        const auto end = std::min (name.find ('\n', start), name.size());
        const auto length = end - start;

        // Compared as int64 so that a negative iNameLength never matches any line.
        if (length > longest && int64_t (length) <= int64_t (iNameLength))
        {
            longest = length;
            chosen = true;
            oName->Set (name.substr (start, length).c_str());
        }

        start = end + 1;
    }

    // When no line fits, the first iNameLength characters of the whole text are used instead. With
    // the example above and a length of 1, that gives "F".
    if (! chosen)
        oName->Set (iNameLength < 1 ? "" : name.substr (0, size_t (iNameLength)).c_str());

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue (AAX_CParamID iParameterID, double* oValue) const
{
    if (oValue == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    return onParameter (mParameterManager, iParameterID,
                        [&] (auto& parameter)
                        {
                            *oValue = parameter.GetNormalizedDefaultValue();
                            return AAX_SUCCESS;
                        });
}

AAX_Result AAX_CEffectParameters::SetParameterDefaultNormalizedValue (AAX_CParamID iParameterID, double iValue)
{
    // The clamped value goes to the parameter, which also constrains it to its taper.
    return withNormalizedValue (mParameterManager, iParameterID, iValue,
                                [] (auto& parameter, double value)
                                {
                                    parameter.SetNormalizedDefaultValue (value);
                                    return AAX_SUCCESS;
                                });
}

AAX_Result AAX_CEffectParameters::GetParameterType (AAX_CParamID iParameterID, AAX_EParameterType* oParameterType) const
{
    if (oParameterType == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    return onParameter (mParameterManager, iParameterID,
                        [&] (auto& parameter)
                        {
                            *oParameterType = parameter.GetType();
                            return AAX_SUCCESS;
                        });
}

AAX_Result AAX_CEffectParameters::GetParameterOrientation (AAX_CParamID iParameterID,
                                                           AAX_EParameterOrientation* oParameterOrientation) const
{
    if (oParameterOrientation == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    return onParameter (mParameterManager, iParameterID,
                        [&] (auto& parameter)
                        {
                            *oParameterOrientation = parameter.GetOrientation();
                            return AAX_SUCCESS;
                        });
}

AAX_Result AAX_CEffectParameters::GetParameter (AAX_CParamID iParameterID, AAX_IParameter** oParameter)
{
    if (oParameter == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *oParameter = mParameterManager.GetParameterByID (iParameterID);
    // A null pointer is written to the output when the identifier is unknown.
    return *oParameter != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex (AAX_CParamID iParameterID, int32_t* oControlIndex) const
{
    if (oControlIndex == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *oControlIndex = -1;

    if (iParameterID == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    // A linear search comparing identifiers by strcmp; the index is the parameter's position in
    // the manager, and -1 stays in the output on failure.
    for (int32_t i = 0; i < mParameterManager.NumParameters(); ++i)
    {
        if (const auto* parameter = mParameterManager.GetParameter (i);
            parameter != nullptr && std::strcmp (parameter->Identifier(), iParameterID) == 0)
        {
            *oControlIndex = i;
            return AAX_SUCCESS;
        }
    }

    return AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex (int32_t iControlIndex, AAX_IString* oParameterIDString) const
{
    if (oParameterIDString == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    if (const auto* parameter = mParameterManager.GetParameter (iControlIndex))
    {
        oParameterIDString->Set (parameter->Identifier());
        return AAX_SUCCESS;
    }

    oParameterIDString->Set ("");
    return AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterValueInfo (AAX_CParamID, int32_t, int32_t* oValue) const
{
    if (oValue == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *oValue = 0;
    // Always zero and unimplemented, whatever the identifier or selector.
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString (AAX_CParamID iParameterID, double* oValue,
                                                               const AAX_IString& iValueString) const
{
    if (oValue == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    return onParameter (mParameterManager, iParameterID,
                        [&] (auto& parameter)
                        {
                            return parameter.GetNormalizedValueFromString (AAX_CString (iValueString.Get()), oValue)
                                       ? AAX_SUCCESS
                                       : AAX_ERROR_INVALID_STRING_CONVERSION;
                        });
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue (AAX_CParamID iParameterID, double iValue,
                                                               AAX_IString* oValueString, int32_t iMaxLength) const
{
    if (oValueString == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    return onParameter (mParameterManager, iParameterID,
                        [&] (auto& parameter)
                        {
                            AAX_CString text;

                            // The parameter returns false for a value outside its taper's range,
                            // so the output is left untouched even though text was formed.
                            if (! parameter.GetStringFromNormalizedValue (iValue, iMaxLength, text))
                                return AAX_ERROR_INVALID_STRING_CONVERSION;

                            *oValueString = text;
                            return AAX_SUCCESS;
                        });
}

AAX_Result AAX_CEffectParameters::GetParameterValueString (AAX_CParamID iParameterID, AAX_IString* oValueString,
                                                           int32_t iMaxLength) const
{
    if (oValueString == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    return onParameter (mParameterManager, iParameterID,
                        [&] (auto& parameter)
                        {
                            AAX_CString text;
                            // The result is ignored: on a failed format the empty text is still
                            // assigned and success returned.
                            parameter.GetValueString (iMaxLength, &text);
                            *oValueString = text;
                            return AAX_SUCCESS;
                        });
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue (AAX_CParamID iParameterID, double* oValuePtr) const
{
    if (oValuePtr == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    return onParameter (mParameterManager, iParameterID,
                        [&] (auto& parameter)
                        {
                            *oValuePtr = parameter.GetNormalizedValue();
                            return AAX_SUCCESS;
                        });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue (AAX_CParamID iParameterID, double iValue)
{
    return withNormalizedValue (mParameterManager, iParameterID, iValue,
                                [] (auto& parameter, double value)
                                {
                                    // This goes through the parameter's SetValue, so with an
                                    // automation delegate attached the value is only requested
                                    // here.
                                    parameter.SetNormalizedValue (value);
                                    return AAX_SUCCESS;
                                });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedRelative (AAX_CParamID iParameterID, double iValue)
{
    // Example: a current value of 0.4 plus -0.5 is set as 0.0.
    return changeRelative (*this, mParameterManager, iParameterID, iValue,
                           [&] (double value) { return SetParameterNormalizedValue (iParameterID, value); });
}

AAX_Result AAX_CEffectParameters::TouchParameter (AAX_CParamID iParameterID)
{
    return onParameter (mParameterManager, iParameterID,
                        [&] (auto& parameter)
                        {
                            parameter.Touch();
                            return AAX_SUCCESS;
                        });
}

AAX_Result AAX_CEffectParameters::ReleaseParameter (AAX_CParamID iParameterID)
{
    return onParameter (mParameterManager, iParameterID,
                        [&] (auto& parameter)
                        {
                            parameter.Release();
                            return AAX_SUCCESS;
                        });
}

AAX_Result AAX_CEffectParameters::UpdateParameterTouch (AAX_CParamID, AAX_CBoolean)
{
    // The host's touch state is not recorded.
    return AAX_SUCCESS;
}

void AAX_CEffectParameters::SetHostUpdateObserver (HostUpdateObserver observer)
{
    hostUpdateObserver = observer;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue (AAX_CParamID iParameterID, double iValue,
                                                                  AAX_EUpdateSource)
{
    bool isEcho = false;
    const auto result = withNormalizedValue (mParameterManager, iParameterID, iValue,
                                             [&] (auto& parameter, double value)
                                             {
                                                 // The echo is taken before the value is stored, so
                                                 // the oldest pending request is matched against this
                                                 // exact clamped value.
                                                 isEcho = parameter.TakeSetRequestEcho (value);
                                                 // previous is read through the taper, so it is the
                                                 // stored real value's normalised position, not the
                                                 // last value the host sent.
                                                 const auto previous = parameter.GetNormalizedValue();
                                                 parameter.UpdateNormalizedValue (value);
                                                 // Marks the parameter's packet so the next
                                                 // GenerateCoefficients dispatches it.
                                                 mPacketDispatcher.SetDirty (iParameterID);

                                                 // Echoes that change the value are counted too; an
                                                 // update equal to the current position is not.
                                                 if (previous != value)
                                                     ++mNumPlugInChanges;

                                                 return AAX_SUCCESS;
                                             });

    // Also a refused update is told, so that what was told of an earlier one on this thread is not taken
    // for it.
    if (const auto observer = hostUpdateObserver.load())
        observer (iValue, isEcho);

    return result;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedRelative (AAX_CParamID iParameterID, double iValue)
{
    return changeRelative (*this, mParameterManager, iParameterID, iValue,
                           [&] (double value)
                           { return UpdateParameterNormalizedValue (iParameterID, value, AAX_EUpdateSource (0)); });
}

AAX_Result AAX_CEffectParameters::GenerateCoefficients()
{
    // Sends the packets marked dirty by host updates to the processing component.
    return mPacketDispatcher.Dispatch();
}

AAX_Result AAX_CEffectParameters::ResetFieldData (AAX_CFieldIndex, void* oData, uint32_t iDataSize) const
{
    if (oData == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // The whole buffer is zeroed whatever the field index.
    std::memset (oData, 0, iDataSize);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks (int32_t* oNumChunks) const
{
    if (oNumChunks == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *oNumChunks = 1;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex (int32_t iIndex, AAX_CTypeID* oChunkID) const
{
    if (oChunkID == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    if (iIndex != 0)
    {
        *oChunkID = 0;
        return AAX_ERROR_INVALID_CHUNK_INDEX;
    }

    *oChunkID = CONTROLS_CHUNK_ID;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkSize (AAX_CTypeID iChunkID, uint32_t* oSize) const
{
    if (oSize == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    if (iChunkID != CONTROLS_CHUNK_ID)
    {
        *oSize = 0;
        return AAX_ERROR_INVALID_CHUNK_ID;
    }

    // The chunk is built fresh, and its size is kept in mChunkSize, which GetChunk checks against.
    BuildChunkData();
    mChunkSize = mChunkParser.GetChunkDataSize();

    if (mChunkSize < 0)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;

    *oSize = uint32_t (mChunkSize);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunk (AAX_CTypeID iChunkID, AAX_SPlugInChunk* oChunk) const
{
    if (oChunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    if (iChunkID != CONTROLS_CHUNK_ID)
        return AAX_ERROR_INVALID_CHUNK_ID;

    BuildChunkData();

    // GetChunk rebuilds the chunk and refuses it unless the size matches the size measured by the
    // last GetChunkSize, so a value change between the two calls that alters the size fails here.
    // A zero size is also refused.
    if (mChunkParser.GetChunkDataSize() != mChunkSize || mChunkSize == 0)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;

    oChunk->fVersion = mChunkParser.GetChunkVersion();
    // The name field is zeroed first and the copy stops one byte short, so the name always ends in
    // a terminator.
    std::memset (oChunk->fName, 0, sizeof (oChunk->fName));
    std::strncpy (reinterpret_cast<char*> (oChunk->fName), CONTROLS_CHUNK_DESCRIPTION, sizeof (oChunk->fName) - 1);
    return mChunkParser.GetChunkData (oChunk);
}

AAX_Result AAX_CEffectParameters::SetChunk (AAX_CTypeID iChunkID, const AAX_SPlugInChunk* iChunk)
{
    if (iChunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    if (iChunkID != CONTROLS_CHUNK_ID)
        return AAX_ERROR_INVALID_CHUNK_ID;

    // Loading replaces whatever the shared parser held from the last build or comparison.
    mChunkParser.LoadChunk (iChunk);

    int32_t numParameters = 0;

    if (const auto result = GetNumberOfParameters (&numParameters); result != AAX_SUCCESS)
    {
        AAX_CHostServices::Trace (AAX_eTracePriorityHost_Critical,
                                  "AAX_CEffectParameters::SetChunk - error getting the number of parameters");
        return result;
    }

    for (int32_t i = 0; i < numParameters; ++i)
    {
        auto* parameter = mParameterManager.GetParameter (i);

        // Filtered identifiers such as the master bypass are never restored from a chunk.
        if (parameter == nullptr || mFilteredParameters.count (parameter->Identifier()) != 0)
            continue;

        const auto* id = parameter->Identifier();
        double d = 0.0;
        int32_t n = 0;
        AAX_CString s;

        // A parameter whose record is missing keeps its value. Values are passed through
        // SetValueWith..., so with an automation delegate attached they become requests to the
        // host.
        switch (kindOf (*parameter))
        {
            case ValueKind::floatValue:
                // A stored double beyond float's range is skipped rather than set.
                if (float f = 0.0f; findFloat (mChunkParser, id, f))
                    parameter->SetValueWithFloat (f);
                break;
            case ValueKind::int32Value:
                if (mChunkParser.FindInt32 (id, &n))
                    parameter->SetValueWithInt32 (n);
                break;
            case ValueKind::boolValue:
                // Bools are stored as int32, and any nonzero value restores true.
                if (mChunkParser.FindInt32 (id, &n))
                    parameter->SetValueWithBool (n != 0);
                break;
            case ValueKind::doubleValue:
                if (mChunkParser.FindDouble (id, &d))
                    parameter->SetValueWithDouble (d);
                break;
            case ValueKind::stringValue:
                if (mChunkParser.FindString (id, &s))
                    parameter->SetValueWithString (s);
                break;
            case ValueKind::none: break;
        }
    }

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::CompareActiveChunk (const AAX_SPlugInChunk* iChunkP, AAX_CBoolean* oIsEqual) const
{
    if (iChunkP == nullptr || oIsEqual == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // Chunks other than the controls chunk always count as equal.
    if (iChunkP->fChunkID != CONTROLS_CHUNK_ID)
    {
        *oIsEqual = true;
        return AAX_SUCCESS;
    }

    *oIsEqual = false;
    // The parser is mutable, so this const method may load the compared chunk into it.
    mChunkParser.LoadChunk (iChunkP);

    int32_t numParameters = 0;

    if (const auto result = GetNumberOfParameters (&numParameters); result != AAX_SUCCESS)
    {
        AAX_CHostServices::Trace (AAX_eTracePriorityHost_Critical,
                                  "AAX_CEffectParameters::CompareActiveChunk - error getting the number of parameters");
        return result;
    }

    for (int32_t i = 0; i < numParameters; ++i)
    {
        const auto* parameter = mParameterManager.GetParameter (i);

        if (parameter == nullptr)
        {
            AAX_CHostServices::HandleAssertFailure ("AAX_CEffectParameters", 679, "NULL != parameter");
            continue;
        }

        const auto* id = parameter->Identifier();

        if (mFilteredParameters.count (id) != 0)
            continue;

        double d = 0.0;
        int32_t n = 0;
        AAX_CString stored;
        bool equal = true;

        switch (kindOf (*parameter))
        {
            case ValueKind::floatValue:
            {
                float value = 0.0f, f = 0.0f;
                parameter->GetValueAsFloat (&value);
                // BuildChunkData widens floats to double exactly, so a chunk built from the
                // current state compares equal here.
                equal = findFloat (mChunkParser, id, f) && value == f;
                break;
            }
            case ValueKind::int32Value:
            {
                int32_t value = 0;
                parameter->GetValueAsInt32 (&value);
                equal = mChunkParser.FindInt32 (id, &n) && value == n;
                break;
            }
            case ValueKind::boolValue:
            {
                bool value = false;
                parameter->GetValueAsBool (&value);
                equal = mChunkParser.FindInt32 (id, &n) && value == (n != 0);
                break;
            }
            case ValueKind::doubleValue:
            {
                double value = 0.0;
                parameter->GetValueAsDouble (&value);
                // Doubles are compared after rounding both to float, so 0.1 and 0.1000000001 count
                // as equal.
                equal = mChunkParser.FindDouble (id, &d) && float (value) == float (d);
                break;
            }
            case ValueKind::stringValue:
            {
                AAX_CString value;
                parameter->GetValueAsString (&value);
                equal = mChunkParser.FindString (id, &stored) && std::strcmp (value.Get(), stored.Get()) == 0;
                break;
            }
            case ValueKind::none: break;
        }

        // The first differing or missing record ends the comparison with the output still false; a
        // parameter of no kind counts as equal.
        if (! equal)
            return AAX_SUCCESS;
    }

    *oIsEqual = true;
    return AAX_SUCCESS;
}

void AAX_CEffectParameters::BuildChunkData() const
{
    // Clearing first makes the parser hold only the current values, not records left from a loaded
    // or compared chunk.
    mChunkParser.Clear();

    int32_t numParameters = 0;

    if (GetNumberOfParameters (&numParameters) != AAX_SUCCESS)
    {
        AAX_CHostServices::Trace (AAX_eTracePriorityHost_Critical,
                                  "AAX_CEffectParameters::BuildChunkData - error getting the number of parameters");
        return;
    }

    for (int32_t i = 0; i < numParameters; ++i)
    {
        const auto* parameter = mParameterManager.GetParameter (i);

        if (parameter == nullptr)
        {
            AAX_CHostServices::HandleAssertFailure ("AAX_CEffectParameters", 831, "NULL != parameter");
            continue;
        }

        const auto* id = parameter->Identifier();

        if (mFilteredParameters.count (id) != 0)
            continue;

        float f;
        int32_t n;
        bool b;
        double d;
        AAX_CString s;

        // The probe order matches kindOf, so SetChunk reads each record back as the type written.
        // A float is widened to double, and a bool is stored as 1 or 0.
        if (parameter->GetValueAsFloat (&f))
            mChunkParser.AddDouble (id, double (f));
        else if (parameter->GetValueAsInt32 (&n))
            mChunkParser.AddInt32 (id, n);
        else if (parameter->GetValueAsBool (&b))
            mChunkParser.AddInt32 (id, b ? 1 : 0);
        else if (parameter->GetValueAsDouble (&d))
            mChunkParser.AddDouble (id, d);
        else if (parameter->GetValueAsString (&s))
            mChunkParser.AddString (id, s);
    }
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges (int32_t* oNumChanges) const
{
    if (oNumChanges == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // A negative count is not written, which leaves the caller's value as it was.
    if (const auto changes = mNumPlugInChanges.load(); changes >= 0)
        *oNumChanges = changes;

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::TimerWakeup()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetCurveData (AAX_CTypeID, const float*, uint32_t, float* oValues) const
{
    // Checks only the output pointer; every valid request is unimplemented.
    return oValues == nullptr ? AAX_ERROR_NULL_ARGUMENT : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetCustomData (AAX_CTypeID, uint32_t, void* oData, uint32_t* oDataWritten) const
{
    if (oData == nullptr || oDataWritten == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    *oDataWritten = 0;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetCustomData (AAX_CTypeID, uint32_t, const void*)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::DoMIDITransfers()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::RenderAudio_Hybrid (AAX_SHybridRenderInfo*)
{
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::UpdateMIDINodes (AAX_CFieldIndex, AAX_CMidiPacket&)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdateControlMIDINodes (AAX_CTypeID, AAX_CMidiPacket&)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetCurveDataMeterIds (AAX_CTypeID, uint32_t* oXMeterId, uint32_t* oYMeterId) const
{
    return oXMeterId == nullptr || oYMeterId == nullptr ? AAX_ERROR_NULL_ARGUMENT : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetCurveDataDisplayRange (AAX_CTypeID, float* oXMin, float* oXMax, float* oYMin,
                                                            float* oYMax) const
{
    const auto anyNull = oXMin == nullptr || oXMax == nullptr || oYMin == nullptr || oYMax == nullptr;
    return anyNull ? AAX_ERROR_NULL_ARGUMENT : AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::UpdatePageTable (uint32_t inTableType, int32_t inTablePageSize, IACFUnknown*,
                                                   IACFUnknown* ioPageTableUnknown) const
{
    AAX_VPageTable pageTable (ioPageTableUnknown);
    // A page table the host object does not support is answered with success, without calling the
    // hook.
    return pageTable.IsSupported() ? UpdatePageTable (inTableType, inTablePageSize, pageTable) : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdatePageTable (uint32_t, int32_t, AAX_IPageTable&) const
{
    // Derived classes override this to fill the page table; the base fills nothing.
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::EffectInit()
{
    // The base creates no parameters; Initialize then finds no bypass and no parameters to chunk.
    return AAX_SUCCESS;
}

ACFRESULT AAX_CEffectParameters::InternalQueryInterface (const acfIID& riid, void** ppvObjOut)
{
    if (ppvObjOut == nullptr)
        return ACF_E_POINTER;

    // All four interface versions are answered with the same V4 pointer, with a reference added;
    // other identifiers go to the base class.
    if (riid == IID_IAAXEffectParametersV1 || riid == IID_IAAXEffectParametersV2 ||
        riid == IID_IAAXEffectParametersV3 || riid == IID_IAAXEffectParametersV4)
    {
        *ppvObjOut = static_cast<AAX_IACFEffectParameters_V4*> (this);
        AddRef();
        return ACF_OK;
    }

    return CACFUnknown::InternalQueryInterface (riid, ppvObjOut);
}
