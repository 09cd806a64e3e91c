// Path finding of BkBaseTilemap: a breadth-first flood of step counts from
// the start tile over free tiles, a walk back from the end tile along falling
// counts, and clean-ups that drop points adding nothing to the route's shape.
#include <cmath>
#include <utility>

#include "brindlekit/math/BkPoint.h"
#include "brindlekit/tile/BkBaseTilemap.h"

namespace brindlekit {

namespace {

constexpr int32_t kSolid = -2;
constexpr int32_t kUnreached = -1;

// The neighbours of a position that exist on a w x h map.
struct Steps {
  bool up;
  bool right;
  bool down;
  bool left;
};

Steps stepsFrom(int32_t column, int32_t row, int32_t w, int32_t h) {
  return {row > 0, column < w - 1, row < h - 1, column > 0};
}

// The rule as given: anything that is not one of the other two acts as free.
BkTilePathDiagonals diagonalRule(int32_t policy) {
  if (policy == static_cast<int32_t>(BkTilePathDiagonals::NO_DIAGONALS)) return BkTilePathDiagonals::NO_DIAGONALS;
  if (policy == static_cast<int32_t>(BkTilePathDiagonals::CLEAR_DIAGONALS)) {
    return BkTilePathDiagonals::CLEAR_DIAGONALS;
  }
  return BkTilePathDiagonals::FREE_DIAGONALS;
}

}  // namespace

std::optional<BkBaseTilemap::Path> BkBaseTilemap::findPath(const rt::Ref<BkPoint>& start, const rt::Ref<BkPoint>& end,
                                                           bool simplify, bool raySimplify, int32_t diagonalPolicy) {
  const int32_t startIndex = getTileIndexByCoords(start);
  const int32_t endIndex = getTileIndexByCoords(end);
  // A point off the map has no tile to start from or to reach.
  const int64_t count = static_cast<int64_t>(widthInTiles) * heightInTiles;
  if (startIndex < 0 || endIndex < 0 || startIndex >= count || endIndex >= count) return std::nullopt;
  if (tileIsSolid(getTileByIndex(startIndex)) || tileIsSolid(getTileByIndex(endIndex))) return std::nullopt;
  const std::optional<Numbers> distances = computePathDistance(startIndex, endIndex, diagonalPolicy, true);
  if (!distances) return std::nullopt;
  Path points;
  walkPath(*distances, endIndex, points);
  points.back()->set(start->x(), start->y());
  start->putWeak();
  points.front()->set(end->x(), end->y());
  end->putWeak();
  if (simplify) simplifyPath(points);
  if (raySimplify) raySimplifyPath(points);
  Path route;
  for (auto it = points.rbegin(); it != points.rend(); ++it) {
    if (*it) route.push_back(std::move(*it));
  }
  return route;
}

std::optional<BkBaseTilemap::Numbers> BkBaseTilemap::computePathDistance(int32_t startIndex, int32_t endIndex,
                                                                         int32_t diagonalPolicy, bool stopOnEnd) {
  const int32_t w = widthInTiles;
  const int32_t h = heightInTiles;
  const int32_t mapSize = w > 0 && h > 0 ? w * h : 0;
  // A start outside the map has no distances; refused before the array of
  // them is made (writing there would grow it to the start's index).
  if (startIndex < 0 || startIndex >= mapSize) return std::nullopt;
  Numbers distances(static_cast<size_t>(mapSize), kUnreached);
  for (int32_t i = 0; i < mapSize; ++i) {
    if (tileIsSolid(getTileByIndex(i))) distances[static_cast<size_t>(i)] = kSolid;
  }
  writeAt(distances, startIndex, 0);
  const BkTilePathDiagonals rule = diagonalRule(diagonalPolicy);
  auto inside = [&](int64_t at) { return at >= 0 && at < static_cast<int64_t>(distances.size()); };
  auto isUnreached = [&](int64_t at) { return inside(at) && distances[static_cast<size_t>(at)] == kUnreached; };
  // An orthogonal neighbour outside the array does not block a diagonal.
  auto isSolid = [&](int64_t at) { return inside(at) && distances[static_cast<size_t>(at)] == kSolid; };

  std::vector<int32_t> frontier{startIndex};
  std::vector<int32_t> next;
  int32_t distance = 1;
  bool foundEnd = false;
  while (!frontier.empty()) {
    next.clear();
    for (const int32_t p : frontier) {
      if (p == endIndex) {
        foundEnd = true;
        if (stopOnEnd) {
          next.clear();
          break;
        }
      }
      const int32_t column = columnOf(p);
      const Steps steps = stepsFrom(column, p / w, w, h);
      auto reach = [&](bool exists, int32_t at) {
        if (!exists || !isUnreached(at)) return;
        distances[static_cast<size_t>(at)] = distance;
        next.push_back(at);
      };
      reach(steps.up, p - w);
      reach(steps.right, p + 1);
      reach(steps.down, p + w);
      reach(steps.left, p - 1);
      if (rule == BkTilePathDiagonals::NO_DIAGONALS) continue;
      const bool clear = rule == BkTilePathDiagonals::CLEAR_DIAGONALS;
      auto reachDiagonal = [&](bool exists, int32_t at, int32_t besideA, int32_t besideB) {
        if (clear && exists && (isSolid(besideA) || isSolid(besideB))) return;
        reach(exists, at);
      };
      reachDiagonal(steps.up && steps.right, p - w + 1, p - w, p + 1);
      reachDiagonal(steps.down && steps.right, p + w + 1, p + w, p + 1);
      reachDiagonal(steps.down && steps.left, p + w - 1, p + w, p - 1);
      reachDiagonal(steps.up && steps.left, p - w - 1, p - w, p - 1);
    }
    std::swap(frontier, next);
    ++distance;
  }
  if (!foundEnd) return std::nullopt;
  return distances;
}

void BkBaseTilemap::walkPath(const Numbers& distances, int32_t start, Path& points) {
  const int32_t w = widthInTiles;
  const int32_t h = heightInTiles;
  int32_t p = start;
  // Each step goes to a strictly lower count, so the walk ends.
  while (true) {
    points.push_back(getTileCoordsByIndex(p, true));
    const int32_t here = readAt(distances, p);
    if (here == 0) return;
    const int32_t column = columnOf(p);
    const Steps s = stepsFrom(column, p / w, w, h);
    const std::pair<bool, int32_t> candidates[] = {
        {s.up, p - w},
        {s.right, p + 1},
        {s.down, p + w},
        {s.left, p - 1},
        {s.up && s.right, p - w + 1},
        {s.down && s.right, p + w + 1},
        {s.down && s.left, p + w - 1},
        {s.up && s.left, p - w - 1},
    };
    int32_t nextPosition = -1;
    for (const auto& [exists, at] : candidates) {
      const int32_t count = readAt(distances, at);
      if (exists && at >= 0 && count >= 0 && count < here) {
        nextPosition = at;
        break;
      }
    }
    if (nextPosition < 0) return;
    p = nextPosition;
  }
}

void BkBaseTilemap::simplifyPath(Path& points) {
  if (points.size() < 3) return;
  BkPoint* last = points.front().get();
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    BkPoint* node = points[i].get();
    const BkPoint* next = points[i + 1].get();
    if (!node || !next || !last) continue;
    const double slope1 = (node->x() - last->x()) / (node->y() - last->y());
    const double slope2 = (node->x() - next->x()) / (node->y() - next->y());
    if (last->x() == next->x() || last->y() == next->y() || slope1 == slope2) {
      points[i] = nullptr;
    } else {
      last = node;
    }
  }
}

// From a kept point, a ray that reaches a later point without hitting a
// solid tile makes every point in between redundant: the route may go
// straight there.
void BkBaseTilemap::raySimplifyPath(Path& points) {
  if (points.empty()) return;
  size_t source = 0;
  size_t candidate = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    if (!points[i]) continue;
    if (ray(points[source], points[i])) {
      if (candidate != source) points[candidate] = nullptr;
    } else {
      source = candidate;
    }
    candidate = i;
  }
}

}  // namespace brindlekit
