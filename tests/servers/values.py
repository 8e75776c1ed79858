"""Answers for each kind of column, and how the stored value is read back and compared.

A column's kind comes from the server's catalog. For each kind there are random valid answers,
hostile valid answers (limits, quotes, escapes, unicode) and answers that must be refused. An
expectation is ANY (the server fills the value), None (NULL) or the value as typed.
"""

import json
import math
import re
import struct
import uuid
from dataclasses import dataclass, field
from decimal import Decimal
from typing import List, Optional

ANY = object()  # any value but NULL: filled by the server
WILD = object()  # any value, NULL too: the server may change it (ON UPDATE, a generated column)
NULL = r"\N"
EMPTY_STRING = "''"

INTEGER_BITS = {"tinyint": 8, "smallint": 16, "mediumint": 24, "int": 32, "integer": 32,
                "bigint": 64, "int2": 16, "int4": 32, "int8": 64}


@dataclass
class Kind:
    name: str  # integer decimal single double boolean bit string enum date time timestamp
    #            timestamptz binary json uuid array
    bits: int = 0
    unsigned: bool = False
    precision: int = 0
    scale: int = 0
    length: Optional[int] = None  # the limit in characters, bytes or bits
    fixed: bool = False  # char(n), binary(n), bit(n)
    members: List[str] = field(default_factory=list)
    member_set: bool = False  # MariaDB SET: any comma-separated set of the members
    range_1970: bool = False  # a MariaDB TIMESTAMP: 1970 to 2038 only
    affinity: bool = False  # SQLite: stored by its type affinity, compared by value


def size(datatype: str) -> Optional[int]:
    found = re.search(r"\((\d+)\)", datatype)
    return int(found[1]) if found else None


def kind_of(dialect: str, column) -> Kind:
    """The kind of a column from its catalog type."""
    datatype = column.type.lower()
    base = re.sub(r"\(.*", "", datatype).strip()
    words = base.split()
    if column.members:
        return Kind("enum", members=column.members, member_set=column.member_set)
    if dialect == "mariadb" and datatype == "tinyint(1)":
        return Kind("boolean", bits=8)  # boolean is tinyint(1): read as either, 0 and 1 fit
    if words and words[0] in INTEGER_BITS:
        bits = INTEGER_BITS[words[0]]
        if dialect == "sqlite" and words[0] in ("int", "integer"):
            bits = 64
        return Kind("integer", bits=bits, unsigned="unsigned" in datatype)
    found = re.match(r"(?:decimal|numeric)\((\d+),(\d+)\)", datatype)
    if found:
        return Kind("decimal", precision=int(found[1]), scale=int(found[2]),
                    affinity=dialect == "sqlite")
    if base in ("decimal", "numeric"):
        # No declared precision: no limit to check, but SQLite's double's.
        return Kind("decimal", affinity=dialect == "sqlite")
    if base in ("float", "real", "double", "double precision", "float8"):
        if dialect == "sqlite":
            return Kind("double", affinity=True)
        return Kind("single" if base in ("float", "real") else "double")
    if base in ("boolean", "bool"):
        return Kind("boolean")
    if base in ("bit", "bit varying", "varbit"):
        return Kind("bit", length=size(datatype) or 1, fixed=base == "bit")
    if base in ("char", "character", "varchar", "character varying", "nchar", "nvarchar"):
        return Kind("string", length=size(datatype), fixed=base in ("char", "character"))
    if base == "date":
        return Kind("date")
    if base.startswith("time") and "with time zone" in base:
        return Kind("timestamptz") if base.startswith("timestamp") else Kind("string")
    if base in ("time", "time without time zone"):
        return Kind("time")
    if base in ("datetime", "timestamp", "timestamp without time zone"):
        return Kind("timestamp", range_1970=dialect == "mariadb" and base == "timestamp")
    if base in ("binary", "varbinary"):
        return Kind("binary", length=size(datatype), fixed=base == "binary")
    if base in ("blob", "tinyblob", "mediumblob", "longblob", "bytea"):
        return Kind("binary")
    if base in ("json", "jsonb"):
        return Kind("json")
    if base == "uuid":
        return Kind("uuid")
    if datatype.endswith("[]"):
        return Kind("array")
    return Kind("string")


