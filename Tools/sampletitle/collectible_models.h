// The dig mound and ring and the house's collectible models (Tools/VarrowWriter).
#pragma once
#include <string>

// Writes "varrow/digspot/digspot_mound.VR2" and "digspot_ring.VR2" (one-bone skinned
// meshes textured "digspot_mound.png" and "digspot_ring.png") and the 41 models under
// "varrow/collectables/" (textured "collectables_bone.png", "_gem.png", "_toy.png").
// The textures are written by the caller.  False when a file cannot be written.
bool writeCollectibleModels(const std::string& title);
