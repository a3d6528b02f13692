/*
 * Converts between prices and horizontal positions on a two-handled range slider. The bounds,
 * width and optional price points are shared state, and their setters emit changed() only when the
 * stored value differs. leftX() and rightX() place the handles, while the drag and step methods
 * return a proposed value and leave storing it to the caller. When price points exist, dragging
 * and stepping land on them; otherwise dragging is continuous and stepping goes by whole units.
 * Nearly all the arithmetic depends on hasSpan(), which rules out an empty range or unusable
 * width.
 */
#include "RangeSliderLogic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tarvo {

RangeSliderLogic::RangeSliderLogic(QObject *parent)
    : QObject(parent)
{
}

// Drops the fraction towards zero, so 19.9 becomes 19 and -19.9 becomes -19; NaN and the
// infinities become 0.
qint64 RangeSliderLogic::toBound(double value)
{
    // Prices far outside any real range would overflow the cast; they are held at ±2^53.
    constexpr double limit = 9007199254740992.0;
    if (!std::isfinite(value))
        return 0;
    return qint64(std::trunc(std::clamp(value, -limit, limit)));
}

void RangeSliderLogic::setLowerBound(double bound)
{
    const qint64 value = toBound(bound);
    if (value == m_lowerBound)
        return;
    m_lowerBound = value;
    Q_EMIT changed();
}

void RangeSliderLogic::setUpperBound(double bound)
{
    const qint64 value = toBound(bound);
    if (value == m_upperBound)
        return;
    m_upperBound = value;
    Q_EMIT changed();
}

void RangeSliderLogic::setPricePoints(const QList<qreal> &points)
{
    if (points == m_pricePoints)
        return;
    m_pricePoints = points;
    Q_EMIT changed();
}

void RangeSliderLogic::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    Q_EMIT changed();
}

void RangeSliderLogic::setLowerValue(double value)
{
    if (value == m_lowerValue)
        return;
    m_lowerValue = value;
    Q_EMIT changed();
}

void RangeSliderLogic::setUpperValue(double value)
{
    if (value == m_upperValue)
        return;
    m_upperValue = value;
    Q_EMIT changed();
}

bool RangeSliderLogic::hasSpan() const
{
    return m_upperBound > m_lowerBound && m_width > 0 && std::isfinite(m_width);
}

// Pixels per unit of price: bounds 50 to 250 over a width of 400 give 2, so leftX(100) is 100.
// Callers check hasSpan() first, since equal bounds would divide by zero.
double RangeSliderLogic::stepWidth() const
{
    return m_width / double(m_upperBound - m_lowerBound);
}

// std::clamp needs the lower bound not to exceed the upper, so this may only be called once
// hasSpan() holds.
float RangeSliderLogic::clampedPoint(qreal point) const
{
    return std::clamp(float(point), float(m_lowerBound), float(m_upperBound));
}

double RangeSliderLogic::leftX(double lowerValue) const
{
    if (!hasSpan())
        return 0.0;
    return double(float(lowerValue) - float(m_lowerBound)) * stepWidth();
}

double RangeSliderLogic::rightX(double upperValue) const
{
    // Without a span the right handle rests at the end of the track, or at 0 when the width is
    // negative or not finite.
    if (!hasSpan())
        return std::max(0.0, std::isfinite(m_width) ? m_width : 0.0);
    return double(float(upperValue) - float(m_lowerBound)) * stepWidth();
}

QList<qreal> RangeSliderLogic::pricePointPositions() const
{
    QList<qreal> positions;
    if (!hasSpan())
        return positions;
    const float lower = float(m_lowerBound);
    const float span = float(m_upperBound) - lower;
    positions.reserve(m_pricePoints.size());
    // With bounds 50 to 250 and width 400, a point at 100 lies at 100, and one at 300 is held to
    // 250 and lies at 400. Positions keep the order of the points, so nearestPricePoint() can use
    // one index for both lists.
    for (const qreal point : m_pricePoints)
        positions.append(double((clampedPoint(point) - lower) / span) * m_width);
    return positions;
}

double RangeSliderLogic::nearestPricePoint(double x) const
{
    const QList<qreal> positions = pricePointPositions();
    if (positions.isEmpty())
        return double(m_lowerBound);
    qsizetype best = 0;
    for (qsizetype i = 1; i < positions.size(); ++i) {
        // The strict comparison keeps the earlier point on a tie: for positions 100 and 200, an x
        // of 150 picks whichever comes first in the list.
        if (std::fabs(positions[i] - x) < std::fabs(positions[best] - x))
            best = i;
    }
    return double(clampedPoint(m_pricePoints[best]));
}

double RangeSliderLogic::lowerAfterDrag(double x, double lowerValue, double upperValue) const
{
    if (!hasSpan())
        return lowerValue;
    float candidate;
    if (!m_pricePoints.isEmpty()) {
        candidate = float(nearestPricePoint(std::isnan(x) ? 0.0 : x));
    } else {
        const double held = std::isnan(x) ? 0.0 : std::min(m_width, std::max(0.0, x));
        candidate = float(m_lowerBound) + float(held / stepWidth());
    }
    // A candidate beyond the upper value is refused, not held there, so the handle keeps its old
    // value. Meeting the upper value exactly is allowed.
    return candidate <= float(upperValue) ? double(candidate) : lowerValue;
}

double RangeSliderLogic::upperAfterDrag(double x, double lowerValue, double upperValue) const
{
    if (!hasSpan())
        return upperValue;
    float candidate;
    if (!m_pricePoints.isEmpty()) {
        candidate = float(nearestPricePoint(std::isnan(x) ? m_width : x));
    } else {
        const double left = leftX(lowerValue);
        // Holding x at the lower handle stops the upper one there: with bounds 50 to 250, width
        // 400 and a lower value of 100, an x of 40 is held at 100 and gives 50 + 50 = 100.
        const double held = std::isnan(x) ? left : std::min(m_width, std::max(left, x));
        candidate = std::min(float(m_upperBound), float(m_lowerBound) + float(held / stepWidth()));
    }
    // Both sides are compared as float because the candidate has already been rounded:
    // float(19.99) is slightly below the double 19.99 and would otherwise be refused as lying
    // under an equal lower value.
    return candidate >= float(lowerValue) ? double(candidate) : upperValue;
}

double RangeSliderLogic::steppedValue(double value, int direction) const
{
    if (!hasSpan() || direction == 0 || std::isnan(value))
        return value;
    const float from = float(value);
    if (!m_pricePoints.isEmpty()) {
        std::optional<float> next;
        // All points are scanned, so they need not be sorted: from 110 upwards, points 100, 180
        // and 120 give 120. With no point further on, the value stays as it is.
        for (const qreal point : m_pricePoints) {
            const float p = clampedPoint(point);
            if (direction > 0 && p > from && (!next || p < *next))
                next = p;
            else if (direction < 0 && p < from && (!next || p > *next))
                next = p;
        }
        return next ? double(*next) : value;
    }
    // Moves to the next whole number strictly beyond the value: upwards 12.5 and 12 both give 13,
    // downwards 12.5 gives 12 and 12 gives 11.
    const double whole = direction > 0 ? std::floor(value) + 1 : std::ceil(value) - 1;
    return std::clamp(whole, double(m_lowerBound), double(m_upperBound));
}

} // namespace tarvo
