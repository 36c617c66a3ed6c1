// Registration of the advertising components with the registry, so scene data can configure them
// and operations scheduled by name can reach them.
#pragma once

// Registers MaxSDKAdManager (its fields and the operations called by name). Safe to call again.
void RegisterAdsTypes();
