// Registers the camera follow and lock components with their enumeration.
#pragma once

void RegisterSceneTypes();
