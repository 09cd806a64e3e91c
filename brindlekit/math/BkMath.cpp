#include "brindlekit/math/BkMath.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "brindlekit/BkG.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/math/Int32.h"
#include "runtime/Error.h"

namespace brindlekit {

double BkMath::bound(double value, std::optional<double> min, std::optional<double> max) {
  double lower = (min && value < *min) ? *min : value;
  return (max && lower > *max) ? *max : lower;
}

bool BkMath::inBounds(double value, std::optional<double> min, std::optional<double> max) {
  return (!min || value >= *min) && (!max || value <= *max);
}

double BkMath::lerp(double a, double b, double ratio) { return (b - a) * ratio + a; }

double BkMath::remapToRange(double value, double start1, double stop1, double start2,
                            double stop2) {
  return (stop2 - start2) / (stop1 - start1) * (value - start1) + start2;
}

double BkMath::roundDecimal(double value, int32_t precision) {
  // Repeated multiplication, not pow(): the products must match bit for bit.
  // Once the factor is infinite further steps change nothing, so a huge
  // precision does not spin for billions of steps.
  double mult = 1;
  for (int32_t i = 0; i < precision && std::isfinite(mult); ++i) mult *= 10;
  return std::floor(value * mult + 0.5) / mult;
}

int32_t BkMath::maxAdd(int32_t value, int32_t amount, int32_t max, int32_t min) {
  int32_t sum = addInt32(value, amount);
  if (sum > max) return max;
  if (sum <= min) return min;
  return sum;
}

int32_t BkMath::wrap(int32_t value, int32_t min, int32_t max) {
  int32_t range = addInt32(subtractInt32(max, min), 1);
  if (range == 0) throw rt::Error("Mod by 0 Error.");
  if (value < min) {
    double turns = static_cast<double>(subtractInt32(min, value)) / range + 1;
    value = addInt32(value, multiplyInt32(range, toInt32(turns)));
  }
  // In 64 bits the remainder is defined even for INT32_MIN % -1.
  int64_t offset = static_cast<int64_t>(subtractInt32(value, min));
  return addInt32(min, static_cast<int32_t>(offset % range));
}

int32_t BkMath::absInt(int32_t n) { return n < 0 ? negateInt32(n) : n; }

int32_t BkMath::minInt(int32_t a, int32_t b) { return a < b ? a : b; }

int32_t BkMath::maxInt(int32_t a, int32_t b) { return a > b ? a : b; }

bool BkMath::isEven(double n) { return (toInt32(n) & 1) == 0; }

bool BkMath::isOdd(double n) { return (toInt32(n) & 1) == 1; }

int32_t BkMath::signOf(double n) { return n < 0 ? -1 : 1; }

bool BkMath::sameSign(double a, double b) { return signOf(a) == signOf(b); }

int32_t BkMath::numericComparison(double num1, double num2) {
  if (num2 > num1) return -1;
  if (num2 < num1) return 1;
  return 0;
}

bool BkMath::equal(double a, double b, double diff) { return std::fabs(a - b) <= diff; }

int32_t BkMath::getDecimals(double n) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", n);
  const char* point = std::strchr(text, '.');
  if (!point) return 0;
  return static_cast<int32_t>(std::strlen(point + 1));
}

double BkMath::fastSin(double n) { return foldedSinPolynomial(n * 0.3183098862); }

double BkMath::fastCos(double n) { return foldedSinPolynomial((n + 1.570796327) * 0.3183098862); }

// n is the angle in half turns. Whole even numbers of half turns are folded
// away, then a cubic stands in for the sine on [-1, 1].
double BkMath::foldedSinPolynomial(double n) {
  if (n > 1) {
    n -= toInt32(std::ceil(n)) & ~1;
  } else if (n < -1) {
    n += toInt32(std::ceil(-n)) & ~1;
  }
  if (n > 0) return n * (3.1 + n * (0.5 + n * (3.6 * n - 7.2)));
  return n * (3.1 - n * (0.5 + n * (3.6 * n + 7.2)));
}

double BkMath::sinh(double n) { return (std::exp(n) - std::exp(-n)) * 0.5; }

double BkMath::dotProduct(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }

double BkMath::vectorLength(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

bool BkMath::pointInCoordinates(double pointX, double pointY, double rectX, double rectY,
                                double rectWidth, double rectHeight) {
  return pointX >= rectX && pointX <= rectX + rectWidth && pointY >= rectY &&
         pointY <= rectY + rectHeight;
}

BkMouseScreenPosition BkMouseScreenPosition::current() {
  if (!BkG::mouse) return {};
  return {static_cast<double>(BkG::mouse->screenX), static_cast<double>(BkG::mouse->screenY)};
}

bool BkMath::mouseInBkRect(bool useWorldCoords, const BkRect* rect) {
  if (!rect) return true;
  if (useWorldCoords) {
    // The world position is whole already; without a mouse it is (0, 0).
    const double x = BkG::mouse ? BkG::mouse->x : 0;
    const double y = BkG::mouse ? BkG::mouse->y : 0;
    return pointInBkRect(x, y, *rect);
  }
  const BkMouseScreenPosition screen = BkMouseScreenPosition::current();
  return pointInBkRect(screen.screenX, screen.screenY, *rect);
}

bool BkMath::pointInBkRect(double pointX, double pointY, const BkRect& rect) {
  return pointInCoordinates(pointX, pointY, rect.x, rect.y, rect.width, rect.height);
}

}  // namespace brindlekit
