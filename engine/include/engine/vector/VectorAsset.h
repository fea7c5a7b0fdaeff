#pragma once
// Vector pictures as loadable assets: Resources::Load<VectorPictureAsset>("SVG/ArtRoom/...")
// reads an .svg file once and shares the parsed meshes.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/vector/VectorPicture.h"

namespace engine {

class VectorPictureAsset : public Object {
 public:
  VectorPictureAsset(std::string name, VectorPicture picture)
      : Object(std::move(name)), m_picture(std::move(picture)) {}
  // In the document's user units, y down, as parsed.
  const VectorPicture& picture() const { return m_picture; }
  // In engine units (see ToLocalUnits).
  VectorPicture Local(float pixelsPerUnit = 100.0f, Vector2 pivot = {0.5f, 0.5f}) const {
    return ToLocalUnits(m_picture, pixelsPerUnit, pivot);
  }

 private:
  VectorPicture m_picture;
};

// Adds the ".svg" loader for VectorPictureAsset to Resources. main and tests call it once
// (calling it again replaces the loader).
void RegisterVectorAssets();

}  // namespace engine
