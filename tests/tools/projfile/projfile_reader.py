#!/usr/bin/python3
"""Independent reader and writer of the project files, written from docs/file-formats.md only,
and checks of qorv-projfile against it.

    projfile_reader.py TOOL WORKDIR
"""
import os
import random
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zlib

FIXED_KEY = 0xCB
TABLES = [
    bytes.fromhex("B1D1529B9407796F28880902EBB46421"),
    bytes.fromhex("E84C04744B0BDFD83968ECC0D31BDDBD"),
    bytes.fromhex("6D7BC0A505B3F92CD41263549CF88DD3"),
]
TOOL = None


def key(kind, i):
    if kind == 0:
        return FIXED_KEY
    if 1 <= kind <= 3:
        return TABLES[kind - 1][i % 16]
    return kind & 0xFF


def encode(data, kind):
    packed = struct.pack(">I", len(data)) + (zlib.compress(data) if data else b"")
    return bytes((b + key(kind, i)) % 256 for i, b in enumerate(packed))


def decode(data, kind):
    plain = bytes((b - key(kind, i)) % 256 for i, b in enumerate(data))
    if len(plain) <= 4:
        return b""
    return zlib.decompressobj().decompress(plain[4:])


def qstring(s):
    raw = s.encode("utf-16-be")
    return struct.pack(">I", len(raw)) + raw


def read_qstring(buf, pos):
    (n,) = struct.unpack_from(">I", buf, pos)
    pos += 4
    if n == 0xFFFFFFFF:
        return "", pos
    if pos + n > len(buf):
        raise ValueError("truncated string")
    return buf[pos:pos + n].decode("utf-16-be"), pos + n


def write_launch(name, items):
    body = qstring(name) + struct.pack(">I", len(items)) + b"".join(qstring(i) for i in items)
    return encode(body, 3)


def read_launch(data):
    buf = decode(data, 3)
    name, pos = read_qstring(buf, 0)
    (count,) = struct.unpack_from(">I", buf, pos)
    pos += 4
    items = []
    for _ in range(count):
        s, pos = read_qstring(buf, pos)
        items.append(s)
    return name, items


def write_db(records):
    out = struct.pack(">i", len(records))
    for r in records:
        out += struct.pack(">qqiii", r["key1"], r["key2"], r["type"], r["key3"], r["count"])
        for fmt, field in (("B", "uint8"), ("i", "int32"), ("q", "int64"), ("d", "float"),
                           ("d", "double")):
            values = r[field]
            out += struct.pack(">I", len(values)) + struct.pack(">%d%s" % (len(values), fmt), *values)
    return out


def read_db(data):
    pos = 0
    (n,) = struct.unpack_from(">i", data, pos)
    pos += 4
    records = []
    for _ in range(n):
        k1, k2, t, k3, c = struct.unpack_from(">qqiii", data, pos)
        pos += 28
        r = dict(key1=k1, key2=k2, type=t, key3=k3, count=c)
        for fmt, size, field in (("B", 1, "uint8"), ("i", 4, "int32"), ("q", 8, "int64"),
                                 ("d", 8, "float"), ("d", 8, "double")):
            (m,) = struct.unpack_from(">I", data, pos)
            pos += 4
            r[field] = list(struct.unpack_from(">%d%s" % (m, fmt), data, pos))
            pos += m * size
        records.append(r)
    return records


def float32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def qt_g6(x):
    """QString::number(x, 'g', 6) for the values used here."""
    s = "%.6g" % x
    if "e" in s:
        mant, exp = s.split("e")
        sign = exp[0]
        digits = exp[1:].lstrip("0").rjust(2, "0")
        s = mant + "e" + sign + digits
    return s


PANEL_XML = """<?xml version="1.0" encoding="UTF-8"?>
<simpnl_data>
    <dp_math>1</dp_math>
    <ui_grp>
        <name>Main &amp; more</name>
        <sub_wnd>
            <name>Controls</name>
            <type>1</type>
            <item>
                <blk_type>54</blk_type>
                <blk_title>Speed</blk_title>
                <blk_units>rpm</blk_units>
                <blk_id>3000000000</blk_id>
                <blk_en>1</blk_en>
                <data_type>2</data_type>
                <data_size>4</data_size>
                <sdata>a||c</sdata>
                <rdata>3.14159265|0.000000125|1234567|-2</rdata>
                <idata>1|-2|3</idata>
            </item>
            <item>
                <blk_type>104</blk_type>
                <blk_title></blk_title>
                <blk_units></blk_units>
                <blk_id>8</blk_id>
                <blk_en>0</blk_en>
                <data_type>3</data_type>
                <data_size>1</data_size>
                <sdata></sdata>
                <rdata></rdata>
                <idata></idata>
            </item>
        </sub_wnd>
    </ui_grp>
    <oth_blk>
        <blk_id>11</blk_id>
        <ref_id>12</ref_id>
        <custom_type>10067</custom_type>
        <blk_para>p1|p2</blk_para>
        <blk_para_gen>Sms%Pass%1234%1234|Sms%Age%10%10</blk_para_gen>
    </oth_blk>
    <fpatha>x||y</fpatha>
    <ftimea></ftimea>
    <dlls>libm.so</dlls>
</simpnl_data>
"""

