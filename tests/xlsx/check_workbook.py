#!/usr/bin/python3
"""Reads the workbook nchi-batch writes back with openpyxl, a real reader of
the format, and compares it with the list text file of the same run.

Arguments: the nchi-batch program, the example project's folder, the test
data folder. Exits 77 (skipped) when openpyxl is missing."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

try:
    import openpyxl
except ImportError:
    print("SKIP: python3-openpyxl is not installed (apt install python3-openpyxl)")
    sys.exit(77)

BATCH, EXAMPLES, DATA = sys.argv[1:4]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def run(folder, *args):
    env = dict(os.environ, HOME=folder, QT_QPA_PLATFORM="offscreen")
    settings = os.path.join(folder, "NCHISET.INI")
    if not os.path.exists(settings):
        open(settings, "wb").write(b"ExpSummary=1\r\nTabDcml=2\r\n")
    r = subprocess.run([BATCH, *args, "--settings", settings], env=env, capture_output=True)
    if r.returncode != 0:
        print(r.stderr.decode("utf-8", "replace"))
    return r.returncode


def list_rows(csv_path):
    """The data rows and the summary rows of a comma-separated list file of
    every column (地層区分, 孔名, 上端, 下端, 中央, Ｎ値)."""
    data, summary, in_summary = [], [], False
    for line in open(csv_path, encoding="cp932", newline="").read().split("\r\n"):
        fields = line.split(",")
        if line == "地層別Ｎ値のまとめ":
            in_summary = True
            continue
        if in_summary:
            if len(fields) == 8 and re.fullmatch(r"\d+", fields[1]):
                summary.append(fields)
            continue
        if len(fields) == 6 and re.fullmatch(r"-?\d+\.\d\d", fields[2]):
            data.append(fields)
    return data, summary


def close(value, text):
    """A cell's number equals a printed value within its decimals."""
    decimals = len(text.split(".")[1]) if "." in text else 0
    return value is not None and abs(value - float(text)) <= 0.5 * 10 ** -decimals + 1e-9


