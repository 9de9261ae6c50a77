/*
 * Passes one key press through guards in a fixed order: repeats and other kinds of input are
 * dropped, then Alt and F11 are handled, then the Ctrl chords, and last the bare keys, which a
 * focused text field blocks. The work goes to the command object, the menu bar or the action
 * callbacks, and nothing is remembered between calls.
 */
#include "ui/PondKeys.h"

namespace velm {

void PondKeys::handle(const SdlWindow::Input& in, bool textFocus, PondCommands& cmd, MenuBar& bar,
                      const MenuBar::Actions& actions) {
  using S = SdlWindow::Input::Special;
  if (in.kind != SdlWindow::Input::Kind::key || in.repeat) return;
  const bool ctrlOnly = in.ctrl && !in.alt && !in.super && !in.shift;
  const bool bare = !in.ctrl && !in.alt && !in.super && !in.shift;
  if (in.special == S::alt) {
    if (!in.ctrl && !in.super && !in.shift) bar.summon();
    return;
  }
  if (in.special == S::f11) {
    if (actions.fullScreen) actions.fullScreen();
    return;
  }
  if (ctrlOnly) {
    if (in.ch == U',') cmd.showSettings();
    if (in.ch == U'q' && actions.quit) actions.quit();
    if (in.ch == U'r') cmd.reshuffle();
    return;
  }
  if (!bare || textFocus) return;
  ChromeState* c = cmd.chrome;
  switch (in.special) {
    case S::escape:
      // No return follows the dismissal, so one Escape can hide the menu bar and also act on the
      // panel.
      if (bar.visible()) bar.dismiss();
      if (!c) return;
      // Tested before the plain close, so leaving the guide from an entry takes two presses.
      if (c->open == PondPanel::guide && c->guideKey)
        c->back();
      else if (c->open)
        c->toggle(*c->open);
      return;
    case S::left:
    case S::right:
      if (c && c->open == PondPanel::guide && c->guideKey) c->step(in.special == S::left ? -1 : 1);
      return;
    default:
      break;
  }
  switch (in.ch) {
    case U'f':
      cmd.sendFish();
      break;
    case U'a':
      cmd.sendTadpole();
      break;
    case U'g':
      cmd.toggleGuide();
      break;
    case U'l':
      cmd.toggleNames();
      break;
    case U'm':
      cmd.toggleMurk();
      break;
    case U't':
      cmd.sendRain();
      break;
    case U'w':
      cmd.sendSlosh();
      break;
    case U'b':
      cmd.sendBubble();
      break;
    default:
      break;
  }
}

}  // namespace velm
