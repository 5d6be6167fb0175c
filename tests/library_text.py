"""The number library's text of a decimal number, worked out from its exact value.

The real type at precision P holds P/8 + 3 limbs of eight decimal digits, the
leading limb one to eight of them (as many as the first digit's exponent
modulo 8, plus one). Its str(digits, flags) writes the digits of as many limbs
as the count needs, cuts them with rounding half to even, carries, then lays
the digits out by the flags; ostrel's result texts add its own rules for
negative counts. Both are written here step by step on digit strings, from the
value alone, as the guide and the library's documented format describe them.
"""

from decimal import MAX_EMAX, MIN_EMIN, Decimal, localcontext

LIMB = 8
MAX_DIGITS = 100000

FIXED, SCIENTIFIC, SHOWPOINT, SHOWPOS = 8192, 4096, 16, 32


class Held:
    """A finite number as the type holds it: sign, order and every held digit."""

    def __init__(self, value, precision):
        value = Decimal(value)
        self.limbs = precision // LIMB + 3
        self.negative = value.is_signed() and value != 0  # a zero is held unsigned
        if value == 0:
            self.order = 0
            self.digits = "0" * (1 + LIMB * (self.limbs - 1))
            self.zero = True
            return
        self.zero = False
        sign, coefficient, exponent = value.as_tuple()
        text = "".join(map(str, coefficient)).lstrip("0")
        self.order = exponent + len(text) - 1
        held = self.order % LIMB + 1 + LIMB * (self.limbs - 1)
        assert len(text.rstrip("0")) <= held, "the value must be on the held grid"
        self.digits = (text + "0" * held)[:held]

    def first_limbs(self, count):
        """The digits of the first `count` limbs."""
        return self.digits[:self.order % LIMB + 1 + LIMB * (count - 1)]


def truncated_division(a, b):
    """C++ integer division of a by b > 0."""
    return -(-a // b) if a < 0 else a // b


def lay_out(text, exponent, digits, flags, zero):
    """The library's format_float_string: a digit string with the exponent of its first digit."""
    scientific = flags & SCIENTIFIC == SCIENTIFIC
    fixed = flags & FIXED == FIXED
    showpoint = bool(flags & SHOWPOINT)
    negative = text.startswith("-")
    text = text.lstrip("-")
    if digits == 0 and not fixed:
        digits = max(len(text), 16)
    if zero or text.strip("0") == "":
        text = "0"
        if scientific or fixed:
            if showpoint or digits > 0:
                text += "." + "0" * max(digits, 0)
            if scientific:
                text += "e+00"
        elif showpoint:
            text += "." + "0" * max(digits - 1, 0)
    else:
        if not fixed and not scientific and not showpoint:
            text = text.rstrip("0") or "0"
        elif not fixed or exponent >= 0:
            pad = digits - len(text) + (1 if scientific else 0)
            text += "0" * max(pad, 0)
        if fixed or (not scientific and -4 <= exponent < digits):
            if 1 + exponent > len(text):
                text += "0" * (1 + exponent - len(text))
                if showpoint or (fixed and digits > 0):
                    text += "."
            elif exponent + 1 < len(text):
                if exponent < 0:
                    text = "0." + "0" * (-1 - exponent) + text
                else:
                    text = text[:exponent + 1] + "." + text[exponent + 1:]
            elif showpoint or (fixed and digits > 0):
                text += "."
            if fixed and "." in text:
                after = len(text) - text.index(".") - 1
                text += "0" * max(digits - after, 0)
        else:
            if showpoint or len(text) > 1:
                text = text[:1] + "." + text[1:]
            text += "e" + ("-" if exponent < 0 else "+") + "%02d" % abs(exponent)
    if negative:
        return "-" + text
    return ("+" + text) if flags & SHOWPOS else text


def library_str(held, digits, flags):
    """held.str(digits, flags) of the number library."""
    count = digits
    exponent = held.order
    if not flags & FIXED and count == 0:
        count = held.limbs * LIMB
    if flags & FIXED:
        count += exponent + 1
    elif flags & SCIENTIFIC:
        count += 1
    limbs = min(max(truncated_division(count, LIMB) + 2, 0), held.limbs)
    text = held.first_limbs(limbs)
    beyond = held.digits[len(text):].strip("0") != ""
    leading_zeros = False
    if count == 0:
        count -= exponent + 1
        if count:
            text = "0" * count + text
            leading_zeros = True
    sign = "-" if held.negative else ""
    if count < 0:
        return lay_out(sign + "0", 0, count - exponent - 1, flags, held.zero)
    if len(text) > count:
        round_digit = int(text[count])
        last = int(text[count - 1]) if count else 0
        up = round_digit > 5 or (round_digit == 5 and (
            last % 2 == 1 or text[count + 1:].strip("0") != "" or beyond))
        text = text[:count]
        if up:
            if not text:
                text = "1"
                exponent += 1
            else:
                kept = text.rstrip("9")
                if kept:
                    text = kept[:-1] + str(int(kept[-1]) + 1) + "0" * (len(text) - len(kept))
                else:
                    text = "1" + "0" * (len(text) - 1)
                    exponent += 1
    if leading_zeros:
        if text[count - 1] != "0":
            exponent += 1
            text = text[count - 1:]
        else:
            text = text[count:]
    return lay_out(sign + text, exponent, digits, flags, held.zero)


def result_text(value, precision, digits, flags):
    """Ostrel's text of a real value: the library's str with the guide's rules for counts.

    A count above 100,000, or a fixed text with more digits than that, is a
    ValueError, returned as the string "ValueError".
    """
    special = {"inf": "inf", "-inf": "-inf", "nan": "nan"}.get(value)
    if digits > MAX_DIGITS:
        return "ValueError"
    if special is not None:
        return "+inf" if special == "inf" and flags & SHOWPOS else special
    held = Held(value, precision)
    if not flags & FIXED:
        return library_str(held, -3 if digits < 0 else digits, flags)
    if flags & SCIENTIFIC and digits < 0:
        digits = -3
    digits = max(digits, -(1 << 40))
    order = held.order
    if digits < 0 and digits + order + 1 == 0:
        # Rounds to one unit of 10^-digits or to zero, ties to the even zero.
        with localcontext() as exact:
            exact.prec = 2 * len(held.digits) + 10
            exact.Emax, exact.Emin = MAX_EMAX, MIN_EMIN
            unit = Decimal(10) ** -digits
            nearer_unit = abs(Decimal(value)) * 2 > unit
        if nearer_unit:
            return library_str(Held(-unit if held.negative else unit, precision), digits, flags)
        return library_str(held, digits - 1, flags)
    if digits + order + 1 > 0 and order > 0 and max(digits, 0) + order > MAX_DIGITS:
        return "ValueError"
    return library_str(held, digits, flags)
