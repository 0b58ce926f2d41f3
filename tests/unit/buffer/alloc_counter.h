// Counts every allocation made through the global operator new of the
// buffer test program (alloc_counter.cpp replaces it), so a test can show
// that editing allocates nothing after start-up:
//
//   alloc_counter::scope counted;
//   ... operations ...
//   EXPECT_EQ(counted.allocations(), 0);
#pragma once

namespace alloc_counter {

// Allocations since the program started.
long total();

// Allocations made while the scope lives.
class scope {
 public:
  scope() : start_(total()) {}
  long allocations() const { return total() - start_; }

 private:
  long start_;
};

}  // namespace alloc_counter
