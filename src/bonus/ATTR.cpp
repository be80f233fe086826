/*
 * Writes 1 under Key in the prefs store when the key is absent; a key already there keeps its
 * value, whatever it is.
 */
#include "bonus/ATTR.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Services.h"
#include "engine/prefs/PrefsStore.h"

namespace Prairie {

void ATTR::Register(Engine::TypeRegistry& types) {
    types.Behaviour<ATTR>("ATTR").Method("ATTRequest", &ATTR::ATTRequest);
}

void ATTR::ATTRequest() {
    Engine::PrefsStore* prefs = GetServices().prefs;
    if (prefs && !prefs->HasKey(Key))
        prefs->SetInt(Key, 1);
}

} // namespace Prairie
