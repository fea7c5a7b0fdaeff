/*
 * Defines the two shared colours, leaves HTML colour parsing to MyTools and joins MyTools' float
 * texts into the text form.
 */
#include "Scripts/Core/Halvo/MyColor.h"

#include "Scripts/Tools/Expand/MyTools.h"

namespace Rindle::Halvo {

// Transparent white: red, green and blue stay 1 and only alpha is 0.
const MyColor MyColor::_clear{1.0f, 1.0f, 1.0f, 0.0f};
const MyColor MyColor::tiyi_Blue{0.4f, 0.8f, 1.0f, 1.0f};

MyColor MyColor::TryParseHtmlString(std::string_view text) {
  return MyColor(ToolsByTovik::MyTools::TryParseHtmlString(text));
}

std::string MyColor::ToString() const {
  using T = ToolsByTovik::MyTools;
  return "(" + T::FloatText(r) + "," + T::FloatText(g) + "," + T::FloatText(b) + "," + T::FloatText(a) + ")";
}

}  // namespace Rindle::Halvo