IO_XML = """<?xml version="1.0" encoding="UTF-8"?>
<simio_data>
    <io_ips>tcp:127.0.0.1:52001||udp:127.0.0.2</io_ips>
    <io_el>
        <blk_id>5</blk_id>
        <ep_name> ep one </ep_name>
        <io_name>AI0</io_name>
        <type>AIV</type>
        <res>12</res>
        <rng>0-10V</rng>
        <umf>2.5</umf>
        <uoff>-1</uoff>
        <ulmt1>0</ulmt1>
        <ulmt2>10</ulmt2>
    </io_el>
    <cmp_node>
        <ip>10.1.1.1</ip>
        <blk_ids>1|2</blk_ids>
    </cmp_node>
    <tio>
        <tio_type>1</tio_type>
        <tio_id>2</tio_id>
        <tio_pin>P</tio_pin>
        <tio_pin_id>3</tio_pin_id>
        <tio_pin_grp>G</tio_pin_grp>
    </tio>
    <ep_qos>
        <tag>5#ep#fast</tag>
    </ep_qos>
</simio_data>
"""


def run_tool(*args, ok=True):
    proc = subprocess.run([TOOL] + list(args), capture_output=True, text=True)
    if ok and proc.returncode != 0:
        raise AssertionError("tool failed: %s %s" % (args, proc.stderr))
    return proc


def texts(root, tag):
    return [e.text or "" for e in root.iter(tag)]


