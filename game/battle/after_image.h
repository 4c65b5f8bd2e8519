// The after-image trail: a fast creature (a thrown weapon, the hero in some moves) leaves
// copies of its model behind every few ticks, each fading out over its lifetime. One trail
// serves the whole battle; whoever moves fast makes itself the source.
#pragma once

#include <memory>
#include <vector>

namespace game {

class CGrenholt;

class CAfterImage {
 public:
  struct Image {
    std::unique_ptr<CGrenholt> copy;
    int remaining = 0;
    int lifetime = 0;
  };

  // Created on first use.
  static CAfterImage* Instance();
  // Deletes every image and the trail itself; the next trail counts from 0. 1, or 0 when none
  // existed.
  static int Release();

  CAfterImage();
  ~CAfterImage();
  CAfterImage(const CAfterImage&) = delete;
  CAfterImage& operator=(const CAfterImage&) = delete;

  // None stops new images; the ones left fade out.
  void SetSource(CGrenholt* source) { source_ = source; }
  void SetLifetime(int ticks) { lifetime_ = ticks; }
  void SetInterval(int ticks) { interval_ = ticks; }
  // Spawns a copy when the ticks since the last one reach the interval, fades every image by
  // what is left of its lifetime and deletes the spent ones; the number of images alive.
  int Update(int ticks);
  void Clear();
  // A copy of the source's model where the source stands now (not with a negative lifetime).
  void SpawnImage();

  CGrenholt* Source() const { return source_; }
  int Lifetime() const { return lifetime_; }
  int Interval() const { return interval_; }
  const std::vector<Image>& Images() const { return images_; }

 private:
  CGrenholt* source_ = nullptr;
  int lifetime_ = 0;
  int interval_ = 0;
  std::vector<Image> images_;
};

}  // namespace game
