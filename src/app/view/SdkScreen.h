#pragma once
// The social-network SDK's own screen, as the desktop shows it while SocialSdk::IsOverlayShown():
// a panel over the whole game (which the SDK's hide-or-show callback has paused meanwhile).
#include <string>

#include "app/render/DrawList.h"

namespace app {

/// Appends the SDK's screen for a drawable of `width` × `height` pixels on top of `frame.overlay`;
/// `closeHint` names the key that hides it again.
void AddSdkScreen(DrawList& frame, int width, int height, const std::string& closeHint);

}  // namespace app
