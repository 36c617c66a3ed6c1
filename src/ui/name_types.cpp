#include "ui/name_types.h"

#include "audio/vibrator.h"
#include "host/core/registry.h"
#include "ui/name_generator.h"

void RegisterNameTypes() {
    host::Registry& r = host::Registry::Global();
    r.Register<NameGenerator>("NameGenerator", &NameGenerator::Describe);
    // No public fields, and Vibrate takes a record, so it is called from code, not by name.
    r.Register<Vibrator>("Vibrator");
}