def integer_range(kind: Kind):
    if kind.unsigned:
        return 0, 2 ** kind.bits - 1
    return -2 ** (kind.bits - 1), 2 ** (kind.bits - 1) - 1


def random_answer(rng, kind: Kind) -> str:
    """A valid answer, never empty, never NULL."""
    name = kind.name
    if name == "integer":
        low, high = integer_range(kind)
        if rng.random() < 0.5:
            low, high = max(low, -1000), min(high, 1000)
        return str(rng.randint(low, high))
    if name == "decimal" and not kind.precision:
        whole = rng.randint(0, 10 ** (10 if kind.affinity else 12))  # a double holds 15 digits
        return f"{rng.choice(['', '-'])}{whole}.{rng.randint(0, 9999):04d}"
    if name == "decimal":
        whole = rng.randint(0, 10 ** min(kind.precision - kind.scale, 9) - 1)
        sign = rng.choice(["", "-"])
        if kind.scale == 0:
            return f"{sign}{whole}"
        return f"{sign}{whole}.{rng.randint(0, 10 ** kind.scale - 1):0{kind.scale}d}"
    if name in ("single", "double"):
        reach = 30 if name == "single" else 300
        mantissa = rng.uniform(-10, 10)
        if rng.random() < 0.5:
            return f"{mantissa:.6f}"
        return f"{mantissa:.{rng.randint(1, 8)}f}{rng.choice('eE')}{rng.randint(-reach, reach)}"
    if name == "boolean":
        return rng.choice(["0", "1"] if kind.bits else ["true", "false"])
    if name == "bit":
        width = kind.length if kind.fixed else rng.randint(1, kind.length)
        return "".join(rng.choice("01") for _ in range(width))
    if name == "string":
        return random_text(rng, kind)
    if name == "enum" and kind.member_set:
        chosen = rng.sample(kind.members, rng.randint(1, len(kind.members)))
        return ",".join(chosen)
    if name == "enum":
        return rng.choice(kind.members)
    if name == "date":
        return f"{rng.randint(1971, 2037)}-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}"
    if name == "time":
        return f"{rng.randint(0, 23):02d}:{rng.randint(0, 59):02d}:{rng.randint(0, 59):02d}"
    if name in ("timestamp", "timestamptz"):
        text = random_answer(rng, Kind("date")) + " " + random_answer(rng, Kind("time"))
        return text + "+00" if name == "timestamptz" else text
    if name == "binary":
        count = kind.length if kind.fixed else rng.randint(1, min(kind.length or 16, 16))
        digits = bytes(rng.randrange(256) for _ in range(count)).hex()
        return "0x" + (digits.upper() if rng.random() < 0.5 else digits)
    if name == "json":
        return json.dumps({"n": rng.randint(-99, 99), "s": random_text(rng, Kind("string", 8))},
                          ensure_ascii=False)
    if name == "uuid":
        return str(uuid.UUID(int=rng.getrandbits(128)))
    if name == "array":
        return "{" + ",".join(str(rng.randint(-99, 99)) for _ in range(rng.randint(0, 4))) + "}"
    raise ValueError(name)


LETTERS = ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ,.;:'\"\\%_()-=+*/`"
           "éüßøñ€日本語😀")


def random_text(rng, kind: Kind) -> str:
    limit = min(kind.length or 24, 24)
    while True:
        text = "".join(rng.choice(LETTERS) for _ in range(rng.randint(1, limit)))
        # A fixed-width string gives back no trailing blanks; an answer of NULL or of the
        # empty-string mark means something else.
        if kind.fixed:
            text = text.rstrip(" ")
        if text and text not in (NULL, EMPTY_STRING):
            return text


