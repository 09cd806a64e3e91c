// The shared number vector: storage kept when shrinking, zeros wherever it
// grows by itself, and the caller's numbers where it grows for the caller.
#include <gtest/gtest.h>

#include <vector>

#include "display/Vector.h"

namespace {

using display::FloatVector;

TEST(VectorTest, GrowingPadsWithZerosEvenOverStorageThatHeldNumbers) {
  FloatVector v;
  double* written = v.extend(6);
  for (int i = 0; i < 6; ++i) written[i] = 7 + i;
  EXPECT_EQ(v.items(), (std::vector<double>{7, 8, 9, 10, 11, 12}));

  // Emptied: the storage still holds 7 … 12, but nothing shows through.
  v.setLength(0);
  v.setLength(3);
  EXPECT_EQ(v.items(), (std::vector<double>{0, 0, 0}));
  v.set(5, 1);
  EXPECT_EQ(v.items(), (std::vector<double>{0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(v.get(9), 0);

  double* more = v.extend(2);
  more[0] = 4;
  more[1] = 5;
  EXPECT_EQ(v.items(), (std::vector<double>{0, 0, 0, 0, 0, 1, 4, 5}));
  EXPECT_EQ(FloatVector(3).items(), (std::vector<double>{0, 0, 0}));
}

}  // namespace
