/*
 * Wraps one effect from a loaded module as a live plug-in instance. The constructor creates the
 * effect-parameters object through the descriptor's creation procedure, wires it into the instance
 * host's controller and automation echo, and initializes it; the destructor undoes this in reverse
 * order. openWindow and closeWindow create and tear down the GUI object around a native window.
 * process runs one native render call on buffers the caller owns, saveChunks and restoreChunks
 * move state as raw chunk records, and listParameters reads each parameter's ID, name, text and
 * normalized value. automate, the chunk methods, listParameters and process's private-data reset
 * require that the constructor created an effect.
 */
#include "ModuleInstance.h"

#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "AAX_UIDs.h"
#include "HostString.h"

#include <cstddef>

namespace aax_host
{
namespace
{
// Bytes of an AAX_SPlugInChunk that come before its data, so a record for a chunk with n data
// bytes is chunkHeaderSize + n long.
constexpr size_t chunkHeaderSize = offsetof (AAX_SPlugInChunk, fData);
// Longest value text that listParameters asks the plug-in for.
constexpr int32_t valueTextLength = 31;
} // namespace

ModuleInstance::ModuleInstance (LoadedModule& module, HostEffectDescriptor& effectDescription)
    : description (effectDescription)
{
    const auto& procedures = description.procPtrs;

    // Without a Create_EffectParameters procedure, effect stays null and the constructor stops
    // before any wiring, so openWindow refuses later.
    if (auto create = procedures.find (kAAX_ProcPtrID_Create_EffectParameters); create != procedures.end())
    {
        // The creation procedure is stored as an untyped pointer and called as a function that
        // takes nothing and returns the new object; the V4 cast gives the interface the rest of
        // this class calls.
        auto* made = reinterpret_cast<AAX_IEffectParameters* (*) ()> (create->second)();
        effect = static_cast<AAX_IACFEffectParameters_V4*> (made);
    }

    // The GUI is created only in openWindow, so here its creation procedure is just kept.
    if (auto create = procedures.find (kAAX_ProcPtrID_Create_EffectGUI); create != procedures.end())
        createView = create->second;

    if (effect == nullptr)
        return;

    // Destructor's Release returns this reference.
    effect->AddRef();

    // The effect ID reported to the plug-in is the key of the module collection's first effect,
    // not one looked up from this description.
    if (module.collection() != nullptr && ! module.collection()->effects.empty())
        instanceHost.controller().effectID = module.collection()->effects.front().first;

    instanceHost.controller().effectParameters = effect;
    // When the automation delegate echoes a set-value request, this reads the value the effect
    // shows now and counts a written echo if it differs from the request, then writes the
    // requested value back as a parameter update. Example: a request of 0.5 while the effect shows
    // 0.2 counts one; if it already shows 0.5, nothing is counted.
    instanceHost.automation().echo = [this] (const char* id, double value)
    {
        double shown = value;
        effect->GetParameterNormalizedValue (id, &shown);
        instanceHost.automation().writtenEchoes += shown != value;
        effect->UpdateParameterNormalizedValue (id, value, AAX_eUpdateSource_Parameter);
    };
    // started holds Initialize's result; the instance is kept even when Initialize fails.
    started = effect->Initialize (instanceHost.instanceUnknown());
}

ModuleInstance::~ModuleInstance()
{
    // The GUI goes before the effect it talks to.
    closeWindow();

    if (effect != nullptr)
    {
        effect->Uninitialize();
        // The echo and the controller's pointer are cleared before Release, so neither the
        // automation delegate nor HostController::QueryInterface reaches the effect after its
        // reference is given back.
        instanceHost.automation().echo = nullptr;
        instanceHost.controller().effectParameters = nullptr;
        effect->Release();
    }
}

AAX_Result ModuleInstance::openWindow (void* nativeWindow)
{
    // Only one GUI at a time, and only when both a GUI creator and an effect exist.
    if (gui != nullptr || createView == nullptr || effect == nullptr)
        return AAX_ERROR_NULL_OBJECT;

    gui = static_cast<AAX_IACFEffectGUI*> (reinterpret_cast<AAX_IEffectGUI* (*) ()> (createView)());
    // If Initialize fails, the GUI stays in gui, so closeWindow still uninitializes and releases
    // it.
    gui->AddRef();

    if (const auto result = gui->Initialize (instanceHost.instanceUnknown()); result != AAX_SUCCESS)
        return result;

    // A host's container on Linux is an X11 window; without a display there is none.
    instanceHost.viewContainer().type = nativeWindow != nullptr ? AAX_eViewContainer_Type_HWND : 0;
    // Type and pointer are set before SetViewContainer, so a GUI that asks the container through
    // GetType and GetPtr sees this window.
    instanceHost.viewContainer().nativeView = nativeWindow;
    return gui->SetViewContainer (instanceHost.viewContainerUnknown());
}

AAX_Result ModuleInstance::closeWindow()
{
    if (gui == nullptr)
        return AAX_SUCCESS;

    // The container is detached before Uninitialize, and Uninitialize's result is what this
    // returns.
    gui->SetViewContainer (nullptr);
    const auto result = gui->Uninitialize();
    gui->Release();
    gui = nullptr;
    return result;
}

AAX_Result ModuleInstance::automate (const char* parameterID, double normalizedValue)
{
    return effect->UpdateParameterNormalizedValue (parameterID, normalizedValue, AAX_eUpdateSource_Parameter);
}

bool ModuleInstance::process (const std::vector<std::vector<float>>& inputs, std::vector<std::vector<float>>& outputs)
{
    const auto& controller = instanceHost.controller();
    const HostComponentDescriptor* component = nullptr;

    // Picks the component whose first native process property map has the controller's input and
    // output stem formats; if several match, the last one in the list wins.
    for (const auto* c : description.components)
        if (! c->nativeProcessProperties.empty() && ! c->nativeProcessProcs.empty() &&
            c->nativeProcessProperties[0].count (AAX_eProperty_InputStemFormat) != 0 &&
            c->nativeProcessProperties[0].at (AAX_eProperty_InputStemFormat) == controller.inputFormat &&
            c->nativeProcessProperties[0].at (AAX_eProperty_OutputStemFormat) == controller.outputFormat)
            component = c;

    // Nothing is processed, and false is returned, without a matching component or without at
    // least one input and one output buffer.
    if (component == nullptr || inputs.empty() || outputs.empty())
        return false;

    // The context is one pointer per field, at the field's index.
    std::vector<void*> context;
    // privateData stays empty until a call meets a PrivateData field, so its emptiness marks the
    // first call; for a component with no such field, every call counts as first, which changes
    // nothing.
    const bool firstCall = privateData.empty();
    size_t nextBlock = 0;
    std::vector<float*> in, out;
    std::vector<float> meters (16, 0.0f);
    // The block length is the first output's length. frames, bypass and meters live on this stack
    // frame and are valid only during the render call below.
    int32_t frames = int32_t (outputs[0].size()), bypass = 0;

    for (const auto& i : inputs)
        in.push_back (const_cast<float*> (i.data()));

    for (auto& o : outputs)
        out.push_back (o.data());

    for (const auto& [kind, index, size] : component->fields)
    {

        // Field indices may come in any order or leave gaps; a gap stays null.
        if (context.size() <= index)
            context.resize (index + 1, nullptr);

        if (kind == "AudioIn")
            context[index] = in.data();
        else if (kind == "AudioOut")
            context[index] = out.data();
        else if (kind == "AudioBufferLength")
            context[index] = &frames;
        else if (kind == "DataInPort")
            context[index] = &bypass;
        else if (kind == "Meters")
            context[index] = meters.data();
        else if (kind == "PrivateData")
        {
            // The host keeps an instance's private data from its first call on, reset by the plug-in once.
            if (firstCall)
                privateData.emplace_back (size / sizeof (std::max_align_t) + 1);

            // Blocks are handed out in field order, so the nth PrivateData field gets the nth
            // block on every call. Each block is whole max_align_t units, one more than size alone
            // needs: with 32-byte units, a 40-byte field gets 40/32+1 = 2 units, 64 bytes. Moving
            // the outer vector leaves each block's buffer where it is, so the pointers stay the
            // same between calls.
            context[index] = privateData.at (nextBlock++).data();

            if (firstCall)
                effect->ResetFieldData (AAX_CFieldIndex (index), context[index], size);
        }
    }

    // The native procedure takes a range of instance pointers, each pointing to a context array;
    // here it gets one instance, so begin and end are one apart.
    void* const instances[] { context.data() };
    component->nativeProcessProcs[0](instances, instances + 1);
    return true;
}

AAX_Result ModuleInstance::saveChunks (std::vector<std::vector<char>>& records)
{
    // Records are cleared first; on a failing step, the records saved before it stay and the error
    // is returned.
    records.clear();
    int32_t count = 0;

    if (const auto result = effect->GetNumberOfChunks (&count); result != AAX_SUCCESS)
        return result;

    for (int32_t i = 0; i < count; ++i)
    {
        AAX_CTypeID id = 0;
        uint32_t size = 0;

        if (const auto result = effect->GetChunkIDFromIndex (i, &id); result != AAX_SUCCESS)
            return result;

        if (const auto result = effect->GetChunkSize (id, &size); result != AAX_SUCCESS)
            return result;

        // ID and size are written into the header before GetChunk, so the plug-in sees how large
        // the buffer is.
        std::vector<char> record (chunkHeaderSize + size);
        auto* chunk = reinterpret_cast<AAX_SPlugInChunk*> (record.data());
        chunk->fChunkID = id;
        chunk->fSize = int32_t (size);

        if (const auto result = effect->GetChunk (id, chunk); result != AAX_SUCCESS)
            return result;

        records.push_back (std::move (record));
    }

    return AAX_SUCCESS;
}

AAX_Result ModuleInstance::restoreChunks (const std::vector<std::vector<char>>& records)
{
    for (const auto& record : records)
    {
        // Only a record too short to hold the header is refused up front; restoring stops at the
        // first chunk the plug-in rejects, and earlier chunks stay applied.
        if (record.size() < chunkHeaderSize)
            return AAX_ERROR_INCORRECT_CHUNK_SIZE;

        const auto* chunk = reinterpret_cast<const AAX_SPlugInChunk*> (record.data());

        if (const auto result = effect->SetChunk (chunk->fChunkID, chunk); result != AAX_SUCCESS)
            return result;
    }

    return AAX_SUCCESS;
}

std::vector<ModuleInstance::Parameter> ModuleInstance::listParameters()
{
    std::vector<Parameter> found;
    int32_t count = 0;
    // A failing count leaves count at 0 and gives an empty list. A parameter whose ID cannot be
    // read is skipped, while failing name, text or value reads leave whatever those fields held.
    effect->GetNumberOfParameters (&count);

    for (int32_t i = 0; i < count; ++i)
    {
        HostString id, name, value;

        if (effect->GetParameterIDFromIndex (i, &id) != AAX_SUCCESS)
            continue;

        Parameter p;
        p.id = id.value;
        effect->GetParameterName (p.id.c_str(), &name);
        effect->GetParameterValueString (p.id.c_str(), &value, valueTextLength);
        effect->GetParameterNormalizedValue (p.id.c_str(), &p.normalized);
        p.name = name.value;
        p.value = value.value;
        found.push_back (std::move (p));
    }

    return found;
}
} // namespace aax_host
