#pragma once
#include "StoredSettings.h"
#include "TGameSettings.h"

// The battle settings as the settings file keeps them, and back. The
// full-screen choice is the main window's, not the battle's.
TGameSettings ToGameSettings(const StoredSettings& stored);
StoredSettings ToStoredSettings(const TGameSettings& settings, bool fullScreen);
