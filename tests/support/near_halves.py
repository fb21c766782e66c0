#!/usr/bin/env python3
"""Finds the hardest conversions for the number tests: values that lie extremely close to
a rounding half, on either side.

format: Extended values m * 2^f (2^63 <= m < 2^64) whose 16-digit scaling m * 2^f * 10^-q
        lies next to a whole number plus one half.
parse:  18-digit decimals w * 10^e whose value lies next to the half-way point between two
        neighbouring Extended values.

For each pair of exponents the wanted factor (m or w) makes factor * alpha come close to
k + 1/2 for a fixed rational alpha. The factors with that property are the points of a
two-dimensional lattice near a target; a Lagrange-reduced basis and Babai's rounding find
all of them in a small box. alpha is cut to 256 bits for the search, and every case found is
measured again with exact rationals.

Prints C++ table rows, those above the half, an empty line, those below, each with its
distance from the half in units of the fast paths' 128-bit products:
`python3 tests/support/near_halves.py format|parse [count]`.
"""
import math
import sys
from fractions import Fraction
from multiprocessing import Pool

SEARCH_BITS = 256


def reduced_basis(b1, b2):
    """Lagrange reduction of a 2-D lattice basis; vectors are (x, y, m, k) with (x, y) the
    weighted coordinates and (m, k) the coefficients that make them."""
    def norm(v):
        return v[0] * v[0] + v[1] * v[1]

    def dot(u, v):
        return u[0] * v[0] + u[1] * v[1]

    if norm(b1) > norm(b2):
        b1, b2 = b2, b1
    while True:
        n1 = norm(b1)
        mu = (2 * dot(b1, b2) + n1) // (2 * n1)   # nearest integer
        b2 = tuple(c2 - mu * c1 for c1, c2 in zip(b1, b2))
        if norm(b2) >= n1:
            return b1, b2
        b1, b2 = b2, b1


def near_halves(alpha, low, high, window):
    """Factors x in [low, high] with |frac(x * alpha) - 1/2| < window (alpha a Fraction),
    as (x, signed distance) with the distance an exact Fraction."""
    if low > high:
        return []
    scale = 1 << SEARCH_BITS
    a = (alpha.numerator * scale // alpha.denominator) % scale   # alpha mod 1, cut
    b = scale
    # Point for (x, k): (x * u, 2 x a - (2 k + 1) b); target: x near the middle, y near 0.
    half_range = max((high - low) // 2, 1)
    u = max(1, (2 * b * window.numerator) // (window.denominator * half_range))
    r1, r2 = reduced_basis((u, 2 * a, 1, 0), (0, -2 * b, 0, 1))
    middle = (low + high) // 2
    target = (middle * u, b)
    det = r1[0] * r2[1] - r1[1] * r2[0]
    c1 = Fraction(target[0] * r2[1] - target[1] * r2[0], det)
    c2 = Fraction(r1[0] * target[1] - r1[1] * target[0], det)
    # enough multiples of each basis vector to cross the box, which is 2 * half_range * u wide
    side = 2 * half_range * u
    reach1 = min(200, side // math.isqrt(r1[0] ** 2 + r1[1] ** 2) + 2)
    reach2 = min(200, side // math.isqrt(r2[0] ** 2 + r2[1] ** 2) + 2)
    found = {}
    for i in range(round(c1) - reach1, round(c1) + reach1 + 1):
        for j in range(round(c2) - reach2, round(c2) + reach2 + 1):
            x = i * r1[2] + j * r2[2]
            if x < low or x > high:
                continue
            product = x * alpha
            distance = product - math.floor(product) - Fraction(1, 2)
            if abs(distance) < window:
                found[x] = distance
    return sorted(found.items())


def format_cases(f):
    """Near halves of m * 2^f * 10^-q at 16 digits, for the decades that binade touches."""
    cases = []
    first_decade = math.floor((f + 63) * math.log10(2))
    last_decade = math.floor((f + 64) * math.log10(2))
    for decade in range(first_decade - 1, last_decade + 2):
        q = decade - 15
        alpha = Fraction(2) ** f / Fraction(10) ** q
        # 10^15 <= m * alpha < 10^16 and 2^63 <= m < 2^64
        low = max(1 << 63, math.ceil(Fraction(10**15) / alpha))
        high = min((1 << 64) - 1, math.ceil(Fraction(10**16) / alpha) - 1)
        for m, distance in near_halves(alpha, low, high, Fraction(1, 1 << 66)):
            whole = math.floor(m * alpha)
            # the fast path's unit: the whole part and the fraction share 128 bits
            unit_bits = 128 - whole.bit_length()
            cases.append((float(distance * (1 << unit_bits)), m, f, q))
    return cases


def parse_cases(e):
    """Near halves between Extended neighbours of 18-digit w * 10^e."""
    cases = []
    ten = Fraction(10) ** e
    lowest = math.floor((17 + e) * math.log2(10)) - 65
    for g in range(lowest, lowest + 7):
        alpha = ten / Fraction(2) ** g
        # 2^63 <= w * alpha < 2^64 and 10^17 <= w < 10^18
        low = max(10**17, math.ceil(Fraction(1 << 63) / alpha))
        high = min(10**18 - 1, math.ceil(Fraction(1 << 64) / alpha) - 1)
        for w, distance in near_halves(alpha, low, high, Fraction(1, 1 << 56)):
            cases.append((float(distance * (1 << 64)), w, e))
    return cases


def pick(cases, count):
    """The closest `count` on each side of the half, and `count` more on each side just
    beyond the fast paths' reach of 4 units. Of the cases that are one value times a power
    of two or of ten, and so lie equally close, only the first is kept."""
    distinct = {}
    for case in sorted(cases, key=lambda c: c[1:]):
        distinct.setdefault(case[0], case)
    cases = list(distinct.values())
    above = sorted((c for c in cases if c[0] > 0), key=lambda c: c[0])
    below = sorted((c for c in cases if c[0] < 0), key=lambda c: -c[0])
    beyond_above = [c for c in above if c[0] >= 4][:count]
    beyond_below = [c for c in below if c[0] <= -4][:count]
    return above[:count] + beyond_above, below[:count] + beyond_below


def main():
    kind = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 12
    with Pool() as pool:
        if kind == "format":
            found = pool.map(format_cases, range(-16445, 16321), chunksize=64)
        else:
            exponents = list(range(-306, -27)) + list(range(28, 307))
            found = pool.map(parse_cases, exponents, chunksize=4)
    cases = [c for group in found for c in group]
    above, below = pick(cases, count)
    for case in above + [None] + below:
        if case is None:
            print()
            continue
        if kind == "format":
            units, m, f, q = case
            fraction = (m << 1) & ((1 << 64) - 1)
            row = f"0x1.{fraction:016x}p{f + 63:+d}L,"
        else:
            units, w, e = case
            row = f'"{w}E{e}",'
        print(f"    {row:<34}// {units:+.3f}")


if __name__ == "__main__":
    main()
