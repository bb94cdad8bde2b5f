#!/usr/bin/python3
"""Reads the DXF drawing of a geological section that nchi-batch writes back
with ezdxf and finds every boring column and every boundary at the
coordinates worked out here by hand, within 5 cm.

A small delivered folder made here (three borings on one meridian) shows
the rules; the delivered set 18000230652004105 (when it is there) the
real distances. The distances are worked out independently of PROJ, by
Vincenty's inverse formula on GRS80.

Arguments: the nchi-batch program, the folder of the shared delivered sets.
Exits 77 (skipped) when ezdxf is missing."""
import math
import os
import subprocess
import sys
import tempfile

try:
    import ezdxf
except ImportError:
    print("SKIP: python3-ezdxf is not installed (apt install python3-ezdxf)")
    sys.exit(77)

BATCH, SETS = sys.argv[1:3]
TOLERANCE = 0.05  # m
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def vincenty(lat1, lon1, lat2, lon2):
    """Geodesic distance (m) on GRS80 by Vincenty's inverse formula."""
    a = 6378137.0
    f = 1 / 298.257222101
    b = a * (1 - f)
    L = math.radians(lon2 - lon1)
    U1 = math.atan((1 - f) * math.tan(math.radians(lat1)))
    U2 = math.atan((1 - f) * math.tan(math.radians(lat2)))
    sinU1, cosU1, sinU2, cosU2 = math.sin(U1), math.cos(U1), math.sin(U2), math.cos(U2)
    lam = L
    for _ in range(200):
        sinLam, cosLam = math.sin(lam), math.cos(lam)
        sinSigma = math.hypot(cosU2 * sinLam, cosU1 * sinU2 - sinU1 * cosU2 * cosLam)
        if sinSigma == 0:
            return 0.0
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLam
        sigma = math.atan2(sinSigma, cosSigma)
        sinAlpha = cosU1 * cosU2 * sinLam / sinSigma
        cos2Alpha = 1 - sinAlpha ** 2
        cos2SigmaM = cosSigma - 2 * sinU1 * sinU2 / cos2Alpha if cos2Alpha else 0.0
        C = f / 16 * cos2Alpha * (4 + f * (4 - 3 * cos2Alpha))
        prev = lam
        lam = L + (1 - C) * f * sinAlpha * (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (-1 + 2 * cos2SigmaM ** 2)))
        if abs(lam - prev) < 1e-12:
            break
    u2 = cos2Alpha * (a * a - b * b) / (b * b)
    A = 1 + u2 / 16384 * (4096 + u2 * (-768 + u2 * (320 - 175 * u2)))
    B = u2 / 1024 * (256 + u2 * (-128 + u2 * (74 - 47 * u2)))
    dSigma = B * sinSigma * (cos2SigmaM + B / 4 * (cosSigma * (-1 + 2 * cos2SigmaM ** 2) -
                                                  B / 6 * cos2SigmaM * (-3 + 4 * sinSigma ** 2) * (-3 + 4 * cos2SigmaM ** 2)))
    return b * A * (sigma - dSigma)


def run(folder, *args):
    env = dict(os.environ, HOME=folder, QT_QPA_PLATFORM="offscreen")
    r = subprocess.run([BATCH, *args], env=env, capture_output=True)
    if r.returncode != 0:
        print(r.stderr.decode("utf-8", "replace"))
    return r.returncode


def lines_of(doc, layer):
    return [e for e in doc.modelspace() if e.dxftype() == "LINE" and e.dxf.layer == layer]


def find_line(doc, layer, a, b, dashed, what):
    """A LINE of the layer from a to b (either way) within the tolerance."""
    def near(p, q):
        return abs(p[0] - q[0]) <= TOLERANCE and abs(p[1] - q[1]) <= TOLERANCE
    for e in lines_of(doc, layer):
        s, t = (e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)
        if (near(s, a) and near(t, b)) or (near(s, b) and near(t, a)):
            check((e.dxf.linetype == "DASHED") == dashed, f"{what}: linetype {e.dxf.linetype}")
            return
    got = [((round(e.dxf.start.x, 3), round(e.dxf.start.y, 3)), (round(e.dxf.end.x, 3), round(e.dxf.end.y, 3)))
           for e in lines_of(doc, layer)]
    check(False, f"{what}: no line {a} - {b} on {layer}; lines there: {got}")


def exchange_file(name, lat_seconds, collar, layers):
    parts = "".join(f"<岩石土区分><岩石土区分_下端深度>{bottom}</岩石土区分_下端深度>"
                    f"<岩石土区分_岩石土名>{soil}</岩石土区分_岩石土名></岩石土区分>" for bottom, soil in layers)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<ボーリング情報 DTD_version="3.00"><標題情報>'
            f"<調査基本情報><ボーリング名>{name}</ボーリング名></調査基本情報>"
            "<経度緯度情報><経度_度>139</経度_度><経度_分>0</経度_分><経度_秒>0</経度_秒>"
            f"<緯度_度>36</緯度_度><緯度_分>0</緯度_分><緯度_秒>{lat_seconds}</緯度_秒><測地系>2</測地系></経度緯度情報>"
            f"<ボーリング基本情報><孔口標高>{collar}</孔口標高></ボーリング基本情報></標題情報>"
            f"<コア情報>{parts}</コア情報></ボーリング情報>\n")


