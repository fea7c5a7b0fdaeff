#pragma once
// Come-in and come-out events of containers: raised with the object that came in or went out.
#include "Scripts/Core/NuboEvent.h"

namespace Rindle::Component {
class BaseComponent;
}

namespace Rindle::Component::Container {

class ContainerEvent : public NuboEvent<BaseComponent*> {};

}  // namespace Rindle::Component::Container
