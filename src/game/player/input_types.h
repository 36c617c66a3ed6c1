// Registration of the input components (touch events and swipes) with the type registry.
#pragma once

void RegisterInputTypes();