def small_set(tmp):
    """Three borings on 139° E at 36°00'00", 01" and 02.5":
    A collar 20.0: 盛土 to 1, 粘土 to 4, 砂 to 9 (bottom 11.0)
    B collar 19.0: 盛土 to 2, 砂 to 6 (bottom 13.0)
    C collar 18.5: 盛土 to 1.5, 砂 to 3, 礫 to 5 (bottom 13.5)"""
    data = os.path.join(tmp, "set", "BORING", "DATA")
    os.makedirs(data)
    borings = [("A", 0, 20.0, [(1.0, "盛土"), (4.0, "粘土"), (9.0, "砂")]),
               ("B", 1, 19.0, [(2.0, "盛土"), (6.0, "砂")]),
               ("C", 2.5, 18.5, [(1.5, "盛土"), (3.0, "砂"), (5.0, "礫")])]
    for i, (name, lat, collar, layers) in enumerate(borings, 1):
        with open(os.path.join(data, f"BED{i:04d}.XML"), "w", encoding="utf-8") as f:
            f.write(exchange_file(name, lat, collar, layers))
    groups = os.path.join(tmp, "G.csv")
    with open(groups, "w", encoding="utf-8") as f:
        f.write("層名,地層名\n盛土,盛土\n粘土,粘性土\n砂,砂質土\n礫,礫質土\n")
    out = os.path.join(tmp, "small.dxf")
    rc = run(tmp, "--from-delivery", os.path.join(tmp, "set"), "--groups", groups, "--section", "A,B,C",
             "--section-dxf", out)
    check(rc == 0, f"small set: exit {rc}")
    if rc != 0:
        return
    doc = ezdxf.readfile(out)
    check(not doc.audit().has_errors, "the drawing passes ezdxf's audit without errors")
    check(doc.header.get("$INSUNITS") == 6, "model units are metres ($INSUNITS 6)")
    check(doc.encoding == "cp932", f"texts in CP932 ($DWGCODEPAGE), read as {doc.encoding}")
    d1 = vincenty(36, 139, 36 + 1 / 3600, 139)          # about 30.82 m
    d2 = d1 + vincenty(36 + 1 / 3600, 139, 36 + 2.5 / 3600, 139)  # about 77.05 m
    xA, xB, xC = 0.0, d1, d2
    # the columns, collar to bottom
    for x, top, bottom, name in [(xA, 20.0, 11.0, "A"), (xB, 19.0, 13.0, "B"), (xC, 18.5, 13.5, "C")]:
        find_line(doc, "ボーリング", (x, top), (x, bottom), False, f"column {name}")
    # A-B: 盛土 joined (19 to 17); 砂質土 ends both columns: dashed from
    # 11 to 13; 粘性土 only in A pinches out halfway on 盛土's bottom line,
    # at (19 + 17)/2 = 18
    find_line(doc, "地層_盛土", (xA, 19.0), (xB, 17.0), False, "A-B 盛土")
    find_line(doc, "地層_砂質土", (xA, 11.0), (xB, 13.0), True, "A-B 砂質土 not reached")
    find_line(doc, "地層_粘性土", (xA, 16.0), ((xA + xB) / 2, 18.0), False, "A-B 粘性土 pinched out")
    # B-C: 盛土 17 to 17; 砂質土's bottom seen in C at 15.5, B ends in it at
    # 13: dashed from min(13, 15.5) = 13; 礫質土 only in C, below B's end?
    # its top 15.5 is above 13: it pinches out on 砂質土's line halfway,
    # (13 + 15.5)/2 = 14.25, dashed (C ends in it)
    find_line(doc, "地層_盛土", (xB, 17.0), (xC, 17.0), False, "B-C 盛土")
    find_line(doc, "地層_砂質土", (xB, 13.0), (xC, 15.5), True, "B-C 砂質土")
    find_line(doc, "地層_礫質土", (xC, 13.5), ((xB + xC) / 2, 14.25), True, "B-C 礫質土 pinched out")
    texts = [e.dxf.text for e in doc.modelspace() if e.dxftype() == "TEXT" and e.dxf.layer == "文字"]
    for name in "ABC":
        check(name in texts, f"the name {name} on 文字")


def delivered_set(tmp):
    """R2 BV-1, BV-2, BV-3 of 18000230652004105 (JGD2011): the columns at the
    distances of the index's positions and their collars and bottoms."""
    folder = os.path.join(SETS, "18000230652004105", "BORING")
    if not os.path.isdir(folder):
        print("note: the delivered set is not at", folder, "- its check is left out")
        return
    out = os.path.join(tmp, "real.dxf")
    rc = run(tmp, "--from-delivery", folder, "--section", "R2 BV-1,R2 BV-2,R2 BV-3", "--section-dxf", out)
    check(rc == 0, f"delivered set: exit {rc}")
    if rc != 0:
        return
    doc = ezdxf.readfile(out)
    dms = lambda d, m, s: d + m / 60 + s / 3600
    p1 = (dms(36, 0, 19.8341), dms(136, 23, 53.1311))
    p2 = (dms(36, 0, 20.6885), dms(136, 23, 53.8572))
    p3 = (dms(36, 0, 21.7854), dms(136, 23, 54.9593))
    x2 = vincenty(*p1, *p2)  # 32.00 m
    x3 = x2 + vincenty(*p2, *p3)
    check(abs(x2 - 32.00) < 0.01, f"BV-1 to BV-2 by Vincenty {x2:.4f} m")
    # collars of the index, bottoms at the deepest layer (11.00, 9.00, 19.00 m)
    for x, collar, depth, name in [(0.0, 118.05, 11.0, "R2 BV-1"), (x2, 108.34, 9.0, "R2 BV-2"),
                                   (x3, 108.36, 19.0, "R2 BV-3")]:
        find_line(doc, "ボーリング", (x, collar), (x, collar - depth), False, f"column {name}")


with tempfile.TemporaryDirectory() as tmp:
    small_set(tmp)
    delivered_set(tmp)

if failures:
    print(len(failures), "failures")
    sys.exit(1)
print("ok")
