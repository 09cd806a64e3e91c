#pragma once
// Included by Vector.h, after Vector itself.

#include <cstddef>
#include <utility>

#include "display/Vector.h"

namespace display {

// A Vector's numbers as they were when taken. While the vector stays
// unchanged the snapshot reads the vector's own storage; before the vector's
// first change it hands the snapshot the numbers: a copy into the snapshot's
// own storage, kept between uses, or, when the vector is being emptied, the
// storage itself in exchange for the snapshot's. Storage lent that way goes
// back to the vector when the snapshot is released before anything else
// changed the vector, so a list emptied and refilled every frame keeps
// writing into the same (cache-warm) storage. Not copyable; moving one keeps
// it linked to its vector.
template <class T>
class VectorSnapshot {
 public:
  VectorSnapshot() = default;
  VectorSnapshot(const VectorSnapshot&) = delete;
  VectorSnapshot& operator=(const VectorSnapshot&) = delete;
  VectorSnapshot(VectorSnapshot&& other) noexcept
      : source_(other.source_),
        previous_(other.previous_),
        next_(other.next_),
        kept_(std::move(other.kept_)),
        data_(other.data_),
        length_(other.length_),
        lent_(other.lent_) {
    // A moved std::vector keeps its buffer, so `data_` stays valid either way.
    if (source_) {
      (previous_ ? previous_->next_ : source_->snapshots_) = this;
      if (next_) next_->previous_ = this;
    }
    other.source_ = nullptr;
    other.previous_ = other.next_ = nullptr;
    other.data_ = nullptr;
    other.length_ = 0;
    other.lent_ = false;
  }
  VectorSnapshot& operator=(VectorSnapshot&&) = delete;
  ~VectorSnapshot() { release(); }

  // Takes `source`'s numbers as they are now.
  void take(Vector<T>& source) {
    release();
    source_ = &source;
    next_ = source.snapshots_;
    if (next_) next_->previous_ = this;
    source.snapshots_ = this;
    data_ = source.items_.data();
    length_ = source.items_.size();
  }
  // Forgets the numbers; the vector no longer hands anything over to this one.
  void release() {
    if (source_) {
      // Still linked after lending its storage: nothing changed the emptied
      // vector since, so it takes its storage back.
      if (lent_ && source_->items_.empty()) {
        source_->items_.swap(kept_);
        source_->items_.clear();
      }
      unlink();
    }
    data_ = nullptr;
    length_ = 0;
  }

  std::size_t length() const { return length_; }
  bool empty() const { return length_ == 0; }
  const T* data() const { return data_; }
  T operator[](std::size_t i) const { return data_[i]; }
  // Whether the numbers are still read from the vector's storage (nothing
  // was copied or exchanged yet).
  bool readsInPlace() const { return source_ != nullptr && !lent_; }

 private:
  friend class Vector<T>;

  void unlink() {
    (previous_ ? previous_->next_ : source_->snapshots_) = next_;
    if (next_) next_->previous_ = previous_;
    source_ = nullptr;
    previous_ = next_ = nullptr;
    lent_ = false;
  }

  Vector<T>* source_ = nullptr;
  VectorSnapshot* previous_ = nullptr;
  VectorSnapshot* next_ = nullptr;
  typename Vector<T>::Storage kept_;
  const T* data_ = nullptr;
  std::size_t length_ = 0;
  // `kept_` holds the linked vector's former storage, taken when it was emptied.
  bool lent_ = false;
};

template <class T>
void Vector<T>::handOverAll(bool emptying) {
  // One snapshot may take the storage about to be emptied, when its own is
  // at least as large (so the vector's room never shrinks); the others copy
  // first. Those already holding lent storage need nothing more.
  VectorSnapshot<T>* borrower = nullptr;
  while (VectorSnapshot<T>* snapshot = snapshots_) {
    const bool held = snapshot->lent_;
    snapshot->unlink();
    if (held) continue;
    if (emptying && !borrower && snapshot->kept_.capacity() >= items_.capacity()) {
      borrower = snapshot;
      continue;
    }
    // Room for all the vector may hold, so that next time it can exchange.
    snapshot->kept_.reserve(items_.capacity());
    snapshot->kept_.assign(items_.begin(), items_.end());
    snapshot->data_ = snapshot->kept_.data();
  }
  if (!borrower) return;
  borrower->kept_.swap(items_);
  borrower->data_ = borrower->kept_.data();
  // Stays linked, to give the storage back on release.
  borrower->source_ = this;
  borrower->lent_ = true;
  snapshots_ = borrower;
}

}  // namespace display
