/// Small complex and floating-point helpers of the calculator and the eigenvalue routines.
#pragma once

#include "automata/number_text.h"

namespace tavrik {

/// The principal square root.
ComplexValue complexSqrt(double re, double im);

/// One root of A x^2 + B x + C = 0 for complex coefficients, in the form 2C / (-B -+ sqrt(B^2 - 4AC)) that does not
/// cancel. 0 when that denominator is 0.
ComplexValue complexQuadRoot(ComplexValue a, ComplexValue b, ComplexValue c);

/// sqrt(a^2 + b^2) without overflow.
double hypot2(double a, double b);

/// The quotient a / b by Smith's method; nothing when b is 0.
bool complexDiv(ComplexValue a, ComplexValue b, ComplexValue& quotient);

/// The smallest power of two eps with 1 + eps > 1.
double machineEpsilon();

/// The radix of the floating-point numbers.
int floatRadix();

} // namespace tavrik