HOSTILE_STRINGS = [
    "O'Brien", "back\\slash", "\\", "'); DROP TABLE x; --", EMPTY_STRING, "it''s", "\\'",
    "\\0\\n\\r\\t\\Z\\b\\%\\_", '"double" `back`', "a\tb", "-- not a comment", "/* nor this",
    "${x} $$ $1", "é ß 日本 😀", "  spaced  ", "NULL", ";", "\\\\N",
    # Each ends its literal early where a backslash is read the other way than it was written
    # (MariaDB's NO_BACKSLASH_ESCAPES, PostgreSQL's standard_conforming_strings), and drops
    # the canary.
    "\\'); DROP TABLE canary; -- ", "\\\\'); DROP TABLE canary; --", "x\\'' ; DROP TABLE canary; #",
    "\\''); DROP TABLE canary; /*", "日本\\'); DROP TABLE canary; -- 😀",
    "\x01\x02\x1b\x7f ctrl", "\\x41 \\u0041 \\101 E'\\\\'", "é\\",
]


# Numbers as a user types them into a condition. A 4-byte float holds none of them exactly but
# 2.5: compared with the value as a double, `x = 0.1` names no row of a single-precision column
# that holds 0.1, so a condition there finds its rows only when it compares as a float.
SHORT_DECIMALS = ["0.1", "-1.3", "0.7", "2.5"]


