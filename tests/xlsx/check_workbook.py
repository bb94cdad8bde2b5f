#!/usr/bin/python3
"""Reads the workbook nchi-batch writes back with openpyxl, a real reader of
the format, and compares it with the list text file of the same run.

Arguments: the nchi-batch program, the example project's folder, the test
data folder. Exits 77 (skipped) when openpyxl is missing."""
import os
import re
import shutil
import struct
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


def width(text):
    """Display width as the program counts it: the bytes of CP932 (a
    character CP932 lacks counts 2)."""
    n = 0
    for ch in text:
        try:
            n += len(ch.encode("cp932"))
        except UnicodeEncodeError:
            n += 2
    return n


def shown(cell):
    """The text a number cell shows by its format (fixed decimals, "_ "
    padding) or a text cell's text; headings count by their widest word."""
    v = cell.value
    if isinstance(v, str):
        if cell.font is not None and cell.font.b:
            return max(v.replace("\u3000", " ").split(), key=width, default="")
        return v
    fmt = cell.number_format
    m = re.fullmatch(r"0(?:\.(0+))?(_ )?", fmt)
    if m:
        return ("%.*f" % (len(m.group(1) or ""), v)) + (" " if m.group(2) else "")
    return repr(v) if not float(v).is_integer() else str(int(v))


def check_widths(ws, what):
    """Every column as wide as its widest cell (up to 40 characters), not
    much wider; a longer text wraps in a row made taller. A text over
    merged cells does not count."""
    merged = {c for r in ws.merged_cells.ranges for row in ws.iter_rows(min_row=r.min_row, max_row=r.max_row,
              min_col=r.min_col, max_col=r.max_col) for c in row}
    widest = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None or c in merged:
                continue
            w = width(shown(c))
            if w > 40:
                check(c.alignment.wrap_text and (ws.row_dimensions[c.row].height or 15) > 15,
                      "%s!%s: a text of %d characters wraps in a taller row" % (what, c.coordinate, w))
            widest[c.column_letter] = max(widest.get(c.column_letter, 0), min(w, 40))
    for col, w in widest.items():
        got = ws.column_dimensions[col].width
        check(got is not None and w + 1 <= got <= max(w, 4) * 1.05 + 3,
              "%s column %s: width %s for cells of %d characters" % (what, col, got, w))


def check_headings(ws, what, row=1):
    """A heading wider than its column wraps in a row tall enough for its
    lines (a line of 15 points)."""
    for c in ws[row]:
        if not isinstance(c.value, str):
            continue
        col = ws.column_dimensions[c.column_letter].width or 8.43
        lines = 1
        used = 0
        for word in c.value.replace("\u3000", " ").split():
            w = width(word)
            if used and used + 1 + w <= col - 1:
                used += 1 + w
            else:
                lines, used = lines + (1 if used else 0), w
        height = ws.row_dimensions[row].height or 15
        check(c.alignment.wrap_text and height >= 15 * lines,
              "%s!%s: heading %r of %d lines in a row of %s points" % (what, c.coordinate, c.value, lines, height))


def check_page(ws, heading_rows, orientation, header_text):
    ps = ws.page_setup
    fit = ws.sheet_properties.pageSetUpPr
    check(ps.paperSize in (9, "9"), "%s: A4 (%s)" % (ws.title, ps.paperSize))
    check(fit is not None and fit.fitToPage and ps.fitToWidth in (None, 1, "1") and ps.fitToHeight in (0, "0"),
          "%s: one page wide (%s × %s)" % (ws.title, ps.fitToWidth, ps.fitToHeight))
    if orientation:
        check(ps.orientation == orientation, "%s: %s (%s)" % (ws.title, orientation, ps.orientation))
    check(ws.print_title_rows == heading_rows, "%s: repeated rows %s" % (ws.title, ws.print_title_rows))
    texts = [ws.oddHeader.left.text, ws.oddHeader.center.text, ws.oddHeader.right.text]
    check(header_text in texts and "&A" in texts, "%s: header %s" % (ws.title, texts))
    feet = [ws.oddFooter.left.text, ws.oddFooter.center.text, ws.oddFooter.right.text]
    check(any(t and "&P" in t for t in feet), "%s: page number in the footer %s" % (ws.title, feet))


def float32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def single_decimal(v):
    """A number written as the shortest decimal of a single-precision value
    (14.555555, not 14.55555534362793)."""
    for digits in range(1, 10):
        text = "%.*g" % (digits, v)
        if float32(float(text)) == float32(v):
            return float(text) == v
    return False


