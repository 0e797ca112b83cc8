/*
 * Holds one parameter's real value of type T and converts it between the host's 0..1 normalised
 * scale, step indices and text through the taper and display delegates it clones and owns. Every
 * value change goes through SetValue. With an automation delegate attached, SetValue wraps a set
 * request in Touch and Release and records it in mSetRequests, and the value changes only when the
 * host calls UpdateNormalizedValue. Without a delegate, SetValue stores the value at once through
 * that same method. mNeedNotify makes the next UpdateNormalizedValue store and post even an
 * unchanged value. The bool, int32, float and double normalising and setting entries succeed only
 * when that kind is T.
 */
#pragma once

#include "AAX_CHostServices.h"
#include "AAX_CParameterValue.h"
#include "AAX_CSetRequests.h"
#include "AAX_CStringAbbreviations.h"
#include "AAX_Errors.h"
#include "AAX_IAutomationDelegate.h"
#include "AAX_IDisplayDelegate.h"
#include "AAX_IParameter.h"
#include "AAX_ITaperDelegate.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

/** The library's host-visible parameter of real type T.

    The taper delegate maps the real value to the host's 0..1, the display delegate to text. With an
    automation delegate attached, a new value is only requested from the host: it lands when the host
    echoes it through UpdateNormalizedValue, so that the host records every change it makes. The requests
    not echoed yet are kept, so that the effect can tell an echo from a change of the host's.
*/
template <typename T> class AAX_CParameter : public AAX_IParameter
{
public:
    // Both delegates are cloned, so the caller's objects may go away after construction. mValue
    // starts at T (0) and mNeedNotify at true, so the SetToDefaultValue below stores and posts
    // even a default of zero.
    AAX_CParameter (AAX_CParamID identifier, const AAX_CString& name, T defaultValue,
                    const AAX_ITaperDelegate<T>& taperDelegate, const AAX_IDisplayDelegate<T>& displayDelegate,
                    bool automatable)
        : mNames (name),
          mAutomatable (automatable),
          mTaperDelegate (taperDelegate.Clone()),
          mDisplayDelegate (displayDelegate.Clone()),
          mValue (identifier, T (0)),
          mDefaultValue (defaultValue)
    {
        // mType still holds its member default at this point, so the step count set here is 128.
        if (mType == AAX_eParameterType_Continuous)
            SetNumberOfSteps (128);
        else if (mType == AAX_eParameterType_Discrete)
            SetNumberOfSteps (2);
        else
            AAX_CHostServices::HandleAssertFailure (AAX_CParameterDetail::sourceFile, 699, "0", 1);

        // No automation delegate is attached yet, so SetValue stores at once. The stored real is
        // the default taken through RealToNormalized and back through NormalizedToReal. For a
        // floating T whose default is not finite, nothing is stored and the value stays T (0).
        SetToDefaultValue();
    }

    // Copying is refused: the parameter owns its delegates through unique_ptr and is registered
    // with its automation delegate under its identifier.
    AAX_CParameter (const AAX_CParameter&) = delete;
    AAX_CParameter& operator= (const AAX_CParameter&) = delete;

    // Detaching unregisters the identifier, so the automation delegate must still exist when a
    // parameter is destroyed; the effect removes its parameters before deleting its proxies.
    ~AAX_CParameter() override { SetAutomationDelegate (nullptr); }

    AAX_IParameterValue* CloneValue() const override { return mValue.Clone(); }

    AAX_CParamID Identifier() const override { return mValue.Identifier(); }

    void SetName (const AAX_CString& name) override
    {
        // The primary name is replaced first, so the delegate's name-change notice sees the new
        // name.
        mNames.SetPrimary (name);

        if (mAutomationDelegate != nullptr)
            mAutomationDelegate->ParameterNameChanged (Identifier());
    }

    const AAX_CString& Name() const override { return mNames.Primary(); }
    void AddShortenedName (const AAX_CString& name) override { mNames.Add (name); }
    const AAX_CString& ShortenedName (int32_t maxNumChars) const override { return mNames.Get (maxNumChars); }
    void ClearShortenedNames() override { mNames.Clear(); }

    bool Automatable() const override { return mAutomatable; }

    // The old delegate is always told to unregister before the new one is registered. Passing
    // nullptr only unregisters, and passing the current delegate again unregisters it and
    // registers it anew.
    void SetAutomationDelegate (AAX_IAutomationDelegate* automationDelegate) override
    {
        if (mAutomationDelegate != nullptr)
            mAutomationDelegate->UnregisterParameter (Identifier());

        mAutomationDelegate = automationDelegate;

        if (mAutomationDelegate != nullptr)
            mAutomationDelegate->RegisterParameter (Identifier());
    }

    void Touch() override
    {
        if (mAutomationDelegate != nullptr)
            mAutomationDelegate->PostTouchRequest (Identifier());
    }

    void Release() override
    {
        if (mAutomationDelegate != nullptr)
            mAutomationDelegate->PostReleaseRequest (Identifier());
    }

    // A normalised value that is no finite number is refused before the taper would take a NaN for its
    // minimum; the same holds for the default below.
    void SetNormalizedValue (double newNormalizedValue) override
    {
        // This goes through SetValue, so with a delegate attached the value is only requested here
        // and lands later, when the host echoes it.
        if (std::isfinite (newNormalizedValue))
            SetValue (mTaperDelegate->NormalizedToReal (newNormalizedValue));
    }

    // Derived afresh from the stored real value on each call, so a taper swap changes it at once.
    double GetNormalizedValue() const override { return mTaperDelegate->RealToNormalized (mValue.Get()); }

    void SetNormalizedDefaultValue (double normalizedDefault) override
    {
        // The default is constrained into the taper's range and is never requested from the host;
        // it takes effect only on SetToDefaultValue.
        if (std::isfinite (normalizedDefault))
            mDefaultValue = mTaperDelegate->ConstrainRealValue (mTaperDelegate->NormalizedToReal (normalizedDefault));
    }

    double GetNormalizedDefaultValue() const override { return mTaperDelegate->RealToNormalized (mDefaultValue); }
    void SetToDefaultValue() override { SetValue (mDefaultValue); }

    void SetNumberOfSteps (uint32_t numSteps) override
    {
        // Zero is refused with an assertion and the old count kept, since the step mappings divide
        // by mNumSteps - 1.
        if (numSteps == 0)
        {
            AAX_CHostServices::HandleAssertFailure (AAX_CParameterDetail::sourceFile, 834, "0 < numSteps", 1);
            return;
        }

        mNumSteps = numSteps;
    }

    uint32_t GetNumberOfSteps() const override { return mNumSteps; }
    uint32_t GetStepValue() const override { return GetStepValueFromNormalizedValue (GetNormalizedValue()); }

    double GetNormalizedValueFromStep (uint32_t step) const override
    {
        // With fewer than two steps, every step maps to 0.
        if (mNumSteps < 2)
            return 0.0;

        // Example with 5 steps: step 3 gives 3 × 0.25 = 0.75, and step 7 gives 1.75, which is
        // clamped to 1.0.
        return std::clamp (step * (1.0 / (mNumSteps - 1)), 0.0, 1.0);
    }

    // A NaN gives step 0 rather than an undefined conversion to unsigned.
    uint32_t GetStepValueFromNormalizedValue (double normalizedValue) const override
    {
        if (mNumSteps < 2 || std::isnan (normalizedValue))
            return 0;

        // Adding 0.5 before truncation rounds to the nearest step. With 5 steps, 0.6 / 0.25 + 0.5
        // = 2.9 gives step 2, and 0.63 gives 3.02, so step 3. Values below 0 give step 0 and
        // values above 1 give step 4.
        const auto step = normalizedValue / (1.0 / (mNumSteps - 1)) + 0.5;
        return uint32_t (std::clamp (step, 0.0, double (mNumSteps - 1)));
    }

    void SetStepValue (uint32_t step) override
    {
        // With fewer than two steps nothing is set.
        if (mNumSteps >= 2)
            SetNormalizedValue (GetNormalizedValueFromStep (step));
    }

    bool GetValueString (AAX_CString* valueString) const override
    {
        // A null output is refused without asking the display delegate.
        return valueString != nullptr && mDisplayDelegate->ValueToString (mValue.Get(), valueString);
    }

    bool GetValueString (int32_t maxNumChars, AAX_CString* valueString) const override
    {
        return valueString != nullptr && mDisplayDelegate->ValueToString (mValue.Get(), maxNumChars, valueString);
    }

    // These four succeed only for the kind equal to T; see normalizedFromKind.
    bool GetNormalizedValueFromBool (bool value, double* normalizedValue) const override
    {
        return normalizedFromKind (value, normalizedValue);
    }

    bool GetNormalizedValueFromInt32 (int32_t value, double* normalizedValue) const override
    {
        return normalizedFromKind (value, normalizedValue);
    }

    bool GetNormalizedValueFromFloat (float value, double* normalizedValue) const override
    {
        return normalizedFromKind (value, normalizedValue);
    }

    bool GetNormalizedValueFromDouble (double value, double* normalizedValue) const override
    {
        return normalizedFromKind (value, normalizedValue);
    }

    bool GetNormalizedValueFromString (const AAX_CString& valueString, double* normalizedValue) const override
    {
        T value;

        // The parsed value is not range-checked against the taper here. value is read only after
        // StringToValue reports success.
        if (normalizedValue == nullptr || ! mDisplayDelegate->StringToValue (valueString, &value))
            return false;

        *normalizedValue = mTaperDelegate->RealToNormalized (value);
        return true;
    }

    bool GetBoolFromNormalizedValue (double normalizedValue, bool* value) const override
    {
        return AAX_CParameterDetail::readAs (mTaperDelegate->NormalizedToReal (normalizedValue), value);
    }

    bool GetInt32FromNormalizedValue (double normalizedValue, int32_t* value) const override
    {
        return AAX_CParameterDetail::readAs (mTaperDelegate->NormalizedToReal (normalizedValue), value);
    }

    bool GetFloatFromNormalizedValue (double normalizedValue, float* value) const override
    {
        return AAX_CParameterDetail::readAs (mTaperDelegate->NormalizedToReal (normalizedValue), value);
    }

    bool GetDoubleFromNormalizedValue (double normalizedValue, double* value) const override
    {
        return AAX_CParameterDetail::readAs (mTaperDelegate->NormalizedToReal (normalizedValue), value);
    }

    // The text is written either way; true only when the value lies within the taper's range.
    bool GetStringFromNormalizedValue (double normalizedValue, AAX_CString& valueString) const override
    {
        const auto real = mTaperDelegate->NormalizedToReal (normalizedValue);
        return mDisplayDelegate->ValueToString (real, &valueString) && isWithinTaper (real);
    }

    bool GetStringFromNormalizedValue (double normalizedValue, int32_t maxNumChars,
                                       AAX_CString& valueString) const override
    {
        const auto real = mTaperDelegate->NormalizedToReal (normalizedValue);
        return mDisplayDelegate->ValueToString (real, maxNumChars, &valueString) && isWithinTaper (real);
    }

    bool SetValueFromString (const AAX_CString& valueString) override
    {
        T value;

        // True means the text parsed and SetValue accepted it; with a delegate attached the value
        // is only requested at that point, not yet stored.
        return mDisplayDelegate->StringToValue (valueString, &value) && SetValue (value);
    }

    bool GetValueAsBool (bool* value) const override { return mValue.GetValueAsBool (value); }
    bool GetValueAsInt32 (int32_t* value) const override { return mValue.GetValueAsInt32 (value); }
    bool GetValueAsFloat (float* value) const override { return mValue.GetValueAsFloat (value); }
    bool GetValueAsDouble (double* value) const override { return mValue.GetValueAsDouble (value); }

    bool GetValueAsString (AAX_IString* value) const override
    {
        if (value == nullptr)
            return false;

        AAX_CString text;
        // The text is first formatted into a local AAX_CString, so a failed format leaves the
        // caller's string untouched.
        const auto written = GetValueString (&text);

        if (written)
            *value = text;

        return written;
    }

    bool SetValueWithBool (bool value) override { return setValueOfKind (value); }
    bool SetValueWithInt32 (int32_t value) override { return setValueOfKind (value); }
    bool SetValueWithFloat (float value) override { return setValueOfKind (value); }
    bool SetValueWithDouble (double value) override { return setValueOfKind (value); }
    bool SetValueWithString (const AAX_IString& value) override
    {
        // The host string is copied into an AAX_CString and parsed by the display delegate.
        return SetValueFromString (AAX_CString (value.Get()));
    }

    void SetType (AAX_EParameterType type) override { mType = type; }
    AAX_EParameterType GetType() const override { return mType; }
    void SetOrientation (AAX_EParameterOrientation orientation) override { mOrientation = orientation; }
    AAX_EParameterOrientation GetOrientation() const override { return mOrientation; }

    // Keeps the real value (posted again through the new taper) or the normalised position.
    void SetTaperDelegate (AAX_ITaperDelegateBase& taperDelegate, bool preserveValue) override
    {
        // A delegate for another real type is ignored, and nothing changes.
        auto* taper = dynamic_cast<AAX_ITaperDelegate<T>*> (&taperDelegate);

        if (taper == nullptr)
            return;

        // The normalised position is read through the old taper before that taper is replaced.
        const auto normalizedValue = GetNormalizedValue();
        mTaperDelegate.reset (taper->Clone());
        // Forces the coming update to store and post even if the real value is the same, so the
        // host hears the position the new taper gives.
        mNeedNotify = true;

        // Example: old taper 0..10 holding 5 (0.5). With preserveValue, 5 is set again and maps to
        // 0.25 on a new 0..20 taper, as a host request when a delegate is attached. Otherwise 0.5
        // is stored directly, and the real value becomes 10.
        if (preserveValue)
            SetValue (mValue.Get());
        else
            UpdateNormalizedValue (normalizedValue);
    }

    void SetDisplayDelegate (AAX_IDisplayDelegateBase& displayDelegate) override
    {
        auto* display = dynamic_cast<AAX_IDisplayDelegate<T>*> (&displayDelegate);

        if (display == nullptr)
            return;

        // The value itself is unchanged, but the delegate is still sent the current normalised
        // value.
        mDisplayDelegate.reset (display->Clone());

        if (mAutomationDelegate != nullptr)
            mAutomationDelegate->PostCurrentValue (Identifier(), GetNormalizedValue());
    }

    /** Stores and reports the host's value; a non-finite one is refused, so nothing is stored or posted. */
    void UpdateNormalizedValue (double newNormalizedValue) override
    {
        if (! std::isfinite (newNormalizedValue))
            return;

        // The comparison is made in real values, so two normalised values the taper maps to the
        // same real count as no change unless a notice is pending.
        const auto real = mTaperDelegate->NormalizedToReal (newNormalizedValue);

        if (! mNeedNotify && real == mValue.Get())
            return;

        // Stored even when no delegate is attached; only the posting depends on the delegate.
        mValue.Set (real);

        if (mAutomationDelegate != nullptr)
            mAutomationDelegate->PostCurrentValue (Identifier(), newNormalizedValue);

        // Cleared only after a store, so a refused or unchanged update leaves a pending notice for
        // the next one.
        mNeedNotify = false;
    }

    // Delegates to the pending set requests, which answer the oldest request when the value
    // matches it.
    bool TakeSetRequestEcho (double normalizedValue) override { return mSetRequests.TakeEcho (normalizedValue); }

    /** Requests the value from the host when a delegate is attached, else stores it at once; false, with
        nothing requested or stored, for a value that is no finite number. */
    bool SetValue (T newValue)
    {
        if constexpr (std::is_floating_point_v<T>)
            if (! std::isfinite (newValue))
                return false;

        // The request is recorded and posted in normalised form, the same form in which the host
        // echoes it.
        const auto normalizedValue = mTaperDelegate->RealToNormalized (newValue);

        if (mAutomationDelegate != nullptr)
        {
            // Touch and Release bracket the request, so the host treats it as one gesture.
            Touch();
            // Recorded before the post, because the host may echo it inside PostSetValueRequest.
            mSetRequests.Add (normalizedValue);

            // A failed post withdraws its record, since no echo of it will come.
            if (mAutomationDelegate->PostSetValueRequest (Identifier(), normalizedValue) != AAX_SUCCESS)
                mSetRequests.Withdraw (normalizedValue);

            Release();
        }
        else
        {
            mNeedNotify = true;
            UpdateNormalizedValue (normalizedValue);
        }

        // Returns true even if the post failed; only a non-finite value gives false.
        return true;
    }

private:
    bool isWithinTaper (T real) const
    {
        // Both ends are inclusive; a NaN fails both comparisons and gives false.
        return mTaperDelegate->GetMinimumValue() <= real && real <= mTaperDelegate->GetMaximumValue();
    }

    /** The normalised value of a value of kind V when T is that kind; the other kinds and a null out are
        refused. */
    template <typename V> bool normalizedFromKind (V value, double* normalizedValue) const
    {
        if constexpr (std::is_same_v<V, T>)
        {
            if (normalizedValue == nullptr)
                return false;

            *normalizedValue = mTaperDelegate->RealToNormalized (value);
            return true;
        }
        else
        {
            (void) value;
            (void) normalizedValue;
            return false;
        }
    }

    /** Sets a value of kind V when T is that kind; the other kinds are refused. */
    template <typename V> bool setValueOfKind (V value)
    {
        if constexpr (std::is_same_v<V, T>)
        {
            return SetValue (value);
        }
        else
        {
            (void) value;
            return false;
        }
    }

    // Holds the primary name and the shortened variants that ShortenedName chooses from.
    AAX_CStringAbbreviations mNames;
    bool mAutomatable;
    // Zero only until the constructor sets it; SetNumberOfSteps never lets it return to zero.
    uint32_t mNumSteps = 0;
    AAX_EParameterType mType = AAX_eParameterType_Continuous;
    AAX_EParameterOrientation mOrientation = 0;
    std::unique_ptr<AAX_ITaperDelegate<T>> mTaperDelegate;
    std::unique_ptr<AAX_IDisplayDelegate<T>> mDisplayDelegate;
    AAX_IAutomationDelegate* mAutomationDelegate = nullptr; // the host's proxy, owned by the effect
    // Atomic because updates can arrive on host threads while the plug-in sets values.
    std::atomic<bool> mNeedNotify { true };
    // Requests posted to the host and not yet echoed, oldest first.
    AAX_CSetRequests mSetRequests;
    AAX_CParameterValue<T> mValue;
    // A default set through SetNormalizedDefaultValue is constrained to the taper's range; the
    // constructor's default is taken as given.
    T mDefaultValue;
};
