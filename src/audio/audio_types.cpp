/*
 * Puts the haptic type names and the SoundManager component, as its Describe lists it, into the
 * global registry, then installs the clip maker.
 */
#include "audio/audio_types.h"

#include "audio/procedural_sounds.h"
#include "audio/sound_manager.h"
#include "game/common/haptic_types.h"
#include "host/core/registry.h"

void RegisterAudioTypes() {
    host::Registry& r = host::Registry::Global();
    r.RegisterEnum<HapticTypes>({"Selection", "Success", "Warning", "Failure", "LightImpact",
                                 "MediumImpact", "HeavyImpact"});
    r.Register<SoundManager>("SoundManager", &SoundManager::Describe);
    ProceduralSounds::Install();
}