class ToolAgainstIndependentReader(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def test_panel_encoded_here_is_decoded_by_the_tool_in_the_documented_layout(self):
        with open(self.path("simpnl.cfg"), "wb") as f:
            f.write(encode(PANEL_XML.encode(), 0))
        run_tool("decode", self.path("simpnl.cfg"), self.path("panel.xml"))
        root = ET.parse(self.path("panel.xml")).getroot()
        self.assertEqual(root.tag, "simpnl_data")
        self.assertEqual(texts(root, "rdata")[0],
                         "|".join(qt_g6(float32(v)) for v in (3.14159265, 1.25e-7, 1234567, -2)))
        self.assertEqual(texts(root, "rdata")[1], "0")
        self.assertEqual(texts(root, "idata")[1], "0")
        self.assertEqual(texts(root, "sdata")[0], "a||c")
        self.assertEqual(texts(root, "blk_id")[:2], ["3000000000", "8"])
        self.assertEqual(texts(root, "fpatha"), ["x|y"])
        self.assertEqual(texts(root, "blk_para_gen"), ["Sms%Pass%1234%1234|Sms%Age%10%10"])
        self.assertEqual(root.find("ui_grp/name").text, "Main & more")
        self.assertEqual([c.tag for c in root.find("ui_grp/sub_wnd/item")],
                         ["blk_type", "blk_title", "blk_units", "blk_id", "blk_en", "data_type",
                          "data_size", "sdata", "rdata", "idata"])
        with open(self.path("panel.xml"), "rb") as f:
            first = f.read().split(b"\n")[:3]
        self.assertEqual(first, [b'<?xml version="1.0" encoding="UTF-8"?>', b"<simpnl_data>",
                                 b"    <dp_math>1</dp_math>"])

    def test_panel_encoded_by_the_tool_is_decoded_here(self):
        with open(self.path("panel.xml"), "w") as f:
            f.write(PANEL_XML)
        run_tool("encode", self.path("panel.xml"), self.path("simpnl.cfg"))
        with open(self.path("simpnl.cfg"), "rb") as f:
            xml = decode(f.read(), 0)
        root = ET.fromstring(xml)
        self.assertEqual(texts(root, "custom_type"), ["10067"])
        self.assertEqual(texts(root, "dlls"), ["libm.so"])
        # Encoding is deterministic and equals this reader's encoding of the same document.
        with open(self.path("simpnl.cfg"), "rb") as f:
            self.assertEqual(f.read(), encode(xml, 0))

    def test_io_round_trip_keeps_texts_and_lists(self):
        with open(self.path("simio.cfg"), "wb") as f:
            f.write(encode(IO_XML.encode(), 0))
        run_tool("decode", self.path("simio.cfg"), self.path("io.xml"))
        root = ET.parse(self.path("io.xml")).getroot()
        self.assertEqual(texts(root, "io_ips"), ["tcp:127.0.0.1:52001|udp:127.0.0.2"])
        self.assertEqual(texts(root, "ep_name"), [" ep one "])
        self.assertEqual(texts(root, "tag"), ["5#ep#fast"])
        run_tool("encode", self.path("io.xml"), self.path("again.cfg"), "--kind", "io")
        with open(self.path("again.cfg"), "rb") as f:
            again = ET.fromstring(decode(f.read(), 0))
        self.assertEqual(ET.tostring(again), ET.tostring(root))

    def test_launch_file_both_ways(self):
        name, items = "Demo Ω", ["#1", "", "#2|Title", "#9|0|1000|1000|100"]
        with open(self.path("simlaunch.dat"), "wb") as f:
            f.write(write_launch(name, items))
        run_tool("decode", self.path("simlaunch.dat"), self.path("launch.txt"))
        with open(self.path("launch.txt"), encoding="utf-8") as f:
            self.assertEqual(f.read(), "\n".join([name] + items) + "\n")
        run_tool("encode", self.path("launch.txt"), self.path("out.dat"), "--kind", "launch")
        with open(self.path("out.dat"), "rb") as f:
            self.assertEqual(read_launch(f.read()), (name, items))

    def test_database_both_ways(self):
        records = [
            dict(key1=1, key2=-2, type=2, key3=3, count=2, uint8=[0, 255], int32=[-7],
                 int64=[-(2 ** 63), 2 ** 63 - 1], float=[1.5, float32(0.1)], double=[0.1, 1e300]),
            dict(key1=0, key2=0, type=0, key3=0, count=0, uint8=[], int32=[], int64=[], float=[],
                 double=[]),
        ]
        with open(self.path("sim_db.dat"), "wb") as f:
            f.write(write_db(records))
        run_tool("decode", self.path("sim_db.dat"), self.path("db.xml"))
        root = ET.parse(self.path("db.xml")).getroot()
        self.assertEqual(len(root.findall("record")), 2)
        self.assertEqual(root.find("record/int64").text,
                         "-9223372036854775808|9223372036854775807")
        run_tool("encode", self.path("db.xml"), self.path("out_db.dat"), "--kind", "db")
        with open(self.path("out_db.dat"), "rb") as f:
            self.assertEqual(read_db(f.read()), records)

    def test_damaged_inputs_fail_with_exit_code_1_and_keep_the_output(self):
        with open(self.path("out.xml"), "w") as f:
            f.write("keep")
        good = write_db([dict(key1=1, key2=2, type=0, key3=3, count=1, uint8=[1], int32=[],
                              int64=[], float=[], double=[])])
        cases = {
            "sim_db.dat": good[:-3],
            "simpnl.cfg": encode(PANEL_XML.encode()[:200], 0),
            "simlaunch.dat": write_launch("x", ["a"])[:-2],
            "simio.cfg": encode(IO_XML.encode(), 3),
        }
        for name, data in cases.items():
            with open(self.path(name), "wb") as f:
                f.write(data)
            proc = run_tool("decode", self.path(name), self.path("out.xml"), ok=False)
            self.assertEqual(proc.returncode, 1, name)
            self.assertTrue(proc.stderr, name)
            with open(self.path("out.xml")) as f:
                self.assertEqual(f.read(), "keep", name)
        proc = run_tool("decode", self.path("missing.cfg"), self.path("x"), ok=False)
        self.assertEqual(proc.returncode, 2)
        self.assertEqual(run_tool("--help").returncode, 0)

    def test_scramble_of_every_kind_matches_the_documented_keys(self):
        rng = random.Random(5)
        data = bytes(rng.randrange(256) for _ in range(300))
        for kind in (0, 1, 2, 3, 77, 300):
            self.assertEqual(decode(encode(data, kind), kind), data)


if __name__ == "__main__":
    TOOL = sys.argv[1]
    unittest.main(argv=[sys.argv[0]], verbosity=1)
