#!/usr/bin/env python3
"""Checks the fixed-point functions of the model runtime against fxdpt_model.py and the math
module. Usage: check_fxdpt.py <block_probe>

For every function, a seeded spread of inputs over the whole int32 range: where the designed
steps are sound the result must equal the model bit for bit, elsewhere it must lie within the
function's error bound of the true value."""
import math
import pathlib
import random
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import fxdpt_model as model  # noqa: E402

ONE = model.ONE


def spread(rng, count, low=model.INT32_MIN, high=model.INT32_MAX):
    """Raw values with log-uniform magnitudes (so small values are as well covered as large
    ones), plus the ends of the range."""
    values = {low, high, 0, 1, -1, 2, ONE, -ONE}
    while len(values) < count:
        magnitude = int(2 ** rng.uniform(0, 31)) - 1
        v = magnitude if rng.random() < 0.5 else -magnitude
        if low <= v <= high:
            values.add(v)
    return sorted(values)


def run_probe(probe, requests):
    text = "".join(r + "\n" for r in requests)
    out = subprocess.run([probe], input=text, capture_output=True, text=True, check=True).stdout
    return out.splitlines()


def angle_error(r, t):
    d = abs(r - t) % 360.0
    return min(d, 360.0 - d)


# True value (raw units or degrees) and the allowed error of each function outside its sound
# range.
def sqrt_ok(a, r):
    if a <= 0:
        return r == 0
    # From 0.25 up the root is within one step of the exact root; below, where roots are wide
    # bands of raw values, its square in the format is within one step of the input.
    if a >= ONE // 4:
        return math.isqrt(a << 17) <= r <= math.isqrt(a << 17) + 1
    return abs(((r * r) >> 17) - a) <= 1


def log_ok(a, r):
    if a <= 0:
        return r == -1
    return abs(r - math.log(a / ONE) * ONE) <= 20


def log10_ok(a, r):
    if a <= 0:
        return r == -1
    return abs(r - math.log10(a / ONE) * ONE) <= 10


def exp_ok(a, r):
    t = math.exp(min(a / ONE, 20.0)) * ONE
    if t >= model.INT32_MAX:
        return r == model.INT32_MAX
    return abs(r - t) <= max(3.0, t * 2e-5)


def pow_ok(a, b, r):
    if a == 0:
        return r == (0 if b > 0 else ONE if b == 0 else model.INT32_MAX)
    mag = abs(a) / ONE
    t = math.exp(min((b / ONE) * math.log(mag), 20.0))
    if (b >> 17) & 1 and a < 0:  # the sign follows the parity of the whole part (floor)
        t = -t
    t *= ONE
    if abs(t) >= model.INT32_MAX:
        return abs(r) >= model.INT32_MAX
    # log error (20 raw) grows with the exponent; the product and exp add their own.
    return abs(r - t) <= abs(t) * (abs(b) / ONE + 1) * 3e-4 + 8


def atan2_ok(p, q, r):
    return angle_error(r / ONE, math.degrees(math.atan2(p, q))) <= 0.03


CHECKS = {
    "sqrt": (model.sqrt, sqrt_ok),
    "log": (model.log, log_ok),
    "log10": (None, log10_ok),
    "exp": (model.exp, exp_ok),
}


def main():
    probe = sys.argv[1]
    rng = random.Random(20240902)
    failures = []
    counts = {}

    def record(name, args, result, expected_fn, ok_fn):
        sound = False
        if expected_fn is not None:
            try:
                expected = expected_fn(*args)
                sound = True
            except model.Unsound:
                pass
        if sound and result != expected:
            failures.append(f"{name}{args}: {result}, model {expected}")
        elif not sound and not ok_fn(*args, result):
            failures.append(f"{name}{args}: {result} outside the error bound")
        counts.setdefault(name, [0, 0])[0 if sound else 1] += 1

    singles = spread(rng, 6000)
    # small raw values of sqrt and log, where the designed steps stop being sound
    singles += list(range(1, 600))
    for name, (expected_fn, ok_fn) in CHECKS.items():
        results = run_probe(probe, [f"fx {name} {a}" for a in singles])
        for a, r in zip(singles, results):
            record(name, (a,), int(r), expected_fn, ok_fn)

    angles = spread(rng, 4000)
    for name, fn in (("sin", model.sin), ("cos", model.cos), ("tan", model.tan)):
        results = run_probe(probe, [f"fx {name} {a}" for a in angles])
        for a, r in zip(angles, results):
            record(name, (a,), int(r), fn, lambda *_: False)
    # the polynomial itself, on a turn where 22/7 and pi barely differ
    turn = range(-3 * ONE, 3 * ONE, 997)
    sins = run_probe(probe, [f"fx sin {a}" for a in turn])
    for a, r in zip(turn, sins):
        if abs(int(r) / ONE - math.sin(a / ONE)) > 0.006:
            failures.append(f"sin({a}): {r} far from {math.sin(a / ONE) * ONE}")

    pairs = [(rng.choice(singles), rng.choice(singles)) for _ in range(6000)]
    pairs += [(int(rng.uniform(-4, 4) * ONE), int(rng.uniform(-8, 8) * ONE)) for _ in range(3000)]
    pairs += [(0, b) for b in (-ONE, 0, ONE, 3 * ONE)]
    for name, fn, ok in (("pow", model.pow, pow_ok), ("atan2", model.atan2, atan2_ok)):
        results = run_probe(probe, [f"fx {name} {a} {b}" for a, b in pairs])
        for (a, b), r in zip(pairs, results):
            record(name, (a, b), int(r), fn, ok)

    texts = run_probe(probe, [f"fxstr {a}" for a in singles])
    for a, line in zip(singles, texts):
        written, text = line.split()
        want = model.to_str(a)
        if text != want or int(written) != len(want) + 1:
            failures.append(f"str({a}): {line}, model {want}")

    for name, (sound, bounded) in sorted(counts.items()):
        print(f"{name}: {sound} bit-exact with the model, {bounded} within error bounds")
    for f in failures[:40]:
        print("FAIL", f)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
