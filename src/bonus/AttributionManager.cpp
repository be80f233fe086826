/*
 * Reports app activations to the attribution SDK, initializing it first when needed. Creation and
 * resume share ReportActivation, which reports at once or leaves the report to OnInitialized.
 */
#include "bonus/AttributionManager.h"

#include "bonus/MainThread.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Services.h"
#include "engine/sdk/Ads.h"

namespace Prairie {

void AttributionManager::Register(Engine::TypeRegistry& types) {
    types.Behaviour<AttributionManager>("AttributionManager");
}

void AttributionManager::EngineCreated() {
    ReportActivation();
}

void AttributionManager::EngineAppResumed() {
    ReportActivation();
}

void AttributionManager::ReportActivation() {
    Engine::Attribution* attribution = GetServices().attribution;
    if (!attribution)
        return;
    if (attribution->IsInitialized())
        attribution->ReportAppActivation();
    else
        attribution->Initialize(OnMainThread(*this, &AttributionManager::OnInitialized));
}

// Runs later, from the main-thread queue, and makes the report that ReportActivation held back
// until the SDK was initialized.
void AttributionManager::OnInitialized() {
    if (Engine::Attribution* attribution = GetServices().attribution)
        attribution->ReportAppActivation();
}

} // namespace Prairie
