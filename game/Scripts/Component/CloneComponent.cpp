/*
 * Throws away a clone's children but only marks the clone itself as unused, leaving its object in
 * place.
 */
#include "Scripts/Component/CloneComponent.h"

namespace Rindle::Component {

void CloneComponent::Dispose(bool des) {
  // Collected first, so that disposal does not run while children is being iterated.
  std::vector<BaseComponent*> kids;
  for (auto& r : children)
    if (BaseComponent* c = r.get()) kids.push_back(c);
  for (BaseComponent* c : kids) DragDrop::Dispose(*c, des);
  data->use = false;
  if (!hasQuote) loadedState = Loaded::Dispose;
}

}  // namespace Rindle::Component
