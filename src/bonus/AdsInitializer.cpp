/*
 * Initializes the ad network, if there is one, with a callback that does nothing, then calls
 * ATTRequest without waiting for that callback. The second step runs even without an ad network.
 */
#include "bonus/AdsInitializer.h"

#include "bonus/ATTR.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Services.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/Ads.h"

namespace Prairie {

void AdsInitializer::Register(Engine::TypeRegistry& types) {
    types.Behaviour<AdsInitializer>("AdsInitializer");
}

void AdsInitializer::EngineBegin() {
    if (Engine::AdNetwork* ads = GetServices().ads)
        ads->Initialize([] {});
    if (ATTR* attr = Object().GetBehaviour<ATTR>())
        attr->ATTRequest();
}

} // namespace Prairie
