/*
 * Feeds hand-made diagonals to the finder and checks which pairs it reports, covering both slopes,
 * segments walked in either direction and a route meeting itself.
 */
#include "model/geometry/crossings.h"

#include <gtest/gtest.h>

namespace {

TEST(CrossingsTest, OppositeSlopesInOneSquareCross) {
  CrossingFinder finder(10);
  finder.add_diagonal(1, {2, 2}, {1, 3});  // falling through the square (1,2)
  // Walked towards the origin, so the square's corner is the step's end, not its start.
  finder.add_diagonal(0, {2, 3}, {0, 1});  // rising through (1,2) and (0,1)
  finder.add_diagonal(2, {5, 5}, {7, 7});  // alone
  const std::vector<Crossing> found = finder.crossings();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(crossing_text(found[0]), "routes 1 and 2 cross between (1,2) and (2,3)");
}

TEST(CrossingsTest, SameSlopeOrNeighbouringSquaresDoNotCross) {
  CrossingFinder finder(10);
  finder.add_diagonal(0, {0, 0}, {3, 3});
  // Uses squares (1,0), (2,1) and (3,2), none of them on route 0's diagonal.
  finder.add_diagonal(1, {1, 0}, {4, 3});  // parallel, one square over
  finder.add_diagonal(2, {5, 0}, {4, 1});  // falling, next to route 1's last step
  EXPECT_TRUE(finder.crossings().empty());
  EXPECT_EQ(CrossingFinder::diagonal_steps({0, 0}, {3, 0}), 0);
  EXPECT_EQ(CrossingFinder::diagonal_steps({0, 5}, {3, 2}), 3);
}

TEST(CrossingsTest, ARouteCrossingItselfIsNamedTwice) {
  CrossingFinder finder(10);
  finder.add_diagonal(4, {3, 3}, {4, 4});
  finder.add_diagonal(4, {4, 3}, {3, 4});
  const std::vector<Crossing> found = finder.crossings();
  // One crossing is found; the route fills both places of the pair.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(crossing_text(found[0]), "routes 5 and 5 cross between (3,3) and (4,4)");
}

}  // namespace
