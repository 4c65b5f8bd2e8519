// CAmPage: one page of a window with page tabs. A page is built on its first opening; while
// closed it leaves the window's tree, so it gets neither input nor updates.
#pragma once

#include "game/interface/am_object.h"

namespace game {

class CAmWnd;

class CAmPage : public CAmObject {
 public:
  // Hidden and outside every tree until opened.
  CAmPage(const char* imageName, int width, int height, CAmWnd* owner);

  // Shows the page in its owner window; the first time builds its contents.
  void Open();
  // Hides the page and takes it out of the window's tree.
  void Close();
  // Builds the page's contents; every page supplies it.
  virtual void OnFirstOpen() = 0;

  int IsCreated() const { return created_; }
  CAmWnd* Owner() const { return owner_; }

 private:
  int created_ = 0;
  CAmWnd* owner_ = nullptr;
};

}  // namespace game
