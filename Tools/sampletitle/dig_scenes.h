// The treasure dig's three scenes (Tools/VarrowWriter).
#pragma once
#include <string>

// Writes "varrow/digspot/digspot_main.VR2", "digspot02_main.VR2" and
// "digspot03_main.VR2": each a ground field (textured "digspot_ground<n>.png") and a
// backdrop standing behind the puppies ("digspot_backdrop<n>.png").  The textures are
// written by the caller.  False when a file cannot be written.
bool writeDigScenes(const std::string& title);