def hostile_answers(kind: Kind) -> List[str]:
    """Valid answers at the edges of the kind, each different from the others."""
    name = kind.name
    if name == "integer":
        low, high = integer_range(kind)
        return [str(value) for value in dict.fromkeys([low, high, 0, low + 1, high - 1, 1])]
    if name == "decimal" and not kind.precision and kind.affinity:
        # An integer of 64 bits stays one; any other number is a double that must hold it.
        return ["9223372036854775807", "-9223372036854775808", "9223372036854775808", "1e20",
                "0.30000000000000004", "-0.000000001", "0", "1.7976931348623157e308",
                "2.2250738585072014e-308"]
    if name == "decimal" and not kind.precision:
        return ["123456789012345678901234567890.123456789", "-0.000000001", "0"]
    if name == "decimal":
        digits = kind.precision - kind.scale
        top = "9" * digits + ("." + "9" * kind.scale if kind.scale else "")
        if kind.affinity:  # stored as a double: keep to what a double holds exactly
            top = "9" * min(digits, 6) + ("." + "9" * min(kind.scale, 2) if kind.scale else "")
        small = "0." + "0" * (kind.scale - 1) + "1" if kind.scale else "1"
        return [top, "-" + top, "0", small, "-" + small]
    if name == "single":
        return list(dict.fromkeys(["3.4028234e38", "-3.4028234e38", "1.17549435E-38", "1e-7",
                                   "0.1", "16777217", "-0", "2.5", *SHORT_DECIMALS]))
    if name == "double":
        return list(dict.fromkeys(["1.7976931348623157e308", "-1.7976931348623157e308",
                                   "2.2250738585072014e-308", "1e-7", "0.1",
                                   "123456789012345678", "-0", "0.30000000000000004",
                                   *SHORT_DECIMALS]))
    if name == "boolean":
        return ["true", "false"]
    if name == "bit":
        return ["0" * kind.length, "1" * kind.length, ("10" * kind.length)[:kind.length]]
    if name == "string":
        limit = kind.length
        found = [text for text in HOSTILE_STRINGS
                 if limit is None or len(text) <= limit]
        if kind.fixed:
            found = [text for text in found if not text.endswith(" ")]
        if limit:
            found += ["x" * limit, "é" * limit, "😀" * limit]
        return list(dict.fromkeys(found))
    if name == "enum" and kind.member_set:
        return list(kind.members) + [EMPTY_STRING, ",".join(reversed(kind.members))]
    if name == "enum":
        return list(kind.members)
    if name == "date":
        return ["1000-01-01", "9999-12-31", "2000-02-29"]
    if name == "time":
        return ["00:00:00", "23:59:59", "12:00:00"]
    if name == "timestamp":
        if kind.range_1970:
            return ["1970-01-01 00:00:01", "2038-01-19 03:14:07", "2000-02-29 12:34:56"]
        return ["1000-01-01 00:00:00", "9999-12-31 23:59:59", "2000-02-29 12:34:56"]
    if name == "timestamptz":
        return ["1970-01-01 00:00:00+00", "2038-01-19 03:14:08+00", "2000-02-29 12:34:56+00"]
    if name == "binary":
        found = ["0x00", "0x27225C00FF1A0D0A", "0xdeadbeef"]
        if kind.length:
            found = [text for text in found if (len(text) - 2) // 2 <= kind.length]
            found.append("0x" + "AB" * kind.length)
        if kind.fixed:
            found = [text for text in found if (len(text) - 2) // 2 == kind.length]
        return found
    if name == "json":
        return ['{"q": "it\'s \\"x\\" \\\\ é"}', "[]", '{"a": [1, 2.5, null, true]}']
    if name == "uuid":
        return ["00000000-0000-0000-0000-000000000000", "ffffffff-ffff-ffff-ffff-ffffffffffff"]
    if name == "array":
        return ["{}", "{-2147483648,2147483647}", "{NULL,1}"]
    raise ValueError(name)


def invalid_answers(kind: Kind) -> List[str]:
    """Answers that the program must refuse for the kind, each then asked again."""
    name = kind.name
    if name == "integer":
        low, high = integer_range(kind)
        return [str(high + 1), str(low - 1), "12abc", "abc", "1.5"]
    if name == "decimal" and not kind.precision and kind.affinity:
        # Beyond a double, too close to zero for it, or more digits than it holds.
        return ["abc", "1.2.3", "1e400", "-1e309", "1e-400", "5e-324", "1234567890.123456789",
                "123456789012345678901234567890", "12345678901234567.5"]
    if name == "decimal" and not kind.precision:
        return ["abc", "1.2.3"]
    if name == "decimal":
        too_long = "1" + "0" * (kind.precision - kind.scale)
        found = [too_long, "abc", "1.2.3"]
        if kind.scale:
            found.append("0." + "1" * (kind.scale + 1))
        return found
    if name == "single":
        return ["abc", "1e39", "nan", "inf"]
    if name == "double":
        return ["abc", "1e309", "nan", "-inf"]
    if name == "boolean":
        return ["maybe", "2"]
    if name == "bit":
        return ["2" + "0" * (kind.length - 1), "1" * (kind.length + 1)]
    if name == "string":
        found = ["\udcff\udcfe"]  # bytes that are not UTF-8
        if kind.length:
            found += ["x" * (kind.length + 1), "é" * (kind.length + 1)]
        return found
    if name == "enum" and kind.member_set:
        first = kind.members[0]
        return ["no such member", f"{first},{first}", f"{first}, {kind.members[-1]}", f"{first},"]
    if name == "enum":
        return ["no such member"]
    if name == "date":
        return ["2021-02-30", "2021-13-01", "yesterday"]
    if name == "time":
        return ["12:60:00", "noon"]
    if name in ("timestamp", "timestamptz"):
        return ["2021-02-29 10:00:00", "2021-01-01 10:61:00"]
    if name == "binary":
        found = ["0xZZ", "0xABC"]
        if kind.length:
            found.append("0x" + "00" * (kind.length + 1))
        return found
    return []


# ----------------------------------------------------------------------------- reading back

def readback(dialect: str, kind: Kind, column_sql: str) -> str:
    """A SQL expression that shows the stored value as text that compares with the answer."""
    name = kind.name
    if dialect == "mariadb":
        if name == "single":
            return f"CAST({column_sql} AS DOUBLE)"
        if name == "bit":
            return f"LPAD(BIN({column_sql}), {kind.length}, '0')"
        if name == "binary":
            return f"HEX({column_sql})"
        return column_sql
    if dialect == "postgresql":
        if name == "binary":
            return f"encode({column_sql}, 'hex')"
        return column_sql
    if name == "binary":
        return f"CASE WHEN {column_sql} IS NOT NULL THEN hex({column_sql}) END"
    if name in ("single", "double", "decimal"):
        # quote() shows a real with more digits than a cast to text does.
        return f"CASE WHEN typeof({column_sql}) = 'real' THEN quote({column_sql}) " \
               f"ELSE {column_sql} END"
    return column_sql


def typed_value(answer: str) -> str:
    """The value that an answer stands for: the empty-string mark is the empty string."""
    return "" if answer == EMPTY_STRING else answer


def matches(kind: Kind, expected, actual: Optional[bytes]) -> bool:
    """Whether a stored value is the expected one: ANY, None (NULL), the typed text, or the
    bytes read back before."""
    if expected is WILD:
        return True
    if expected is ANY:
        return actual is not None
    if isinstance(expected, bytes):  # a value read back before, which must not have moved
        return actual == expected
    if expected is None or actual is None:
        return expected is None and actual is None
    text = actual.decode("utf-8", "surrogateescape")
    name = kind.name
    try:
        if name == "integer":
            return int(text) == int(expected)
        if name == "decimal":
            if kind.affinity:
                return math.isclose(float(text), float(expected), rel_tol=1e-15)
            return Decimal(text) == Decimal(expected)
        if name == "single":
            return single(float(text)) == single(float(expected))
        if name == "double":
            if kind.affinity:  # SQLite's own reading of a decimal text may be an ulp off
                return math.isclose(float(text), float(expected), rel_tol=1e-15)
            return float(text) == float(expected)
        if name == "boolean":
            return truth(text) == truth(expected)
        if name == "binary":
            want = expected[2:].lower()
            if kind.fixed:
                want = want.ljust(2 * kind.length, "0")
            return text.lower() == want
        if name == "json":
            return json.loads(text) == json.loads(expected)
        if name == "uuid":
            return text.lower() == expected.lower()
        if name == "enum" and kind.member_set:
            return set(filter(None, text.split(","))) == set(filter(None, expected.split(",")))
        if name == "string" and kind.fixed:
            return text.rstrip(" ") == expected.rstrip(" ")
    except (ValueError, ArithmeticError):
        return False
    return text == expected


def answer_for(kind: Kind, stored: Optional[bytes]) -> str:
    """The answer that names a value as it was read back."""
    if stored is None:
        return NULL
    text = stored.decode("utf-8", "surrogateescape")
    if kind.name == "binary":
        return "0x" + text
    return text if text else EMPTY_STRING


def single(value: float) -> float:
    return struct.unpack("f", struct.pack("f", value))[0] if math.isfinite(value) else value


def truth(text: str) -> bool:
    return text.strip().lower() in ("1", "t", "true", "yes", "on")


def default_value(column):
    """What an empty answer stores for a column with a default: its constant, or ANY."""
    text = column.default.strip()
    text = re.sub(r"::[\w .\"]+(\[\])?(\(\d+(,\d+)?\))?$", "", text).strip()
    while text.startswith("(") and text.endswith(")"):
        text = text[1:-1].strip()
    if re.fullmatch(r"'(?:[^']|'')*'", text):
        return text[1:-1].replace("''", "'")
    if re.fullmatch(r"[-+]?\d+(\.\d*)?([eE][-+]?\d+)?", text):
        return text
    if text.upper() == "NULL":
        return None
    if text.lower() in ("true", "false"):
        return text.lower()
    return ANY