with tempfile.TemporaryDirectory() as tmp:
    # --- the example project by stratum --------------------------------------
    project = os.path.join(tmp, "example")
    shutil.copytree(EXAMPLES, project)
    tvg = os.path.join(project, "河川改修.TVG")
    book, listing = os.path.join(tmp, "a.xlsx"), os.path.join(tmp, "a.csv")
    check(run(tmp, tvg, "--xlsx", book, "--list", listing, "--csv", "--columns", "0,1,2,3,4,5",
              "--n-format", "2", "--by-stratum") == 0, "nchi-batch wrote the workbook and the list")
    wb = openpyxl.load_workbook(book)
    check(wb.sheetnames == ["一覧", "まとめ", "度数分布", "地盤定数", "データ"], "sheet names %s" % wb.sheetnames)
    check(wb.properties.title.startswith("図－１"), "title property %r" % wb.properties.title)

    data, summary = list_rows(listing)
    ws = wb["一覧"]
    check(ws.freeze_panes == "A2", "一覧: the header row is frozen (%s)" % ws.freeze_panes)
    check(ws.auto_filter.ref == "A1:I%d" % (len(data) + 1), "一覧: autofilter %s" % ws.auto_filter.ref)
    rows = list(ws.iter_rows(min_row=2, values_only=True))
    check(len(rows) == len(data), "一覧: %d rows, the list %d" % (len(rows), len(data)))
    for i, (row, want) in enumerate(zip(rows, data)):
        same = (row[0] == want[0] and row[1] == want[1] and close(row[2], want[2]) and close(row[3], want[3])
                and close(row[4], want[4]) and close(row[7], want[5]) and row[8] == want[5])
        check(same, "一覧 row %d: %s, the list %s" % (i + 2, row, want))
    formats = [c.number_format for c in ws[2]]
    check(formats[2:5] == ["0.00"] * 3 and formats[7] == "0.0", "一覧: number formats %s" % formats)
    check(all(isinstance(r[2], float) or isinstance(r[2], int) for r in rows), "一覧: depths are numbers")
    # a bottom worked out in single precision (4.4500003) is written as the
    # decimal it reads as (4.45), the middle as the middle of the two
    tails = [r[:5] for r in rows if any(v != round(v, 4) for v in r[2:5]) or abs((r[2] + r[3]) / 2 - r[4]) > 1e-9]
    check(not tails, "一覧: depths without single-precision tails %s" % tails[:3])
    check(ws.column_dimensions["C"].width >= 12, "一覧: a column fits its heading")

    ws = wb["まとめ"]
    got = list(ws.iter_rows(min_row=2, values_only=True))
    check(len(got) == len(summary), "まとめ: %d rows, the list %d" % (len(got), len(summary)))
    for row, want in zip(got, summary):
        ok = row[0] == want[0] and row[1] == int(want[1])
        for k in range(2, 8):
            ok = ok and (want[k] == "－" and row[k] is None or close(row[k], want[k]))
        check(ok, "まとめ: %s, the list %s" % (row, want))
    check(ws["E2"].number_format == "0.00", "まとめ: the summary's decimals")

    # one chart per stratum with data, each on its own class rows
    ws = wb["度数分布"]
    tables = []
    for r in range(1, ws.max_row + 1):
        if ws.cell(r, 1).value == "階級":
            first = r + 1
            last = first
            while ws.cell(last + 1, 1).value not in (None, "階級") and ws.cell(last + 1, 4).value is not None:
                last += 1
            tables.append((ws.cell(r - 1, 1).value, first, last))
    with zipfile.ZipFile(book) as z:
        charts = sorted((n for n in z.namelist() if re.fullmatch(r"xl/charts/chart\d+\.xml", n)),
                        key=lambda n: int(re.findall(r"\d+", n)[0]))
        check(len(charts) == len(tables) == 5, "度数分布: %d charts, %d tables" % (len(charts), len(tables)))
        for name, (stratum, first, last) in zip(charts, tables):
            xml = z.read(name).decode("utf-8")
            refs = re.findall(r"<c:f>'?度数分布'?!\$([A-Z])\$(\d+):\$([A-Z])\$(\d+)</c:f>", xml)
            check(("A", str(first), "A", str(last)) in refs, "%s (%s): categories %s" % (name, stratum, refs))
            check(("E", str(first), "E", str(last)) in refs, "%s (%s): values %s" % (name, stratum, refs))
            check('<c:gapWidth val="0"/>' in xml, "%s: no gap between bars" % name)
            check("<a:srgbClr" in xml, "%s: the bars in the stratum's colour" % name)
            check("Ｎ値" in xml and "頻度（％）" in xml, "%s: axis titles" % name)

    ws = wb["地盤定数"]
    # the first stratum, 盛土, is of unknown kind: no E0, but its mean and Vs are numbers
    check(ws["A1"].value == "地層名" and ws["A2"].value == "盛土" and ws["B2"].value == "不明（名称）"
          and isinstance(ws["D2"].value, (int, float)) and isinstance(ws["L2"].value, (int, float))
          and ws["K2"].value is None and isinstance(ws["K3"].value, (int, float)), "地盤定数: numbers as numbers")
    data_rows = wb["データ"].max_row - 1

    # --- by boring: the order of the borings ----------------------------------
    book2 = os.path.join(tmp, "b.xlsx")
    check(run(tmp, tvg, "--xlsx", book2, "--by-boring", "--n-format", "0") == 0, "by boring")
    rows = list(openpyxl.load_workbook(book2)["一覧"].iter_rows(min_row=2, values_only=True))
    names = [r[1] for r in rows]
    runs = [n for i, n in enumerate(names) if i == 0 or names[i - 1] != n]
    check(len(runs) == len(set(names)) == 6, "by boring: the rows of each boring together (%s)" % runs)
    # every test is listed by boring, and every test is in データ
    check(data_rows == len(rows), "データ: every test (%d), listed by boring %d" % (data_rows, len(rows)))
    check(all(re.fullmatch(r"\d+/\d+", r[8]) for r in rows), "--n-format 0: blows/penetration")

    # --- hostile names -----------------------------------------------------------
    text = open(tvg, encoding="cp932", newline="").read()
    long_name = "長" * 300
    text = text.replace("盛土", "=CMD()").replace('"Ac1"', '"%s"' % long_name)
    text = text.replace("Ｎｏ．６.NCH", "hostile.xml").replace("Ｎｏ．６.CLM", "hostile.xml")
    open(tvg, "w", encoding="cp932", newline="").write(text)
    for clm in os.listdir(project):
        if clm.upper().endswith(".CLM"):
            p = os.path.join(project, clm)
            t = open(p, encoding="cp932", newline="").read()
            open(p, "w", encoding="cp932", newline="").write(t.replace("盛土", "=CMD()").replace('"Ac1"', '"%s"' % long_name))
    xml = open(os.path.join(DATA, "xml", "B-1.xml"), encoding="cp932", newline="").read()
    xml = xml.replace("<岩石土区分_岩石土名>砂質土<", "<岩石土区分_岩石土名>=SUM(A1)&#x1F600;<")
    open(os.path.join(project, "hostile.xml"), "w", encoding="cp932", newline="").write(xml)
    book3 = os.path.join(tmp, "h.xlsx")
    check(run(tmp, tvg, "--xlsx", book3) in (0, 1), "hostile project written")
    wb = openpyxl.load_workbook(book3)
    texts = []
    for ws in wb.worksheets:
        for row in ws.iter_rows():
            for c in row:
                if c.data_type == "f":
                    failures.append("a formula in %s!%s: %r" % (ws.title, c.coordinate, c.value))
                if isinstance(c.value, str):
                    texts.append(c.value)
    check("=CMD()" in texts, "=CMD() written as text")
    check(long_name in texts, "a name of 300 characters kept whole")
    check("=SUM(A1)\U0001F600" in texts, "a layer name outside CP932 kept as text")

print("%d failures" % len(failures) if failures else "ok")
sys.exit(1 if failures else 0)
