#include "automata/complex_numbers.h"

#include <algorithm>
#include <cmath>

namespace tavrik {
namespace {

/// Keeps a sum in a double before it is compared, whatever registers the compiler would use.
[[gnu::noinline]] bool gtOne(double x)
{
    const volatile double stored = x;
    return stored > 1;
}

} // namespace

ComplexValue complexSqrt(double re, double im)
{
    if (re == 0 && im == 0)
        return {0, 0};
    const double x = std::fabs(re);
    const double y = std::fabs(im);
    double w = 0;
    if (x >= y) {
        const double r = y / x;
        w = std::sqrt(x) * std::sqrt((1 + std::sqrt(1 + r * r)) / 2);
    } else {
        const double r = x / y;
        w = std::sqrt(y) * std::sqrt((r + std::sqrt(1 + r * r)) / 2);
    }
    if (re >= 0)
        return {w, im / (2 * w)};
    const double t = im >= 0 ? w : -w;
    return {im / (2 * t), t};
}

ComplexValue complexQuadRoot(ComplexValue a, ComplexValue b, ComplexValue c)
{
    // The roots stay the same when all coefficients are scaled alike. The largest is brought near 1 by a power of two,
    // which keeps every digit, so that the discriminant and the divisor below stay in the range of numbers.
    const double largest = std::max(
        {std::fabs(a.re), std::fabs(a.im), std::fabs(b.re), std::fabs(b.im), std::fabs(c.re), std::fabs(c.im)});
    if (std::isnormal(largest)) {
        const int exponent = std::ilogb(largest);
        for (ComplexValue* coefficient : {&a, &b, &c})
            *coefficient = {std::ldexp(coefficient->re, -exponent), std::ldexp(coefficient->im, -exponent)};
    }
    const ComplexValue disc{b.re * b.re - b.im * b.im - 4 * (a.re * c.re - a.im * c.im),
                            2 * b.re * b.im - 4 * (a.re * c.im + a.im * c.re)};
    const double h = hypot2(disc.re, disc.im);
    ComplexValue root{h + disc.re > 0 ? std::sqrt((h + disc.re) / 2) : 0,
                      h - disc.re > 0 ? std::sqrt((h - disc.re) / 2) : 0};
    if (disc.im < 0)
        root.im = -root.im;
    // Choose the sign that adds to B rather than cancels it.
    const bool alongB = root.re * b.re + root.im * b.im > 0;
    const ComplexValue q =
        alongB ? ComplexValue{-root.re - b.re, -root.im - b.im} : ComplexValue{root.re - b.re, root.im - b.im};
    const double o = q.re * q.re + q.im * q.im;
    if (o == 0)
        return {0, 0};
    if (ComplexValue quotient; !std::isnormal(o) && complexDiv({2 * c.re, 2 * c.im}, q, quotient))
        return quotient;
    return {2 * (c.re * q.re + c.im * q.im) / o, 2 * (c.im * q.re - c.re * q.im) / o};
}

double hypot2(double a, double b)
{
    a = std::fabs(a);
    b = std::fabs(b);
    if (a < b)
        std::swap(a, b);
    if (a == 0)
        return 0;
    if (b == 0)
        return a;
    const double ratio = b / a;
    return a * std::sqrt(1 + ratio * ratio);
}

bool complexDiv(ComplexValue a, ComplexValue b, ComplexValue& quotient)
{
    if (b.re == 0 && b.im == 0)
        return false;
    if (std::fabs(b.re) > std::fabs(b.im)) {
        const double q = b.im / b.re;
        const double e = b.re + b.im * q;
        quotient = {(a.re + a.im * q) / e, (a.im - a.re * q) / e};
    } else {
        const double q = b.re / b.im;
        const double e = b.re * q + b.im;
        quotient = {(a.re * q + a.im) / e, (a.im * q - a.re) / e};
    }
    return true;
}

double machineEpsilon()
{
    double eps = 1;
    while (gtOne(1 + eps))
        eps /= 2;
    return 2 * eps;
}

int floatRadix()
{
    volatile double a = 1;
    while ((a + 1) - a == 1)
        a = 2 * a;
    volatile double b = 1;
    while (a + b == a)
        b = 2 * b;
    return static_cast<int>((a + b) - a);
}

} // namespace tavrik
