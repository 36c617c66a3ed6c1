// Registration of the save component with the type registry (scene data and calls by name).
#pragma once

void RegisterSaveTypes();