def check_decimals(wb, what):
    """Every number of every sheet as the decimal it stands for: the shortest
    decimal of a single-precision value, or a decimal of at most 12
    significant digits; never a tail of binary arithmetic such as
    3774.623274803162 (2800 × a float) or 41.39999999999999 (13.8 + 27.6)."""
    for ws in wb.worksheets:
        tails = [(c.coordinate, c.value) for row in ws.iter_rows() for c in row
                 if isinstance(c.value, float) and not single_decimal(c.value) and float("%.12g" % c.value) != c.value]
        check(not tails, "%s %s: numbers with a float tail %s" % (what, ws.title, tails[:4]))


with tempfile.TemporaryDirectory() as tmp:
    # --- the example project by stratum --------------------------------------
    project = os.path.join(tmp, "example")
    shutil.copytree(EXAMPLES, project)
    tvg = os.path.join(project, "河川改修.TVG")
    book, listing = os.path.join(tmp, "a.xlsx"), os.path.join(tmp, "a.csv")
    lab = os.path.join(tmp, "lab.csv")
    check(run(tmp, tvg, "--xlsx", book, "--list", listing, "--csv", "--columns", "0,1,2,3,4,5",
              "--n-format", "2", "--by-stratum", "--lab-table", lab) == 0, "nchi-batch wrote the workbook and the list")
    wb = openpyxl.load_workbook(book)
    # 土質試験: the headings of --lab-table (the example has no samples)
    lab_heading = open(lab, encoding="cp932", newline="").read().split("\r\n")[0].split(",")
    check([c.value for c in wb["土質試験"][1]][:len(lab_heading)] == lab_heading,
          "土質試験: the CSV's headings %s" % [c.value for c in wb["土質試験"][1]])
    check(wb.sheetnames == ["一覧", "まとめ", "度数分布", "地盤定数", "液状化", "土質試験", "データ"],
          "sheet names %s" % wb.sheetnames)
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
    # a number right-aligned keeps the room of a blank before the next cell
    formats = [c.number_format for c in ws[2]]
    check(formats[2:5] == ["0.00_ "] * 3 and formats[7] == "0.0_ ", "一覧: number formats %s" % formats)
    check(all(isinstance(r[2], float) or isinstance(r[2], int) for r in rows), "一覧: depths are numbers")
    # a bottom worked out in single precision (4.4500003) is written as the
    # decimal it reads as (4.45), the middle as the middle of the two
    tails = [r[:5] for r in rows if any(v != round(v, 4) for v in r[2:5]) or abs((r[2] + r[3]) / 2 - r[4]) > 1e-9]
    check(not tails, "一覧: depths without single-precision tails %s" % tails[:3])
    check_decimals(wb, "example")
    check_widths(ws, "一覧")
    check_headings(ws, "一覧")
    check_page(ws, "$1:$1", "portrait", "河川改修に伴う地盤調査（その２）")

    ws = wb["まとめ"]
    got = list(ws.iter_rows(min_row=2, values_only=True))
    check(len(got) == len(summary), "まとめ: %d rows, the list %d" % (len(got), len(summary)))
    for row, want in zip(got, summary):
        ok = row[0] == want[0] and row[1] == int(want[1])
        for k in range(2, 8):
            ok = ok and (want[k] == "－" and row[k] is None or close(row[k], want[k]))
        check(ok, "まとめ: %s, the list %s" % (row, want))
    check(ws["E2"].number_format == "0.00_ ", "まとめ: the summary's decimals")
    # the statistics as their single-precision values, whatever the decimals shown
    noisy = [c.coordinate for row in ws.iter_rows(min_row=2, min_col=5, max_col=8) for c in row
             if c.value is not None and not single_decimal(c.value)]
    check(not noisy, "まとめ: statistics as single-precision decimals %s" % noisy)
    summary_values = {r[0]: r for r in got}
    check_widths(ws, "まとめ")
    check_headings(ws, "まとめ")
    check_page(ws, "$1:$1", "portrait", "河川改修に伴う地盤調査（その２）")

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
            # the title is the name as a text: a reference alone is left
            # blank by some programs; the labels are a reference to texts
            title = re.search(r"<c:title>(.*?)</c:title>", xml)
            check(title and "<a:t>%s</a:t>" % stratum in title.group(1) and "<c:f>" not in title.group(1),
                  "%s: titled %s as a text" % (name, stratum))
            check(re.search(r"<c:cat><c:strRef>", xml), "%s: category labels as text references" % name)
    # a page break only before a stratum's name row, never within its table
    names_at = [first - 2 for _, first, _ in tables]
    breaks = [b.id for b in ws.row_breaks.brk]
    check(all(b + 1 in names_at for b in breaks), "度数分布: page breaks %s, strata at rows %s" % (breaks, names_at))
    check(breaks, "度数分布: five strata do not fit on one page")
    check_page(ws, None, "landscape", "河川改修に伴う地盤調査（その２）")

    ws = wb["地盤定数"]
    # the first stratum, 盛土, is of unknown kind: no E0, but its mean and Vs are numbers
    check(ws["A1"].value == "地層名" and ws["A2"].value == "盛土" and ws["B2"].value == "不明（名称）"
          and isinstance(ws["D2"].value, (int, float)) and isinstance(ws["L2"].value, (int, float))
          and ws["K2"].value is None and isinstance(ws["K3"].value, (int, float)), "地盤定数: numbers as numbers")
    # the mean, s and N − s/2 (the design N by default) are the same numbers as in まとめ
    for row in ws.iter_rows(min_row=2, values_only=True):
        if not row[0] or row[0] not in summary_values:
            continue
        want = summary_values[row[0]]
        check(row[3] == want[4] and row[4] == want[5] and row[5] == want[7],
              "地盤定数 %s: mean, s, Nd %s, まとめ %s" % (row[0], row[3:6], (want[4], want[5], want[7])))
    borings = next(r for r in range(1, ws.max_row + 1) if ws.cell(r, 1).value == "孔名")
    depths = [ws.cell(r, 2).value for r in range(borings + 1, ws.max_row + 1) if isinstance(ws.cell(r, 2).value, float)]
    check(all(round(d, 4) == d for d in depths), "地盤定数: base depths as decimals %s" % depths)
    notes = [ws.cell(r, 1).value for r in range(borings, ws.max_row + 1)]
    check("Ｎ値から推定した地盤定数（参考値）" in notes and any("道路橋示方書" in (n or "") for n in notes),
          "地盤定数: the formulas and their sources under the tables")
    check_widths(ws, "地盤定数")
    check_headings(ws, "地盤定数")
    check_headings(ws, "地盤定数", borings)
    check_page(ws, None, None, "河川改修に伴う地盤調査（その２）")
    ws = wb["データ"]
    check_widths(ws, "データ")
    check_headings(ws, "データ")
    check_page(ws, "$1:$1", "landscape", "河川改修に伴う地盤調査（その２）")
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

    # --- the liquefaction check: the CSV's two blocks, as numbers ---------------
    # As1 sand with fines, Dg gravel (D50 ≧ 2 mm), every boring's water at 1.5 m,
    # type II: assessed rows with every cw branch the data reach
    soil, water = os.path.join(tmp, "soil.csv"), os.path.join(tmp, "water.csv")
    open(soil, "w", encoding="utf-8").write("地層名,γt,γsat,Fc,D50,D10,Ip,洪積層\nAs1,18,19,15,0.2,0.02,NP,\nDg,19,20,8,5,,,0\n")
    open(water, "w", encoding="utf-8").write("番号,地下水位\n" + "".join("%d,1.5\n" % i for i in range(1, 7)))
    book4, liq = os.path.join(tmp, "l.xlsx"), os.path.join(tmp, "l.csv")
    check(run(tmp, tvg, "--xlsx", book4, "--liquefaction", liq, "--soil-table", soil, "--groundwater", water,
              "--earthquake", "2", "--khg", "0.2") == 0, "the liquefaction check written")
    blocks = open(liq, encoding="cp932", newline="").read().split("\r\n\r\n")
    tests_csv = [line.split(",") for line in blocks[0].split("\r\n")]
    borings_csv = [line.split(",") for line in blocks[1].split("\r\n") if line]
    check_decimals(openpyxl.load_workbook(book4), "liquefaction")
    ws = openpyxl.load_workbook(book4)["液状化"]
    sheet_rows = [["" if v is None else v for v in r] for r in ws.iter_rows(values_only=True)]
    check(sheet_rows[0] == tests_csv[0], "液状化: the CSV's headings %s" % sheet_rows[0])
    column = {h: k for k, h in enumerate(tests_csv[0])}
    texts = {column[h] for h in ("孔名", "地層名", "土質", "土質試験", "判定")}
    verdict, fl = column["判定"], column["FL"]

    def same_row(got, want):
        for k, text in enumerate(want):
            v = got[k] if k < len(got) else ""
            if k in texts or text in ("", "NP"):
                if v != text:
                    return False
            elif isinstance(v, str) or not close(v, text):
                return False
        return all(v == "" for v in got[len(want):])

    n_tests = len(tests_csv) - 1
    for i in range(1, n_tests + 1):
        check(same_row(sheet_rows[i], tests_csv[i]), "液状化 row %d: %s, the CSV %s" % (i + 1, sheet_rows[i], tests_csv[i]))
    check(any(r[verdict] in ("液状化する", "液状化しない") for r in tests_csv[1:]), "液状化: tests assessed")
    check(any(r[verdict] == "液状化する" for r in tests_csv[1:]), "液状化: a test that liquefies")
    check(any(r[column["Ip"]] == "NP" for r in tests_csv[1:]), "液状化: Ip NP from the soil table")
    last = openpyxl.utils.get_column_letter(len(tests_csv[0]))
    check(ws.freeze_panes == "A2" and ws.auto_filter.ref == "A1:%s%d" % (last, n_tests + 1),
          "液状化: heading frozen (%s), filter %s" % (ws.freeze_panes, ws.auto_filter.ref))
    # FL to three decimals, σv to one, as in the CSV
    first = next(r for r in range(2, n_tests + 2) if isinstance(ws.cell(r, fl + 1).value, float))
    check(ws.cell(first, fl + 1).number_format == "0.000_ " and ws.cell(first, 6).number_format == "0.0_ ",
          "液状化: number formats %s %s" % (ws.cell(first, fl + 1).number_format, ws.cell(first, 6).number_format))
    # block 2 after an empty row
    at = n_tests + 2
    check(all(v == "" for v in sheet_rows[at - 1]), "液状化: an empty row between the blocks")
    n_cols = len(borings_csv[0])
    check(sheet_rows[at][:n_cols] == borings_csv[0], "液状化: block 2 headings %s" % sheet_rows[at][:n_cols])
    for k, want in enumerate(borings_csv[1:]):
        got = sheet_rows[at + 1 + k]
        same = all(got[j] == want[j] if j in (0, 3, 6) or want[j] == "" else close(got[j], want[j])
                   for j in range(n_cols))
        check(same, "液状化 boring %s, the CSV %s" % (got[:n_cols], want))
    notes = [r[0] for r in sheet_rows[at + len(borings_csv):]]
    check(any("タイプⅡ" in n and "0.200" in n for n in notes if isinstance(n, str))
          and any("道路橋示方書" in n for n in notes if isinstance(n, str)),
          "液状化: the inputs and the sources under the tables")
    check_widths(ws, "液状化")
    check_headings(ws, "液状化")
    check_headings(ws, "液状化", at + 1)
    check_page(ws, "$1:$1", "landscape", "河川改修に伴う地盤調査（その２）")

    # --- a stratum of one test: s is 0 in every sheet, as in the list ----------
    single = os.path.join(tmp, "single")
    shutil.copytree(EXAMPLES, single)
    tvg1 = os.path.join(single, "河川改修.TVG")
    text = open(tvg1, encoding="cp932", newline="").read()
    dg = text.index('"Dg",')
    text = text[:dg] + text[dg:].replace('\r\n"",0,5,50', '\r\n"Bs",0,5,50', 1)
    open(tvg1, "w", encoding="cp932", newline="").write(text)
    clm = os.path.join(single, "B-1.CLM")
    text = open(clm, encoding="cp932", newline="").read()
    open(clm, "w", encoding="cp932", newline="").write(text.replace('"盛土"', '"Bs"'))
    book1, listing1 = os.path.join(tmp, "s.xlsx"), os.path.join(tmp, "s.csv")
    check(run(tmp, tvg1, "--xlsx", book1, "--list", listing1, "--csv", "--columns", "0,1,2,3,4,5") == 0, "one test: written")
    _, summary1 = list_rows(listing1)
    listed = [r for r in summary1 if r[0] == "Bs"]
    wb = openpyxl.load_workbook(book1)
    mine = [r for r in wb["まとめ"].iter_rows(min_row=2, values_only=True) if r[0] == "Bs"]
    ground = [r for r in wb["地盤定数"].iter_rows(min_row=2, values_only=True) if r[0] == "Bs"]
    check(listed and listed[0][1] == "1" and listed[0][5] == "0.00", "one test: the list gives s = 0.00 (%s)" % listed)
    check(mine and mine[0][1] == 1 and mine[0][5] == 0, "one test: まとめ s = 0 (%s)" % mine)
    check(ground and ground[0][4] == 0, "one test: 地盤定数 s = 0 (%s)" % ground)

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
    # the chart of a name beginning with '=' is titled with the name as a
    # text, never a formula; a name too long for a column wraps
    with zipfile.ZipFile(book3) as z:
        titles = [re.search(r"<c:title>(.*?)</c:title>", z.read(n).decode("utf-8")).group(1)
                  for n in z.namelist() if re.fullmatch(r"xl/charts/chart\d+\.xml", n)]
    check(any("=CMD()</a:t>" in t for t in titles) and not any("<c:f>" in t for t in titles),
          "=CMD() titles its chart as a text")
    check_widths(wb["一覧"], "一覧 (long names)")
    check_widths(wb["まとめ"], "まとめ (long names)")

print("%d failures" % len(failures) if failures else "ok")
sys.exit(1 if failures else 0)
