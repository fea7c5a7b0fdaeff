#include "Scripts/Core/NuboTarget.h"

#include "Scripts/Tools/Expand/MyTools.h"

namespace Rindle {

std::string NuboTarget::ToString() const {
  switch (m_kind) {
    case Kind::None: return {};
    case Kind::Plain: return m_text;
    case Kind::Weak: return m_life.expired() ? std::string("null") : m_text;
    case Kind::Custom: return m_textForm ? m_textForm() : std::string("null");
  }
  return {};
}

bool NuboTarget::IsDead() const {
  switch (m_kind) {
    case Kind::None: return true;
    case Kind::Plain: return ToolsByTovik::MyTools::IsNull(m_text);
    case Kind::Weak: return m_life.expired() || ToolsByTovik::MyTools::IsNull(m_text);
    case Kind::Custom: return ToolsByTovik::MyTools::IsNull(ToString());
  }
  return true;
}

}  // namespace Rindle
