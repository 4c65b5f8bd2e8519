// The evaluator's fixed-capacity containers: a circular queue that holds capacity - 1 items and
// an array stack that holds capacity items. A push onto a full container stores nothing.
#pragma once

#include <vector>

namespace vkt {

constexpr int kEvalDefaultCapacity = 256;

template <typename T>
class CEvalQueue {
 public:
  explicit CEvalQueue(int capacity = kEvalDefaultCapacity)
      : items_(static_cast<std::size_t>(capacity > 0 ? capacity : kEvalDefaultCapacity)) {}

  bool IsEmpty() const { return head_ == tail_; }
  bool IsFull() const { return next(tail_) == head_; }
  bool Push(const T& item) {
    if (IsFull()) return false;
    tail_ = next(tail_);
    items_[tail_] = item;
    return true;
  }
  // The front item, removed; only when not empty.
  T Pop() {
    head_ = next(head_);
    return items_[head_];
  }
  void Clear() { head_ = tail_ = 0; }

 private:
  std::size_t next(std::size_t index) const { return (index + 1) % items_.size(); }
  std::vector<T> items_;
  std::size_t head_ = 0;
  std::size_t tail_ = 0;
};

template <typename T>
class CEvalStack {
 public:
  explicit CEvalStack(int capacity = kEvalDefaultCapacity)
      : items_(static_cast<std::size_t>(capacity > 0 ? capacity : kEvalDefaultCapacity)) {}

  bool Empty() const { return top_ < 0; }
  int Size() const { return top_ + 1; }
  bool Push(const T& item) {
    if (Size() == static_cast<int>(items_.size())) return false;
    items_[static_cast<std::size_t>(++top_)] = item;
    return true;
  }
  // Top and Pop only when not empty.
  const T& Top() const { return items_[static_cast<std::size_t>(top_)]; }
  T Pop() { return items_[static_cast<std::size_t>(top_--)]; }

 private:
  std::vector<T> items_;
  int top_ = -1;
};

}  // namespace vkt
