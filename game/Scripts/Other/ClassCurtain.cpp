/*
 * Moves a curtain between two heights at each tap, stores the chosen side in the component's data
 * and restores it when loading completes, with a picture frame that it makes in Wire and disposes
 * of at its own end.
 */
#include "Scripts/Other/ClassCurtain.h"

namespace Rindle::Other {

ClassCurtain::ClassCurtain(Component::BaseComponent* cpt) : m_Component(cpt) {}

void ClassCurtain::Wire() {
  Component::BaseComponent* cpt = m_Component.get();
  if (!cpt) return;
  m_PictureFrame = Make<PictureFrame>(cpt, -1, std::nullopt);
  Listen(cpt->onTouchUp, "Tap", [this](Manager::VTouchInfo*) { Tap(); });
  Listen(cpt->loadedCompleted, "Init", [this] { Init(); });
  DisposeOnDestroy(cpt);
}

void ClassCurtain::Init() {
  Component::BaseComponent* cpt = m_Component.get();
  // Without a stored value the curtain keeps its present place, and m_Switch its initial value.
  if (!cpt || !Has(cpt->jObject, "CurtainSwitch")) return;
  m_Switch = Value<bool>(cpt->jObject, "CurtainSwitch");
  SetPos();
}

void ClassCurtain::SetPos() {
  Component::BaseComponent* cpt = m_Component.get();
  if (!cpt) return;
  // Only y changes, so x and z stay as they were.
  engine::Vector3 p = cpt->LocalPosition();
  p.y = m_Switch ? UpY : DownY;
  cpt->SetLocalPosition(p);
}

void ClassCurtain::Tap() {
  Component::BaseComponent* cpt = m_Component.get();
  if (!cpt) return;
  m_Switch = !m_Switch;
  SetPos();
  cpt->jObject["CurtainSwitch"] = m_Switch;
}

void ClassCurtain::OnDestroy() {
  if (m_PictureFrame) m_PictureFrame->Dispose();
  m_PictureFrame.reset();
  if (Component::BaseComponent* cpt = m_Component.get()) {
    Unlisten(cpt->onTouchUp, "Tap");
    Unlisten(cpt->loadedCompleted, "Init");
  }
}

}  // namespace Rindle::Other
