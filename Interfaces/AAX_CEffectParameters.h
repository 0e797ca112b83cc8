#pragma once

#include "AAX_CChunkDataParser.h"
#include "AAX_CPacketDispatcher.h"
#include "AAX_CParameter.h"
#include "AAX_CParameterManager.h"
#include "AAX_IAutomationDelegate.h"
#include "AAX_IController.h"
#include "AAX_IEffectParameters.h"
#include "AAX_ITransport.h"

#include <atomic>
#include <memory>
#include <set>
#include <string>

/** The identifiers of the master-bypass and offline-preview parameters. */
inline constexpr const char* cDefaultMasterBypassID = "MasterBypassID";
inline constexpr const char* cPreviewID = "PreviewID";

/** The plug-in side of one effect instance's parameters and state: its parameters, the packets that
    carry them to the processing component, the controls-state chunk, and the host proxies for
    controller, transport and automation. A derived class creates its parameters in EffectInit.

    A null pointer where an entry writes its answer (or reads a chunk record) is refused with -20044
    before anything is written. */
class AAX_CEffectParameters : public AAX_IEffectParameters
{
public:
    AAX_CEffectParameters();
    ~AAX_CEffectParameters() override;

    AAX_Result Initialize (IACFUnknown* iController) override;
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived (AAX_CTypeID inNotificationType, const void* inNotificationData,
                                     uint32_t inNotificationDataSize) override;

    AAX_Result GetNumberOfParameters (int32_t* oNumControls) const override;
    AAX_Result GetMasterBypassParameter (AAX_IString* oIDString) const override;
    AAX_Result GetParameterIsAutomatable (AAX_CParamID iParameterID, AAX_CBoolean* oAutomatable) const override;
    AAX_Result GetParameterNumberOfSteps (AAX_CParamID iParameterID, int32_t* oNumSteps) const override;
    AAX_Result GetParameterName (AAX_CParamID iParameterID, AAX_IString* oName) const override;
    AAX_Result GetParameterNameOfLength (AAX_CParamID iParameterID, AAX_IString* oName,
                                         int32_t iNameLength) const override;
    AAX_Result GetParameterDefaultNormalizedValue (AAX_CParamID iParameterID, double* oValue) const override;
    AAX_Result SetParameterDefaultNormalizedValue (AAX_CParamID iParameterID, double iValue) override;
    AAX_Result GetParameterType (AAX_CParamID iParameterID, AAX_EParameterType* oParameterType) const override;
    AAX_Result GetParameterOrientation (AAX_CParamID iParameterID,
                                        AAX_EParameterOrientation* oParameterOrientation) const override;
    AAX_Result GetParameter (AAX_CParamID iParameterID, AAX_IParameter** oParameter) override;
    AAX_Result GetParameterIndex (AAX_CParamID iParameterID, int32_t* oControlIndex) const override;
    AAX_Result GetParameterIDFromIndex (int32_t iControlIndex, AAX_IString* oParameterIDString) const override;
    AAX_Result GetParameterValueInfo (AAX_CParamID iParameterID, int32_t iSelector, int32_t* oValue) const override;

    AAX_Result GetParameterValueFromString (AAX_CParamID iParameterID, double* oValue,
                                            const AAX_IString& iValueString) const override;
    AAX_Result GetParameterStringFromValue (AAX_CParamID iParameterID, double iValue, AAX_IString* oValueString,
                                            int32_t iMaxLength) const override;
    AAX_Result GetParameterValueString (AAX_CParamID iParameterID, AAX_IString* oValueString,
                                        int32_t iMaxLength) const override;
    AAX_Result GetParameterNormalizedValue (AAX_CParamID iParameterID, double* oValuePtr) const override;
    AAX_Result SetParameterNormalizedValue (AAX_CParamID iParameterID, double iValue) override;
    AAX_Result SetParameterNormalizedRelative (AAX_CParamID iParameterID, double iValue) override;

    AAX_Result TouchParameter (AAX_CParamID iParameterID) override;
    AAX_Result ReleaseParameter (AAX_CParamID iParameterID) override;
    AAX_Result UpdateParameterTouch (AAX_CParamID iParameterID, AAX_CBoolean iTouchState) override;
    AAX_Result UpdateParameterNormalizedValue (AAX_CParamID iParameterID, double iValue,
                                               AAX_EUpdateSource iSource) override;
    AAX_Result UpdateParameterNormalizedRelative (AAX_CParamID iParameterID, double iValue) override;
    AAX_Result GenerateCoefficients() override;
    AAX_Result ResetFieldData (AAX_CFieldIndex iFieldIndex, void* oData, uint32_t iDataSize) const override;

