/*
 * Steps through a list of pictures on taps and restores the stored step once the object has
 * loaded. Wire picks the renderer, Pictures picks the list, and Init and Tap share `m_Index`
 * between them. The list is looked up at each use, so sprites that arrive during loading are seen.
 */
#include "Scripts/Other/PictureFrame.h"

#include "Scripts/Core/NuboConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace Rindle::Other {

PictureFrame::PictureFrame(Component::BaseComponent* componet, int childIndex, std::optional<Sprites> sprites)
    : m_Componet(componet), m_childIndex(childIndex), m_Sprites(std::move(sprites)) {}

void PictureFrame::Wire() {
  Component::BaseComponent* cpt = m_Componet.get();
  if (!cpt) return;
  if (m_childIndex < 0) {
    m_Renderer = engine::Ref<engine::SpriteRenderer>(cpt->Renderer());
  } else if (engine::Transform* child = m_childIndex < cpt->transform()->childCount()
                                            ? cpt->transform()->GetChild(m_childIndex)
                                            : nullptr) {
    // A child index past the last child, or a child without a sprite renderer, leaves `m_Renderer`
    // empty; taps then change no picture and store nothing.
    m_Renderer = engine::Ref<engine::SpriteRenderer>(child->gameObject()->GetComponent<engine::SpriteRenderer>());
  }
  Listen(cpt->onTouchUp, "Tap", [this](Manager::VTouchInfo*) { Tap(); });
  DisposeOnDestroy(cpt);
  Listen(cpt->loadedCompleted, "Init", [this] { Init(); });
}

// Returns a reference, hence the static empty list for an object that is gone. A list given at
// construction wins even when it is empty, and taps then do nothing.
const PictureFrame::Sprites& PictureFrame::Pictures() const {
  static const Sprites none;
  if (m_Sprites) return *m_Sprites;
  Component::BaseComponent* cpt = m_Componet.get();
  return cpt ? cpt->sprites : none;
}

void PictureFrame::Init() {
  Component::BaseComponent* cpt = m_Componet.get();
  if (!cpt || !Has(cpt->jObject, "pfIndex")) return;
  m_Index = Value<int>(cpt->jObject, "pfIndex");
  const Sprites& pictures = Pictures();
  // A stored index beyond the pictures leaves the loaded picture in place.
  if (m_Index < 0 || m_Index >= static_cast<int>(pictures.size())) return;
  if (auto* r = m_Renderer.get()) r->SetSprite(pictures[static_cast<size_t>(m_Index)]);
}

void PictureFrame::Tap() {
  Component::BaseComponent* cpt = m_Componet.get();
  const Sprites& pictures = Pictures();
  if (!cpt || pictures.empty()) return;
  NuboConsole::Log(cpt->data->name);
  // The double modulo also brings a stored index that is out of range back into it. With 4
  // pictures, 3 goes to 0, 9 goes to 2, and -3 goes to -2, then 2.
  m_Index = ((m_Index + 1) % static_cast<int>(pictures.size()) + static_cast<int>(pictures.size())) %
            static_cast<int>(pictures.size());
  if (auto* r = m_Renderer.get()) {
    r->SetSprite(pictures[static_cast<size_t>(m_Index)]);
    cpt->jObject["pfIndex"] = m_Index;
  }
}

void PictureFrame::OnDestroy() {
  // The entries are removed while `m_Componet` still leads to the object; clearing it first would
  // leave them in place.
  if (Component::BaseComponent* cpt = m_Componet.get()) {
    Unlisten(cpt->onTouchUp, "Tap");
    Unlisten(cpt->loadedCompleted, "Init");
  }
  m_Componet = nullptr;
  m_Index = 0;
  m_Renderer = nullptr;
}

}  // namespace Rindle::Other
