#pragma once
// Draws the desktop stand-ins in the game's window (and in headless screenshots), over the
// frame, after every camera and canvas:
//  - the full-screen placeholder of the ads fake while one is shown (a click or tap anywhere
//    closes it early, as the ad's close button would);
//  - every visible banner as a labelled strip of its height at its position;
//  - the dialogs of both dialog plugins as a modal with their buttons, answered by a click on
//    a button through the dialog driver (the plugin's callback still runs on its own thread).
// While a placeholder or a modal is up, touches, mouse buttons and keys do not reach the game;
// a press that started under it stays swallowed until it is released.
//
// Dialogs of headless runs keep the driver's own default (the first button after its delay)
// unless modals are switched on explicitly; scripted answers always come first.
#include <cstddef>
#include <vector>

#include "engine/math/Math.h"

namespace sdk {

// Adds the overlay (render), the input guard (input phase) and, once the run's options are
// known, the dialog presenter when the run has a window. Call after the render module is
// installed; calling it again changes nothing.
void InstallDesktopPresenter();
// Takes all of it out again (tests).
void RemoveDesktopPresenter();
// Registers (true) or removes (false) the modal dialog presenter now, whatever the run.
void SetDesktopModals(bool enabled);

// --- observation (main thread) ---
std::size_t DesktopModalCount();
// Screen rectangles (pixels, lower-left origin) of the front modal's buttons, in button order;
// empty without a modal.
std::vector<engine::Rect> DesktopModalButtonRects();
// True while input is kept from the game.
bool DesktopPresenterBlocksInput();

}  // namespace sdk