    AAX_Result GetNumberOfChunks (int32_t* oNumChunks) const override;
    AAX_Result GetChunkIDFromIndex (int32_t iIndex, AAX_CTypeID* oChunkID) const override;
    AAX_Result GetChunkSize (AAX_CTypeID iChunkID, uint32_t* oSize) const override;
    AAX_Result GetChunk (AAX_CTypeID iChunkID, AAX_SPlugInChunk* oChunk) const override;
    AAX_Result SetChunk (AAX_CTypeID iChunkID, const AAX_SPlugInChunk* iChunk) override;
    AAX_Result CompareActiveChunk (const AAX_SPlugInChunk* iChunkP, AAX_CBoolean* oIsEqual) const override;
    AAX_Result GetNumberOfChanges (int32_t* oNumChanges) const override;
    AAX_Result TimerWakeup() override;

    AAX_Result GetCurveData (AAX_CTypeID iCurveType, const float* iValues, uint32_t iNumValues,
                             float* oValues) const override;
    AAX_Result GetCustomData (AAX_CTypeID iDataBlockID, uint32_t iDataSize, void* oData,
                              uint32_t* oDataWritten) const override;
    AAX_Result SetCustomData (AAX_CTypeID iDataBlockID, uint32_t iDataSize, const void* iData) override;
    AAX_Result DoMIDITransfers() override;
    AAX_Result RenderAudio_Hybrid (AAX_SHybridRenderInfo* ioRenderInfo) override;
    AAX_Result UpdateMIDINodes (AAX_CFieldIndex inFieldIndex, AAX_CMidiPacket& iPacket) override;
    AAX_Result UpdateControlMIDINodes (AAX_CTypeID nodeID, AAX_CMidiPacket& iPacket) override;
    AAX_Result GetCurveDataMeterIds (AAX_CTypeID iCurveType, uint32_t* oXMeterId, uint32_t* oYMeterId) const override;
    AAX_Result GetCurveDataDisplayRange (AAX_CTypeID iCurveType, float* oXMin, float* oXMax, float* oYMin,
                                         float* oYMax) const override;
    AAX_Result UpdatePageTable (uint32_t inTableType, int32_t inTablePageSize, IACFUnknown* iHostUnknown,
                                IACFUnknown* ioPageTableUnknown) const override;

    ACFRESULT InternalQueryInterface (const acfIID& riid, void** ppvObjOut) override;

    /** Told of every update the host makes of a parameter, on the host's thread, before a derived class
        writes its value into the plug-in: the value, and whether it is the echo of a set request the
        parameter made. A plug-in's parameter sees only the writes of values that differ from the one it
        shows, so it learns here which of them are echoes of what it announced itself. */
    using HostUpdateObserver = void (*) (double normalizedValue, bool isEcho);

    /** One for the process, or none with nullptr; set it before the host creates instances. */
    static void SetHostUpdateObserver (HostUpdateObserver observer);

protected:
    /** Where a derived class creates its parameters and packets. */
    virtual AAX_Result EffectInit();
    /** The page-table hook the host's request ends in; the base offers none. */
    virtual AAX_Result UpdatePageTable (uint32_t inTableType, int32_t inTablePageSize,
                                        AAX_IPageTable& ioPageTable) const;

    /** Fills the chunk parser with every parameter's current value. */
    void BuildChunkData() const;

    AAX_IController* Controller() { return mController.get(); }
    const AAX_IController* Controller() const { return mController.get(); }
    AAX_ITransport* Transport() { return mTransport.get(); }
    const AAX_ITransport* Transport() const { return mTransport.get(); }
    AAX_IAutomationDelegate* AutomationDelegate() { return mAutomationDelegate.get(); }
    const AAX_IAutomationDelegate* AutomationDelegate() const { return mAutomationDelegate.get(); }

    // Counted from every host thread that echoes a value, and by the derived class on the message thread.
    std::atomic<int32_t> mNumPlugInChanges { 0 };
    mutable int32_t mChunkSize = 0;
    mutable AAX_CChunkDataParser mChunkParser;
    int32_t mNumChunkedParameters = 0;
    AAX_CPacketDispatcher mPacketDispatcher;
    AAX_CParameterManager mParameterManager;
    std::set<std::string, std::less<>> mFilteredParameters;

private:
    /** Deletes the host proxies and leaves the dispatcher without a controller. */
    void deleteProxies();

    // The host proxies, made by Initialize and deleted by Uninitialize.
    std::unique_ptr<AAX_IController> mController;
    std::unique_ptr<AAX_ITransport> mTransport;
    std::unique_ptr<AAX_IAutomationDelegate> mAutomationDelegate;
};
