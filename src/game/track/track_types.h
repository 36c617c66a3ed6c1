// Registers the track objects (gates, like items, posts, the end section and their helpers) with
// the registry, so scene data can name them.
#pragma once

void RegisterTrackTypes();
