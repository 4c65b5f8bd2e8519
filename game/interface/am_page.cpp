/*
 * Opens a page by showing it, attaching it with its sprite under the owner window and showing its
 * subtree. The contents are built once, on the first opening; closing undoes the attachment.
 */
#include "game/interface/am_page.h"

#include "game/interface/am_window.h"

namespace game {

CAmPage::CAmPage(const char* imageName, int width, int height, CAmWnd* owner)
    : CAmObject(imageName, width, height, 0, nullptr, 0), owner_(owner) {
  CAmObject::Show(0);
}

void CAmPage::Open() {
  Show(1);
  AttachWithSprite(owner_, 0);
  ShowTree(1);
  // created_ is set after OnFirstOpen returns, so later openings skip the build.
  if (created_) return;
  OnFirstOpen();
  created_ = 1;
}

void CAmPage::Close() {
  Show(0);
  AttachWithSprite(nullptr, 0);
  ShowTree(0);
}

}  // namespace game
