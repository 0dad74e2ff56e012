"""Reference model of the fixed-point maths: the steps as the functions were designed, in plain
Python integers, plus a test of whether those steps are sound for an input (no 32-bit wrap, no
endless loop, a series that converges to the right value). Where they are sound the library must
agree bit for bit; elsewhere the checker holds it to error bounds against the math module.

Values are raw integers: real = raw / 2^17."""

import math

ONE = 1 << 17
E = 2.718281828459045
TWO_PI, PI, HALF_PI = 823881, 411941, 205970  # 44/7, 22/7, 11/7 rounded to the nearest step
ATAN_STEP = [5898240, 3481927, 1839726, 933888, 468713, 234618,
             117309, 58720, 29360, 14680, 7340, 3670]
ATAN_HALF = [2949120, 1740963, 919863, 466944, 234356, 117309,
             58654, 29360, 14680, 7340, 3670, 1835]
INT32_MIN, INT32_MAX = -(1 << 31), (1 << 31) - 1


class Unsound(Exception):
    """The designed steps wrap, loop without end or leave the format for this input."""


def fits(v):
    return INT32_MIN <= v <= INT32_MAX


def checked(v):
    if not fits(v):
        raise Unsound()
    return v


def mul(a, b):
    return checked((a * b) >> 17)  # Python's >> floors, as the format's product does


def tdiv(a, b):
    """Integer division truncating toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def sqrt(a, cap=10000):
    if a <= 0:
        return 0
    x, t = a >> 1, a >> 9
    for _ in range(cap):
        e = checked(((x * x) >> 17) - a)
        x = x - (tdiv(e << 17, 2 * x) if x else 0)
        if -t <= e <= t:
            return within_one_step(a, x)
    raise Unsound()


def within_one_step(a, x):
    # From 0.25 up the stopped iteration is pulled to the floor root or one above it.
    if a < ONE // 4:
        return x
    floor_root = math.isqrt(a << 17)
    return min(max(x, floor_root), floor_root + 1)


def log(a, cap=1000):
    if a == 0:
        return -1
    if a == ONE:
        return 0
    if a < ONE // 2:
        raise Unsound()  # negative (diverges) or too close to 0 (converges too slowly)
    k = 0
    while abs(a) > ONE:
        a = int(a / E)
        k += 1
    t = a - ONE
    s = term = t
    for n in range(2, cap):
        term = checked(-mul(term, t))
        q = tdiv(term, n)
        s = checked(s + q)
        if q == 0:
            return checked(s + k * ONE)
    raise Unsound()


def exp(a):
    if a < -ONE:
        raise Unsound()  # the alternating series loses its precision below -1.0
    s = term = ONE
    k = 1
    while True:
        term = mul(tdiv(a, k), term)
        s = checked(s + term)
        k += 1
        if term == 0:
            return s


def pow(a, b):
    L = log(abs(a)) if a != 0 else None
    if L is None or abs(a) < ONE // 2:
        raise Unsound()  # base 0 meets the logarithm's -1; small bases see the log's limits
    r = exp(mul(b, L))
    return -r if a < 0 and (b >> 17) & 1 else r


def sin(a):
    x = a % TWO_PI if a >= 0 else -((-a) % TWO_PI)  # remainder with the sign of a
    if x < 0:
        x += TWO_PI
    negate = x > PI
    if negate:
        x -= PI
    if x > HALF_PI:
        x = HALF_PI - (x - HALF_PI)
    x2 = mul(x, x)
    x3 = mul(x2, x)
    x4 = mul(x3, x)
    x5 = mul(x4, x)
    r = x - tdiv(x3, 6) + tdiv(x5, 120)
    return -r if negate else r


def cos(a):
    return sin(a + HALF_PI)


def tan(a):
    c = cos(a)
    return 0 if c == 0 else checked(tdiv(sin(a) << 17, c))


def atan2(p, q):
    """Shift-and-add arctangent with the quarter-turn fold of +90 degrees."""
    if p == 0 and q == 0:
        return 0
    if abs(p) >= 1 << 30 or abs(q) >= 1 << 30:
        raise Unsound()  # the 32-bit rotation could overflow
    ang = 0
    if p < 0:
        p, q, ang = -p, -q, -180 * ONE
    if q < 0:
        A, B, ang = p, -q, ang + 90 * ONE
    else:
        A, B = q, p
    while (A | B) < 0x20000:
        A, B = A << 1, B << 1
    h, last = 0, None
    for k in range(12):
        if B > A >> k:
            A, B = A + (B >> k), B - (A >> k)
            ang += ATAN_STEP[k]
            h, last = ATAN_HALF[k], k
    if last not in (None, 11):
        raise Unsound()  # half of a coarse last step overshoots the angle left over
    return ang + h


def to_str(a):
    sign = '-' if a < 0 else ''
    m = -a if a < 0 else a
    weights = [7, 15, 30, 61, 122, 244, 488, 976, 1953, 3906, 7812, 15625, 31250, 62500,
               125000, 250000, 500000]
    frac = sum(w for bit, w in enumerate(weights) if m >> bit & 1)
    return sign + str((m >> 17) % 10) + '.' + '%06d' % frac
